#pragma once

#include "com/vantrel/behavior/ActorScript.h"
#include "runtime/Dynamic.h"

#include <string>

namespace runtime {
class Registry;
}

namespace scripts {

// A burst piece: a random look, frame timing and drift, faded out and given back after 601 ms.
class ActorEvents_9 : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    void forwardMessage(std::string_view message) override;
    void init() override;
    // No fields and only its own actor's tasks: a reused actor keeps the script.
    bool renew() override { return true; }

    static void define(runtime::Registry& registry);
};

} // namespace scripts
