#pragma once

#include "com/vantrel/graphics/transitions/Transition.h"
#include "platform/geom/Rectangle.h"

#include <memory>
#include <string>

namespace platform::display {
class Graphics;
class Shape;
} // namespace platform::display
namespace com::vantrel::utils::motion {
class TweenFloat;
}

namespace com::vantrel::graphics::transitions {

// Vertical blinds of one colour: the screen's width is cut into equal slots, and in each a full-height
// strip grows from the slot's left edge to fill it (out) or shrinks towards its right edge (in). The
// scene itself is not imaged; it shows wherever no strip lies.
class BlindsTransition : public Transition {
public:
    // "in" or "out" (anything else is traced and complete at once); seconds; 0xAARRGGBB.
    BlindsTransition(const std::string& direction, double duration, int numBlinds = 10, int color = 0);

    void start() override;
    void cleanup() override;
    void draw() override;

    // 0xAARRGGBB; only the colour counts, the fill is opaque.
    int color;
    int numBlinds;
    // The width of every strip.
    std::shared_ptr<utils::motion::TweenFloat> blindWidth;
    double beginBlindWidth = 0;
    double endBlindWidth = 0;
    // The strip being drawn.
    platform::geom::Rectangle blindRect;
    // On the transition layer from start to cleanup.
    std::shared_ptr<platform::display::Shape> rect;
    // rect's graphics; null before the first start.
    platform::display::Graphics* graphics = nullptr;

private:
    // The width of a slot, unrounded.
    double slotWidth() const { return screenWidth() / numBlinds; }
};

} // namespace com::vantrel::graphics::transitions
