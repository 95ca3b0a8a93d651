// The built images and fonts: scales, sizes, palette and glyph coverage.
#include "build-content/PixelArt.h"
#include "content/ContentTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace contenttest;
using Json = nlohmann::ordered_json;

// The 1x directory drives the comparison: each .png found there is looked up under the same file
// name in 4x. The sizes are asserted before the pixels, so a wrong size ends the test at once
// instead of reporting a mismatch of the whole pixel data.
TEST(ContentImages, EachFourTimesImageIsItsOneTimesImageWithEveryPixelRepeated) {
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(builtContent() + "/assets/graphics/1x")) {
        if (entry.path().extension() != ".png")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        content::Image one = loadPng(entry.path().string());
        content::Image four =
            loadPng(builtContent() + "/assets/graphics/4x/" + entry.path().filename().string());
        ASSERT_GT(one.width, 0);
        ASSERT_EQ(four.width, one.width * 4);
        ASSERT_EQ(four.height, one.height * 4);
        EXPECT_EQ(four.pixels, one.scaled(4).pixels);
        ++checked;
    }
    // A floor on the count, since a directory with few or no images would otherwise pass without
    // comparing anything.
    EXPECT_GT(checked, 200);
}

TEST(ContentImages, SpriteSheetsAreFrameSizeTimesFrameCountInPaletteColours) {
    content::Palette colours = palette();
    for (const Json& row : catalogue()["actorTypes"]) {
        int id = row["id"];
        for (std::size_t a = 0; a < row["animations"].size(); ++a) {
            const Json& anim = row["animations"][a];
            // The file name is made of the sprite's ID, 1000 above the type's, and the animation's
            // position in the catalogue's list: the first animation of type 5 is
            // sprite-1005-0.png. Reordering a type's animations therefore changes which file each
            // one stands for.
            std::string file = "sprite-" + std::to_string(1000 + id) + "-" + std::to_string(a) + ".png";
            SCOPED_TRACE(row["name"].get<std::string>() + " " + file);
            content::Image image = loadPng(builtContent() + "/assets/graphics/1x/" + file);
            // The frames lie side by side in one row, so the count multiplies the width alone: 4
            // frames of 16 by 14 make a sheet of 64 by 14.
            EXPECT_EQ(image.width, anim[2].get<int>() * anim[1].get<int>());
            EXPECT_EQ(image.height, anim[3].get<int>());
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x)
                    ASSERT_TRUE(colours.containsColour(image.at(x, y))) << x << "," << y;
        }
    }
}

TEST(ContentImages, BackgroundsHaveOneImagePerFrame) {
    // A row holds the ID first and the frame count third. Frames are numbered from 0, so a
    // background 60 of one frame is background-60-0.png alone, and each frame covers the whole 80
    // by 140 scene.
    for (const Json& row : catalogue()["backgrounds"])
        for (int f = 0; f < row[2].get<int>(); ++f) {
            content::Image image =
                loadPng(builtContent() + "/assets/graphics/1x/background-" +
                        std::to_string(row[0].get<int>()) + "-" + std::to_string(f) + ".png");
            EXPECT_EQ(image.width, 80);
            EXPECT_EQ(image.height, 140);
        }
}

Fnt font(int id, const std::string& scale) {
    return parseFnt(
        readText(builtContent() + "/assets/graphics/" + scale + "/font-" + std::to_string(id) + ".fnt"));
}

TEST(ContentFonts, FourTimesMetricsAreOneTimesMetricsTimesFour) {
    for (int id : catalogue()["fonts"]) {
        SCOPED_TRACE(id);
        Fnt one = font(id, "1x"), four = font(id, "4x");
        EXPECT_EQ(four.lineHeight, one.lineHeight * 4);
        EXPECT_EQ(four.base, one.base * 4);
        EXPECT_EQ(four.spacing, one.spacing * 4);
        // Equal counts, with each 1x code then looked up in the 4x font, mean that both scales
        // hold the same set of codes.
        ASSERT_EQ(four.chars.size(), one.chars.size());
        for (const auto& [code, c] : one.chars) {
            const FntChar& f = four.chars.at(code);
            // All seven numbers are compared as one vector, so that a failure prints both glyphs
            // whole. A 1x advance of 4 must be 16 here.
            EXPECT_EQ((std::vector<int>{f.x, f.y, f.width, f.height, f.xoffset, f.yoffset, f.xadvance}),
                      (std::vector<int>{c.x * 4, c.y * 4, c.width * 4, c.height * 4, c.xoffset * 4,
                                        c.yoffset * 4, c.xadvance * 4}));
        }
        // Each glyph lies inside the image.
        content::Image image =
            loadPng(builtContent() + "/assets/graphics/1x/font-" + std::to_string(id) + ".png");
        // Checking 1x is enough for the glyph boxes, as the 4x boxes were just shown to be four
        // times these.
        for (const auto& [code, c] : one.chars) {
            EXPECT_LE(c.x + c.width, image.width);
            EXPECT_LE(c.y + c.height, image.height);
            EXPECT_LE(c.yoffset + c.height, one.lineHeight);
        }
    }
    Fnt fallback = parseFnt(readText(builtContent() + "/assets/graphics/default-font.fnt"));
    EXPECT_EQ(fallback.lineHeight, font(13, "1x").lineHeight);
    EXPECT_TRUE(fs::exists(builtContent() + "/assets/graphics/default-font.png"));
}

TEST(ContentFonts, EveryPrintableCharacterHasAGlyphAndTheMeasuringFontsAgree) {
    std::string printable;
    // Codes 32 to 126 are 95 characters; the typographic apostrophe is added below as an escape
    // because it lies outside that range.
    for (int c = 32; c <= 126; ++c)
        printable += static_cast<char>(c);
    for (int id : catalogue()["fonts"]) {
        Fnt f = font(id, "1x");
        for (int code : Fnt::codes(printable + "~x2019"))
            EXPECT_TRUE(f.chars.count(code)) << "font " << id << " has no glyph " << code;
        for (const auto& [code, c] : f.chars) {
            EXPECT_GE(c.xadvance, 1) << code;
            EXPECT_LE(c.xadvance, 6) << code;
        }
    }
    // Texts are measured in 13 and drawn in 94 and 126: the advances must be the same.
    Fnt aqua = font(13, "1x");
    for (int id : {94, 126}) {
        Fnt other = font(id, "1x");
        for (const auto& [code, c] : aqua.chars)
            EXPECT_EQ(other.chars.at(code).xadvance, c.xadvance) << id << " " << code;
    }
}

TEST(ContentFonts, TheEscapeDecodesToOneCode) {
    EXPECT_EQ(Fnt::codes("You~x2019ve").size(), 6u);
    // The six characters of the escape become one code, so the text above counts 3 + 1 + 2.
    EXPECT_EQ(Fnt::codes("~x2019"), std::vector<int>{0x2019});
}

} // namespace
