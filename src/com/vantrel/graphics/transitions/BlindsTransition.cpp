/*
 * Animates one strip width and repeats the strip in each slot of the screen. The constructor picks
 * the two end widths from the direction, start() puts the shape on the layer and tweens blindWidth
 * between them, and draw() clears the shape and repaints the strips from the current value. Until
 * start() has made the shape, draw() does nothing.
 */
#include "com/vantrel/graphics/transitions/BlindsTransition.h"

#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/Linear.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"

namespace com::vantrel::graphics::transitions {

BlindsTransition::BlindsTransition(const std::string& direction, double duration, int numBlinds, int color)
    : Transition(duration), color(color), numBlinds(numBlinds) {
    if (!takeDirection(direction)) {
        return;
    }
    // With a width of 800 and 10 blinds a slot is 80: going in runs from 80 to 0, going out from 0
    // to 80.
    if (direction == IN) {
        beginBlindWidth = slotWidth();
    } else {
        endBlindWidth = slotWidth();
    }
}

void BlindsTransition::start() {
    active = true;
    blindRect = platform::geom::Rectangle{0, 0, beginBlindWidth, screenHeight()};
    blindWidth = std::make_shared<utils::motion::TweenFloat>();
    rect = std::make_shared<platform::display::Shape>();
    graphics = &rect->graphics();
    // The colour shows from the start until the first draw.
    if (direction == IN) {
        fillRect(*graphics, color, screenWidth(), screenHeight());
    }
    addToLayer(rect);
    driveBy(blindWidth);
    blindWidth->tween(beginBlindWidth, endBlindWidth, utils::motion::Easing::linear, tweenDuration());
}

void BlindsTransition::draw() {
    if (!rect) {
        return;
    }
    graphics->clear();
    graphics->beginFill(static_cast<std::uint32_t>(color), 1);
    const double slot = slotWidth();
    blindRect.x = 0;
    blindRect.width = blindWidth->value();
    // Going in, each strip keeps to its slot's right edge.
    if (direction == IN) {
        // With a slot of 80 and a strip of 30, x starts at 50, so the strip ends at 80.
        blindRect.x += slot - blindWidth->value();
    }
    for (int i = 0; i < numBlinds; ++i) {
        graphics->drawRect(blindRect.x, blindRect.y, blindRect.width, blindRect.height);
        blindRect.x += slot;
    }
    graphics->endFill();
}

void BlindsTransition::cleanup() {
    removeFromLayer(rect);
}

} // namespace com::vantrel::graphics::transitions
