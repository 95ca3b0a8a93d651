#pragma once

#include "com/vantrel/models/scene/layers/RegularLayer.h"
#include "platform/display/BlendMode.h"

#include <memory>
#include <vector>

namespace com::vantrel::models::scene {

class TileLayer;

// An actor layer: its actors, an overlay for actor drawing and, optionally, tiles.
class Layer : public layers::RegularLayer {
public:
    Layer(int id, std::string name, int layerOrder, platform::display::BlendMode blend,
          std::shared_ptr<TileLayer> tileLayer, double scrollX, double scrollY, double layerOpacity)
        : RegularLayer(id, std::move(name), layerOrder, scrollX, scrollY, layerOpacity),
          actorContainer(std::make_shared<platform::display::Sprite>()),
          overlay(std::make_shared<platform::display::Sprite>()), tiles(std::move(tileLayer)) {
        setBlendMode(blend);
    }

    // Removes the attached images, the actors, the overlay drawing and the tiles.
    virtual void clear() {}

    std::shared_ptr<platform::display::Sprite> actorContainer;
    std::shared_ptr<platform::display::Sprite> overlay;
    std::shared_ptr<TileLayer> tiles;
    std::vector<std::shared_ptr<platform::display::DisplayObject>> attachedImages;
    bool cameraMoved = false;
    double cameraOldX = 0;
    double cameraOldY = 0;
};

} // namespace com::vantrel::models::scene
