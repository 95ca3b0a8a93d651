#include "com/vantrel/graphics/fonts/BitmapFont.h"

#include "GraphicsFixture.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Tile.h"
#include "platform/display/Tilemap.h"
#include "platform/display/Tileset.h"

#include <pugixml.hpp>

using com::vantrel::graphics::fonts::BitmapFont;
using platform::display::BitmapData;

namespace {

BitmapFont load(const std::string& description) {
    BitmapFont font;
    font.loadAngelCode(test::glyphImage(), *test::parse(description));
    return font;
}

class BitmapFontTest : public test::GraphicsTest {};

} // namespace

TEST(BitmapFont, ReadsSpacingLineHeightAndGlyphs) {
    struct Case {
        std::string spacing;
        int x;
        int y;
    };
    for (const Case& c : {Case{"1,2", 1, 2}, Case{"3", 3, 0}, Case{"", 0, 0}}) {
        const BitmapFont font = load(test::fontDescription(c.spacing, 9));
        EXPECT_EQ(font.xSpacing, c.x) << c.spacing;
        EXPECT_EQ(font.ySpacing, c.y) << c.spacing;
        EXPECT_EQ(font.lineHeight, 9);
        EXPECT_EQ(font.baseline, 5);
    }
    const BitmapFont font = load(test::fontDescription());
    EXPECT_EQ(font.numLetters(), 6);
    // The space never gets a tile, nor does a glyph of no width; both still advance.
    EXPECT_EQ(font.glyph(' ')->tileID, -1);
    EXPECT_EQ(font.glyph(' ')->xadvance, 2);
    EXPECT_EQ(font.glyph('Z')->tileID, -1);
    EXPECT_NE(font.glyph('A')->tileID, -1);
    // A rectangle past the image is cut at its edge.
    const auto clipped = font.getTileset()->getRect(font.glyph('C')->tileID);
    ASSERT_TRUE(clipped);
    EXPECT_EQ(*clipped, (platform::geom::Rectangle{14, 6, 2, 2}));
    EXPECT_TRUE(font.containsCharacter(""));
    EXPECT_TRUE(font.containsCharacter("A"));
    EXPECT_FALSE(font.containsCharacter("Q"));
}

TEST(BitmapFont, ALaterGlyphOfTheSameCodeWinsAndBothAreCounted) {
    const BitmapFont font = load(test::fontDescription(
        "0,0", 6, "<char id=\"65\" x=\"0\" y=\"0\" width=\"1\" height=\"1\" xadvance=\"9\"/>\n"));
    EXPECT_EQ(font.numLetters(), 7);
    EXPECT_EQ(font.glyph('A')->xadvance, 9);
}

TEST(BitmapFont, EmptyOrBrokenInputGivesAFontThatMeasuresNothing) {
    BitmapFont noImage;
    noImage.loadAngelCode(nullptr, *test::parse(test::fontDescription()));
    EXPECT_EQ(noImage.getTextWidth("AB"), 0);
    EXPECT_EQ(noImage.getTileset(), nullptr);
    const BitmapFont noChars = load("<font><common lineHeight=\"4\"/></font>");
    EXPECT_EQ(noChars.getTextWidth("AB"), 0);
    // Glyphs are read only inside a font element.
    const BitmapFont outside =
        load("<other><chars><char id=\"65\" width=\"1\" height=\"1\" xadvance=\"3\"/></chars></other>");
    EXPECT_EQ(outside.numLetters(), 0);
}

TEST(BitmapFont, MeasuresAdvancesPlusSpacingBetweenStoredCharacters) {
    struct Case {
        std::string spacing;
        std::string text;
        double scale;
        int width;
    };
    const Case cases[] = {
        {"1,0", "A~x0041", 1, 14}, // two advances and six spacings: the escape is stored as six characters
        {"1,0", "~B", 1, 5},       // "~" not followed by "x" is the glyph "~"
        {"1,0", "A\nB", 1, 9},     // a line break has no glyph but counts a spacing
        {"1,0", "", 1, 0},         {"0,0", "AB", 2.5, 17}, // 7 x 2.5, truncated
        {"0,0", "A Z", 1, 11},                             // glyphs without images advance
        {"0,0", "~xZZZZA", 1, 4}, // an escape that is not hex is code 0, which has no glyph
    };
    for (const Case& c : cases) {
        EXPECT_EQ(load(test::fontDescription(c.spacing)).getTextWidth(c.text, c.scale), c.width) << c.text;
    }
    EXPECT_EQ(load(test::fontDescription("0,0", 9)).getFontHeight(1.5), 13);
    EXPECT_EQ(BitmapFont::toARGB(0x123456, 128), int(0x80123456u));
}

