#pragma once

namespace com::vantrel::graphics::fonts {

// One glyph of a bitmap font, in image pixels.
struct FontSymbol {
    // Index of the glyph's rectangle in the font's tile set; -1 when it has no image.
    int tileID = 0;
    int xoffset = 0;
    int yoffset = 0;
    int xadvance = 0;
    // Width of the glyph's image, which may reach past its advance (an outline shared with the next glyph).
    int width = 0;
};

} // namespace com::vantrel::graphics::fonts
