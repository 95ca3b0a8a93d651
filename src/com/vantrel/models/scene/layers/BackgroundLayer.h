#pragma once

#include "com/vantrel/models/scene/layers/RegularLayer.h"

#include <memory>

namespace platform::display {
class Bitmap;
class BitmapData;
class DisplayObject;
} // namespace platform::display
namespace com::vantrel::models::background {
class ImageBackground;
}

namespace com::vantrel::models::scene::layers {

// A layer that shows one picture: a plain bitmap, or a scrolling bitmap for a picture that repeats or
// drifts. It follows the camera by parallax and steps the frames of an animated background.
class BackgroundLayer : public RegularLayer {
public:
    // A resource of another kind than a background raises "Invalid Cast"; the display waits for load.
    BackgroundLayer(int id, std::string name, int layerOrder, double scrollX, double scrollY, double opacity,
                    std::optional<platform::display::BlendMode> blend, int resourceID, bool customScroll);

    void load();
    void loadFromImg(const std::shared_ptr<platform::display::BitmapData>& image, bool isTiled);
    void reload(int resourceID);
    // The shown picture, also of a scrolling bitmap's copies.
    void setImage(const std::shared_ptr<platform::display::BitmapData>& image);
    void setScrollFactor(double x, double y);
    void setScrollSpeed(double x, double y);
    void updatePosition(double x, double y, double elapsed) override;
    void updateAnimation(double elapsed);
    std::shared_ptr<platform::display::DisplayObject> getBitmap() const { return bgChild; }

    std::shared_ptr<background::ImageBackground> model;
    std::shared_ptr<platform::display::Bitmap> bitmap;
    int resourceID;
    bool customScroll;
    bool isAnimated = false;
    int frameCount = 0;
    int currIndex = 0;
    double currTime = 0;
    std::shared_ptr<platform::display::DisplayObject> bgChild;

private:
    void takeModel();
    void repeatToScreen() const;
};

} // namespace com::vantrel::models::scene::layers
