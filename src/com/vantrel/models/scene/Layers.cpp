/*
 * Builds scene layers, scrolls them against the camera and empties them for reuse. updatePosition
 * places the layer and its overlay, then compares the camera's tile position with that of the
 * previous call to raise cameraMoved.
 */
#include "com/vantrel/Config.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/models/scene/Layer.h"
#include "com/vantrel/models/scene/TileLayer.h"
#include "com/vantrel/models/scene/layers/RegularLayer.h"
#include "com/vantrel/utils/Utils.h"
#include "platform/display/Graphics.h"
#include "runtime/Numbers.h"

#include <algorithm>
#include <cmath>

namespace com::vantrel::models::scene {

using runtime::Numbers;

layers::RegularLayer::RegularLayer(int id, std::string name, int layerOrder, double scrollX, double scrollY,
                                   double opacity, std::optional<platform::display::BlendMode> blend)
    : ID(id), layerName(std::move(name)), order(layerOrder), scrollFactorX(scrollX), scrollFactorY(scrollY) {
    setAlpha(std::clamp(opacity, 0.0, 1.0));
    setBlendMode(blend.value_or(platform::display::BlendMode::NORMAL));
}

Layer::Layer(int id, std::string name, int layerOrder, double scrollX, double scrollY, double opacity,
             std::optional<platform::display::BlendMode> blend, std::shared_ptr<TileLayer> tileLayer)
    : RegularLayer(id, std::move(name), layerOrder, scrollX, scrollY, opacity, blend),
      tiles(std::move(tileLayer)), actorContainer(std::make_shared<platform::display::Sprite>()),
      overlay(std::make_shared<platform::display::Sprite>()) {
    // Children are added from back to front: tiles, then actors, then the overlay on top. A layer
    // may have no tiles.
    if (tiles) {
        tiles->setBlendMode(blendMode());
        addChild(tiles);
    }
    addChild(actorContainer);
    addChild(overlay);
}

void Layer::updatePosition(double x, double y, double /*elapsed*/) {
    double tileW = 0;
    double tileH = 0;
    // Without a scene the tile sizes stay 0, and the tests below then give tile position 0 instead
    // of dividing by zero.
    if (Engine::engine && Engine::engine->scene) {
        tileW = Engine::engine->scene->tileWidth * Engine::SCALE;
        tileH = Engine::engine->scene->tileHeight * Engine::SCALE;
    }
    double tx = 0;
    double ty = 0;
    if (!Config::pixelsnap) {
        setX(-(scrollFactorX * x));
        setY(-(scrollFactorY * y));
        // Offsets the layer's own shift: with scroll factor 1 and x 100, the layer sits at -100
        // and the overlay at +100, so it stays still on screen.
        overlay->setX(x);
        overlay->setY(y);
        tx = tileW > 0 ? scrollFactorX * x / tileW : 0;
        ty = tileH > 0 ? scrollFactorY * y / tileH : 0;
    } else {
        const int sx = Numbers::toInt(scrollFactorX * x);
        const int sy = Numbers::toInt(scrollFactorY * y);
        // Halves round up: 10.5 becomes 11 and -10.5 becomes -10.
        const double rx = std::floor(x + 0.5);
        const double ry = std::floor(y + 0.5);
        setX(-Numbers::toInt(scrollFactorX * rx));
        setY(-Numbers::toInt(scrollFactorY * ry));
        overlay->setX(rx);
        overlay->setY(ry);
        // Whole tiles only: with 32-pixel tiles, sx 35 and 40 both give 1, so that move does not
        // raise cameraMoved. Without pixelsnap the fraction counts.
        tx = tileW > 0 ? Numbers::toInt(sx / tileW) : 0;
        ty = tileH > 0 ? Numbers::toInt(sy / tileH) : 0;
    }
    // NaN compares unequal, so it counts as a move.
    cameraMoved = cameraMoved || tx != cameraOldX || ty != cameraOldY;
    // Stored on each call, even while cameraMoved is still set; this method never lowers that
    // flag.
    cameraOldX = tx;
    cameraOldY = ty;
}

void Layer::clear() {
    // Detach the images while the vector still lists them; the container, overlay and tile layer
    // themselves stay attached.
    for (const auto& image : attachedImages) {
        removeChild(image);
    }
    attachedImages.clear();
    utils::Utils::removeAllChildren(*actorContainer);
    overlay->graphics().clear();
    if (tiles) {
        tiles->clear();
    }
}

} // namespace com::vantrel::models::scene
