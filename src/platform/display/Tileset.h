#pragma once

#include "platform/geom/Rectangle.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform::display {

class BitmapData;

// Rectangles of one sheet bitmap, numbered 0, 1, ... in the order they were added.
class Tileset {
public:
    explicit Tileset(std::shared_ptr<BitmapData> bitmapData, const std::vector<geom::Rectangle>& rects = {});

    // Stores a copy of the values and returns the new id.
    int addRect(const geom::Rectangle& rect);
    // None for an unknown id.
    std::optional<geom::Rectangle> getRect(int id) const;
    bool hasRect(int id) const { return id >= 0 && id < numRects(); }
    // The stored rectangle without a copy; null for an unknown id.
    const geom::Rectangle* rectAt(int id) const { return hasRect(id) ? &m_rects[std::size_t(id)] : nullptr; }
    int numRects() const { return static_cast<int>(m_rects.size()); }

    // A tile set without a bitmap draws nothing.
    const std::shared_ptr<BitmapData>& bitmapData() const { return m_bitmapData; }
    void setBitmapData(std::shared_ptr<BitmapData> bitmapData) { m_bitmapData = std::move(bitmapData); }

private:
    std::shared_ptr<BitmapData> m_bitmapData;
    std::vector<geom::Rectangle> m_rects;
};

} // namespace platform::display
