/*
 * Settles in the constructor which two sizes the window runs between, sets up image, shape and
 * tween in start, and repaints the shape from the tween's two values in each draw. The tween
 * drives completion through the base class. Before start and after cleanup rect is null, which
 * makes draw do nothing.
 */
#include "com/vantrel/graphics/transitions/RectangleTransition.h"

#include "com/vantrel/utils/detail/Truncate.h"
#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/Linear.h"
#include "com/vantrel/utils/motion/TweenFloat2.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"

namespace com::vantrel::graphics::transitions {

using utils::detail::truncToInt;

RectangleTransition::RectangleTransition(const std::string& direction, double duration, int color)
    : Transition(duration), color(color) {
    // A refused direction leaves the four sizes at 0 and the transition already complete.
    if (!takeDirection(direction)) {
        return;
    }
    const int fullWidth = truncToInt(screenWidth());
    const int fullHeight = truncToInt(screenHeight());
    // Only one pair is set, the other stays 0: on a screen of 640 by 480, "in" runs 0 to 640 and 0
    // to 480, "out" the reverse.
    if (direction == IN) {
        endWidth = fullWidth;
        endHeight = fullHeight;
    } else {
        beginWidth = fullWidth;
        beginHeight = fullHeight;
    }
}

void RectangleTransition::start() {
    active = true;
    size = std::make_shared<utils::motion::TweenFloat2>();
    rectangleImg = newScreenBitmap();
    rect = std::make_shared<platform::display::Shape>();
    graphics = &rect->graphics();
    // The colour shows from the start until the first draw.
    if (direction == IN) {
        fillRect(*graphics, color, screenWidth(), screenHeight());
    }
    addToLayer(rect);
    driveBy(size);
    size->tween(beginWidth, endWidth, beginHeight, endHeight, utils::motion::Easing::linear, tweenDuration());
}

void RectangleTransition::draw() {
    if (!rect) {
        return;
    }
    const double fullWidth = screenWidth();
    const double fullHeight = screenHeight();
    graphics->clear();
    fillRect(*graphics, color, fullWidth, fullHeight);
    drawScene(*rectangleImg);
    // Without a matrix the image lies where the scene lies: the window looks onto the live scene.
    const double w = size->value1();
    const double h = size->value2();
    graphics->beginBitmapFill(rectangleImg, nullptr, true, false);
    // Half the leftover on each side centres the window: 320 by 240 on 640 by 480 starts at (160,
    // 120).
    graphics->drawRect((fullWidth - w) * 0.5, (fullHeight - h) * 0.5, w, h);
    graphics->endFill();
}

void RectangleTransition::cleanup() {
    removeFromLayer(rect);
}

} // namespace com::vantrel::graphics::transitions
