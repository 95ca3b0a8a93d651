/*
 * Keeps rectangles in a list whose positions serve as their ids; rectangles are only appended, so
 * an id once returned stays valid.
 */
#include "platform/display/Tileset.h"

#include "platform/display/BitmapData.h"

namespace platform::display {

Tileset::Tileset(std::shared_ptr<BitmapData> bitmapData, const std::vector<geom::Rectangle>& rects)
    : m_bitmapData(std::move(bitmapData)), m_rects(rects) {}

int Tileset::addRect(const geom::Rectangle& rect) {
    m_rects.push_back(rect);
    // The first rectangle added to an empty set gets 0.
    return numRects() - 1;
}

std::optional<geom::Rectangle> Tileset::getRect(int id) const {
    if (!hasRect(id)) {
        return std::nullopt;
    }
    return m_rects[std::size_t(id)];
}

} // namespace platform::display
