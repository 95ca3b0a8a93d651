/*
 * Loads a bitmap font from an image and its XML description, then measures and draws text with it.
 * Loading cuts the image into tiles and fills a map from character code to symbol; drawing and
 * measuring walk the text with the same decoder and look each code up there. A code without a
 * symbol is not drawn and does not move the pen. Until a load has filled the map, or after
 * dispose, no symbol is found. Separately, fonts can be kept by name in a table shared by the
 * whole process.
 */
#include "com/vantrel/graphics/fonts/BitmapFont.h"

#include "com/vantrel/Config.h"
#include "com/vantrel/utils/detail/Truncate.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Tile.h"
#include "platform/display/Tilemap.h"
#include "platform/display/Tileset.h"
#include "platform/geom/ColorTransform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <pugixml.hpp>

namespace com::vantrel::graphics::fonts {

namespace {

// One UTF-8 character at `i`: its code and its byte length. A stray byte stands for itself.
int decode(std::string_view text, std::size_t i, std::size_t& length) {
    // Plain char may be signed, so bytes from 0x80 up would compare as negative without the cast.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    int code = lead;
    if (lead >= 0xF0 && lead < 0xF8) {
        extra = 3;
        code = lead & 0x07;
    } else if (lead >= 0xE0) {
        // Leads from 0xF8 up also land here and get no extra bytes, so they are treated as stray.
        extra = lead < 0xF0 ? 2 : 0;
        code = lead & 0x0F;
    } else if (lead >= 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    }
    // The last byte needed sits at i + extra and must lie inside the text. Plain ASCII also leaves
    // here, with no extra bytes.
    if (extra == 0 || i + std::size_t(extra) >= text.size()) {
        // Not a lead byte, or cut short.
        length = 1;
        return lead;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = byte(i + k);
        // On a byte that does not continue the character only the lead is consumed, so that byte
        // is decoded on its own next.
        if ((next & 0xC0) != 0x80) {
            length = 1;
            return lead;
        }
        // Each further byte adds six bits. For E2 82 AC the code goes from 2 to 130 to 8364, which
        // is 0x20AC.
        code = (code << 6) | (next & 0x3F);
    }
    length = std::size_t(extra) + 1;
    return code;
}

// Characters as stored: UTF-16 units.
int units(int code) {
    // Codes above 0xFFFF take a surrogate pair in UTF-16, so 0x1F600 counts as two.
    return code > 0xFFFF ? 2 : 1;
}

int hexDigit(int code) {
    if (code >= '0' && code <= '9') {
        return code - '0';
    }
    if (code >= 'a' && code <= 'f') {
        return code - 'a' + 10;
    }
    if (code >= 'A' && code <= 'F') {
        return code - 'A' + 10;
    }
    return -1;
}

// Calls f(code) for each character, an escape "~x" + four hex digits as one (0 when they are not hex).
template <typename F>
void walk(std::string_view text, F&& f) {
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t length = 0;
        const int code = decode(text, i, length);
        if (code == '~' && i + 1 < text.size() && text[i + 1] == 'x') {
            i += 2;
            int value = 0;
            bool valid = true;
            // Four characters are consumed even when one is not a hex digit, so "~xZZZZa" yields 0
            // and then 'a'. Text that ends early stops the loop and yields 0 as well. "~x0041"
            // yields 4 * 16 + 1 = 65.
            for (int k = 0; k < 4; ++k) {
                if (i >= text.size()) {
                    valid = false;
                    break;
                }
                std::size_t digitLength = 0;
                const int digit = hexDigit(decode(text, i, digitLength));
                i += digitLength;
                if (digit < 0) {
                    valid = false;
                } else {
                    value = value * 16 + digit;
                }
            }
            f(valid ? value : 0);
            continue;
        }
        i += length;
        f(code);
    }
}

void appendUtf8(std::string& out, int code) {
    // A code outside Unicode is replaced by U+FFFD, so the shifts below only see values that fit
    // four bytes.
    if (code < 0 || code > 0x10FFFF) {
        code = 0xFFFD;
    }
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        // For example 0xE9 becomes C3 A9: the upper bits give 3, the lower six give 0x29.
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

int intAttribute(const pugi::xml_node& node, const char* name) {
    return node.attribute(name).as_int(0);
}

// A number of the description within maxMetric; one beyond it is counted.
int metric(long long value, int& clamped) {
    const long long limit = BitmapFont::maxMetric;
    if (value > limit || value < -limit) {
        ++clamped;
        return value > 0 ? BitmapFont::maxMetric : -BitmapFont::maxMetric;
    }
    return static_cast<int>(value);
}

int metricAttribute(const pugi::xml_node& node, const char* name, int& clamped) {
    // Read as long long, so a value too large for int still arrives with its sign and size for
    // metric to limit and count.
    return metric(node.attribute(name).as_llong(0), clamped);
}

// As atoi reads it: white space, a sign and digits, 0 without; beyond the range it is limited, not undefined.
int metricText(const std::string& text, int& clamped) {
    return metric(std::strtoll(text.c_str(), nullptr, 10), clamped);
}

} // namespace

// Counts the text as it is written: an escape such as "~x0041" is six units here, although walk
// yields it as one character.
int storedLength(std::string_view text) {
    int n = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t length = 0;
        n += units(decode(text, i, length));
        i += length;
    }
    return n;
}

