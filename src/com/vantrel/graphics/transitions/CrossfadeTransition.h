#pragma once

#include "com/vantrel/graphics/transitions/Transition.h"

#include <memory>

namespace platform::display {
class BitmapData;
class DisplayObject;
class Shape;
} // namespace platform::display
namespace com::vantrel::utils::motion {
class TweenFloat;
}

namespace com::vantrel::graphics::transitions {

// A still image of everything shown at the start (the engine's root: heads-up layer and transition layer
// included) laid over the screen and faded out over the live scene.
class CrossfadeTransition : public Transition {
public:
    // What to picture; seconds.
    CrossfadeTransition(std::shared_ptr<platform::display::DisplayObject> oldImg, double duration);

    void start() override;
    void cleanup() override;
    // Shows the alpha the tween pass reached in this step.
    void update(double elapsed) override;

    // Null after cleanup.
    std::shared_ptr<platform::display::DisplayObject> oldImg;
    // The still image; null after cleanup.
    std::shared_ptr<platform::display::BitmapData> bitmap;
    // On the transition layer from start to cleanup, drawn once.
    std::shared_ptr<platform::display::Shape> rect;
    std::shared_ptr<utils::motion::TweenFloat> rectAlpha;
};

} // namespace com::vantrel::graphics::transitions
