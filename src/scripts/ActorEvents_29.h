#pragma once

#include "com/vantrel/behavior/ActorScript.h"

namespace runtime {
class Registry;
}

namespace scripts {

// The ClamShot: falls slowly from the Clammer; the shots' behaviour does the rest.
class ActorEvents_29 : public com::vantrel::behavior::ActorScript {
public:
    explicit ActorEvents_29(runtime::Args args = {}) : ActorScript(args) {}
    static void registerClass(runtime::Registry& registry);

    void init() override;

    bool _collision = false;
};

} // namespace scripts
