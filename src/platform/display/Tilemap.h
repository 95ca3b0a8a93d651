#pragma once

#include "platform/display/DisplayObject.h"

#include <memory>
#include <vector>

namespace platform::display {

class Tile;
class Tileset;

// Tiles of one Tileset drawn in order, clipped to (0, 0, width, height) of its own space. One batch
// over one texture, however many tiles it holds. `filters` apply to every tile.
class Tilemap : public DisplayObject {
public:
    using TileList = std::vector<std::shared_ptr<Tile>>;

    Tilemap(int width, int height, std::shared_ptr<Tileset> tileset = nullptr, bool smoothing = true);
    ~Tilemap() override;

    // Adds on top and returns the tile (null for null). A tile already here moves to the top.
    std::shared_ptr<Tile> addTile(const std::shared_ptr<Tile>& tile);
    // index clamped to 0..numTiles.
    std::shared_ptr<Tile> addTileAt(const std::shared_ptr<Tile>& tile, int index);
    // A tile that is not here, or an index out of range, does nothing and returns null.
    std::shared_ptr<Tile> removeTile(const std::shared_ptr<Tile>& tile);
    std::shared_ptr<Tile> removeTileAt(int index);
    // Removes the tiles from beginIndex up to (not including) endIndex, clamped; all by default.
    void removeTiles(int beginIndex = 0, int endIndex = 0x7FFFFFFF);
    // Null out of range.
    std::shared_ptr<Tile> getTileAt(int index) const;
    // -1 for a tile that is not here.
    int getTileIndex(const std::shared_ptr<Tile>& tile) const;
    int numTiles() const { return static_cast<int>(m_tiles.size()); }
    const TileList& tiles() const { return m_tiles; }

    const std::shared_ptr<Tileset>& tileset() const { return m_tileset; }
    void setTileset(std::shared_ptr<Tileset> tileset) { m_tileset = std::move(tileset); }
    // Bilinear sampling instead of nearest.
    bool smoothing() const { return m_smoothing; }
    void setSmoothing(bool value) { m_smoothing = value; }

    // The clip size in the map's own space. Setting width or height resizes the clip (truncated to a
    // whole pixel), never the scale.
    int clipWidth() const { return m_width; }
    int clipHeight() const { return m_height; }

    std::optional<geom::Rectangle> contentBounds(bool withStrokes) const override;
    void renderContent(Renderer& renderer) override;

protected:
    void applyWidth(double value) override;
    void applyHeight(double value) override;

private:
    int m_width;
    int m_height;
    std::shared_ptr<Tileset> m_tileset;
    bool m_smoothing;
    TileList m_tiles;
};

} // namespace platform::display
