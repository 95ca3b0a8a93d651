/*
 * Cuts a text into lines that fit a width and draws them as glyph tiles on up to three stacked
 * layers: outline, shadow and characters. Setters store a value and, when it makes a difference,
 * run the whole layout again through layOut and updateBitmapData, so nothing is patched in place.
 * The layout works in output pixels: field width and padding are multiplied by Engine::SCALE,
 * glyph sizes by _fontScale. Without a font no layout takes place, and _pendingTextChange stays
 * set so that a later update() can do it.
 */
#include "com/vantrel/graphics/fonts/Label.h"

#include "com/vantrel/Config.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/graphics/fonts/BitmapFont.h"
#include "com/vantrel/models/Font.h"
#include "com/vantrel/utils/ColorMatrix.h"
#include "com/vantrel/utils/Utils.h"
#include "platform/display/Graphics.h"
#include "platform/display/Tilemap.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "runtime/Numbers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace com::vantrel::graphics::fonts {

namespace {

// Rounds toward zero, so 49.5 gives 49 and -1.5 gives -1; the value must fit an int.
int truncate(double value) {
    return static_cast<int>(std::trunc(value));
}

// Works byte by byte. The cast to unsigned char is needed because toupper is undefined for
// negative values other than EOF, which UTF-8 bytes can be where char is signed.
std::string upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// Gives one part more than there are separators, so an empty text still yields one empty part. "a
// b" split at spaces gives "a", "" and "b"; the empty word is what keeps a double space when the
// line is put together again.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) {
            return parts;
        }
        start = at + 1;
    }
}

// The text without its last character (a whole UTF-8 sequence).
std::string withoutLast(const std::string& text) {
    if (text.empty()) {
        return text;
    }
    std::size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}

// The byte length of the UTF-8 character at i.
std::size_t characterLength(const std::string& text, std::size_t i) {
    std::size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) {
        ++n;
    }
    return n;
}

// Stores the value only if it differs and tells whether it did; shared pointers are compared by
// address, not by what they point to.
template <typename T>
bool change(T& field, const T& value) {
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

} // namespace

// A font other than the default keeps _fontScale at its initial 1.0; only the default font follows
// Engine::SCALE.
Label::Label(std::shared_ptr<BitmapFont> font) : cacheParentAnchor(utils::Utils::zero()) {
    if (!font || font == models::Font::defaultFont) {
        _font = models::Font::defaultFont;
        _fontScale = Engine::SCALE;
    } else {
        _font = std::move(font);
    }
    setCacheAsBitmap(true);
    _pendingTextChange = true;
    updateBitmapData();
}

// The flag is raised first because updateBitmapData returns early without a font and clears it
// only after drawing.
void Label::layOut() {
    _pendingTextChange = true;
    updateBitmapData();
}

// A backslash followed by n, as two characters, becomes one line break; a backslash before
// anything else is kept.
const std::string& Label::set_text(const std::string& value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += value[i];
        }
    }
    if (text != _text) {
        // Upper-casing has to follow the replacement above: done earlier, it would turn the n of
        // the escape into N and no line break would be found.
        _text = _autoUpperCase ? upper(text) : text;
        layOut();
    }
    return _text;
}

#define VANTREL_LABEL_SETTER(type, name)                                                                     \
    type Label::set_##name(type value) {                                                                     \
        if (change(_##name, value)) {                                                                        \
            layOut();                                                                                        \
        }                                                                                                    \
        return _##name;                                                                                      \
    }

VANTREL_LABEL_SETTER(bool, background)
VANTREL_LABEL_SETTER(int, shadowColor)
VANTREL_LABEL_SETTER(int, padding)
VANTREL_LABEL_SETTER(int, color)
VANTREL_LABEL_SETTER(bool, useColor)
VANTREL_LABEL_SETTER(int, alignment)
VANTREL_LABEL_SETTER(bool, multiLine)
VANTREL_LABEL_SETTER(int, outlineColor)
VANTREL_LABEL_SETTER(bool, wordWrap)
VANTREL_LABEL_SETTER(bool, fixedWidth)

#undef VANTREL_LABEL_SETTER

int Label::set_backgroundColor(int value) {
    // The change comes first in the condition so that the colour is stored even while the
    // background is off.
    if (change(_backgroundColor, value) && _background) {
        layOut();
    }
    return _backgroundColor;
}

// Outline and shadow exclude each other: a change to one switches the other off, while setting the
// value it already has leaves both alone.
bool Label::set_outline(bool value) {
    if (change(_outline, value)) {
        _shadow = false;
        layOut();
    }
    return _outline;
}

bool Label::set_shadow(bool value) {
    if (change(_shadow, value)) {
        _outline = false;
        layOut();
    }
    return _shadow;
}

// Leaves _vantrelFont and _fontScale as they are, so while a _vantrelFont is set, the next
// updateScale puts that one's font back.
const std::shared_ptr<BitmapFont>& Label::set_font(const std::shared_ptr<BitmapFont>& value) {
    if (change(_font, value)) {
        layOut();
    }
    return _font;
}