BitmapFont& BitmapFont::loadAngelCode(const std::shared_ptr<platform::display::BitmapData>& image,
                                      const pugi::xml_document& description) {
    // Clearing first means that a null image or a description without characters leaves an empty
    // font and not a mix with the former one.
    reset();
    if (!image) {
        return *this;
    }
    _tileset = std::make_shared<platform::display::Tileset>(image);
    platform::geom::Rectangle rect;
    pugi::xml_node chars;
    for (pugi::xml_node font : description.children("font")) {
        for (pugi::xml_node child : font.children()) {
            const std::string_view name = child.name();
            if (name == "info") {
                const std::string spacing = child.attribute("spacing").as_string();
                const std::size_t comma = spacing.find(',');
                // "2,1" gives 2 and 1. Without a comma the whole text is the horizontal spacing
                // and the vertical one is 0.
                xSpacing = metricText(spacing.substr(0, comma), clampedValues);
                ySpacing =
                    comma == std::string::npos ? 0 : metricText(spacing.substr(comma + 1), clampedValues);
            } else if (name == "common") {
                lineHeight = metricAttribute(child, "lineHeight", clampedValues);
                baseline = metricAttribute(child, "base", clampedValues);
            } else if (name == "chars") {
                // Only remembered here and read after the loop, so the elements may come in any
                // order.
                chars = child;
            }
        }
    }
    if (!chars) {
        return *this;
    }
    const platform::geom::Rectangle bounds = image->rect();
    for (pugi::xml_node each : chars.children("char")) {
        FontSymbol symbol;
        symbol.xoffset = metricAttribute(each, "xoffset", clampedValues);
        symbol.yoffset = metricAttribute(each, "yoffset", clampedValues);
        symbol.xadvance = metricAttribute(each, "xadvance", clampedValues);
        rect.setTo(intAttribute(each, "x"), intAttribute(each, "y"), intAttribute(each, "width"),
                   intAttribute(each, "height"));
        // A rectangle reaching outside the image would have the renderer read past it.
        const double left = std::max(rect.x, bounds.x);
        const double top = std::max(rect.y, bounds.y);
        const double right = std::min(rect.right(), bounds.right());
        const double bottom = std::min(rect.bottom(), bounds.bottom());
        // With an image 256 wide, x = 250 and width 10 leave a width of 6. A rectangle wholly
        // outside gets a width or height of zero or less and so no tile below.
        rect.setTo(left, top, right - left, bottom - top);
        const int code = intAttribute(each, "id");
        const std::size_t before = _glyphString.size();
        appendUtf8(_glyphString, code);
        // Compares just the bytes appended for this character. A space gets no tile but keeps its
        // advance.
        const bool space = _glyphString.compare(before, std::string::npos, " ") == 0;
        symbol.tileID = !space && rect.width > 0 && rect.height > 0 ? _tileset->addRect(rect) : -1;
        symbol.width = symbol.tileID == -1 ? 0 : static_cast<int>(rect.width);
        (*_glyphs)[code] = symbol;
        // A repeated id replaces the earlier symbol in the map but is still counted here.
        ++_num_letters;
    }
    return *this;
}

