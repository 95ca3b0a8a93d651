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
    // No state, and its listener sits on its own actor: a reused bubble keeps the script and the listener.
    bool renew() override { return true; }

    static void define(runtime::Registry& registry);

private:
    runtime::Dynamic m_rise;
};

} // namespace scripts
