#pragma once

#include "com/vantrel/behavior/ActorScript.h"

namespace runtime {
class Registry;
}

namespace scripts {

// A ShopButton: a fresh press while the game runs reports the button's animation, its key, to "vendor".
class ActorEvents_44 : public com::vantrel::behavior::ActorScript {
public:
    explicit ActorEvents_44(runtime::Args args = {}) : ActorScript(args) {}

    void init() override;
    void forwardMessage(std::string_view) override {}

    static void registerClass(runtime::Registry& registry);
};

} // namespace scripts
