#pragma once

#include "com/vantrel/behavior/ActorScript.h"
#include "runtime/Dynamic.h"

#include <string>

namespace runtime {
class Registry;
}

namespace scripts {

// A rising background bubble, given back once it has risen above the screen.
class ActorEvents_136 : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    void forwardMessage(std::string_view message) override;
    void init() override;

    static void define(runtime::Registry& registry);
};

} // namespace scripts