void BitmapFont::reset() {
    _tileset.reset();
    _num_letters = 0;
    // A new empty map, so the font can be filled again even after dispose has dropped the old one.
    _glyphs = std::make_unique<std::map<int, FontSymbol>>();
    _glyphString.clear();
    clampedValues = 0;
}

void BitmapFont::dispose() {
    _tileset.reset();
    _num_letters = 0;
    _glyphs.reset();
}

// The pointer leads into the map and stays valid only until the symbol's map is dropped by reset
// or dispose.
const FontSymbol* BitmapFont::glyph(int code) const {
    if (!_glyphs) {
        return nullptr;
    }
    const auto found = _glyphs->find(code);
    return found == _glyphs->end() ? nullptr : &found->second;
}

void BitmapFont::render(platform::display::Tilemap& tilemap, std::string_view text, double alpha, int x,
                        int y, double fontScale, int unused) {
    (void)unused;
    // Kept as a double, so fractions from the scale add up and are not lost at each character.
    // Only the pen's x moves; the whole text stays on one line.
    double pen = x;
    walk(text, [&](int code) {
        const FontSymbol* symbol = glyph(code);
        if (!symbol) {
            return;
        }
        // The offset shifts this glyph alone and does not move the pen: a pen at 10, an offset of
        // 1 and a scale of 2 place it at 12.
        _point.x = symbol->xoffset * fontScale + pen;
        _point.y = symbol->yoffset * fontScale + y;
        if (symbol->tileID != -1) {
            auto tile = std::make_shared<platform::display::Tile>(symbol->tileID, _point.x, _point.y,
                                                                  fontScale, fontScale);
            tile->setAlpha(alpha);
            tilemap.addTile(tile);
        }
        // In doubles: a script may set any spacing.
        pen += (double(xSpacing) + symbol->xadvance) * fontScale;
    });
}

void BitmapFont::renderToImg(const std::shared_ptr<platform::display::BitmapData>& target,
                             std::string_view text, int color, double alpha, int x, int y, double fontScale,
                             int unused, bool useColor) {
    if (!target) {
        return;
    }
    // A temporary tilemap of the target's size collects the glyphs, which are then drawn onto the
    // target in one call.
    auto tilemap = std::make_shared<platform::display::Tilemap>(target->width(), target->height(), _tileset,
                                                                Config::antialias);
    render(*tilemap, text, alpha, x, y, fontScale, unused);
    platform::geom::ColorTransform transform;
    if (useColor) {
        // Each channel becomes a factor from 0 to 1 that multiplies the glyph's own colour:
        // 0xFF8000 gives 1.0, about 0.502 and 0. White glyphs thus take the colour itself.
        transform.redMultiplier = ((color >> 16) & 0xFF) / 255.0;
        transform.greenMultiplier = ((color >> 8) & 0xFF) / 255.0;
        transform.blueMultiplier = (color & 0xFF) / 255.0;
    }
    if (tilemap->numTiles() > 0) {
        target->draw(tilemap, nullptr, useColor ? &transform : nullptr, platform::display::BlendMode::NORMAL,
                     nullptr, true);
    }
    tilemap->removeTiles();
}

int BitmapFont::getTextWidth(std::string_view text, double fontScale) const {
    double sum = 0;
    walk(text, [&](int code) {
        if (const FontSymbol* symbol = glyph(code)) {
            sum += symbol->xadvance;
        }
    });
    // Spacing is counted between characters, one fewer than the length. Three letters with an
    // advance of 10 and a spacing of 2 give 30 + 4 = 34, or 17 at scale 0.5. render's pen also
    // adds the spacing after the last letter.
    const int n = storedLength(text);
    if (n >= 2) {
        sum += double(n - 1) * xSpacing;
    }
    return utils::detail::truncToInt(sum * fontScale);
}

