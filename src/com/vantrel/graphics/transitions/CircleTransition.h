#pragma once

#include "com/vantrel/graphics/transitions/Transition.h"

#include <memory>
#include <string>

namespace platform::display {
class BitmapData;
class Shape;
} // namespace platform::display
namespace com::vantrel::utils::motion {
class TweenFloat;
}

namespace com::vantrel::graphics::transitions {

// A colour over the screen with a circle at its centre through which the live scene shows: going in the
// circle grows until the screen is all scene, going out it shrinks to nothing. Any other direction keeps
// the circle at nothing, without a word.
class CircleTransition : public Transition {
public:
    // "in" or "out"; seconds; 0xAARRGGBB.
    CircleTransition(const std::string& direction, double duration, int color = opaqueBlack);

    void start() override;
    void cleanup() override;
    void draw() override;

    // 0xAARRGGBB; only the colour counts, the fill is opaque.
    int color;
    std::shared_ptr<utils::motion::TweenFloat> radius;
    int beginRadius = 0;
    int endRadius = 0;
    std::shared_ptr<platform::display::BitmapData> circleImg;
    // On the transition layer from start to cleanup.
    std::shared_ptr<platform::display::Shape> s;

    // From the screen's centre to its corner, rounded up, in layer units.
    static int fullRadius();
};

} // namespace com::vantrel::graphics::transitions
