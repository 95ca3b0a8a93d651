#pragma once

#include "com/vantrel/graphics/EngineScaleUpdateListener.h"
#include "com/vantrel/graphics/fonts/TextAlign.h"
#include "platform/display/Sprite.h"
#include "platform/geom/Point.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace platform::display {
class Tilemap;
}
namespace com::vantrel::models {
class Font;
}

namespace com::vantrel::graphics::fonts {

class BitmapFont;

// A text in a bitmap font, in one or several lines, wrapped to a fixed width or as wide as its longest
// line, aligned, padded, with an optional background, a one-pixel outline or drop shadow and a tint.
// Positions are scene pixels; the layout is in output pixels. Every setter that changes something lays
// the label out again at once.
class Label : public platform::display::Sprite, public EngineScaleUpdateListener {
public:
    // Null, or the engine's default font, draws with the default font at Engine::SCALE.
    explicit Label(std::shared_ptr<BitmapFont> font = nullptr);

    const std::string& set_text(const std::string& value);
    const std::string& get_text() const { return _text; }
    bool set_background(bool value);
    bool get_background() const { return _background; }
    int set_backgroundColor(int value);
    int get_backgroundColor() const { return _backgroundColor; }
    bool set_shadow(bool value);
    bool get_shadow() const { return _shadow; }
    int set_shadowColor(int value);
    int get_shadowColor() const { return _shadowColor; }
    int set_padding(int value);
    int get_padding() const { return _padding; }
    int set_color(int value);
    int get_color() const { return _color; }
    bool set_useColor(bool value);
    bool get_useColor() const { return _useColor; }
    int set_alignment(int value);
    int get_alignment() const { return _alignment; }
    bool set_multiLine(bool value);
    bool get_multiLine() const { return _multiLine; }
    bool set_outline(bool value);
    bool get_outline() const { return _outline; }
    int set_outlineColor(int value);
    int get_outlineColor() const { return _outlineColor; }
    const std::shared_ptr<BitmapFont>& set_font(const std::shared_ptr<BitmapFont>& value);
    const std::shared_ptr<BitmapFont>& get_font() const { return _font; }
    const std::shared_ptr<models::Font>& set_vantrelFont(const std::shared_ptr<models::Font>& value);
    const std::shared_ptr<models::Font>& get_vantrelFont() const { return _vantrelFont; }
    double set_fontScale(double value);
    double get_fontScale() const { return _fontScale; }
    bool set_autoUpperCase(bool value);
    bool get_autoUpperCase() const { return _autoUpperCase; }
    bool set_wordWrap(bool value);
    bool get_wordWrap() const { return _wordWrap; }
    bool set_fixedWidth(bool value);
    bool get_fixedWidth() const { return _fixedWidth; }
    // The width the text wraps to, in scene pixels; 0 or less stores 1. Returns the stored width. Any
    // number is taken as the engine's int, as a script's is: toward zero, wrapped to 32 bits. On a Label
    // the name always means this; the display object's setWidth, which scales, is reached only through a
    // DisplayObject.
    template <class Number>
    requires(std::is_arithmetic_v<Number> && !std::is_same_v<Number, bool>) int setWidth(Number value) {
        if constexpr (std::is_integral_v<Number>) {
            return storeFieldWidth(static_cast<int>(value));
        } else {
            return storeFieldWidth(wholeNumber(value));
        }
    }
    void setAlpha(double value);
    double getAlpha() const { return _alpha; }
    double set_labelX(double value);
    double get_labelX() const { return labelX; }
    double set_labelY(double value);
    double get_labelY() const { return labelY; }

    void updatePosition();
    void updateScale() override;
    // Lays out only when a layout is due.
    void update();
    void updateBitmapData();
    void destroy();
    static void tint(platform::display::Tilemap& tilemap, int color);

    std::shared_ptr<models::Font> _vantrelFont;
    std::shared_ptr<BitmapFont> _font;
    std::string _text;
    int _color = 0;
    bool _useColor = true;
    bool _outline = false;
    int _outlineColor = 0;
    bool _shadow = false;
    int _shadowColor = 0;
    bool _background = false;
    int _backgroundColor = 0xFFFFFF;
    int _alignment = TextAlign::LEFT;
    int _padding = 0;
    double _fontScale = 1.0;
    bool _autoUpperCase = false;
    bool _wordWrap = true;
    bool _fixedWidth = true;
    bool _pendingTextChange = false;
    int _fieldWidth = 1;
    bool _multiLine = false;
    double _alpha = 1.0;
    double labelX = 0;
    double labelY = 0;
    std::shared_ptr<platform::display::Tilemap> _shadowTilemap;
    std::shared_ptr<platform::display::Tilemap> _outlineTilemap;
    std::shared_ptr<platform::display::Tilemap> _characterTilemap;
    std::shared_ptr<platform::geom::Point> cacheParentAnchor;

private:
    int storeFieldWidth(int value);
    static int wholeNumber(long double value);
    void layOut();
    int textWidth(const std::string& text) const;
    // The lines of the text as the layout cuts them, and the content width.
    std::vector<std::string> lines(int field, int& contentWidth) const;
    std::shared_ptr<platform::display::Tilemap> layer(int w, int h) const;
};

} // namespace com::vantrel::graphics::fonts
