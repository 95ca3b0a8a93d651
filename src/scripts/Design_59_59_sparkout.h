#pragma once

#include "com/vantrel/behavior/ActorScript.h"

namespace scripts {

// Leaves a Sparkle and seven Particles where its actor is killed.
class Design_59_59_sparkout : public com::vantrel::behavior::ActorScript {
public:
    explicit Design_59_59_sparkout(runtime::Args args = {}) : ActorScript(args) {}

    static void registerClass(runtime::Registry& registry);

    void init() override;
    void forwardMessage(std::string_view) override {}
    void setActorField(std::string_view, const std::shared_ptr<com::vantrel::models::Actor>&) override {}

private:
    void sparkOut();
};

} // namespace scripts
