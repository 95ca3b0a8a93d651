#pragma once

#include "com/vantrel/graphics/EngineScaleUpdateListener.h"
#include "platform/display/Sprite.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::display {
class Tile;
class Tilemap;
class Tileset;
} // namespace platform::display

namespace com::vantrel::models {
class Actor;
class Scene;
namespace collision {
class Grid;
}
} // namespace com::vantrel::models

namespace com::vantrel::models::scene {

class Tile;

// The tiles of one scene layer: a grid of cells, each empty or holding a tile set's own Tile, with each
// cell's autotile index and the layer's collision grid. Drawing fills one platform tile map per tile set
// with the cells in view.
class TileLayer : public platform::display::Sprite, public graphics::EngineScaleUpdateListener {
public:
    using Cells = std::vector<std::vector<std::shared_ptr<Tile>>>;

    // The most cells a layer, or the tile layers of one scene together, may have: every cell costs room
    // whether a tile is in it or not.
    static constexpr std::int64_t maxCells = std::int64_t{1} << 22;

    // More than maxCells is refused with a text error.
    TileLayer(int layerID, Scene* scene, int numCols, int numRows);
    ~TileLayer() override;

    void clear();
    std::shared_ptr<Tile> getTileAt(int row, int col) const;
    // Outside the layer does nothing; autotile updating recomputes the neighbours' sub-tiles.
    void setTileAt(int row, int col, const std::shared_ptr<Tile>& tile, bool updateAutotiles = true);
    void updateAutotile(int row, int col);
    void updateAutotilesNear(int row, int col);
    // Wraps the grid in the invisible terrain actor of the engine's terrain group.
    void mountGrid();
    // The view in asset pixels.
    void draw(int viewX, int viewY);
    platform::display::Tilemap& getTilemap(const std::shared_ptr<platform::display::Tileset>& tileset);
    void updateScale() override;
    void setPosition(double x, double y) {
        (void)x;
        (void)y;
    }
    static void resetStatics();

    int layerID;
    Cells rows;
    std::vector<std::vector<int>> autotileData;
    std::shared_ptr<collision::Grid> grid;
    Scene* scene;
    int numRows;
    int numCols;
    bool noTiles = true;

    // Flag to the neighbour's (column, row) offset, in the neighbour test's order.
    static const std::vector<std::pair<int, platform::geom::Point>> autotileFlagPointMap;
    // Tile set ID x 1000000 + tile ID to the tile's source rectangle; 64-bit, so high set IDs stay apart.
    static std::unordered_map<std::int64_t, platform::geom::Rectangle> cacheSource;

private:
    // One tile map per platform tile set, in the order they were first met, with the platform tiles
    // that drawing reuses.
    struct Map {
        std::shared_ptr<platform::display::Tileset> tileset;
        std::shared_ptr<platform::display::Tilemap> tilemap;
        std::vector<std::shared_ptr<platform::display::Tile>> pool;
        std::size_t used = 0;
    };
    void addTile(const std::shared_ptr<platform::display::Tileset>& tileset, int id, double x, double y);
    Map& mapFor(const std::shared_ptr<platform::display::Tileset>& tileset);

    std::vector<Map> m_tilemaps;
    // The cells last drawn, the scale they were placed at, and whether a cell changed since: the same
    // cells at the same scale with nothing changed, and no animated or reloaded tile, are drawn already.
    int m_drawn[4] = {0, 0, -1, -1};
    double m_drawnScale = 0;
    bool m_cellsChanged = true;
};

} // namespace com::vantrel::models::scene
