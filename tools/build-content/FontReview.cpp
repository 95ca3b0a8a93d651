/*
 * Measures and draws text with a GlyphSet and lays out a specimen sheet for looking at a font.
 * Drawing and measuring both decode text through codeAt, so they agree on which glyphs it names,
 * but they count spacing differently. fontSpecimen writes its glyph lines in the same escape
 * notation and sends them down the same path as the given texts. The sheet is built at 1x and
 * scaled once at the end.
 */
#include "build-content/FontReview.h"

#include <algorithm>
#include <cstdio>

namespace content {

namespace {

// A linear search that returns the first match, or null for a code without a glyph, which both
// callers skip. The pointer holds only while the set is unchanged.
const Glyph* glyphOf(const GlyphSet& set, std::uint32_t code) {
    for (const Glyph& glyph : set.glyphs)
        if (glyph.code == code)
            return &glyph;
    return nullptr;
}

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The glyph code written at i and the characters it takes: six for an escape "~xHHHH", else one.
std::uint32_t codeAt(const std::string& text, std::size_t i, std::size_t& written) {
    auto at = text.begin() + static_cast<long>(i);
    // The length test comes first and keeps at + 6 within the text: for "~x2019" at 0, 5 < 6
    // passes. An incomplete escape such as "~x20" is read as a plain '~' and the characters after
    // it.
    if (text[i] == '~' && i + 5 < text.size() && text[i + 1] == 'x' && std::all_of(at + 2, at + 6, isHex)) {
        written = 6;
        return static_cast<std::uint32_t>(std::stoul(text.substr(i + 2, 4), nullptr, 16));
    }
    written = 1;
    return static_cast<unsigned char>(text[i]);
}

} // namespace

std::vector<std::uint32_t> textCodes(const std::string& text) {
    std::vector<std::uint32_t> codes;
    for (std::size_t i = 0, written = 1; i < text.size(); i += written)
        codes.push_back(codeAt(text, i, written));
    return codes;
}

int measureText(const GlyphSet& set, const std::string& text) {
    int width = 0;
    for (std::uint32_t code : textCodes(text))
        if (const Glyph* glyph = glyphOf(set, code))
            width += glyph->advance;
    // With the built-in set "A~x2019" has advances 3 + 1 and seven characters as written, so it
    // measures 4 + 6 = 10, though drawn it covers 5. An empty text is caught first because size()
    // - 1 would wrap around.
    return text.empty() ? 0 : width + static_cast<int>(text.size() - 1) * set.spacing;
}

void drawText(Image& image, const GlyphSet& set, const std::string& text, int x, int y, std::uint32_t fill,
              std::uint32_t outline) {
    // The pen moves by each glyph's advance and one spacing, as the engine draws: an escape is one glyph
    // there, though the measure counts its six characters, and a missing glyph moves nothing.
    int pen = x;
    for (std::size_t i = 0, written = 1; i < text.size(); i += written) {
        std::uint32_t code = codeAt(text, i, written);
        if (const Glyph* glyph = glyphOf(set, code)) {
            for (std::size_t row = 0; row < glyph->rows.size(); ++row)
                for (std::size_t col = 0; col < glyph->rows[row].size(); ++col) {
                    char c = glyph->rows[row][col];
                    int px = pen + static_cast<int>(col), py = y + glyph->yoffset + static_cast<int>(row);
                    // The unpainted '.' lets the background show through.
                    if (c != '.' && px >= 0 && py >= 0 && px < image.width && py < image.height)
                        image.set(px, py, c == '#' ? fill : outline);
                }
            pen += glyph->advance + set.spacing;
        }
    }
}

Image fontSpecimen(const GlyphSet& set, const std::vector<SpecimenFont>& fonts,
                   const std::vector<std::string>& texts, int scale) {
    constexpr std::uint32_t sea = 0x2A6F97FF, rule = 0x5FA8C8FF;
    constexpr int margin = 4, perLine = 24;
    // Three extra pixels leave room for the rule under a text: a gap, the rule at lineHeight + 1,
    // and another gap.
    int pitch = set.lineHeight + 3;
    // The glyphs in lines of `perLine`, then the texts.
    std::vector<std::string> lines;
    std::string line;
    for (const Glyph& glyph : set.glyphs) {
        // Texts are read byte by byte, so a code above 0x7f has to be written as an escape to come
        // back as one glyph.
        if (glyph.code > 0x7f) {
            char escape[16];
            std::snprintf(escape, sizeof escape, "~x%04X", static_cast<unsigned>(glyph.code));
            line += escape;
        } else {
            line += static_cast<char>(glyph.code);
        }
        // Counts glyphs rather than characters, since an escape takes six.
        if (textCodes(line).size() == perLine)
            lines.push_back(line), line.clear();
    }
    if (!line.empty())
        lines.push_back(line);
    // Lines from this index on are the given texts, the only ones underlined.
    std::size_t glyphLines = lines.size();
    lines.insert(lines.end(), texts.begin(), texts.end());
    int column = 0;
    for (const auto& text : lines)
        column = std::max(column, measureText(set, text));
    column += 2 * margin;
    // The two extra lines are the font's name and the blank line under it, matching the 2 * pitch
    // where the lines start.
    int height = margin + pitch * (static_cast<int>(lines.size()) + 2) + margin;
    Image sheet(column * static_cast<int>(fonts.size()), height);
    sheet.fillRect(0, 0, sheet.width, sheet.height, sea);
    for (std::size_t f = 0; f < fonts.size(); ++f) {
        int x = static_cast<int>(f) * column + margin;
        drawText(sheet, set, fonts[f].name, x, margin, fonts[f].fill, fonts[f].outline);
        int y = margin + 2 * pitch;
        for (std::size_t i = 0; i < lines.size(); ++i, y += pitch) {
            drawText(sheet, set, lines[i], x, y, fonts[f].fill, fonts[f].outline);
            // The rule shows the measured width, so a difference from the drawn width can be seen.
            if (i >= glyphLines)
                sheet.fillRect(x, y + set.lineHeight + 1, measureText(set, lines[i]), 1, rule);
        }
    }
    return scale == 1 ? sheet : sheet.scaled(scale);
}

} // namespace content
