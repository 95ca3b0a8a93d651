#pragma once

#include "build-content/Diagnostics.h"
#include "build-content/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace content {

// One glyph: its character code, advance and grid ("#" fill, "+" outline, "." nothing), the grid's
// first row at yoffset below the line's top.
struct Glyph {
    std::uint32_t code = 0;
    int advance = 0;
    int yoffset = 0;
    std::vector<std::string> rows;
    int width() const;
};

struct GlyphSet {
    int lineHeight = 7;
    int base = 6;
    int spacing = 1;
    std::vector<Glyph> glyphs;
};

// Reads glyph grids: header lines "lineHeight N", "base N", "spacing N", then per glyph a line
// "glyph C ADVANCE" (C one character, "space", or "U+2019") followed by its rows.
GlyphSet parseGlyphs(const std::string& file, const std::string& text, Diagnostics& diagnostics);

// The stand-in set: 3 × 5 capitals, digits and signs (small letters drawn as capitals), and U+2019.
GlyphSet builtInGlyphs();

// A font's image and its bitmap font description at one scale, every metric multiplied.
struct FontFiles {
    Image image;
    std::string description;
};
FontFiles renderFont(const GlyphSet& set, const std::string& face, const std::string& imageName,
                     std::uint32_t fill, std::uint32_t outline, int scale);

} // namespace content
