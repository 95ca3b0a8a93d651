#pragma once

#include "com/vantrel/behavior/Script.h"

namespace com::vantrel::behavior {

// The base of scene behaviours, and the placeholder script of a behaviour that could not be made.
class SceneScript : public Script {
public:
    // The registry's factory form: (0, none), ignored.
    explicit SceneScript(runtime::Args args = {}) { (void)args; }
};

} // namespace com::vantrel::behavior
