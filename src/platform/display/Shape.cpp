/*
 * Gives a display object its own drawing, whose extent becomes its content bounds.
 */
#include "platform/display/Shape.h"

#include "platform/display/Graphics.h"

namespace platform::display {

Shape::Shape() : m_graphics(std::make_unique<Graphics>()) {}

Shape::~Shape() = default;

std::optional<geom::Rectangle> Shape::contentBounds(bool withStrokes) const {
    // An undrawn shape has no bounds, not a zero-sized rectangle.
    if (m_graphics->isEmpty()) {
        return std::nullopt;
    }
    return m_graphics->bounds(withStrokes);
}

} // namespace platform::display
