#pragma once

#include "build-content/FontGlyphs.h"

#include <cstdint>
#include <string>
#include <vector>

namespace content {

// The glyph codes a text shows: "~xHHHH" names one glyph, as the engine's texts write it.
std::vector<std::uint32_t> textCodes(const std::string& text);

// The width the engine measures for a text: the advances of the glyphs found plus one spacing between
// each two characters as written (an escape counts its six characters).
int measureText(const GlyphSet& set, const std::string& text);

// Draws a text at 1x with its line's top at y, as the engine places glyphs.
void drawText(Image& image, const GlyphSet& set, const std::string& text, int x, int y, std::uint32_t fill,
              std::uint32_t outline);

struct SpecimenFont {
    std::string name;
    std::uint32_t fill = 0, outline = 0;
};

// A review sheet: one column per font with its name, every glyph and every text, on sea blue, each text
// underlined by its measured width; scaled by `scale`.
Image fontSpecimen(const GlyphSet& set, const std::vector<SpecimenFont>& fonts,
                   const std::vector<std::string>& texts, int scale);

} // namespace content
