#pragma once

#include "com/vantrel/models/scene/layers/RegularLayer.h"

#include <memory>
#include <vector>

namespace com::vantrel::models::scene {

class TileLayer;

// An actor layer: its tiles, its actors, an overlay for actor drawing and images that behaviours attach.
// It notes when the camera's position in tile units changed, so the engine redraws its tiles only then.
class Layer : public layers::RegularLayer {
public:
    Layer(int id, std::string name, int layerOrder, double scrollX, double scrollY, double opacity,
          std::optional<platform::display::BlendMode> blend, std::shared_ptr<TileLayer> tileLayer);

    void updatePosition(double x, double y, double elapsed) override;
    // Empties the layer for a scene change: attached images, actors, overlay drawing and tiles.
    virtual void clear();

    std::shared_ptr<TileLayer> tiles;
    std::shared_ptr<platform::display::Sprite> actorContainer;
    std::shared_ptr<platform::display::Sprite> overlay;
    std::vector<std::shared_ptr<platform::display::DisplayObject>> attachedImages;
    bool cameraMoved = true;
    double cameraOldX = -1;
    double cameraOldY = -1;
};

} // namespace com::vantrel::models::scene
