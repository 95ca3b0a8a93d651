#pragma once

namespace com::vantrel {
class Engine;
}

namespace com::vantrel::behavior {

// The base of behaviours and the static scripting interface; the engine core uses its statics.
class Script {
public:
    static void resetStatics();

    static Engine* engine;
    // Scene pixels: the mouse at the last press and release.
    static double mpx;
    static double mpy;
    static double mrx;
    static double mry;
};

} // namespace com::vantrel::behavior
