#pragma once

#include "com/vantrel/behavior/ActorScript.h"

namespace scripts {

// Fades its actor in over 0.2 s and places a SpawnEffect on its centre.
class Design_28_28_entrance : public com::vantrel::behavior::ActorScript {
public:
    explicit Design_28_28_entrance(runtime::Args args = {}) : ActorScript(args) {}

    static void registerClass(runtime::Registry& registry);

    void init() override;
    void forwardMessage(std::string_view) override {}
    void setActorField(std::string_view, const std::shared_ptr<com::vantrel::models::Actor>&) override {}
};

} // namespace scripts
