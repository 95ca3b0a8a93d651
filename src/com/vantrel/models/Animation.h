#pragma once

namespace com::vantrel::models {

// An animation of a sprite; the shared timers come with the resource classes.
class Animation {
public:
    // Advances the shared timers of the synchronised animations by the step (ms).
    static void updateAll(int elapsed) { (void)elapsed; }
    static void resetStatics() {}
};

} // namespace com::vantrel::models
