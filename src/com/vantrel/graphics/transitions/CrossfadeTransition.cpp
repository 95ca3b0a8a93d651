/*
 * Pictures an object once, lays the picture over the screen and lets a tween lower its opacity
 * from 1 to 0. start() does all the drawing, update() only copies the tween's value to the shape,
 * and cleanup() lets go of the image and its source.
 */
#include "com/vantrel/graphics/transitions/CrossfadeTransition.h"

#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/Linear.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"

namespace com::vantrel::graphics::transitions {

CrossfadeTransition::CrossfadeTransition(std::shared_ptr<platform::display::DisplayObject> oldImg,
                                         double duration)
    : Transition(duration), oldImg(std::move(oldImg)) {}

void CrossfadeTransition::start() {
    active = true;
    // Played again after a cleanup there is nothing to picture, and the image stays opaque white.
    bitmap = newScreenBitmap();
    // Taken before the new shape joins the layer, so the picture cannot contain its own cover.
    bitmap->draw(oldImg);
    rect = std::make_shared<platform::display::Shape>();
    platform::display::Graphics& g = rect->graphics();
    g.beginBitmapFill(bitmap, nullptr, true, false);
    g.drawRect(0, 0, screenWidth(), screenHeight());
    g.endFill();
    addToLayer(rect);
    rectAlpha = std::make_shared<utils::motion::TweenFloat>();
    driveBy(rectAlpha);
    rectAlpha->tween(1, 0, utils::motion::Easing::linear, tweenDuration());
}

void CrossfadeTransition::update(double) {
    // Both are null until start(), so an earlier update changes nothing.
    if (rect && rectAlpha) {
        rect->setAlpha(rectAlpha->value());
    }
}

void CrossfadeTransition::cleanup() {
    bitmap.reset();
    oldImg.reset();
    removeFromLayer(rect);
}

} // namespace com::vantrel::graphics::transitions
