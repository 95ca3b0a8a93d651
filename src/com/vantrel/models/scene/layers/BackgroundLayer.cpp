/*
 * Shows one picture as a scene layer, moves it against the camera and steps its animation frames.
 * The constructor and reload resolve resourceID into model; load then turns the model into
 * bgChild, either the plain bitmap or a ScrollingBitmap. Later calls branch on that choice: a
 * ScrollingBitmap receives camera positions, factors and speeds itself, while a plain bitmap stays
 * put inside the layer and the layer moves. Speeds set before load are dropped, since they are
 * stored nowhere but in the ScrollingBitmap.
 */
#include "com/vantrel/models/scene/layers/BackgroundLayer.h"

#include "com/vantrel/Config.h"
#include "com/vantrel/Data.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/models/background/ImageBackground.h"
#include "com/vantrel/models/scene/ScrollingBitmap.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "runtime/Trace.h"

namespace com::vantrel::models::scene::layers {

using background::ImageBackground;
using background::ScrollingBackground;
using runtime::Numbers;

namespace {

// The share of the camera's travel that makes a picture between screen and scene size span the scene.
double fitFactor(int screen, int scene, int picture) {
    // With scale 1, screen 480, scene 960 and picture 640 the factor is 1 - 320 / 480 = 1/3: over
    // the camera's travel of 480 the picture shifts 160, just its excess over the screen. The
    // strict comparisons also keep w - s above zero; any other size gives 0, a picture that stands
    // still.
    const int s = Numbers::toInt(screen * Engine::SCALE);
    const int w = Numbers::toInt(scene * Engine::SCALE);
    if (s < picture && picture < w) {
        return 1 - static_cast<double>(w - picture) / (w - s);
    }
    return 0;
}

} // namespace

BackgroundLayer::BackgroundLayer(int id, std::string name, int layerOrder, double scrollX, double scrollY,
                                 double opacity, std::optional<platform::display::BlendMode> blend,
                                 int resourceID, bool customScroll)
    : RegularLayer(id, std::move(name), layerOrder, scrollX, scrollY, opacity, blend), resourceID(resourceID),
      customScroll(customScroll) {
    takeModel();
}

// An ID without a resource leaves model null and raises nothing here; load then reports it and
// shows nothing.
void BackgroundLayer::takeModel() {
    std::shared_ptr<Resource> resource = Data::get()->resources.get(resourceID);
    model = std::dynamic_pointer_cast<ImageBackground>(resource);
    if (resource && !model) {
        throw runtime::TextError("Invalid Cast");
    }
}

void BackgroundLayer::repeatToScreen() const {
    model->drawRepeated(Numbers::toInt(Engine::screenWidth * Engine::SCALE),
                        Numbers::toInt(Engine::screenHeight * Engine::SCALE));
}

void BackgroundLayer::load() {
    if (!model || !model->img) {
        runtime::trace("Warning: Could not load a background. Ignoring...");
        return;
    }
    bitmap = std::make_shared<platform::display::Bitmap>(model->img, platform::display::PixelSnapping::AUTO,
                                                         Config::antialias);
    currIndex = 0;
    currTime = 0;
    frameCount = static_cast<int>(model->frames.size());
    isAnimated = frameCount > 1;
    // Tiling comes before the scrolling bitmaps below are made, because they take model->img as it
    // stands afterwards.
    if (model->repeats && !model->repeated) {
        repeatToScreen();
    }
    double px = 0;
    double py = 0;
    // Custom factors win over the model's own parallax, and the fitted factors serve pictures that
    // do not repeat.
    if (customScroll) {
        px = scrollFactorX;
        py = scrollFactorY;
    } else if (model->repeats) {
        px = model->parallaxX;
        py = model->parallaxY;
    } else {
        px = fitFactor(Engine::screenWidth, Engine::sceneWidth, model->img->width());
        py = fitFactor(Engine::screenHeight, Engine::sceneHeight, model->img->height());
    }
    if (auto* scrolling = dynamic_cast<ScrollingBackground*>(model.get())) {
        bgChild = std::make_shared<ScrollingBitmap>(model->img, scrolling->xVelocity, scrolling->yVelocity,
                                                    px, py, resourceID, model->repeats);
    } else if (model->repeats) {
        bgChild = std::make_shared<ScrollingBitmap>(model->img, 0, 0, px, py, resourceID, true);
    } else {
        // A plain bitmap is moved by updatePosition through the layer's own factors, so the chosen
        // ones must be stored there.
        scrollFactorX = px;
        scrollFactorY = py;
        bgChild = bitmap;
    }
    addChild(bgChild);
}

// The model made here is a ScrollingBackground, so load builds a ScrollingBitmap even when isTiled
// is false. The layer's resourceID stays as it was.
void BackgroundLayer::loadFromImg(const std::shared_ptr<platform::display::BitmapData>& image, bool isTiled) {
    auto own = std::make_shared<ScrollingBackground>(-1, -1, "", std::vector<int>{100}, 0, 0, isTiled, 0, 0);
    own->img = image;
    own->frames = {image};
    model = std::move(own);
    load();
}

void BackgroundLayer::reload(int newResourceID) {
    // load adds a child without removing an earlier one, so the old display has to go first. If
    // the new picture cannot be loaded, the layer stays empty.
    if (bgChild) {
        removeChild(bgChild);
        bgChild = nullptr;
    }
    resourceID = newResourceID;
    takeModel();
    load();
}

void BackgroundLayer::setImage(const std::shared_ptr<platform::display::BitmapData>& image) {
    if (bitmap) {
        bitmap->setBitmapData(image);
    }
    // The shown copies of a scrolling layer take it too, else the change would not be seen.
    if (auto* scrolling = dynamic_cast<ScrollingBitmap*>(bgChild.get())) {
        scrolling->setPicture(image);
    }
    // The model's frames are untouched: an animated background restarts at frame 0 and replaces
    // this image at its next frame change.
    currIndex = 0;
    currTime = 0;
    frameCount = model ? static_cast<int>(model->frames.size()) : 0;
    isAnimated = frameCount > 1;
}

void BackgroundLayer::setScrollFactor(double x, double y) {
    // The layer's fields are kept in step even when a ScrollingBitmap does the moving, since load
    // reads them again under customScroll.
    scrollFactorX = x;
    scrollFactorY = y;
    if (auto* scrolling = dynamic_cast<ScrollingBitmap*>(bgChild.get())) {
        scrolling->parallaxX = x;
        scrolling->parallaxY = y;
        scrolling->parallax = x != 0 || y != 0;
    }
}

void BackgroundLayer::setScrollSpeed(double x, double y) {
    if (auto* scrolling = dynamic_cast<ScrollingBitmap*>(bgChild.get())) {
        scrolling->xVelocity = x;
        scrolling->yVelocity = y;
        scrolling->scrolling = x != 0 || y != 0;
    }
}

void BackgroundLayer::updatePosition(double x, double y, double elapsed) {
    if (auto* scrolling = dynamic_cast<ScrollingBitmap*>(bgChild.get())) {
        scrolling->update(x, y, elapsed);
    } else {
        // The layer moves against the camera: at x = 300 and a factor of 1/3 it sits at -100.
        setX(-Numbers::toInt(x * scrollFactorX));
        setY(-Numbers::toInt(y * scrollFactorY));
    }
    if (isAnimated) {
        updateAnimation(elapsed);
    }
}

void BackgroundLayer::updateAnimation(double elapsed) {
    currTime += elapsed;
    if (!model) {
        return;
    }
    // A frame without a duration counts as 0 ms, so it gives way at the next update.
    const auto& durations = model->durations;
    const double duration =
        currIndex < static_cast<int>(durations.size()) ? durations[static_cast<std::size_t>(currIndex)] : 0;
    if (currTime < duration) {
        return;
    }
    // What lies beyond the duration is dropped, not carried over.
    currTime = 0;
    // One call advances by one frame at most, however long the step was, and the last frame wraps
    // to 0.
    currIndex = currIndex + 1 < frameCount ? currIndex + 1 : 0;
    const std::shared_ptr<platform::display::BitmapData> frame =
        currIndex < static_cast<int>(model->frames.size())
            ? model->frames[static_cast<std::size_t>(currIndex)]
            : nullptr;
    if (auto* scrolling = dynamic_cast<ScrollingBitmap*>(bgChild.get())) {
        if (model->repeats) {
            repeatToScreen();
            scrolling->setPicture(frame);
        } else {
            scrolling->images[0]->setBitmapData(frame);
        }
    } else if (bitmap) {
        bitmap->setBitmapData(frame);
    }
}

} // namespace com::vantrel::models::scene::layers
