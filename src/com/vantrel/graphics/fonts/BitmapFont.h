#pragma once

#include "com/vantrel/graphics/fonts/FontSymbol.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
}
namespace platform::display {
class BitmapData;
class Tilemap;
class Tileset;
} // namespace platform::display

namespace com::vantrel::graphics::fonts {

// A font read from a BMFont XML description and its glyph image: glyphs by character code and a tile
// set over the image. Texts may name any glyph with "~x" and four hex digits.
class BitmapFont {
public:
    BitmapFont() = default;

    // The largest offset, advance, spacing or line height a description may give, either way: no glyph
    // image is wider. A larger number is taken as this and counted in clampedValues.
    static constexpr int maxMetric = 8192;

    // Reads the description; a null image gives an empty font. Glyph rectangles are clipped to the image.
    BitmapFont& loadAngelCode(const std::shared_ptr<platform::display::BitmapData>& image,
                              const pugi::xml_document& description);
    void reset();
    void dispose();

    // One tile per visible glyph, on one line starting at (x, y).
    void render(platform::display::Tilemap& tilemap, std::string_view text, double alpha, int x, int y,
                double fontScale, int unused = 0);
    // Draws the text over the target's pixels; with useColor, white glyphs come out in `color`.
    void renderToImg(const std::shared_ptr<platform::display::BitmapData>& target, std::string_view text,
                     int color, double alpha, int x, int y, double fontScale, int unused = 0,
                     bool useColor = true);
    // Output pixels: the advances plus the spacing between every two characters as stored, times the scale,
    // truncated.
    int getTextWidth(std::string_view text, double fontScale = 1.0) const;
    // Output pixels that the glyph images cover from the start of the line, at least getTextWidth: an image
    // made to hold a text needs this width, or the last glyph's overhang is cut off.
    int getDrawnWidth(std::string_view text, double fontScale = 1.0) const;
    int getFontHeight(double fontScale = 1.0) const;
    int get_numLetters() const { return _num_letters; }
    int numLetters() const { return _num_letters; }
    bool containsCharacter(std::string_view text) const;
    const std::shared_ptr<platform::display::Tileset>& getTileset() const { return _tileset; }
    // The glyph of a code, or null.
    const FontSymbol* glyph(int code) const;

    static int toARGB(int color, int alpha);
    // Glyph boxes of a sprite sheet whose separator colour is the pixel at (0, 0); returns a copy with
    // the separator made transparent.
    static std::shared_ptr<platform::display::BitmapData>
    prepareBitmapData(const std::shared_ptr<platform::display::BitmapData>& image,
                      std::vector<platform::geom::Rectangle>& rects);

    static void store(const std::string& name, const std::shared_ptr<BitmapFont>& font);
    static std::shared_ptr<BitmapFont> fetch(const std::string& name);

    std::unique_ptr<std::map<int, FontSymbol>> _glyphs = std::make_unique<std::map<int, FontSymbol>>();
    int _num_letters = 0;
    std::shared_ptr<platform::display::Tileset> _tileset;
    std::string _glyphString;
    platform::geom::Point _point;
    bool isDefault = false;
    int xSpacing = 0;
    int ySpacing = 0;
    int lineHeight = 0;
    int baseline = 0;
    // Numbers of the last description beyond maxMetric.
    int clampedValues = 0;

private:
    static std::map<std::string, std::shared_ptr<BitmapFont>>& storedFonts();
};

// The number of characters as stored (UTF-16 units), each character of an escape counted.
int storedLength(std::string_view text);

} // namespace com::vantrel::graphics::fonts
