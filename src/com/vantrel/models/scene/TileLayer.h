#pragma once

#include "com/vantrel/graphics/EngineScaleUpdateListener.h"
#include "platform/display/Sprite.h"

namespace com::vantrel::models::scene {

// The tiles of one layer, drawn into a tile map for the camera; the tile classes fill it in.
class TileLayer : public platform::display::Sprite, public graphics::EngineScaleUpdateListener {
public:
    TileLayer(int layerID, int columns, int rows) : layerID(layerID), numCols(columns), numRows(rows) {}

    // Camera position in asset pixels, already scaled by the layer's scroll factors.
    virtual void draw(int cameraX, int cameraY) {
        (void)cameraX;
        (void)cameraY;
    }
    void updateScale() override {}
    static void resetStatics() {}

    int layerID;
    int numCols;
    int numRows;
};

} // namespace com::vantrel::models::scene
