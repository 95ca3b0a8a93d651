#pragma once

#include "com/vantrel/behavior/ActorScript.h"

namespace runtime {
class Registry;
}

namespace scripts {

// The Shopkeeper: always simulated, and heard when it arrives and every 3.5 s while it stays.
class ActorEvents_34 : public com::vantrel::behavior::ActorScript {
public:
    explicit ActorEvents_34(runtime::Args args = {}) : ActorScript(args) {}

    void init() override;
    void forwardMessage(std::string_view) override {}

    static void registerClass(runtime::Registry& registry);
};

} // namespace scripts