int BitmapFont::getDrawnWidth(std::string_view text, double fontScale) const {
    // The same pen as render's.
    double pen = 0;
    double right = 0;
    walk(text, [&](int code) {
        if (const FontSymbol* symbol = glyph(code)) {
            if (symbol->tileID != -1) {
                // Finds the rightmost edge of a drawn glyph, which can reach beyond its advance.
                // One glyph with offset 1, width 12 and advance 10 ends at 13, while getTextWidth
                // gives 10.
                right = std::max(right, (pen + symbol->xoffset + symbol->width) * fontScale);
            }
            pen += double(xSpacing) + symbol->xadvance;
        }
    });
    // Rounded up so that a partly covered pixel counts: an edge at 6.5 needs 7.
    return std::max(getTextWidth(text, fontScale), utils::detail::truncToInt(std::ceil(right)));
}

int BitmapFont::getFontHeight(double fontScale) const {
    return utils::detail::truncToInt(lineHeight * fontScale);
}

bool BitmapFont::containsCharacter(std::string_view text) const {
    // Searches for the text as one run of bytes, so several characters match only if they follow
    // each other in the order of the description.
    return _glyphString.find(text) != std::string::npos;
}

int BitmapFont::toARGB(int color, int alpha) {
    // Done unsigned because shifting an alpha of 128 or more would reach the sign bit. The alpha
    // is added, so the colour's top byte should be 0: 0x112233 with 255 gives 0xFF112233.
    return static_cast<int>(static_cast<std::uint32_t>(color) + (static_cast<std::uint32_t>(alpha) << 24));
}

// Finds the glyph cells of an image whose top left pixel has the separator colour, appends their
// rectangles to rects, and returns a copy with the separators made transparent. The given image is
// only read.
std::shared_ptr<platform::display::BitmapData>
BitmapFont::prepareBitmapData(const std::shared_ptr<platform::display::BitmapData>& image,
                              std::vector<platform::geom::Rectangle>& rects) {
    if (!image) {
        return nullptr;
    }
    const int width = image->width();
    const int height = image->height();
    const std::uint32_t key = image->getPixel32(0, 0);
    const auto separator = [&](int px, int py) {
        // Alpha is masked out, so a pixel separates cells by its colour alone.
        return (image->getPixel32(px, py) & 0xFFFFFF) == (key & 0xFFFFFF);
    };
    int y = 0;
    while (y < height) {
        int rowHeight = 0;
        int x = 0;
        while (x < width) {
            if (separator(x, y)) {
                ++x;
                continue;
            }
            int w = 0;
            // The width is measured along the cell's top row and the height down its left column,
            // so both edges must be free of the separator colour.
            while (x + w < width && !separator(x + w, y)) {
                ++w;
            }
            int h = 0;
            while (y + h < height && !separator(x, y + h)) {
                ++h;
            }
            rects.push_back({double(x), double(y), double(w), double(h)});
            rowHeight = std::max(rowHeight, h);
            // Skips the cell and the separator after it: a cell at 1 with width 5 continues at 7.
            x += w + 1;
        }
        // Moves below the tallest cell of the row. A line of separators alone has height 0 and
        // advances by one.
        y += rowHeight + 1;
    }
    auto copy = image->clone();
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            if (image->getPixel32(px, py) == key) {
                copy->setPixel32(px, py, 0);
            }
        }
    }
    return copy;
}

std::map<std::string, std::shared_ptr<BitmapFont>>& BitmapFont::storedFonts() {
    // Made at the first call, so fonts can be stored from any static initialiser without depending
    // on its order.
    static std::map<std::string, std::shared_ptr<BitmapFont>> fonts;
    return fonts;
}

void BitmapFont::store(const std::string& name, const std::shared_ptr<BitmapFont>& font) {
    // A font already stored under the name is replaced; whoever still holds it keeps it alive.
    storedFonts()[name] = font;
}

std::shared_ptr<BitmapFont> BitmapFont::fetch(const std::string& name) {
    // Uses find, as the index operator would add an empty entry for an unknown name.
    const auto found = storedFonts().find(name);
    return found == storedFonts().end() ? nullptr : found->second;
}

} // namespace com::vantrel::graphics::fonts
