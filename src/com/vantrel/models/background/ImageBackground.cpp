/*
 * Loads a background's frames from numbered picture files and, when it repeats, tiles each one
 * over the scaled screen. img is the working picture of drawRepeated as well as the first frame
 * after loading, so loadGraphics sets it before each tiling and collects the result from it. A
 * reload is passed on to the engine's layers that show this background.
 */
#include "com/vantrel/models/background/ImageBackground.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/models/scene/layers/BackgroundLayer.h"
#include "platform/display/BitmapData.h"
#include "platform/utils/Assets.h"
#include "runtime/Numbers.h"
#include "runtime/Trace.h"

namespace com::vantrel::models::background {

ImageBackground::ImageBackground(int ID, int atlasID, std::string name, std::vector<int> durations,
                                 double parallaxX, double parallaxY, bool repeats)
    : Background(ID, std::move(name), atlasID), durations(std::move(durations)), parallaxX(parallaxX),
      parallaxY(parallaxY), repeats(repeats) {
    if (isAtlasActive()) {
        loadGraphics();
    }
    // The layer's own drawRepeated then finds the picture large enough and only sets the flag.
    repeated = false;
}

void ImageBackground::loadGraphics() {
    if (graphicsLoaded) {
        return;
    }
    // No durations still means one picture, the one numbered 0.
    const std::size_t count = durations.empty() ? 1 : durations.size();
    // Pictures gather in a local list, so a missing one leaves frames, img and graphicsLoaded
    // untouched and a later call can try again.
    std::vector<Image> loaded;
    loaded.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string path = "assets/graphics/" + Engine::IMG_BASE + "/background-" + std::to_string(ID) +
                                 "-" + std::to_string(i) + ".png";
        Image picture = platform::utils::Assets::getBitmapData(path, false);
        if (!picture) {
            runtime::trace("Could not load background picture " + path);
            return;
        }
        loaded.push_back(std::move(picture));
    }
    frames.clear();
    for (Image& picture : loaded) {
        if (repeats) {
            img = picture;
            drawRepeated(runtime::Numbers::toInt(Engine::screenWidth * Engine::SCALE),
                         runtime::Numbers::toInt(Engine::screenHeight * Engine::SCALE));
            frames.push_back(img);
        } else {
            frames.push_back(std::move(picture));
        }
    }
    // There is a first frame because count is at least 1. After tiling, img still holds the last
    // picture, so it is set back here.
    img = frames.front();
    graphicsLoaded = true;
}

void ImageBackground::drawRepeated(int width, int height) {
    if (!img) {
        return;
    }
    const int w = img->width();
    const int h = img->height();
    if (w >= width && h >= height) {
        repeated = true;
        return;
    }
    // A picture without width or height cannot be stretched over a larger target by tiling: the
    // remainder below would divide by zero.
    if ((width > w && w < 1) || (height > h && h < 1)) {
        return;
    }
    // A target already a multiple of the picture still grows by one picture.
    if (width > w) {
        // For a picture 300 wide and a target of 640 this gives 640 + 300 - 40 = 900, three whole
        // tiles.
        width = width + w - width % w;
    }
    if (height > h) {
        height = height + h - height % h;
    }
    // A side where the picture already exceeds the target keeps the picture's own length.
    auto tiled = std::make_shared<platform::display::BitmapData>(std::max(width, w), std::max(height, h));
    const platform::geom::Rectangle whole{0, 0, static_cast<double>(w), static_cast<double>(h)};
    // The <= matters for a side that was not widened: a target of 640 under a picture of 800 gives
    // 640 / 800 = 0, and tile 0 must still be drawn. On a side widened to 900 with tiles of 300,
    // tile 3 starts at 900, just past the edge.
    for (int r = 0; r <= height / h; ++r) {
        for (int c = 0; c <= width / w; ++c) {
            tiled->copyPixels(img, whole,
                              platform::geom::Point{static_cast<double>(w * c), static_cast<double>(h * r)},
                              nullptr, nullptr, true);
        }
    }
    img = std::move(tiled);
    repeated = true;
}

void ImageBackground::unloadGraphics() {
    if (!graphicsLoaded) {
        return;
    }
    // One blank picture serves img and the frame slots, so img is not null after unloading.
    img = std::make_shared<platform::display::BitmapData>(1, 1);
    currFrame = 0;
    repeated = false;
    frames.assign(durations.size(), img);
    graphicsLoaded = false;
}

void ImageBackground::reloadGraphics(int part) {
    Background::reloadGraphics(part);
    Engine* engine = Engine::engine;
    if (!engine) {
        return;
    }
    // A copy, so that no reload can disturb the walk.
    const auto layers = engine->backgroundLayers;
    for (const auto& each : layers) {
        auto* layer = dynamic_cast<scene::layers::BackgroundLayer*>(each.get());
        // The walk goes on after a match, as several layers may share this background.
        if (layer && layer->model.get() == this) {
            layer->reload(layer->resourceID);
        }
    }
}

// Adds only the two velocities; loading and tiling stay with the base class, whose constructor may
// already load the pictures.
ScrollingBackground::ScrollingBackground(int ID, int atlasID, std::string name, std::vector<int> durations,
                                         double parallaxX, double parallaxY, bool repeats, double xVelocity,
                                         double yVelocity)
    : ImageBackground(ID, atlasID, std::move(name), std::move(durations), parallaxX, parallaxY, repeats),
      xVelocity(xVelocity), yVelocity(yVelocity) {}

} // namespace com::vantrel::models::background
