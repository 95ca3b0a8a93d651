/*
 * Forwards vector drawing calls one to one to the graphics of a sprite it shares ownership of,
 * changing only the colours on the way. The sprite must not be null, as it is used unchecked.
 */
#include "com/vantrel/graphics/DebugGraphics.h"

#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"

#include <cstdint>

namespace com::vantrel::graphics {

namespace {
// Colours arrive as 0xRRGGBB in an int; the platform takes the low 24 bits unsigned.
std::uint32_t rgb(int color) {
    // Drops whatever sits in the top byte: 0xFF00FF00 becomes 0x00FF00 and -1 becomes 0xFFFFFF.
    // Opacity travels only in the separate alpha argument.
    return static_cast<std::uint32_t>(color) & 0xFFFFFFu;
}
} // namespace

DebugGraphics::DebugGraphics(std::shared_ptr<platform::display::Sprite> target)
    : m_target(std::move(target)) {}

void DebugGraphics::clear() {
    m_target->graphics().clear();
}

void DebugGraphics::lineStyle(double thickness, int color, double alpha) {
    m_target->graphics().lineStyle(thickness, rgb(color), alpha);
}

void DebugGraphics::moveTo(double x, double y) {
    m_target->graphics().moveTo(x, y);
}

void DebugGraphics::lineTo(double x, double y) {
    m_target->graphics().lineTo(x, y);
}

void DebugGraphics::beginFill(int color, double alpha) {
    m_target->graphics().beginFill(rgb(color), alpha);
}

void DebugGraphics::endFill() {
    m_target->graphics().endFill();
}

void DebugGraphics::drawCircle(double x, double y, double radius) {
    m_target->graphics().drawCircle(x, y, radius);
}

} // namespace com::vantrel::graphics
