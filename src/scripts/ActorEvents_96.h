#pragma once

#include "com/vantrel/behavior/ActorScript.h"
#include "runtime/Dynamic.h"

#include <string>

namespace runtime {
class Registry;
}

namespace scripts {

// A glitter that gives itself back 200 ms after it is made.
class ActorEvents_96 : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    void forwardMessage(std::string_view message) override;
    void init() override;
    // No state and only its own actor's tasks: a reused actor keeps the script.
    bool renew() override { return true; }

    static void define(runtime::Registry& registry);
};

} // namespace scripts
