#pragma once

#include "com/vantrel/behavior/ActorScript.h"
#include "runtime/Dynamic.h"

#include <string>

namespace runtime {
class Registry;
}

namespace scripts {

// The left ability chooser: selects the dolphin's previous unlocked power.
class ActorEvents_157 : public com::vantrel::behavior::ActorScript {
public:
    using ActorScript::ActorScript;

    void forwardMessage(std::string_view message) override;
    void init() override;

    static void define(runtime::Registry& registry);

    bool _delay = false;
};

} // namespace scripts
