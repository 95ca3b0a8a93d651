/*
 * Checks how a Label turns text into tiles: where lines break, which words are dropped, and how
 * alignment, padding, outline, shadow and scale move the result. The tests set properties on a
 * label and then read the tile maps it built, mostly with a font of one fixed advance, so expected
 * positions follow from simple arithmetic. Setters lay the label out again by themselves, but a
 * changed engine scale is only taken up by updateScale(). One test goes on to rendered pixels, and
 * the last one works through the class registry instead of the C++ type.
 */
#include "com/vantrel/graphics/fonts/Label.h"

#include "GraphicsFixture.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/graphics/GraphicsClasses.h"
#include "com/vantrel/graphics/Handle.h"
#include "com/vantrel/graphics/fonts/BitmapFont.h"
#include "com/vantrel/models/Font.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Tile.h"
#include "platform/display/Tilemap.h"
#include "runtime/ClassInfo.h"
#include "runtime/Registry.h"

#include <cmath>
#include <functional>
#include <pugixml.hpp>

using com::vantrel::graphics::fonts::BitmapFont;
using com::vantrel::graphics::fonts::Label;
using com::vantrel::graphics::fonts::TextAlign;

namespace {

// Every glyph advances 4; lines are 8 high.
std::shared_ptr<BitmapFont> fixedFont() {
    // The glyphs are a, b, c and the space, with no capitals. None has an xoffset, so a tile's x
    // is simply where its line starts plus 4 for each character before it. The space has an empty
    // box yet still advances 4, so it takes room in a line without adding a tile.
    auto font = std::make_shared<BitmapFont>();
    font->loadAngelCode(test::glyphImage(),
                        *test::parse(R"(<font><info spacing="0,0"/><common lineHeight="8"/><chars>
        <char id="97" x="0" y="0" width="3" height="4" xadvance="4"/>
        <char id="98" x="4" y="0" width="2" height="2" xadvance="4"/>
        <char id="99" x="10" y="0" width="1" height="1" xadvance="4"/>
        <char id="32" x="0" y="0" width="0" height="0" xadvance="4"/>
        </chars></font>)"));
    return font;
}

// The rows of the characters' tile map: the tile count of each distinct y, top first.
std::vector<int> rows(const Label& label) {
    std::map<double, int> byY;
    // The map sorts by y, which gives the top-first order. A line that holds no drawn glyph has no
    // tile and so no entry here; tests that care about such a line compare the clip height
    // instead.
    for (const auto& tile : label._characterTilemap->tiles()) {
        ++byY[tile->y()];
    }
    std::vector<int> counts;
    for (const auto& [y, n] : byY) {
        counts.push_back(n);
    }
    return counts;
}

// An empty map gives -1, which no alignment case expects, so a dropped text fails the comparison
// instead of crashing it.
double firstX(const Label& label) {
    return label._characterTilemap->numTiles() ? label._characterTilemap->getTileAt(0)->x() : -1;
}

class LabelTest : public test::GraphicsTest {};

} // namespace

// The doubled backslash puts two characters, a backslash and an n, into the text, and the label
// reads that pair as a line break. With word wrap a word is measured together with its space: "aa
// " takes 12 pixels, so a field of 24 holds two words and "cc" moves to a second row, giving rows
// of 4 and 2 tiles and a height of 2 x 8. Without multi-line only the first row remains.
TEST_F(LabelTest, LaysLinesOutInTheField) {
    struct Case {
        const char* name;
        std::string text;
        int field;
        bool multiLine;
        bool wordWrap;
        std::vector<int> rows;
        int height;
    };
    const Case cases[] = {
        {"backslash-n, multi-line", "aa\\nbb", 12, true, true, {2, 2}, 16},
        {"backslash-n, one line", "aa\\nbb", 12, false, true, {2}, 8},
        {"wraps at the field", "aa bb cc", 24, true, true, {4, 2}, 16},
        {"a word wider than the field is dropped", "aaaaaaa bb", 24, true, true, {2}, 8},
        {"single line keeps what fits", "aa bb cc", 24, false, true, {4}, 8},
        {"empty text, a space fits", "", 4, false, true, {}, 8},
        {"empty text, no space fits", "", 3, false, true, {}, 1},
        {"character mode keeps what fits", "aaaaaa", 10, false, false, {1}, 8},
        // A word that fits only without its space is taken whole; the next one ends the row, its line
        // losing its last character.
        {"character mode, every character fits", "aa aa", 10, true, false, {1}, 8},
        {"character mode, empty words", "aa  aa  ", 14, true, false, {2}, 8},
    };
    for (const Case& c : cases) {
        // The text is set last, so the layout being checked was made with the line mode, wrap mode
        // and width already in place.
        Label label(fixedFont());
        label.set_multiLine(c.multiLine);
        label.set_wordWrap(c.wordWrap);
        label.setWidth(c.field);
        label.set_text(c.text);
        std::vector<int> expected = c.rows;
        EXPECT_EQ(rows(label), expected) << c.name;
        EXPECT_EQ(label._characterTilemap->clipHeight(), c.height) << c.name;
    }
    // Checks that a long run of characters, spaces and breaks gets through character mode in a
    // field that holds two characters at most. The test has to finish, and no more than 4 tiles
    // may remain of the 23000 letters.
    Label huge(fixedFont());
    huge.set_wordWrap(false);
    huge.set_multiLine(true);
    huge.setWidth(9);
    huge.set_text(std::string(20000, 'a') + "  " + std::string(5000, ' ') + "\\n" + std::string(3000, 'b'));
    EXPECT_LE(huge._characterTilemap->numTiles(), 4);
}

// On a Label, setWidth is the wrap width whatever the number's type, never the display object's scaling,
// which a DisplayObject reference still reaches.
TEST_F(LabelTest, SetWidthIsTheFieldWidthForEveryNumberType) {
    struct Case {
        const char* name;
        std::function<int(Label&)> set;
        int stored;
    };
    // Fractions are cut toward zero and then raised to at least 1, so 8.9 is stored as 8 while
    // 0.5, negative numbers and NaN all end at 1.
    const Case cases[] = {
        {"int", [](Label& l) { return l.setWidth(8); }, 8},
        {"double", [](Label& l) { return l.setWidth(8.0); }, 8},
        {"double, toward zero", [](Label& l) { return l.setWidth(8.9); }, 8},
        {"float", [](Label& l) { return l.setWidth(8.5f); }, 8},
        {"long", [](Label& l) { return l.setWidth(8L); }, 8},
        {"unsigned", [](Label& l) { return l.setWidth(8u); }, 8},
        {"zero", [](Label& l) { return l.setWidth(0); }, 1},
        {"negative int", [](Label& l) { return l.setWidth(-5); }, 1},
        {"negative double", [](Label& l) { return l.setWidth(-5.0); }, 1},
        {"a fraction of a pixel", [](Label& l) { return l.setWidth(0.5); }, 1},
        {"NaN", [](Label& l) { return l.setWidth(std::nan("")); }, 1},
    };
    for (const Case& c : cases) {
        Label label(fixedFont());
        label.set_text("a");
        // A width of 2 is neither of the results expected below, so each case has to change the
        // width and lay the text out again.
        label.setWidth(2);
        EXPECT_EQ(c.set(label), c.stored) << c.name;
        // "a" and its space fit 8 pixels: one glyph, a line 8 high. In 1 pixel it is dropped: 1 x 1.
        const auto& characters = *label._characterTilemap;
        EXPECT_EQ(characters.clipWidth(), c.stored) << c.name;
        EXPECT_EQ(characters.clipHeight(), c.stored == 8 ? 8 : 1) << c.name;
        EXPECT_EQ(characters.numTiles(), c.stored == 8 ? 1 : 0) << c.name;
        // The scale staying at 1 tells the two meanings of setWidth apart: the display object's
        // version would have stretched the label instead of changing its field.
        EXPECT_EQ(label.scaleX(), 1) << c.name;
    }

    Label label(fixedFont());
    label.set_text("a");
    label.setWidth(8);
    // Through the base reference the same call scales: the label is 8 pixels wide, so asking for
    // 16 gives a factor of 2. The field is untouched, which is why the clip width is still 8.
    platform::display::DisplayObject& object = label;
    object.setWidth(16);
    EXPECT_EQ(label.scaleX(), 2);
    EXPECT_EQ(label._characterTilemap->clipWidth(), 8);
}

// The width is never set here, and the clip width of 4 shows that a new label's field is as wide
// as the scale. The letter and its space need 8 pixels before any font scaling, so the word is
// dropped and the height falls to 1, as it does for a field too narrow for a space.
TEST_F(LabelTest, ANewLabelDropsAFirstWordWiderThanTheScale) {
    setScale(4);
    Label label(fixedFont());
    label.set_text("a");
    EXPECT_EQ(label._characterTilemap->numTiles(), 0);
    EXPECT_EQ(label._characterTilemap->clipWidth(), 4);
    EXPECT_EQ(label._characterTilemap->clipHeight(), 1);
}

TEST_F(LabelTest, AlignmentPaddingOutlineAndShadow) {
    struct Case {
        const char* name;
        int alignment;
        bool fixed;
        int field;
        int padding;
        double x;
    };
    // Three glyphs take 12 pixels. On the right, x is the field less 12 plus the padding: 20 - 12
    // + 2 = 10, and 30 - 12 + 2 = 20. Centred with a fixed width it is (20 - 12) / 2 + 2 = 6.
    // Centred with a free width it lies one more padding to the right: (30 - 12) / 2 + 2 + 2 = 13.
    const Case cases[] = {
        {"right, fixed", TextAlign::RIGHT, true, 20, 2, 10},
        {"right, free", TextAlign::RIGHT, false, 30, 2, 20},
        {"centre, free", TextAlign::CENTER, false, 30, 2, 13},
        {"centre, fixed", TextAlign::CENTER, true, 20, 2, 6},
        {"left", TextAlign::LEFT, true, 20, 2, 2},
    };
    for (const Case& c : cases) {
        Label label(fixedFont());
        label.set_alignment(c.alignment);
        label.set_fixedWidth(c.fixed);
        label.setWidth(c.field);
        label.set_padding(c.padding);
        label.set_text("aaa");
        EXPECT_EQ(firstX(label), c.x) << c.name;
    }

    // The outline needs a pixel on every side, so the map grows by 2 each way, from 12 x 8 to 14 x
    // 10, and the glyph itself moves to (1, 1). The outline map holds nine copies of the glyph, at
    // each x and y from 0 to 2, the first at the top left and the last at the bottom right.
    Label outlined(fixedFont());
    outlined.setWidth(12);
    outlined.set_text("a");
    outlined.set_outline(true);
    EXPECT_EQ(outlined._characterTilemap->clipHeight(), 10);
    EXPECT_EQ(outlined._characterTilemap->clipWidth(), 12 + 2);
    EXPECT_EQ(outlined._characterTilemap->getTileAt(0)->x(), 1);
    EXPECT_EQ(outlined._characterTilemap->getTileAt(0)->y(), 1);
    ASSERT_EQ(outlined._outlineTilemap->numTiles(), 9);
    EXPECT_EQ(outlined._outlineTilemap->getTileAt(0)->x(), 0);
    EXPECT_EQ(outlined._outlineTilemap->getTileAt(8)->x(), 2);
    EXPECT_EQ(outlined._outlineTilemap->getTileAt(8)->y(), 2);

    // Outline and shadow exclude each other, and the one set last wins. Switching to the shadow
    // drops the outline's map and its margin: the height becomes 8 + 1, the width returns to 12,
    // and the shadow copy sits one pixel to the right.
    outlined.set_shadow(true);
    EXPECT_FALSE(outlined.get_outline());
    EXPECT_EQ(outlined._outlineTilemap, nullptr);
    EXPECT_EQ(outlined._characterTilemap->clipHeight(), 9);
    EXPECT_EQ(outlined._characterTilemap->clipWidth(), 12);
    EXPECT_EQ(outlined._shadowTilemap->getTileAt(0)->x(), 1);
    outlined.set_outline(true);
    EXPECT_FALSE(outlined.get_shadow());
}

TEST_F(LabelTest, SettersStoreSaneValuesAndLayOutOnlyOnChange) {
    Label label(fixedFont());
    EXPECT_EQ(label.setWidth(0), 1);
    EXPECT_EQ(label.setWidth(-5), 1);
    // A negative font scale is stored without its sign, not raised to a minimum as the width is.
    EXPECT_EQ(label.set_fontScale(-2), 2);
    label.setWidth(40);
    label.set_text("ab");
    // The map serves as evidence of a layout: setting an equal text keeps the same one, while a
    // real change replaces it.
    const auto characters = label._characterTilemap;
    label.set_text("ab");
    EXPECT_EQ(label._characterTilemap, characters);
    // Turning the option on converts the text already there as well as any text set later.
    label.set_autoUpperCase(true);
    EXPECT_EQ(label.get_text(), "AB");
    label.set_text("ab");
    EXPECT_EQ(label.get_text(), "AB");
    EXPECT_NE(label._characterTilemap, characters);

    setScale(2);
    // labelX is given in unscaled units, so 3 at a scale of 2 puts the label at x 6.
    label.set_labelX(3);
    EXPECT_EQ(label.x(), 6);
    // After destroy() the label still accepts a text but must not add tile maps to itself again.
    label.destroy();
    EXPECT_EQ(label.numChildren(), 0);
    label.set_text("aa");
    EXPECT_EQ(label.numChildren(), 0);
}

TEST_F(LabelTest, AnOutlineSurroundsTintedGlyphs) {
    auto label = std::make_shared<Label>(fixedFont());
    label->setWidth(20);
    // The glyph boxes in the image are white, so the tint shows as exactly the colour that was
    // set.
    label->set_color(0xFF0000);
    label->set_outlineColor(0x0000FF);
    label->set_outline(true);
    label->set_text("a");
    label->setX(10);
    label->setY(10);
    stage->addChild(label);
    const auto shot = frame();
    // 'a' is 3 x 4 at (1, 1) of the label; the outline spreads it one pixel each way.
    platform::rendertest::expectProbes(*shot, {{11, 11, 0xFFFF0000},
                                               {13, 14, 0xFFFF0000},
                                               {10, 10, 0xFF0000FF},
                                               {14, 15, 0xFF0000FF},
                                               {15, 11, 0xFF000000},
                                               {10, 16, 0xFF000000}});
}

// A damaged description: numbers far beyond any glyph. The layout and the frame end, and the widths are
// whole numbers of the limited metrics, not whatever an overflow gives.
TEST_F(LabelTest, AnAbsurdFontNeitherFreezesNorCrashesTheLayout) {
    auto font = std::make_shared<BitmapFont>();
    font->loadAngelCode(test::glyphImage(), *test::parse(R"(<font><info spacing="99999999999,-99999999999"/>
        <common lineHeight="99999999999"/><chars>
        <char id="97" x="0" y="0" width="3" height="4" xoffset="-99999999999" xadvance="9223372036854775807"/>
        <char id="32" x="0" y="0" width="0" height="0" xadvance="1e300"/>
        </chars></font>)"));
    EXPECT_EQ(font->clampedValues, 5);
    EXPECT_EQ(font->glyph('a')->xadvance, BitmapFont::maxMetric);
    EXPECT_EQ(font->lineHeight, BitmapFont::maxMetric);
    // Two advances and the spacing between them make three limited metrics, and the scale of 2
    // doubles that to six.
    EXPECT_EQ(font->getTextWidth("aa", 2), 6 * BitmapFont::maxMetric);
    // Writing the field directly bypasses the limit applied while loading. The sums now go far
    // beyond an int, and each measuring method has to stop at 2147483647 instead of wrapping round
    // to a negative width.
    font->xSpacing = 2147483647;
    EXPECT_EQ(font->getTextWidth(std::string(5000, 'a'), 1e6), 2147483647);
    EXPECT_EQ(font->getDrawnWidth(std::string(5000, 'a'), 1e6), 2147483647);
    EXPECT_EQ(font->getFontHeight(1e300), 2147483647);
    for (const bool fixed : {false, true}) {
        SCOPED_TRACE(fixed);
        auto label = std::make_shared<Label>(font);
        label->set_fixedWidth(fixed);
        label->set_multiLine(true);
        // Each setter may lay the label out again, so the outline path runs before set_shadow
        // switches the outline off. The loop compares nothing: the check is that set_text and
        // frame return for both width modes.
        label->set_outline(true);
        label->set_shadow(true);
        label->set_alignment(TextAlign::CENTER);
        label->set_text("aa a\naaa");
        stage->addChild(label);
        frame();
        stage->removeChild(label);
    }
}

TEST_F(LabelTest, DefaultFontLabelsFollowTheScale) {
    setScale(2);
    const com::vantrel::models::Font standard(-1, 0, "", true);
    Label label;
    EXPECT_EQ(label.get_font(), com::vantrel::models::Font::defaultFont);
    EXPECT_EQ(label.get_fontScale(), 2);
    // The label remembers the unscaled 5. Once the scale is 4, updateScale() works out the
    // position again as 5 x 4 = 20 and raises the default font's scale with it.
    label.set_labelX(5);
    setScale(4);
    label.updateScale();
    EXPECT_EQ(label.get_fontScale(), 4);
    EXPECT_EQ(label.x(), 20);
    auto own = std::make_shared<com::vantrel::models::Font>(7, 0, "seven", false);
    // A font of the game's own is drawn at a font scale of 1 whatever the engine scale is. Passing
    // null goes back to the default font and to the engine scale, 4 here.
    label.set_vantrelFont(own);
    EXPECT_EQ(label.get_font(), own->font);
    EXPECT_EQ(label.get_fontScale(), 1);
    label.set_vantrelFont(nullptr);
    EXPECT_EQ(label.get_font(), com::vantrel::models::Font::defaultFont);
    EXPECT_EQ(label.get_fontScale(), 4);
}

TEST_F(LabelTest, IsMadeAndUsedByClassNameThroughItsHandle) {
    runtime::Registry registry;
    com::vantrel::graphics::registerGraphicsClasses(registry);
    const runtime::ClassInfo& info = registry.get("com.vantrel.graphics.fonts.Label");
    auto font = std::make_shared<com::vantrel::models::Font>(7, 0, "seven", false);
    // Font 7's loaded face is replaced by the fixed one, so the tile count below rests on advances
    // of 4.
    font->font = fixedFont();
    const runtime::Dynamic withFont[] = {runtime::Dynamic(font)};
    auto handle = std::dynamic_pointer_cast<com::vantrel::graphics::Handle<Label>>(info.create(withFont));
    ASSERT_NE(handle, nullptr);
    const Label& label = *handle->object;
    EXPECT_EQ(label.get_font(), font->font);
    EXPECT_EQ(handle->className(), "com.vantrel.graphics.fonts.Label");

    // A call by name follows the same rule as the C++ overloads and cuts the fraction off.
    const runtime::Dynamic fraction[] = {runtime::Dynamic(3.5)};
    EXPECT_EQ(info.callMethod(*handle, "setWidth", fraction).asInt(), 3);
    const runtime::Dynamic width[] = {runtime::Dynamic(40)};
    EXPECT_EQ(info.callMethod(*handle, "setWidth", width).asInt(), 40);
    info.setField(*handle, "text", runtime::Dynamic("aa bb"));
    EXPECT_EQ(info.getField(*handle, "text").toString(), "aa bb");
    // "aa bb" needs at most 24 of the 40 pixels, so both words share one row.
    EXPECT_EQ(rows(label), std::vector<int>({4}));

    // Without a font, the default one at the scale.
    setScale(2);
    auto plain = std::dynamic_pointer_cast<com::vantrel::graphics::Handle<Label>>(info.create());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->object->get_font(), com::vantrel::models::Font::defaultFont);
    EXPECT_EQ(plain->object->get_fontScale(), 2);
}
