/*
 * Backs a container with a drawing of its own.
 */
#include "platform/display/Sprite.h"

#include "platform/display/Graphics.h"

namespace platform::display {

Sprite::Sprite() : m_graphics(std::make_unique<Graphics>()) {}

Sprite::~Sprite() = default;

// Covers the sprite's own drawing only; children are not looked at here.
std::optional<geom::Rectangle> Sprite::contentBounds(bool withStrokes) const {
    if (m_graphics->isEmpty()) {
        return std::nullopt;
    }
    return m_graphics->bounds(withStrokes);
}

} // namespace platform::display
