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

    bool _collision = false;
    bool _reflect = false;
};

} // namespace scripts