TEST(BitmapFont, DrawnWidthCoversTheLastGlyphsImage) {
    // 'D' is 5 wide but advances 2: an image as wide as the advances would cut it off.
    const BitmapFont font =
        load(test::fontDescription("1,0", 6,
                                   "    <char id=\"68\" x=\"0\" y=\"4\" width=\"5\" height=\"2\" "
                                   "xoffset=\"0\" yoffset=\"0\" xadvance=\"2\"/>\n"));
    struct Case {
        std::string text;
        double scale;
        int width;
    };
    const Case cases[] = {
        {"AB", 1, 8}, // within the advances
        {"D", 1, 5},  // the image reaches past the advance
        {"BD", 1, 9}, // from the pen of the last glyph: 3 + 1, then 5
        {"DB", 1, 6}, // an overhang inside the line is covered by the advances
        {"D", 4, 20}, {"", 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(font.getDrawnWidth(c.text, c.scale), c.width) << c.text << " at " << c.scale;
    }
}

TEST(BitmapFont, RendersOneTilePerVisibleGlyphOnOneLine) {
    BitmapFont font = load(test::fontDescription("1,0"));
    struct Case {
        std::string text;
        std::vector<double> xs;
    };
    // 'A' sits 1 right of the pen and advances 4 + 1.
    for (const Case& c : {Case{"A~x0041", {1, 6}}, Case{"A\nA", {1, 6}}, Case{"A A", {1, 9}}, Case{"", {}}}) {
        platform::display::Tilemap tilemap(40, 10, font.getTileset());
        font.render(tilemap, c.text, 0.5, 0, 2, 1);
        ASSERT_EQ(tilemap.numTiles(), int(c.xs.size())) << c.text;
        for (int i = 0; i < tilemap.numTiles(); ++i) {
            EXPECT_EQ(tilemap.getTileAt(i)->x(), c.xs[std::size_t(i)]) << c.text;
            EXPECT_EQ(tilemap.getTileAt(i)->y(), 3);
            EXPECT_EQ(tilemap.getTileAt(i)->id(), font.glyph('A')->tileID);
            EXPECT_DOUBLE_EQ(tilemap.getTileAt(i)->alpha(), 0.5);
        }
    }
}

TEST(BitmapFont, FindsGlyphBoxesInASpriteSheetWithinTheImage) {
    const std::uint32_t separator = 0xFFFF00FF;
    auto sheet = std::make_shared<BitmapData>(8, 5, true, separator);
    std::vector<platform::geom::Rectangle> rects;
    auto copy = BitmapFont::prepareBitmapData(sheet, rects);
    EXPECT_TRUE(rects.empty());
    EXPECT_EQ(copy->getPixel32(3, 3), 0u);
    EXPECT_EQ(sheet->getPixel32(3, 3), separator);

    sheet->fillRect({2, 1, 3, 2}, 0xFF000000);
    // A run reaching the right and bottom edges stops there.
    sheet->fillRect({6, 1, 2, 4}, 0xFF000000);
    BitmapFont::prepareBitmapData(sheet, rects);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], (platform::geom::Rectangle{2, 1, 3, 2}));
    EXPECT_EQ(rects[1], (platform::geom::Rectangle{6, 1, 2, 4}));
}

TEST_F(BitmapFontTest, RendersIntoABitmapAtTheGlyphOffsetsInTheColourAsked) {
    BitmapFont font = load(test::fontDescription());
    for (const bool useColor : {false, true}) {
        auto target = std::make_shared<BitmapData>(10, 6, true, 0);
        font.renderToImg(target, "AB", 0xFF0000, 1, 0, 0, 1, 0, useColor);
        const std::uint32_t ink = useColor ? 0xFFFF0000 : 0xFFFFFFFF;
        // 'A' at (1, 1) 3 x 4; 'B' at the pen, 4, 2 x 2.
        platform::rendertest::expectProbes(*target, {{1, 1, ink},
                                                     {3, 4, ink},
                                                     {0, 0, 0},
                                                     {1, 0, 0},
                                                     {3, 5, 0},
                                                     {4, 0, ink},
                                                     {5, 1, ink},
                                                     {6, 0, 0},
                                                     {4, 2, 0}});
    }
}
