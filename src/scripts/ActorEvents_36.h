#pragma once

#include "com/vantrel/behavior/ActorScript.h"
#include "runtime/Dynamic.h"

#include <string>

namespace runtime {
class Registry;
}

namespace scripts {

// The animated backing of a text the run scene puts up or takes down; a text put up while paused is
// handed to the run scene's list of paused texts.
class ActorEvents_36 : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    void forwardMessage(std::string_view message) override;
    void init() override;
    // A reused backing keeps its sheet: its tasks sit on its own actor.
    bool renew() override {
        _text = "pants";
        return true;
    }

    static void define(runtime::Registry& registry);

    std::string _text = "pants";
};

} // namespace scripts
