#pragma once

#include "com/vantrel/graphics/transitions/Transition.h"

#include <cstdint>
#include <memory>

namespace platform::display {
class Shape;
}
namespace com::vantrel::utils::motion {
class TweenFloat;
}

namespace com::vantrel::graphics::transitions {

// What the two fades share: a shape of one colour over the whole screen, a little larger than it, whose
// alpha runs from one end to the other. The fill is always opaque; the alpha alone lets the scene through.
class FadeTransition : public Transition {
public:
    void start() override;
    void cleanup() override;
    // Shows the alpha the tween pass reached in this step.
    void update(double elapsed) override;

    // 0xAARRGGBB; only the colour counts.
    int color;
    // On the transition layer from start to cleanup.
    std::shared_ptr<platform::display::Shape> rect;
    std::shared_ptr<utils::motion::TweenFloat> rectAlpha;

protected:
    FadeTransition(double duration, int color, double beginAlpha, double endAlpha);

private:
    double m_beginAlpha;
    double m_endAlpha;
};

} // namespace com::vantrel::graphics::transitions
