#pragma once

#include "com/vantrel/behavior/SceneScript.h"

namespace scripts {

// A script class of the game's package with nothing in it; registered so that its name resolves.
class SplashBox : public com::vantrel::behavior::SceneScript {
public:
    explicit SplashBox(runtime::Args args = {}) : SceneScript(args) {}

    static void registerClass(runtime::Registry& registry);
};

} // namespace scripts
