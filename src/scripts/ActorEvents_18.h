#pragma once

#include "com/vantrel/behavior/ActorScript.h"

namespace runtime {
class Registry;
}

namespace scripts {

// The StarShot: falls from the StarShooter at 8 to 10; the shots' behaviour does the rest.
class ActorEvents_18 : public com::vantrel::behavior::ActorScript {
public:
    explicit ActorEvents_18(runtime::Args args = {}) : ActorScript(args) {}
    static void registerClass(runtime::Registry& registry);

    void init() override;
    // A reused shot keeps its sheet, its flags cleared: it has no listeners or tasks of its own.
    bool renew() override {
        _collision = _reflect = false;
        return true;
    }

    bool _collision = false;
    bool _reflect = false;
};

} // namespace scripts
