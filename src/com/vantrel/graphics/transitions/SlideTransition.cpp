/*
 * Composes a still and a live image of the scene into one bitmap and shows it over the screen. The
 * constructor turns the direction into offsets, start takes the still image and sets two tweens
 * going, update copies their values into the matrices, and draw places the images by those
 * matrices, so the picture moves only by way of update.
 */
#include "com/vantrel/graphics/transitions/SlideTransition.h"

#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/Linear.h"
#include "com/vantrel/utils/motion/TweenFloat2.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "runtime/Trace.h"

namespace com::vantrel::graphics::transitions {

const std::string SlideTransition::SLIDE_UP = "up";
const std::string SlideTransition::SLIDE_DOWN = "down";
const std::string SlideTransition::SLIDE_LEFT = "left";
const std::string SlideTransition::SLIDE_RIGHT = "right";

SlideTransition::SlideTransition(std::shared_ptr<platform::display::DisplayObject> sceneSpr,
                                 std::shared_ptr<platform::display::DisplayObject> sceneCol, double duration,
                                 const std::string& direction)
    : Transition(duration), sceneSpr(std::move(sceneSpr)), sceneCol(std::move(sceneCol)) {
    // Both images travel one screen: the live one towards 0, the still one away from it.
    const double w = screenWidth();
    const double h = screenHeight();
    // For "up" on a screen 480 high, the live image runs from -480 to 0 and the still one from 0
    // to 480; halfway they lie at -240 and 240, still one full screen apart.
    if (direction == SLIDE_UP) {
        newSceneMatrix.ty = -h;
        ty = h;
    } else if (direction == SLIDE_DOWN) {
        newSceneMatrix.ty = h;
        ty = -h;
    } else if (direction == SLIDE_LEFT) {
        newSceneMatrix.tx = -w;
        tx = w;
    } else if (direction == SLIDE_RIGHT) {
        newSceneMatrix.tx = w;
        tx = -w;
    } else {
        runtime::trace("Invalid slide direction: " + direction);
        complete = true;
    }
}

// Uses the layers given to the constructor, not the engine's own as drawScene does.
void SlideTransition::drawLayers(platform::display::BitmapData& image) const {
    image.draw(sceneCol);
    image.draw(sceneSpr);
}

void SlideTransition::start() {
    active = true;
    oldBitmap = newScreenBitmap();
    drawLayers(*oldBitmap);
    newBitmap = newScreenBitmap();
    drawBitmap = newScreenBitmap();
    rect = std::make_shared<platform::display::Shape>();
    graphics = &rect->graphics();
    graphics->beginBitmapFill(oldBitmap, nullptr, true, false);
    graphics->drawRect(0, 0, screenWidth(), screenHeight());
    graphics->endFill();
    addToLayer(rect);
    osm_xy = std::make_shared<utils::motion::TweenFloat2>();
    nsm_xy = std::make_shared<utils::motion::TweenFloat2>();
    // One tween is enough to signal the end, as both run for the same ms. The callback is set
    // before tween is called, because a duration under 1 ms finishes inside that call.
    driveBy(nsm_xy);
    const int ms = tweenDuration();
    osm_xy->tween(oldSceneMatrix.tx, tx, oldSceneMatrix.ty, ty, utils::motion::Easing::linear, ms);
    nsm_xy->tween(newSceneMatrix.tx, 0, newSceneMatrix.ty, 0, utils::motion::Easing::linear, ms);
}

void SlideTransition::update(double) {
    // Before the first start the matrices keep the offsets the constructor gave them.
    if (!osm_xy || !nsm_xy) {
        return;
    }
    oldSceneMatrix.tx = osm_xy->value1();
    oldSceneMatrix.ty = osm_xy->value2();
    newSceneMatrix.tx = nsm_xy->value1();
    newSceneMatrix.ty = nsm_xy->value2();
}

void SlideTransition::draw() {
    if (!rect) {
        return;
    }
    graphics->clear();
    drawLayers(*newBitmap);
    // The two images together cover the composite, so it needs no clearing; the still one goes last.
    drawBitmap->draw(newBitmap, &newSceneMatrix);
    drawBitmap->draw(oldBitmap, &oldSceneMatrix);
    graphics->beginBitmapFill(drawBitmap, nullptr, true, false);
    graphics->drawRect(0, 0, screenWidth(), screenHeight());
    graphics->endFill();
}

void SlideTransition::cleanup() {
    // With rect gone too, draw returns before drawLayers could use the released layer.
    sceneSpr.reset();
    removeFromLayer(rect);
}

} // namespace com::vantrel::graphics::transitions
