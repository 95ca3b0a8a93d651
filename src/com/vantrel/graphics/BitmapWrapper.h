#pragma once

#include "com/vantrel/graphics/EngineScaleUpdateListener.h"
#include "platform/display/Sprite.h"
#include "platform/geom/Point.h"

#include <memory>

namespace platform::display {
class Bitmap;
}
namespace com::vantrel::utils::motion {
class TweenFloat;
class TweenFloat2;
} // namespace com::vantrel::utils::motion

namespace com::vantrel::graphics {

class BitmapTweenProperties;

// A free image placed on an actor, the heads-up display or a layer, in scene pixels from its parent's
// anchor, turning and scaling about an origin inside the image.
class BitmapWrapper : public platform::display::Sprite, public EngineScaleUpdateListener {
public:
    explicit BitmapWrapper(std::shared_ptr<platform::display::Bitmap> image);
    ~BitmapWrapper() override;

    double set_imgX(double value);
    double set_imgY(double value);
    double get_imgX() const { return imgX; }
    double get_imgY() const { return imgY; }
    bool set_smoothing(bool flag);
    bool get_smoothing() const;
    // Moves the origin to (x, y) of the image; the image stays where it is on screen.
    void setOrigin(double x, double y);
    void updatePosition();
    void updateScale() override;
    BitmapTweenProperties& get_tweenProps();

    std::shared_ptr<platform::display::Bitmap> img;
    double offsetX = 0;
    double offsetY = 0;
    // The parent's anchor in drawing units; read, never written.
    std::shared_ptr<platform::geom::Point> cacheParentAnchor;
    double imgX = 0;
    double imgY = 0;
    std::unique_ptr<BitmapTweenProperties> tweenProps;
};

// The four tweens of a wrapper's position, angle, alpha and scale, each writing into it as it runs.
class BitmapTweenProperties {
public:
    explicit BitmapTweenProperties(BitmapWrapper& wrapper);
    ~BitmapTweenProperties();

    void onUpdateXY();
    void onUpdateAngle();
    void onUpdateAlpha();
    void onUpdateScaleXY();
    void pause();
    void unpause();
    // Takes the running tweens out of the manager, their values left where they are.
    void cancel();

    std::shared_ptr<utils::motion::TweenFloat2> xy;
    std::shared_ptr<utils::motion::TweenFloat> angle;
    std::shared_ptr<utils::motion::TweenFloat> alpha;
    std::shared_ptr<utils::motion::TweenFloat2> scaleXY;
    BitmapWrapper& bmp;
};

} // namespace com::vantrel::graphics
