/*
 * Checks when a Font holds glyphs and what it measures with them, using the two fonts the fixture
 * writes to disk: the default font and font 7. The letter A advances 4 in the default font and 6
 * in font 7, so its width tells which glyphs are in use. Further tests break the files behind a
 * font to see that a failed load leaves widths at 0, and check which descriptions count as a
 * bitmap font.
 */
#include "com/vantrel/models/Font.h"

#include "GraphicsFixture.h"
#include "com/vantrel/graphics/fonts/BitmapFont.h"
#include "runtime/Trace.h"

#include <filesystem>
#include <pugixml.hpp>

using com::vantrel::models::Font;

namespace {

class FontTest : public test::GraphicsTest {};

} // namespace

TEST_F(FontTest, LoadsWithAnActiveAtlasAndFallsBackToTheDefaultGlyphsWhenUnloaded) {
    // The game data lists atlas 0 alone, so a font in atlas 5 gets no glyphs and must measure 0
    // through its null pointer.
    Font inactive(7, 5, "elsewhere", false);
    EXPECT_EQ(inactive.font, nullptr);
    EXPECT_EQ(inactive.getTextWidth("A"), 0);
    EXPECT_EQ(inactive.getHeight(), 0);

    // The scale is set before the default font is built: an advance of 4 then measures 16. Font 7
    // keeps a fontScale of 1 and measures its plain 6.
    setScale(4);
    Font standard(-1, 0, "", true);
    ASSERT_NE(standard.font, nullptr);
    EXPECT_EQ(Font::defaultFont, standard.font);
    EXPECT_TRUE(standard.font->isDefault);
    EXPECT_EQ(standard.getTextWidth("A"), 16);

    Font own(7, 0, "seven", false);
    EXPECT_EQ(own.fontScale, 1);
    EXPECT_EQ(own.getTextWidth("A"), 6);
    const auto loaded = own.font;
    // Loading again reads nothing.
    own.loadGraphics();
    EXPECT_EQ(own.font, loaded);

    own.unloadGraphics();
    EXPECT_EQ(own.font, Font::defaultFont);
    EXPECT_EQ(own.getTextWidth("A"), 4);
    own.reloadGraphics(-1);
    EXPECT_EQ(own.getTextWidth("A"), 6);

    // The default font keeps its glyphs when unloaded, drawn at 1, and returns to the scale on reload.
    standard.unloadGraphics();
    EXPECT_EQ(standard.font, Font::defaultFont);
    EXPECT_EQ(standard.getTextWidth("A"), 4);
    standard.loadGraphics();
    EXPECT_EQ(standard.getTextWidth("A"), 16);
    EXPECT_EQ(standard.getHeight(), 24);

    // The setters write through to the BitmapFont in use. After the reload that is font 7's own,
    // not the shared default it pointed to while unloaded.
    own.set_letterSpacing(2);
    EXPECT_EQ(own.font->xSpacing, 2);
    EXPECT_EQ(own.get_letterSpacing(), 2);
    own.set_lineSpacing(3);
    EXPECT_EQ(own.font->ySpacing, 3);
}

TEST_F(FontTest, AMissingOrMalformedDescriptionLeavesTheFontUnloadedWithOneTrace) {
    std::vector<std::string> traced;
    runtime::setTraceEnabled(true);
    runtime::setTraceSink([&](const std::string& line) { traced.push_back(line); });
    // The common element is never closed, so the description is not well-formed XML.
    assets.write("assets/graphics/1x/font-7.fnt", "<font><info spacing=\"1,1\"><common></font>");
    Font broken(7, 0, "seven", false);
    EXPECT_FALSE(broken.graphicsLoaded);
    EXPECT_EQ(broken.getTextWidth("A"), 0);
    EXPECT_EQ(traced.size(), 1u);

    traced.clear();
    // The good description goes back first, leaving the removed image as the one cause of failure.
    assets.write("assets/graphics/1x/font-7.fnt", test::fontDescription());
    std::filesystem::remove(assets.path() / "assets/graphics/1x/font-7.png");
    Font noImage(7, 0, "seven", false);
    EXPECT_FALSE(noImage.graphicsLoaded);
    EXPECT_EQ(noImage.getTextWidth("A"), 0);
    EXPECT_EQ(traced.size(), 1u);

    traced.clear();
    Font missing(8, 0, "eight", false);
    EXPECT_FALSE(missing.graphicsLoaded);
    EXPECT_EQ(missing.getTextWidth("A"), 0);
    EXPECT_EQ(traced.size(), 1u);
    // The sink holds a reference to the local vector, so it must be replaced before the test
    // returns.
    runtime::setTraceSink({});
}

TEST_F(FontTest, ABitmapFontDescriptionCarriesLspaceInTheInfoOfAFont) {
    const Font font(7, 5, "seven", false);
    struct Case {
        const char* text;
        bool expected;
    };
    // The presence of lspace decides, even with the value 0, and info need not be the first child
    // of font.
    for (const Case& c : {Case{"<font><info lspace=\"0\"/></font>", true},
                          Case{"<font><info spacing=\"0,0\"/></font>", false},
                          Case{"<other><info lspace=\"0\"/></other>", false},
                          Case{"<font><common/><info face=\"x\" lspace=\"2\"/></font>", true}}) {
        EXPECT_EQ(font.isBitmapFont(test::parse(c.text).get()), c.expected) << c.text;
    }
    // Without a description the font's own file is read.
    EXPECT_FALSE(font.isBitmapFont());
}