const std::shared_ptr<models::Font>& Label::set_vantrelFont(const std::shared_ptr<models::Font>& value) {
    if (!change(_vantrelFont, value)) {
        return _vantrelFont;
    }
    if (value) {
        _font = value->font;
        _fontScale = value->fontScale;
    } else {
        _font = models::Font::defaultFont;
        _fontScale = Engine::SCALE;
    }
    layOut();
    return _vantrelFont;
}

double Label::set_fontScale(double value) {
    if (change(_fontScale, std::abs(value))) {
        layOut();
    }
    return _fontScale;
}

// Switching this off does not bring the old letters back, since only the upper-case text is
// stored.
bool Label::set_autoUpperCase(bool value) {
    if (change(_autoUpperCase, value) && value) {
        set_text(upper(_text));
    }
    return _autoUpperCase;
}

int Label::storeFieldWidth(int value) {
    if (change(_fieldWidth, std::max(value, 1))) {
        layOut();
    }
    return _fieldWidth;
}

int Label::wholeNumber(long double value) {
    // Past double's range a long double is a multiple of 2^32, so it wraps to 0 as an infinity does.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<double>::max()) {
        return 0;
    }
    return runtime::Numbers::toInt(static_cast<double>(value));
}

// The alpha goes into the background fill and each rendered line, so a new value needs a full
// layout.
void Label::setAlpha(double value) {
    // NaN always differs.
    if (value != _alpha || std::isnan(value)) {
        _alpha = value;
        layOut();
    }
}

// labelX keeps the unscaled value so that updatePosition can work out the position again for
// another scale: 10 at a scale of 2 is placed at 20.
double Label::set_labelX(double value) {
    labelX = value;
    setX(value * Engine::SCALE);
    return labelX;
}

double Label::set_labelY(double value) {
    labelY = value;
    setY(value * Engine::SCALE);
    return labelY;
}

// The anchor is subtracted after scaling, so it counts in output pixels: 10 at a scale of 2 with
// an anchor of 5 gives 15.
void Label::updatePosition() {
    setX(labelX * Engine::SCALE - cacheParentAnchor->x);
    setY(labelY * Engine::SCALE - cacheParentAnchor->y);
}

// A _vantrelFont is asked for its font again, and set_font lays out only if that is a different
// object. The default font takes the new scale instead; other fonts keep theirs.
void Label::updateScale() {
    updatePosition();
    if (_vantrelFont) {
        set_font(_vantrelFont->font);
    } else if (_font == models::Font::defaultFont) {
        set_fontScale(Engine::SCALE);
    }
}

void Label::update() {
    if (_pendingTextChange) {
        updateBitmapData();
    }
}

int Label::textWidth(const std::string& text) const {
    return _font->getTextWidth(text, _fontScale);
}

// Needs a font, which updateBitmapData checks before calling. contentWidth starts at the field
// width and can only grow.
std::vector<std::string> Label::lines(int field, int& contentWidth) const {
    std::vector<std::string> rows = split(_text, '\n');
    if (!_multiLine) {
        rows.resize(1);
    }
    std::vector<std::string> result;
    contentWidth = field;
    for (const std::string& row : rows) {
        if (!_fixedWidth) {
            contentWidth = std::max(contentWidth, textWidth(row));
            result.push_back(row);
            continue;
        }
        std::vector<std::string> words = split(row, ' ');
        std::string line;
        std::size_t index = 0;
        bool broken = false;
        while (index < words.size()) {
            const std::string& word = words[index];
            // The trailing space is part of the test, so a word must fit together with the space
            // after it.
            if (textWidth(line + word + " ") <= field) {
                line += word + " ";
                ++index;
                broken = false;
            } else if (_wordWrap) {
                if (line.empty()) {
                    // Too wide for an empty line: never shown.
                    words.erase(words.begin() + std::ptrdiff_t(index));
                } else {
                    result.push_back(withoutLast(line));
                }
                line.clear();
                // Drops the words already placed and starts again with the one that did not fit:
                // if "a b " fits but "a b c " does not, "a b" is stored and "c" opens the next
                // line. With a single line, clearing all words ends the loop.
                words.erase(words.begin(), _multiLine ? words.begin() + std::ptrdiff_t(index) : words.end());
                index = 0;
                broken = true;
            } else {
                // Character mode: what fits of the word stays, and the word is always used up.
                bool full = false;
                for (std::size_t i = 0; i < word.size();) {
                    const std::size_t length = characterLength(word, i);
                    const std::string next = line + word.substr(i, length);
                    if (textWidth(next) > field) {
                        full = true;
                        break;
                    }
                    line = next;
                    i += length;
                }
                ++index;
                if (full) {
                    result.push_back(withoutLast(line));
                    line.clear();
                    broken = true;
                    // Leaves the rest of the row out: without word wrap a row gives one line, even
                    // when multiLine is set.
                    break;
                }
            }
        }
        // What is left after the last break still has to be stored. After a break with no words
        // left there is nothing, and storing it would add an empty line.
        if (!broken) {
            const std::string last = withoutLast(line);
            contentWidth = std::max(contentWidth, textWidth(last));
            result.push_back(last);
        }
    }
    return result;
}

