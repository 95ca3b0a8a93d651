/*
 * Paints backgrounds that need no picture file: a flat colour, or a gradient down the screen. When
 * they paint, both draw methods clear the target and fill from its origin, ignoring the x and y
 * passed in.
 */
#include "com/vantrel/models/background/ColorBackground.h"
#include "com/vantrel/models/background/GradientBackground.h"
#include "platform/display/Graphics.h"
#include "platform/geom/Matrix.h"

#include <numbers>

namespace com::vantrel::models::background {

// WHITE, -1, becomes 0xffffff here, while TRANSPARENT, -2, is kept for draw to test.
ColorBackground::ColorBackground(int color)
    : Background(0, "Color Background", -1), bgColor(color == WHITE ? 0xffffff : color) {}

void ColorBackground::draw(platform::display::Graphics& graphics, int, int, int width, int height) {
    // Must come before clear, which would wipe what was painted.
    if (bgColor == TRANSPARENT) {
        return;
    }
    graphics.clear();
    graphics.beginFill(static_cast<std::uint32_t>(bgColor), 1);
    graphics.drawRect(0, 0, width, height);
    graphics.endFill();
}

GradientBackground::GradientBackground(int topColor, int bottomColor)
    : Background(0, "Gradient Background", -1), topColor(topColor), bottomColor(bottomColor) {}

void GradientBackground::draw(platform::display::Graphics& graphics, int, int, int width, int height) {
    graphics.clear();
    platform::geom::Matrix box;
    // The quarter turn, pi / 2, makes the gradient run downwards instead of left to right.
    box.createGradientBox(width, height, std::numbers::pi / 2, 0, 0);
    graphics.beginGradientFill(
        platform::display::GradientType::LINEAR,
        {static_cast<std::uint32_t>(topColor), static_cast<std::uint32_t>(bottomColor)}, {1, 1}, {0, 255},
        &box, platform::display::SpreadMethod::PAD);
    graphics.drawRect(0, 0, width, height);
    graphics.endFill();
}

} // namespace com::vantrel::models::background
