#pragma once

#include "com/vantrel/models/Resource.h"
#include "platform/geom/Rectangle.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace platform::display {
class BitmapData;
class Tileset;
} // namespace platform::display

namespace com::vantrel::models::scene {

class Tile;

// A sheet of equally sized tiles and the list of its tiles; loading also prepares the platform tile set
// over a padded copy of the sheet, in which every tile repeats its edge pixels once around it.
class Tileset : public Resource {
public:
    using Image = std::shared_ptr<platform::display::BitmapData>;

    Tileset(int ID, int atlasID, std::string name, int framesAcross, int framesDown, int tileWidth,
            int tileHeight, bool readableImages, std::vector<std::shared_ptr<Tile>> tiles);

    void loadGraphics() override;
    void unloadGraphics() override;
    // -1 reloads the whole set, another ID that tile's own images; either way every layer redraws.
    void reloadGraphics(int tileID) override;
    void setupFLTileset();
    Image convertPixels(const Image& image) const;
    // Where the tile's picture lies in the padded sheet; (0, 0) for an index without a tile.
    platform::geom::Rectangle getImageSourceForTile(int tileID, int tileWidth, int tileHeight) const;
    // The tile at the index, or null.
    Tile* tileAt(int tileID) const;

    int framesAcross;
    int framesDown;
    // Scene pixels.
    int tileWidth;
    int tileHeight;
    std::vector<std::shared_ptr<Tile>> tiles;
    bool readableImages;
    Image pixels;
    bool graphicsLoaded = false;
    std::shared_ptr<platform::display::Tileset> flTileset;
    // Tile ID to its rectangle ID in flTileset.
    std::shared_ptr<std::unordered_map<int, int>> sheetMap;

    static platform::geom::Rectangle temp;
};

} // namespace com::vantrel::models::scene
