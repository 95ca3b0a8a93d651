/*
 * Turns the raw tile data of a scene into tile layers. The data starts with one length per layer,
 * followed by the blocks in the same order, so the lengths must be read before the first block.
 * Blocks are decoded one after another from the shared byte cursor, each starting where the
 * previous one ended. Every record places a run of one tile, filling the layer's cells and marking
 * solid cells in its grid. Animated tiles are gathered in one list on the scene, shared by its
 * layers.
 */
#include "com/vantrel/Data.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/models/collision/Grid.h"
#include "com/vantrel/models/scene/Tile.h"
#include "com/vantrel/models/scene/TileLayer.h"
#include "com/vantrel/models/scene/Tileset.h"
#include "platform/bytes/ByteArray.h"

#include <algorithm>
#include <cstdint>

namespace com::vantrel::models {

namespace {

// A block is the layer's ID, a word the reader skips, and records of 8 bytes each.
constexpr std::int64_t BLOCK_HEAD = 8;
// The length counts the head, so 24 gives (24 - 8) / 8 = 2 records, while 8 or less gives none and
// may come out negative. Widening first keeps the subtraction from overflowing.
std::int64_t recordsOf(int length) {
    return (static_cast<std::int64_t>(length) - BLOCK_HEAD) / 8;
}

} // namespace

std::vector<int> Scene::rawLayerIDs(platform::bytes::ByteArray& bytes, int depth) {
    std::vector<int> ids;
    const int start = bytes.position();
    const std::int64_t end = bytes.length();
    std::int64_t block = start + std::int64_t{4} * std::max(depth, 0);
    // A block start lies past the whole length table, so this one check covers both reads below.
    for (int i = 0; i < depth && block + 4 <= end; ++i) {
        bytes.setPosition(start + 4 * i);
        const std::int64_t records = recordsOf(bytes.readInt());
        bytes.setPosition(static_cast<int>(block));
        ids.push_back(bytes.readInt());
        // Advances by whole records, as readRawLayer does, so both agree on where the next block
        // starts.
        block += BLOCK_HEAD + 8 * std::max<std::int64_t>(records, 0);
    }
    bytes.setPosition(start);
    return ids;
}

std::shared_ptr<Scene::TileLayerTable> Scene::readRawLayers(platform::bytes::ByteArray& bytes, int depth) {
    auto result = std::make_shared<TileLayerTable>(16, true);
    if (bytes.length() == 0 || depth <= 0) {
        return result;
    }
    // Read one by one: a depth larger than the file ends in the end-of-file error, not a huge table.
    std::vector<int> lengths;
    for (int i = 0; i < depth; ++i) {
        lengths.push_back(bytes.readInt());
    }
    for (int length : lengths) {
        std::shared_ptr<scene::TileLayer> layer = readRawLayer(bytes, length);
        result->set(layer->layerID, layer);
    }
    return result;
}

std::shared_ptr<scene::TileLayer> Scene::readRawLayer(platform::bytes::ByteArray& bytes, int length) {
    const int numCols = tileWidth != 0 ? sceneWidth / tileWidth : 0;
    const int numRows = tileHeight != 0 ? sceneHeight / tileHeight : 0;
    const int layerID = bytes.readInt();
    bytes.readInt();
    auto layer = std::make_shared<scene::TileLayer>(layerID, this, numCols, numRows);
    const std::int64_t records = recordsOf(length);
    // Made before the early return, so a layer without records still has its grid.
    layer->grid = std::make_shared<collision::Grid>(sceneWidth, sceneHeight, tileWidth, tileHeight);
    if (records <= 0) {
        return layer;
    }
    if (!animatedTiles) {
        animatedTiles = std::make_shared<std::vector<std::shared_ptr<scene::Tile>>>();
    }
    auto data = Data::get();
    int row = 0;
    int col = 0;
    for (std::int64_t i = 0; i < records; ++i) {
        int autotile = bytes.readShort();
        const int tilesetID = bytes.readShort();
        const int tileID = bytes.readShort();
        const int run = bytes.readShort();
        std::shared_ptr<scene::Tileset> tileset;
        if (tilesetID != -1) {
            tileset = std::dynamic_pointer_cast<scene::Tileset>(data->resources.get(tilesetID));
        }
        // Maps -1 to 0 and -5 to 4.
        if (autotile < 0) {
            autotile = -autotile - 1;
        }
        std::shared_ptr<scene::Tile> tile;
        if (tileset && tileID >= 0 && tileID < static_cast<int>(tileset->tiles.size())) {
            tile = tileset->tiles[static_cast<std::size_t>(tileID)];
        }
        // The cell cursor carries over between records: with 20 columns, a run of 5 from column 18
        // fills columns 18 and 19, then 0 to 2 of the next row.
        for (int k = 0; k < run; ++k) {
            if (!tile) {
                layer->setTileAt(row, col, nullptr, false);
            } else if (row < numRows && col < numCols) {
                layer->setTileAt(row, col, tile, false);
                layer->autotileData[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = autotile;
                // The grid takes column before row, the reverse of setTileAt.
                if (tile->collisionID >= 0) {
                    layer->grid->setTile(col, row, true);
                }
                if (tile->frameCount() >= 2 &&
                    std::find(animatedTiles->begin(), animatedTiles->end(), tile) == animatedTiles->end()) {
                    animatedTiles->push_back(tile);
                }
            }
            if (++col >= numCols) {
                col = 0;
                ++row;
            }
        }
    }
    return layer;
}

} // namespace com::vantrel::models
