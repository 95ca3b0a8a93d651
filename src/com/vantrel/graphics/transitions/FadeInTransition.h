#pragma once

#include "com/vantrel/graphics/transitions/FadeTransition.h"

namespace com::vantrel::graphics::transitions {

// Fades the screen from a colour to the scene: the entering half of the usual pair.
class FadeInTransition : public FadeTransition {
public:
    // Seconds; colour 0xAARRGGBB.
    explicit FadeInTransition(double duration, int color = opaqueBlack)
        : FadeTransition(duration, color, 1, 0) {}
};

} // namespace com::vantrel::graphics::transitions
