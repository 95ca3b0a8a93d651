#pragma once

#include "com/vantrel/behavior/ActorScript.h"

namespace runtime {
class Registry;
}

namespace scripts {

// The PufferSpike: launched by the Puffer's burst; the shots' behaviour does everything after.
class ActorEvents_57 : public com::vantrel::behavior::ActorScript {
public:
    explicit ActorEvents_57(runtime::Args args = {}) : ActorScript(args) {}
    static void registerClass(runtime::Registry& registry);
    // No listeners or tasks of its own: a reused spike keeps its sheet, unmarked again.
    bool renew() override {
        _collision = false;
        return true;
    }

    bool _collision = false;
};

} // namespace scripts
