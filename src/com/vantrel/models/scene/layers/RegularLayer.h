#pragma once

#include "platform/display/Sprite.h"

#include <string>

namespace com::vantrel::models::scene::layers {

// A layer of the scene: a container placed by the camera through its scroll factors.
class RegularLayer : public platform::display::Sprite {
public:
    RegularLayer(int id, std::string name, int layerOrder, double scrollX, double scrollY, double layerOpacity)
        : ID(id), layerName(std::move(name)), order(layerOrder), scrollFactorX(scrollX),
          scrollFactorY(scrollY), opacity(layerOpacity) {}

    // Camera in asset pixels; notes in cameraMoved whether the layer's own camera position changed.
    virtual void updatePosition(double cameraX, double cameraY, double elapsed) {
        (void)cameraX;
        (void)cameraY;
        (void)elapsed;
    }

    int ID;
    std::string layerName;
    int order;
    double scrollFactorX;
    double scrollFactorY;
    double opacity;
};

} // namespace com::vantrel::models::scene::layers
