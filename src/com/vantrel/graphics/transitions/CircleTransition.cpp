/*
 * Paints the screen in the colour and then a circle of the scene over it, at a radius that a tween
 * drives. The constructor fixes the two end radii, start() creates the shape, the scene image and
 * the tween, and each draw() repaints both layers. Until start() has made the shape, draw() does
 * nothing.
 */
#include "com/vantrel/graphics/transitions/CircleTransition.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/utils/detail/Truncate.h"
#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/Linear.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"

#include <cmath>

namespace com::vantrel::graphics::transitions {

using utils::detail::truncToInt;

namespace {
double centreX() {
    return Engine::screenWidthHalf * Engine::SCALE;
}
double centreY() {
    return Engine::screenHeightHalf * Engine::SCALE;
}
} // namespace

CircleTransition::CircleTransition(const std::string& direction, double duration, int color)
    : Transition(duration), color(color) {
    this->direction = direction;
    // The radius not set here stays 0, so going in runs from 0 to the full radius and going out
    // the other way.
    if (direction == IN) {
        endRadius = fullRadius();
    } else if (direction == OUT) {
        beginRadius = fullRadius();
    }
}

int CircleTransition::fullRadius() {
    // A centre at (400, 300) gives 500, which just reaches the corners; rounding up keeps them
    // covered.
    return truncToInt(std::ceil(std::sqrt(centreX() * centreX() + centreY() * centreY())));
}

void CircleTransition::start() {
    active = true;
    s = std::make_shared<platform::display::Shape>();
    circleImg = newScreenBitmap();
    radius = std::make_shared<utils::motion::TweenFloat>();
    // The colour shows from the start until the first draw.
    if (direction == IN) {
        fillRect(s->graphics(), color, screenWidth(), screenHeight());
    }
    addToLayer(s);
    driveBy(radius);
    radius->tween(beginRadius, endRadius, utils::motion::Easing::linear, tweenDuration());
}

void CircleTransition::draw() {
    if (!s) {
        return;
    }
    platform::display::Graphics& g = s->graphics();
    g.clear();
    fillRect(g, color, screenWidth(), screenHeight());
    // Refreshes the image before it becomes the fill, or the circle would show an earlier frame.
    drawScene(*circleImg);
    // Without a matrix the image lies where the scene lies: the circle looks onto the live scene.
    g.beginBitmapFill(circleImg, nullptr, true, false);
    g.drawCircle(centreX(), centreY(), radius->value());
    g.endFill();
}

void CircleTransition::cleanup() {
    removeFromLayer(s);
}

} // namespace com::vantrel::graphics::transitions
