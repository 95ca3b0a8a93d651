#pragma once

#include "com/vantrel/behavior/ActorScript.h"

namespace scripts {

// Keeps its actor within 6 pixels past the screen's sides and, during a run, 5 pixels below its top.
class Design_8_8_CannotExitScreen : public com::vantrel::behavior::ActorScript {
public:
    explicit Design_8_8_CannotExitScreen(runtime::Args args = {}) : ActorScript(args) {}

    static void registerClass(runtime::Registry& registry);

    void init() override;
    void forwardMessage(std::string_view) override {}
    // The own actor is known from the start.
    void setActorField(std::string_view, const std::shared_ptr<com::vantrel::models::Actor>&) override {}

    // One step of the bounds.
    void keepOnScreen();
};

} // namespace scripts
