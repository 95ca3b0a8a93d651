#pragma once

#include "com/vantrel/behavior/ActorScript.h"
#include "runtime/Dynamic.h"

#include <string>

namespace runtime {
class Registry;
}

namespace scripts {

// The reward chest: a press hands the opening to the screen showing it, and plays the opening.
class ActorEvents_108 : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    void forwardMessage(std::string_view message) override;
    void init() override;
    void _customEvent_things();
    void press();

    static void define(runtime::Registry& registry);

    bool _delay = true;
};

} // namespace scripts
