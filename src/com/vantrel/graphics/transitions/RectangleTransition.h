#pragma once

#include "com/vantrel/graphics/transitions/Transition.h"

#include <memory>
#include <string>

namespace platform::display {
class BitmapData;
class Graphics;
class Shape;
} // namespace platform::display
namespace com::vantrel::utils::motion {
class TweenFloat2;
}

namespace com::vantrel::graphics::transitions {

// A colour over the screen with a centred window onto the live scene: going in the window grows from
// nothing to the screen, going out it shrinks to nothing. The window is filled with a fresh image of the
// scene every frame, placed where the scene lies.
class RectangleTransition : public Transition {
public:
    // "in" or "out" (anything else is traced and complete at once); seconds; 0xAARRGGBB.
    RectangleTransition(const std::string& direction, double duration, int color);

    void start() override;
    void cleanup() override;
    void draw() override;

    std::shared_ptr<platform::display::BitmapData> rectangleImg;
    // rect's graphics; null before the first start.
    platform::display::Graphics* graphics = nullptr;
    // 0xAARRGGBB; only the colour counts, the fill is opaque.
    int color;
    // value1 is the window's width, value2 its height.
    std::shared_ptr<utils::motion::TweenFloat2> size;
    int beginWidth = 0;
    int endWidth = 0;
    int beginHeight = 0;
    int endHeight = 0;
    // On the transition layer from start to cleanup.
    std::shared_ptr<platform::display::Shape> rect;
};

} // namespace com::vantrel::graphics::transitions
