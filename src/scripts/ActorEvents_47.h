#pragma once

#include "com/vantrel/behavior/ActorScript.h"

namespace runtime {
class Registry;
}

namespace scripts {

// The SpawnEffect: shown where an enemy fades in, gone 200 ms later.
class ActorEvents_47 : public com::vantrel::behavior::ActorScript {
public:
    explicit ActorEvents_47(runtime::Args args = {}) : ActorScript(args) {}
    static void registerClass(runtime::Registry& registry);

    void init() override;
    // No state and only its own actor's tasks: a reused actor keeps the script.
    bool renew() override { return true; }
};

} // namespace scripts
