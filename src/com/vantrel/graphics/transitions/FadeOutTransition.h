#pragma once

#include "com/vantrel/graphics/transitions/FadeTransition.h"

namespace com::vantrel::graphics::transitions {

// Fades the screen from the scene to a colour: the leaving half of the usual pair.
class FadeOutTransition : public FadeTransition {
public:
    // Seconds; colour 0xAARRGGBB.
    explicit FadeOutTransition(double duration, int color = opaqueBlack)
        : FadeTransition(duration, color, 0, 1) {}
};

} // namespace com::vantrel::graphics::transitions
