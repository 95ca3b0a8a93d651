/*
 * Loads a tile set's sheet and prepares it for drawing. loadGraphics reads the sheet, lets the
 * tiles load their own strips, and has setupFLTileset build a padded copy with one rectangle per
 * tile; sheetMap leads from tile ID to rectangle ID. convertPixels and getImageSourceForTile must
 * agree on the padded layout, a block of tile size plus 2 pixels, or tiles would show the wrong
 * part of the sheet. graphicsLoaded keeps loading and unloading paired.
 */
#include "com/vantrel/models/scene/Tileset.h"

#include "com/vantrel/Config.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/models/scene/Tile.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Tileset.h"
#include "platform/utils/Assets.h"
#include "runtime/Numbers.h"
#include "runtime/Trace.h"

namespace com::vantrel::models::scene {

using platform::display::BitmapData;
using platform::geom::Point;
using platform::geom::Rectangle;

Rectangle Tileset::temp;

namespace {

// Geometry from pixel counts.
Rectangle rect(double x, double y, double width, double height) {
    return {x, y, width, height};
}
Point point(double x, double y) {
    return {x, y};
}

// One tile's size in sheet pixels, truncated, as the padded sheet lays the tiles out.
int scaled(int sceneSize) {
    // A size of 15 at scale 1.5 is 22.5 and becomes 22.
    return runtime::Numbers::toInt(sceneSize * Engine::SCALE);
}

} // namespace

Tileset::Tileset(int ID, int atlasID, std::string name, int framesAcross, int framesDown, int tileWidth,
                 int tileHeight, bool readableImages, std::vector<std::shared_ptr<Tile>> tiles)
    : Resource(ID, std::move(name), atlasID), framesAcross(framesAcross), framesDown(framesDown),
      tileWidth(tileWidth), tileHeight(tileHeight), tiles(std::move(tiles)), readableImages(readableImages) {}

// The tile ID is the index into tiles. The result is null outside the list and for an empty slot,
// and the set keeps ownership.
Tile* Tileset::tileAt(int tileID) const {
    if (tileID < 0 || tileID >= static_cast<int>(tiles.size())) {
        return nullptr;
    }
    return tiles[static_cast<std::size_t>(tileID)].get();
}

void Tileset::loadGraphics() {
    if (graphicsLoaded) {
        return;
    }
    // Tiles without a size or a row length cannot be placed: the set stays unloaded.
    if (framesAcross <= 0 || scaled(tileWidth) <= 0 || scaled(tileHeight) <= 0) {
        runtime::trace("Tileset " + std::to_string(ID) + " has no tile size or row length: not loaded");
        return;
    }
    pixels = platform::utils::Assets::getBitmapData(
        "assets/graphics/" + Engine::IMG_BASE + "/tileset-" + std::to_string(ID) + ".png", false);
    for (const auto& tile : tiles) {
        if (tile) {
            tile->loadGraphics();
        }
    }
    setupFLTileset();
    // This has to follow setupFLTileset, which reads the sheet's pixels to make the padded copy.
    // The pointer stays set after disposal, which is why unloadGraphics asks disposed() first.
    if (Config::disposeImages && !readableImages && pixels) {
        pixels->dispose();
    }
    // Set even when no sheet was found, so loading is not tried again until unloadGraphics has
    // run.
    graphicsLoaded = true;
}

void Tileset::unloadGraphics() {
    if (!graphicsLoaded) {
        return;
    }
    if (pixels && !pixels->disposed()) {
        pixels->dispose();
    }
    pixels = nullptr;
    flTileset = nullptr;
    for (const auto& tile : tiles) {
        if (tile) {
            tile->unloadGraphics();
        }
    }
    graphicsLoaded = false;
}

// With -1 the whole set is loaded anew; any other ID reloads just that tile's own strip and leaves
// the sheet as it is.
void Tileset::reloadGraphics(int tileID) {
    if (tileID == -1) {
        unloadGraphics();
        loadGraphics();
        for (const auto& tile : tiles) {
            if (tile) {
                tile->updateSource = true;
            }
        }
    } else if (Tile* tile = tileAt(tileID)) {
        tile->unloadGraphics();
        tile->loadGraphics();
    }
    // Makes the layers draw again although the same cells are in view.
    if (Engine::engine) {
        Engine::engine->tileUpdated = true;
    }
}

void Tileset::setupFLTileset() {
    // The map is replaced before the early returns, so without a sheet it is empty and not null.
    sheetMap = std::make_shared<std::unordered_map<int, int>>();
    if (!pixels) {
        return;
    }
    if (framesAcross <= 0 || scaled(tileWidth) <= 0 || scaled(tileHeight) <= 0) {
        return;
    }
    flTileset = std::make_shared<platform::display::Tileset>(convertPixels(pixels));
    for (const auto& tile : tiles) {
        if (tile) {
            (*sheetMap)[tile->tileID] =
                flTileset->addRect(getImageSourceForTile(tile->tileID, tileWidth, tileHeight));
        }
    }
}

// Copies the sheet with a border of 1 pixel around each tile that repeats the tile's edge, so that
// sampling slightly outside a tile does not pick up its neighbour. Four columns of 32 make the
// copy 136 wide instead of 128.
Tileset::Image Tileset::convertPixels(const Image& image) const {
    const int w = scaled(tileWidth);
    const int h = scaled(tileHeight);
    const int columns = w > 0 ? image->width() / w : 0;
    const int rows = h > 0 ? image->height() / h : 0;
    auto copy =
        std::make_shared<BitmapData>(columns * 2 + image->width(), rows * 2 + image->height(), true, 0);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Column 2 with tiles 32 wide moves from x 64 to 2 * 34 + 1 = 69.
            copy->copyPixels(image, rect(c * w, r * h, w, h), point(c * (w + 2) + 1, r * (h + 2) + 1));
        }
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int x0 = c * (w + 2) + 1;
            const int y0 = r * (h + 2) + 1;
            for (int x = x0; x < x0 + w; ++x) {
                // The borders take the nearest row or column of the tile; the four corner pixels
                // of each block keep the fill value 0.
                copy->setPixel32(x, y0 - 1, copy->getPixel32(x, y0));
                copy->setPixel32(x, y0 + h, copy->getPixel32(x, y0 + h - 1));
            }
            for (int y = y0; y < y0 + h; ++y) {
                copy->setPixel32(x0 - 1, y, copy->getPixel32(x0, y));
                copy->setPixel32(x0 + w, y, copy->getPixel32(x0 + w - 1, y));
            }
        }
    }
    return copy;
}

Rectangle Tileset::getImageSourceForTile(int tileID, int width, int height) const {
    // Truncated as convertPixels lays the blocks out, so fractional scales sample the right block.
    const int w = scaled(width);
    const int h = scaled(height);
    const Tile* tile = tileAt(tileID);
    if (tile && framesAcross > 0) {
        // Frame 10 with 4 frames across is row 2, column 2, so x is 69 for tiles 32 wide. This
        // matches the padded sheet only if the sheet itself has framesAcross tiles in a row.
        const int row = tile->frameIndex / framesAcross;
        const int column = tile->frameIndex % framesAcross;
        temp.x = column * (w + 2) + 1;
        temp.y = row * (h + 2) + 1;
    } else {
        temp.x = 0;
        temp.y = 0;
    }
    temp.width = w;
    temp.height = h;
    // Returned by value, so the caller's rectangle survives the next use of the shared temp.
    return temp;
}

} // namespace com::vantrel::models::scene
