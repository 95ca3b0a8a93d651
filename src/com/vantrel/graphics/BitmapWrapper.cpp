/*
 * Places an image sprite in scene pixels and lets four tweens drive it. The setters turn scene
 * pixels into drawing units with Engine::SCALE, add the origin's offset and subtract the parent's
 * anchor, while the inner bitmap is shifted back by the same origin. The tween object is built on
 * first request, and its callbacks write straight into the wrapper, so it must not outlive it.
 */
#include "com/vantrel/graphics/BitmapWrapper.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/utils/Utils.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "com/vantrel/utils/motion/TweenFloat2.h"
#include "com/vantrel/utils/motion/TweenManager.h"
#include "platform/display/Bitmap.h"

namespace com::vantrel::graphics {

BitmapWrapper::BitmapWrapper(std::shared_ptr<platform::display::Bitmap> image)
    : img(std::move(image)), cacheParentAnchor(utils::Utils::zero()) {
    addChild(img);
}

// tweenProps is the last member and so is destroyed first, cancelling its tweens while the
// wrapper's other members still exist.
BitmapWrapper::~BitmapWrapper() = default;

double BitmapWrapper::set_imgX(double value) {
    // With SCALE 2, offsetX 10, an anchor of 5 and value 30, the sprite goes to (10 + 30) * 2 - 5
    // = 75.
    setX((offsetX + value) * Engine::SCALE - cacheParentAnchor->x);
    imgX = value;
    return imgX;
}

double BitmapWrapper::set_imgY(double value) {
    setY((offsetY + value) * Engine::SCALE - cacheParentAnchor->y);
    imgY = value;
    return imgY;
}

bool BitmapWrapper::set_smoothing(bool flag) {
    img->setSmoothing(flag);
    return flag;
}

bool BitmapWrapper::get_smoothing() const {
    return img->smoothing();
}

void BitmapWrapper::setOrigin(double x, double y) {
    // At SCALE 2, an origin going from 0 to 10 shifts the sprite by 20 and puts the bitmap at -20,
    // which cancel out. The shift needs the old offsets, so they are overwritten only afterwards.
    setX(this->x() + (x - offsetX) * Engine::SCALE);
    setY(this->y() + (y - offsetY) * Engine::SCALE);
    offsetX = x;
    offsetY = y;
    img->setX(-x * Engine::SCALE);
    img->setY(-y * Engine::SCALE);
}

void BitmapWrapper::updatePosition() {
    setX((imgX + offsetX) * Engine::SCALE - cacheParentAnchor->x);
    setY((imgY + offsetY) * Engine::SCALE - cacheParentAnchor->y);
}

void BitmapWrapper::updateScale() {
    updatePosition();
}

BitmapTweenProperties& BitmapWrapper::get_tweenProps() {
    if (!tweenProps) {
        tweenProps = std::make_unique<BitmapTweenProperties>(*this);
    }
    return *tweenProps;
}

BitmapTweenProperties::BitmapTweenProperties(BitmapWrapper& wrapper)
    : xy(std::make_shared<utils::motion::TweenFloat2>()),
      angle(std::make_shared<utils::motion::TweenFloat>()),
      alpha(std::make_shared<utils::motion::TweenFloat>()),
      scaleXY(std::make_shared<utils::motion::TweenFloat2>()), bmp(wrapper) {
    xy->doOnUpdate([this] { onUpdateXY(); });
    angle->doOnUpdate([this] { onUpdateAngle(); });
    alpha->doOnUpdate([this] { onUpdateAlpha(); });
    scaleXY->doOnUpdate([this] { onUpdateScaleXY(); });
}

BitmapTweenProperties::~BitmapTweenProperties() {
    // A running tween outlives this object in the manager; it must not call back.
    cancel();
    // The tweens are held by shared pointers, so one may survive elsewhere; idle ones lose their
    // callback too, or a later start would reach a dead object.
    for (utils::motion::TweenObject* tween : {static_cast<utils::motion::TweenObject*>(xy.get()),
                                              static_cast<utils::motion::TweenObject*>(angle.get()),
                                              static_cast<utils::motion::TweenObject*>(alpha.get()),
                                              static_cast<utils::motion::TweenObject*>(scaleXY.get())}) {
        tween->doOnUpdate({});
    }
}

void BitmapTweenProperties::onUpdateXY() {
    // Going through the setters applies origin, anchor and scale, and keeps imgX and imgY in step
    // with the tween.
    bmp.set_imgX(xy->value1());
    bmp.set_imgY(xy->value2());
}

void BitmapTweenProperties::onUpdateAngle() {
    bmp.setRotation(angle->value());
}

void BitmapTweenProperties::onUpdateAlpha() {
    bmp.setAlpha(alpha->value());
}

void BitmapTweenProperties::onUpdateScaleXY() {
    bmp.setScaleX(scaleXY->value1());
    bmp.setScaleY(scaleXY->value2());
}

void BitmapTweenProperties::pause() {
    xy->setPaused(true);
    angle->setPaused(true);
    alpha->setPaused(true);
    scaleXY->setPaused(true);
}

void BitmapTweenProperties::unpause() {
    xy->setPaused(false);
    angle->setPaused(false);
    alpha->setPaused(false);
    scaleXY->setPaused(false);
}

void BitmapTweenProperties::cancel() {
    for (utils::motion::TweenObject* tween : {static_cast<utils::motion::TweenObject*>(xy.get()),
                                              static_cast<utils::motion::TweenObject*>(angle.get()),
                                              static_cast<utils::motion::TweenObject*>(alpha.get()),
                                              static_cast<utils::motion::TweenObject*>(scaleXY.get())}) {
        if (tween->active()) {
            utils::motion::TweenManager::cancel(*tween);
        }
    }
}

} // namespace com::vantrel::graphics
