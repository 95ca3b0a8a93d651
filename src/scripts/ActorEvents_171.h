#pragma once

#include "com/vantrel/behavior/ActorScript.h"

#include <string_view>

namespace scripts {

// A spark of the revive burst: one of four animations, given back when it has played.
class ActorEvents_171 : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    void init() override;
    // No state and only its own actor's tasks: a reused actor keeps the script.
    bool renew() override { return true; }
    void forwardMessage(std::string_view) override {}
};

} // namespace scripts
