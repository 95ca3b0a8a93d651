#pragma once

#include "com/vantrel/behavior/ActorScript.h"
#include "runtime/Dynamic.h"

#include <string>

namespace runtime {
class Registry;
}

namespace scripts {

// A title screen button: hands its animation name to the title when pressed, labels three of them, and
// sparkles when asked.
class ActorEvents_102 : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    void forwardMessage(std::string_view message) override;
    void init() override;
    void _customEvent_spark();
    void drawLabel();

    static void define(runtime::Registry& registry);

    bool _delay = true;
};

} // namespace scripts
