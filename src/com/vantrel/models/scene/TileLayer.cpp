/*
 * Keeps a layer's cells and turns those in view into platform tiles. Edits go through setTileAt,
 * which marks the layer as changed and refreshes the autotile indices around the cell; draw later
 * reads cells and indices together. It redraws only when the cells in view, the scale, a cell or
 * an animated tile has changed, and then empties the tile maps and refills them from their pools.
 * The rectangles in cacheSource are shared by the layers until resetStatics drops them.
 */
#include "com/vantrel/models/scene/TileLayer.h"

#include "com/vantrel/Config.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Groups.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/models/actor/Group.h"
#include "com/vantrel/models/collision/Grid.h"
#include "com/vantrel/models/scene/Autotile.h"
#include "com/vantrel/models/scene/AutotileFormat.h"
#include "com/vantrel/models/scene/Tile.h"
#include "com/vantrel/models/scene/Tileset.h"
#include "platform/display/Tile.h"
#include "platform/display/Tilemap.h"
#include "platform/display/Tileset.h"
#include "runtime/Error.h"
#include "runtime/Map.h"
#include "runtime/Numbers.h"

#include <algorithm>

namespace com::vantrel::models::scene {

using runtime::Numbers;

const std::vector<std::pair<int, platform::geom::Point>> TileLayer::autotileFlagPointMap = {
    {Autotile::CORNER_TL, {-1, -1}}, {Autotile::CORNER_TR, {1, -1}}, {Autotile::CORNER_BL, {-1, 1}},
    {Autotile::CORNER_BR, {1, 1}},   {Autotile::SIDE_T, {0, -1}},    {Autotile::SIDE_B, {0, 1}},
    {Autotile::SIDE_L, {-1, 0}},     {Autotile::SIDE_R, {1, 0}},
};
std::unordered_map<std::int64_t, platform::geom::Rectangle> TileLayer::cacheSource;

TileLayer::TileLayer(int layerID, Scene* scene, int numCols, int numRows)
    : layerID(layerID), scene(scene), numRows(std::max(numRows, 0)), numCols(std::max(numCols, 0)) {
    // The product is taken in 64 bits, as 70000 x 70000 would overflow a 32-bit int. The test
    // comes before clear, so an oversized layer is refused before its cells are allocated.
    if (std::int64_t{this->numRows} * this->numCols > maxCells) {
        throw runtime::TextError("TileLayer: " + std::to_string(this->numCols) + " x " +
                                 std::to_string(this->numRows) + " cells is more than a layer may have (" +
                                 std::to_string(maxCells) + ")");
    }
    clear();
}

TileLayer::~TileLayer() = default;

void TileLayer::resetStatics() {
    cacheSource = {};
}

void TileLayer::clear() {
    // The tile maps and their pools are kept for the next draw. They have to be emptied here
    // because draw returns early while noTiles is set and would leave the old tiles on screen.
    for (Map& map : m_tilemaps) {
        map.tilemap->removeTiles();
        map.used = 0;
    }
    noTiles = true;
    m_cellsChanged = true;
    rows.assign(static_cast<std::size_t>(numRows),
                std::vector<std::shared_ptr<Tile>>(static_cast<std::size_t>(numCols)));
    autotileData.assign(static_cast<std::size_t>(numRows),
                        std::vector<int>(static_cast<std::size_t>(numCols), 0));
}

std::shared_ptr<Tile> TileLayer::getTileAt(int row, int col) const {
    if (row < 0 || col < 0 || row >= numRows || col >= numCols) {
        return nullptr;
    }
    return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void TileLayer::setTileAt(int row, int col, const std::shared_ptr<Tile>& tile, bool updateAutotiles) {
    if (row < 0 || col < 0 || row >= numRows || col >= numCols) {
        return;
    }
    // Storing null does not set noTiles again, even when the last tile goes; clear does that.
    if (noTiles && tile) {
        noTiles = false;
    }
    auto& cell = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    if (updateAutotiles) {
        // Neighbours can change only if an autotile comes or goes: to them, one plain tile differs
        // as much as another. This must run before the cell is overwritten, while the old tile can
        // still be seen.
        updateAutotiles = (cell && cell->autotiles) || (tile && tile->autotiles);
    }
    cell = tile;
    m_cellsChanged = true;
    // Index 0 holds until updateAutotile runs for this cell, so a caller that passes false for
    // updateAutotiles has to update the autotiles itself once the cells are filled.
    autotileData[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = 0;
    if (updateAutotiles) {
        updateAutotilesNear(row, col);
    }
}

// Gathers one flag for each neighbour that differs from this tile and looks the sum up in the
// format's animIndex, which gives the sub-tile to show. Cells without an autotile are left alone.
void TileLayer::updateAutotile(int row, int col) {
    const std::shared_ptr<Tile> tile = getTileAt(row, col);
    if (!tile || !tile->autotiles) {
        return;
    }
    int flags = 0;
    for (const auto& [flag, offset] : autotileFlagPointMap) {
        const int c = col + static_cast<int>(offset.x);
        const int r = row + static_cast<int>(offset.y);
        // The layer's edge counts as the same tile.
        if (c < 0 || r < 0 || c >= numCols || r >= numRows) {
            continue;
        }
        // Tiles are the same only if they are the same Tile object, so an empty neighbour counts
        // as different.
        if (rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] != tile) {
            flags |= flag;
        }
    }
    const auto& indices = tile->autotileFormat->animIndex;
    // A flag sum beyond the table falls back to sub-tile 0.
    autotileData[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] =
        flags < static_cast<int>(indices.size()) ? indices[static_cast<std::size_t>(flags)] : 0;
}

// A cell's index depends on its eight neighbours, so a change reaches no further than the 3 x 3
// block around it, the cell itself included.
void TileLayer::updateAutotilesNear(int row, int col) {
    for (int r = row - 1; r <= row + 1; ++r) {
        for (int c = col - 1; c <= col + 1; ++c) {
            if (r >= 0 && c >= 0 && r < numRows && c < numCols) {
                updateAutotile(r, c);
            }
        }
    }
}

void TileLayer::mountGrid() {
    Engine* engine = Engine::engine;
    // Without an engine there is no group to hold the actor.
    if (!grid || !engine) {
        return;
    }
    // A stationary actor of the layer's size whose mask is the grid: the simple collision meets the solid
    // cells, each as its own box.
    auto actor =
        Actor::create(engine, groups::TERRAIN_ACTOR_ID, groups::TERRAIN, 0.0, 0.0, -1, grid->width(),
                      grid->height(), nullptr, std::make_shared<runtime::Map>(), nullptr, nullptr, false,
                      true, false, false, Actor::ShapeArg{Actor::MaskPtr(grid)}, Engine::NO_PHYSICS);
    actor->setName("Terrain");
    actor->typeID = -1;
    // The actor is there to be collided with; the layer draws the tiles itself.
    actor->setVisible(false);
    actor->ignoreGravity = true;
    if (auto group = engine->getGroup(groups::TERRAIN)) {
        group->addChild(actor);
    }
}

void TileLayer::draw(int viewX, int viewY) {
    if (noTiles || !scene || scene->tileWidth <= 0 || scene->tileHeight <= 0 || Engine::SCALE <= 0) {
        return;
    }
    const int w = scene->tileWidth;
    const int h = scene->tileHeight;
    // Dividing by the scale turns asset pixels into scene pixels, and dividing by the tile size
    // gives the cell: viewX 330 at scale 2 with tiles 32 wide gives column 5.
    const int c0 = Numbers::toInt(viewX / Engine::SCALE / w);
    const int r0 = Numbers::toInt(viewY / Engine::SCALE / h);
    // The 2 extra columns cover the partly visible ones at both edges. A screen 650 wide with
    // tiles of 32 gives 20 whole columns, but a view that starts 31 pixels into a tile touches 22.
    const int c1 = std::min(c0 + Engine::screenWidth / w + 2, numCols);
    const int r1 = std::min(r0 + Engine::screenHeight / h + 2, numRows);
    // Without a running engine nobody reports animated tiles, so every draw counts.
    const bool tilesChanged = !Engine::engine || Engine::engine->tileUpdated;
    // A new scale moves every tile, also when the same cells are in view.
    if (!m_cellsChanged && !tilesChanged && m_drawnScale == Engine::SCALE && m_drawn[0] == c0 &&
        m_drawn[1] == r0 && m_drawn[2] == c1 && m_drawn[3] == r1) {
        return;
    }
    m_cellsChanged = false;
    m_drawnScale = Engine::SCALE;
    m_drawn[0] = c0;
    m_drawn[1] = r0;
    m_drawn[2] = c1;
    m_drawn[3] = r1;
    for (Map& map : m_tilemaps) {
        map.tilemap->removeTiles();
        map.used = 0;
    }
    // A view that starts left of or above the layer gives negative first cells, which are skipped
    // here. The last cells were already limited to the layer's size.
    for (int r = std::max(r0, 0); r < r1; ++r) {
        const auto& row = rows[static_cast<std::size_t>(r)];
        for (int c = std::max(c0, 0); c < c1; ++c) {
            Tile* t = row[static_cast<std::size_t>(c)].get();
            if (!t || !t->parent) {
                continue;
            }
            // Set 3 with tile 42 gives 3000042. Keys stay distinct as long as tile IDs are below
            // 1000000.
            const std::int64_t key = static_cast<std::int64_t>(t->parent->ID) * 1000000 + t->tileID;
            auto cached = cacheSource.find(key);
            // The flag belongs to the Tile, which many cells and layers may share, so the first
            // cell drawn clears it for all of them.
            if (cached == cacheSource.end() || t->updateSource) {
                t->updateSource = false;
                cacheSource[key] = t->pixels || t->autotiles
                                       ? t->getSource(w, h)
                                       : t->parent->getImageSourceForTile(t->tileID, w, h);
            }
            // Animated autotiles show the sub-tile's strip at the autotile's own frame.
            int frame = t->currFrame;
            if (t->autotiles) {
                const int index = autotileData[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                if (index < 0 || index >= static_cast<int>(t->autotiles->size())) {
                    continue;
                }
                t = (*t->autotiles)[static_cast<std::size_t>(index)].get();
            }
            // Positions are measured from the scene's origin and not from the view: column 5 with
            // tiles 32 wide at scale 2 lies at 320.
            const double x = c * w * Engine::SCALE;
            const double y = r * h * Engine::SCALE;
            // A tile with a strip of its own uses the frame as rectangle ID; others look their ID
            // up in the sheet's map, and one missing there shows rectangle 0.
            if (t->data) {
                addTile(t->data, frame, x, y);
            } else if (t->parent->flTileset && t->parent->sheetMap) {
                auto id = t->parent->sheetMap->find(t->tileID);
                addTile(t->parent->flTileset, id == t->parent->sheetMap->end() ? 0 : id->second, x, y);
            }
        }
    }
}

// Finds the tile map of a tile set, or creates it and adds it as a child. The reference points
// into a vector, so it must not be held across a call that may add another map.
TileLayer::Map& TileLayer::mapFor(const std::shared_ptr<platform::display::Tileset>& tileset) {
    for (Map& map : m_tilemaps) {
        if (map.tileset == tileset) {
            return map;
        }
    }
    Map& map = m_tilemaps.emplace_back();
    map.tileset = tileset;
    map.tilemap = std::make_shared<platform::display::Tilemap>(
        Numbers::toInt(Engine::sceneWidth * Engine::SCALE),
        Numbers::toInt(Engine::sceneHeight * Engine::SCALE), tileset, Config::antialias);
    addChild(map.tilemap);
    return map;
}

platform::display::Tilemap&
TileLayer::getTilemap(const std::shared_ptr<platform::display::Tileset>& tileset) {
    return *mapFor(tileset).tilemap;
}

void TileLayer::addTile(const std::shared_ptr<platform::display::Tileset>& tileset, int id, double x,
                        double y) {
    Map& map = mapFor(tileset);
    // used counts the tiles handed out since the map was last emptied. The pool grows only when
    // they run out, so it ends up as large as the fullest draw needed.
    if (map.used == map.pool.size()) {
        map.pool.push_back(std::make_shared<platform::display::Tile>());
    }
    const auto& tile = map.pool[map.used++];
    tile->setId(id);
    tile->setX(x);
    tile->setY(y);
    map.tilemap->addTile(tile);
}

// Only the size of the maps changes here. The tiles move at the next draw, which sees that
// m_drawnScale no longer matches.
void TileLayer::updateScale() {
    for (Map& map : m_tilemaps) {
        map.tilemap->setWidth(Numbers::toInt(Engine::sceneWidth * Engine::SCALE));
        map.tilemap->setHeight(Numbers::toInt(Engine::sceneHeight * Engine::SCALE));
    }
}

} // namespace com::vantrel::models::scene