std::shared_ptr<platform::display::Tilemap> Label::layer(int w, int h) const {
    return std::make_shared<platform::display::Tilemap>(w, h, _font->getTileset(), Config::antialias);
}

void Label::updateBitmapData() {
    if (!_font) {
        return;
    }
    const int field = truncate(_fieldWidth * Engine::SCALE);
    const int padding = truncate(_padding * Engine::SCALE);
    int content = field;
    const std::vector<std::string> shown = lines(field, content);
    const int n = static_cast<int>(shown.size());
    const int outline = _outline ? 2 : 0;
    const int shadow = _shadow ? 1 : 0;
    const int lineHeight = _font->lineHeight;
    const int lineSpacing = _font->ySpacing;
    // Room for the last glyph's image past its advance, which the layout widths leave out.
    int overhang = 0;
    for (const std::string& line : shown) {
        overhang = std::max(overhang, _font->getDrawnWidth(line, _fontScale) - textWidth(line));
    }
    // Alignment uses the width without the overhang, so a wide last glyph enlarges the layers but
    // does not shift the text.
    const int layoutWidth = content + 2 * padding + outline;
    const int w = layoutWidth + overhang;
    // At least one pixel is kept when no line is shown. Two lines of height 10 at scale 1.5 with
    // an outline and padding 4 need 30 + 2 + 8 = 40; a line spacing of 2 adds one gap of 3.
    double h = std::max(1.0, n * lineHeight * _fontScale + shadow + outline) + 2 * padding;
    if (n >= 1) {
        h += (n - 1) * lineSpacing * _fontScale;
    }
    const int heightPx = static_cast<int>(std::floor(h));

    graphics().clear();
    if (_background) {
        graphics().beginFill(static_cast<std::uint32_t>(_backgroundColor), _alpha);
        graphics().drawRect(0, 0, w, heightPx);
        graphics().endFill();
    }
    // The layers are built anew each time, and the order of the addChild calls below keeps the
    // characters above outline and shadow.
    utils::Utils::removeAllChildren(*this);
    _outlineTilemap.reset();
    _shadowTilemap.reset();
    if (_outline) {
        _outlineTilemap = layer(w, heightPx);
        tint(*_outlineTilemap, _outlineColor);
        addChild(_outlineTilemap);
    }
    if (_shadow) {
        _shadowTilemap = layer(w, heightPx);
        tint(*_shadowTilemap, _shadowColor);
        addChild(_shadowTilemap);
    }
    _characterTilemap = layer(w, heightPx);
    if (_useColor) {
        tint(*_characterTilemap, _color);
    }
    addChild(_characterTilemap);

    for (int i = 0; i < n; ++i) {
        const std::string& line = shown[std::size_t(i)];
        const int lineWidth = textWidth(line);
        int x = 0;
        if (_alignment == TextAlign::RIGHT) {
            x = _fixedWidth ? field - lineWidth : content + outline - lineWidth;
        } else if (_alignment == TextAlign::CENTER) {
            // Floor, unlike truncate, rounds a line wider than its room to the left: a difference
            // of -3 gives -2, and 39 gives 19.
            x = static_cast<int>(std::floor(((_fixedWidth ? field : layoutWidth) - lineWidth) * 0.5));
        }
        x += padding;
        // Computed from the line's index rather than added up, so rounding does not accumulate: a
        // step of 11 at scale 1.5 puts lines at 0, 16 and 33.
        const int y = truncate((lineSpacing + lineHeight) * i * _fontScale) + padding;
        int cx = x;
        int cy = y;
        if (_outline) {
            // Nine copies shifted by 0 to 2 pixels, with the characters at shift 1, leave a
            // one-pixel rim on every side.
            for (int dy = 0; dy <= 2; ++dy) {
                for (int dx = 0; dx <= 2; ++dx) {
                    _font->render(*_outlineTilemap, line, _alpha, x + dx, y + dy, _fontScale);
                }
            }
            cx = x + 1;
            cy = y + 1;
        }
        if (_shadow) {
            _font->render(*_shadowTilemap, line, _alpha, cx + 1, cy + 1, _fontScale);
        }
        _font->render(*_characterTilemap, line, _alpha, cx, cy, _fontScale);
    }
    _pendingTextChange = false;
}

// With the font gone, later setter calls store their values but draw nothing until a font is set
// again.
void Label::destroy() {
    _font.reset();
    _vantrelFont.reset();
    utils::Utils::removeAllChildren(*this);
    _shadowTilemap.reset();
    _outlineTilemap.reset();
    _characterTilemap.reset();
}

// The colour is a filter on the layer; the tile set, which the font shares with its other users,
// is not recoloured.
void Label::tint(platform::display::Tilemap& tilemap, int color) {
    utils::ColorMatrix matrix;
    matrix.colorize(color, 1);
    tilemap.setFilters({std::static_pointer_cast<platform::filters::BitmapFilter>(matrix.getFilter())});
}

} // namespace com::vantrel::graphics::fonts
