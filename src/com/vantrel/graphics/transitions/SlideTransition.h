#pragma once

#include "com/vantrel/graphics/transitions/Transition.h"
#include "platform/geom/Matrix.h"

#include <memory>
#include <string>

namespace platform::display {
class BitmapData;
class DisplayObject;
class Graphics;
class Shape;
} // namespace platform::display
namespace com::vantrel::utils::motion {
class TweenFloat2;
}

namespace com::vantrel::graphics::transitions {

// Pushes a still image of the scene, taken at the start, off one edge while a live image slides in from
// the opposite one, the two always tiling the screen. As the entering transition the still image is the
// old scene and the live one the new scene.
class SlideTransition : public Transition {
public:
    static const std::string SLIDE_UP;
    static const std::string SLIDE_DOWN;
    static const std::string SLIDE_LEFT;
    static const std::string SLIDE_RIGHT;

    // The scene's layers and its colour layer; seconds; one of the four directions (anything else is
    // traced and complete at once, with both images left in place).
    SlideTransition(std::shared_ptr<platform::display::DisplayObject> sceneSpr,
                    std::shared_ptr<platform::display::DisplayObject> sceneCol, double duration,
                    const std::string& direction);

    void start() override;
    void cleanup() override;
    // Places both images where their tweens reached in this step.
    void update(double elapsed) override;
    void draw() override;

    // Null after cleanup.
    std::shared_ptr<platform::display::DisplayObject> sceneSpr;
    std::shared_ptr<platform::display::DisplayObject> sceneCol;
    std::shared_ptr<platform::display::BitmapData> oldBitmap;
    std::shared_ptr<platform::display::BitmapData> newBitmap;
    // Both images at their offsets.
    std::shared_ptr<platform::display::BitmapData> drawBitmap;
    // rect's graphics; null before the first start.
    platform::display::Graphics* graphics = nullptr;
    // Where the still and the live image lie.
    platform::geom::Matrix oldSceneMatrix;
    platform::geom::Matrix newSceneMatrix;
    std::shared_ptr<utils::motion::TweenFloat2> osm_xy;
    std::shared_ptr<utils::motion::TweenFloat2> nsm_xy;
    // Where the still image ends.
    double tx = 0;
    double ty = 0;
    // On the transition layer from start to cleanup.
    std::shared_ptr<platform::display::Shape> rect;

private:
    // Colour layer, then scene layers, over what the image holds.
    void drawLayers(platform::display::BitmapData& image) const;
};

} // namespace com::vantrel::graphics::transitions
