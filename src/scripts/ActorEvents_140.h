#pragma once

#include "com/vantrel/behavior/ActorScript.h"
#include "runtime/Dynamic.h"

#include <string>

namespace runtime {
class Registry;
}

namespace scripts {

// The tutorial pointer: slides back and forth, and goes when told.
class ActorEvents_140 : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    void forwardMessage(std::string_view message) override;
    void init() override;
    void _customEvent_slide();
    void _customEvent_death();

    static void define(runtime::Registry& registry);
};

} // namespace scripts
