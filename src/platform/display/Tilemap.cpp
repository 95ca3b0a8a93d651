/*
 * Keeps an ordered list of shared tiles and a whole-pixel size, and passes itself to the renderer
 * for drawing. A tile is held at most once, matched by pointer, because adding goes through
 * addTileAt(), which takes out an earlier entry first. Indexes outside the list are clamped when
 * adding or removing a range, and give null when fetching or removing one tile.
 */
#include "platform/display/Tilemap.h"

#include "platform/display/Renderer.h"
#include "platform/display/Tile.h"
#include "platform/display/Tileset.h"

#include <algorithm>
#include <cmath>

namespace platform::display {

namespace {

int clipSide(double value) {
    // NaN and negatives end up as 0. The upper cap matters because converting a double beyond
    // int's range is undefined; 12.9 becomes 12.
    if (!(value > 0)) {
        return 0;
    }
    return value > 1e9 ? 1000000000 : static_cast<int>(value);
}

} // namespace

Tilemap::Tilemap(int width, int height, std::shared_ptr<Tileset> tileset, bool smoothing)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_tileset(std::move(tileset)),
      m_smoothing(smoothing) {}

Tilemap::~Tilemap() = default;

std::shared_ptr<Tile> Tilemap::addTile(const std::shared_ptr<Tile>& tile) {
    return addTileAt(tile, numTiles());
}

std::shared_ptr<Tile> Tilemap::addTileAt(const std::shared_ptr<Tile>& tile, int index) {
    if (!tile) {
        return nullptr;
    }
    // Erasing comes before clamping, so the index refers to the list without the tile: in [A, B,
    // C], adding A at 2 gives [B, C, A].
    auto present = std::find(m_tiles.begin(), m_tiles.end(), tile);
    if (present != m_tiles.end()) {
        m_tiles.erase(present);
    }
    index = std::clamp(index, 0, numTiles());
    m_tiles.insert(m_tiles.begin() + index, tile);
    return tile;
}

std::shared_ptr<Tile> Tilemap::removeTile(const std::shared_ptr<Tile>& tile) {
    int index = getTileIndex(tile);
    return index < 0 ? nullptr : removeTileAt(index);
}

std::shared_ptr<Tile> Tilemap::removeTileAt(int index) {
    if (index < 0 || index >= numTiles()) {
        return nullptr;
    }
    // This copy keeps the tile alive for the caller once the list drops its own reference.
    std::shared_ptr<Tile> tile = m_tiles[std::size_t(index)];
    m_tiles.erase(m_tiles.begin() + index);
    return tile;
}

void Tilemap::removeTiles(int beginIndex, int endIndex) {
    beginIndex = std::clamp(beginIndex, 0, numTiles());
    // The end is exclusive and never below the beginning: (1, 3) removes tiles 1 and 2, while (3,
    // 1) removes nothing.
    endIndex = std::clamp(endIndex, beginIndex, numTiles());
    m_tiles.erase(m_tiles.begin() + beginIndex, m_tiles.begin() + endIndex);
}

std::shared_ptr<Tile> Tilemap::getTileAt(int index) const {
    if (index < 0 || index >= numTiles()) {
        return nullptr;
    }
    return m_tiles[std::size_t(index)];
}

int Tilemap::getTileIndex(const std::shared_ptr<Tile>& tile) const {
    auto found = std::find(m_tiles.begin(), m_tiles.end(), tile);
    return found == m_tiles.end() ? -1 : static_cast<int>(found - m_tiles.begin());
}

void Tilemap::applyWidth(double value) {
    m_width = clipSide(value);
}

void Tilemap::applyHeight(double value) {
    m_height = clipSide(value);
}

// The declared size is the bounds, wherever the tiles lie and even with none.
std::optional<geom::Rectangle> Tilemap::contentBounds(bool) const {
    return geom::Rectangle{0, 0, double(m_width), double(m_height)};
}

void Tilemap::renderContent(Renderer& renderer) {
    renderer.drawTilemap(*this);
}

} // namespace platform::display
