// The real fonts: one glyph set in every colour, its metrics and outline, the texts that must fit their
// places, and the specimen sheet of the eye review.
#include "build-content/FontReview.h"
#include "build-content/JsonSource.h"
#include "content/ContentTestSupport.h"
#include "content/EngineFont.h"

#include <array>
#include <gtest/gtest.h>
#include <numeric>

namespace {

using namespace contenttest;
using Json = nlohmann::ordered_json;

struct BuiltFont {
    std::string label;
    Fnt fnt;
    content::Image image;
    std::uint32_t fill = 0, outline = 0;
};

std::uint32_t colour(const Json& entry, const char* key) {
    return static_cast<std::uint32_t>(std::stoul(entry[key].get<std::string>().substr(1), nullptr, 16));
}

// The six fonts at 1x and the default font, with the colours their data gives.
const std::vector<BuiltFont>& builtFonts() {
    static const std::vector<BuiltFont> fonts = [] {
        std::vector<BuiltFont> list;
        Json data = Json::parse(readText(contentSources + "/data/resources/fonts.json"));
        for (const Json& entry : data["fonts"]) {
            std::string base = entry.contains("id") ? builtContent() + "/assets/graphics/1x/font-" +
                                                          std::to_string(entry["id"].get<int>())
                                                    : builtContent() + "/assets/graphics/default-font";
            list.push_back({entry["name"].get<std::string>(), parseFnt(readText(base + ".fnt")),
                            loadPng(base + ".png"), colour(entry, "fill"), colour(entry, "outline")});
        }
        return list;
    }();
    return fonts;
}

content::GlyphSet sourceGlyphs() {
    content::Diagnostics diagnostics;
    auto set =
        content::parseGlyphs("glyphs.txt", readText(contentSources + "/fonts/glyphs.txt"), diagnostics);
    EXPECT_FALSE(diagnostics.failed());
    return set;
}

// A glyph's cells: 2 fill, 1 outline, 0 nothing, read from the font's image.
std::vector<std::vector<int>> cells(const BuiltFont& font, const FntChar& c) {
    std::vector<std::vector<int>> grid(c.height, std::vector<int>(c.width, 0));
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            std::uint32_t pixel = font.image.at(c.x + x, c.y + y);
            grid[y][x] = pixel == font.fill ? 2 : pixel == font.outline ? 1 : (pixel & 0xff) ? -1 : 0;
        }
    return grid;
}

TEST(ContentFontShapes, EveryFontHasTheMetricsAndAFullyOutlinedGlyphInItsTwoColours) {
    for (const BuiltFont& font : builtFonts()) {
        SCOPED_TRACE(font.label);
        EXPECT_EQ(font.fnt.lineHeight, 7);
        EXPECT_EQ(font.fnt.base, 6);
        EXPECT_EQ(font.fnt.spacing, 1);
        std::vector<int> advances;
        for (const auto& [code, c] : font.fnt.chars) {
            SCOPED_TRACE(code);
            advances.push_back(c.xadvance);
            EXPECT_GE(c.xadvance, 1);
            EXPECT_LE(c.xadvance, 5);
            EXPECT_GE(c.yoffset, 0);
            EXPECT_LE(c.yoffset + c.height, font.fnt.lineHeight) << "the outline leaves the line";
            if (code == ' ')
                continue;
            // The outline takes one column each side and the advance is the fill's width, so that the next
            // glyph's left outline falls, a spacing further on, on this one's right outline: it never
            // covers this fill.
            EXPECT_EQ(c.xadvance + 2, c.width);
            auto grid = cells(font, c);
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x) {
                    ASSERT_GE(grid[y][x], 0) << "a pixel in neither colour at " << x << "," << y;
                    if (grid[y][x] != 2)
                        continue;
                    // A fill pixel's eight neighbours are fill or outline; only the line's last row, where
                    // descenders end, goes without an outline below.
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            int nx = x + dx, ny = y + dy;
                            if (c.yoffset + ny == font.fnt.lineHeight)
                                continue;
                            ASSERT_TRUE(nx >= 0 && ny >= 0 && nx < c.width && ny < c.height &&
                                        grid[ny][nx] != 0)
                                << "fill at " << x << "," << y << " touches nothing";
                        }
                }
        }
        double mean = std::accumulate(advances.begin(), advances.end(), 0.0) / advances.size();
        // With the spacing a glyph takes about 4 px, so that the long prompts fit the 80 px screen.
        EXPECT_GT(mean + font.fnt.spacing, 3.5);
        EXPECT_LT(mean + font.fnt.spacing, 4.5);
        // Capitals fill rows 1 to 5 above the base; descenders take the one row below it.
        for (auto [code, top, bottom] : {std::tuple{'H', 1, 5}, {'x', 2, 5}, {'g', 2, 6}, {'p', 2, 6}}) {
            const FntChar& c = font.fnt.chars.at(code);
            auto grid = cells(font, c);
            int first = 99, last = -1;
            for (int y = 0; y < c.height; ++y)
                for (int v : grid[y])
                    if (v == 2)
                        first = std::min(first, c.yoffset + y), last = std::max(last, c.yoffset + y);
            EXPECT_EQ(first, top) << code;
            EXPECT_EQ(last, bottom) << code;
        }
    }
}

TEST(ContentFontShapes, AllFontsShareEveryGlyphsShapeAndAdvance) {
    const BuiltFont& first = builtFonts().front();
    for (const BuiltFont& font : builtFonts()) {
        ASSERT_EQ(font.fnt.chars.size(), first.fnt.chars.size()) << font.label;
        for (const auto& [code, c] : first.fnt.chars) {
            const FntChar& other = font.fnt.chars.at(code);
            EXPECT_EQ(other.xadvance, c.xadvance) << font.label << " " << code;
            EXPECT_EQ(other.yoffset, c.yoffset) << font.label << " " << code;
            EXPECT_EQ(cells(font, other), cells(first, c)) << font.label << " " << code;
        }
    }
}

// A text, the font it is measured in, and the widest measure that its place takes. A drawn text reaches
// one pixel left of its measure's start and two past its end (the outline), which the rooms allow for.
struct Fit {
    const char* text;
    int font;
    int room;
};

TEST(ContentFontFit, TheFixedTextsFitTheirPlaces) {
    std::map<int, std::shared_ptr<com::vantrel::graphics::fonts::BitmapFont>> fonts;
    for (int id : catalogue()["fonts"])
        fonts[id] = engineFont(builtContent() + "/assets/graphics/1x/font-" + std::to_string(id) + ".fnt");
    std::vector<Fit> fits{
        // A menu caption is centred 1 px right of the 68 px plaque's middle, inside its 66 px face.
        {"Return to Title", 13, 66},
        {"Resume Game", 13, 66},
        {"Reset Tutorials", 13, 66},
        {"Default Controls", 13, 66},
        {"Custom Controls", 13, 66},
        {"Full Screen", 13, 66},
        // The key-binding page centres its heading and prompts inside the menu backdrop's 1 px border.
        {"Custom Keybindings", 94, 74},
        {"Choose Your", 94, 74},
        {"Special Vrenn Ability", 94, 74},
        {"Base Vrenn Shot", 94, 74},
        // The shop's and the selection's lines are centred on the 80 px screen, outline and all.
        {"Welcome Traveler!", 13, 76},
        {"Revive and Magnet", 13, 76},
        {"Start on 1st Wave", 13, 76},
        {"Platinum Rewards", 94, 76},
        {"Restores 1 Health", 94, 76},
        // An achievement's title lines are centred 49 px into the 76 px card, clear of its right border:
        // the longest lines of the titles.
        {"Buy Something", 169, 48},
        {"Not Sea Battle", 170, 48},
        {"Hidden Energy", 170, 48},
    };
    for (const Fit& fit : fits)
        EXPECT_LE(fonts[fit.font]->getTextWidth(fit.text), fit.room) << fit.text;
    // A slider's caption is centred 19 px into the plaque and its value follows it: both end before the
    // minus zone, 46 px in.
    for (const char* slider : {"Music:", "Effects:", "Tilt Sens:"}) {
        double w = fonts[13]->getTextWidth(slider);
        EXPECT_LE(18 + w / 2 + 2 + fonts[13]->getTextWidth("10") + 2, 46) << slider;
    }
    // A bestiary page writes its trait lines from one left edge, the one that centres one of them: the
    // others must still end on the screen.
    const std::vector<std::pair<std::array<const char*, 3>, int>> traits{
        {{"\\ Horde Enemy Type", "\\ Wiggle Always", "\\ Random Charge"}, 0},
        {{"\\ Armoured Infantry", "\\ Slow Pearl Shot", "\\ Reflects when Hit"}, 0},
        {{"\\ Backline Support", "\\ Slows Dolphin", "\\ Heals and Shields"}, 0},
        {{"\\ Locks to Target", "\\ Psychic Blast", "\\ Artillery Type"}, 0},
        {{"\\ Aggressive Enemy", "\\ Electric Sparks", "\\ Priority Target"}, 0},
        {{"\\ Stealth Unit", "\\ Summons Allies", "\\ Interruptible"}, 1},
        {{"\\ Neutral Innocent", "\\ Explodes when Hit", "\\ Rings when Saved"}, 1},
    };
    for (const auto& [lines, centring] : traits) {
        double left = 40 - fonts[94]->getTextWidth(lines[centring]) / 2.0;
        for (const char* line : lines)
            EXPECT_LE(left + fonts[94]->getTextWidth(line) + 2, 80) << line;
    }
    // The music player has 54 px between its arrows.
    for (const Json& name : catalogue()["trackNames"])
        EXPECT_LE(fonts[94]->getTextWidth(name.get<std::string>()), 54) << name;
    // Shop lines are 8 px apart and the character sheet's rows about 10: a line is at most 8 tall.
    for (const auto& [id, f] : fonts)
        EXPECT_LE(f->getFontHeight(), 8) << id;
    // Every listed text fits the screen.
    for (const std::string& text : fixedTexts())
        EXPECT_LE(fonts[13]->getTextWidth(text), 76) << text;
}

TEST(ContentFontReview, TheSpecimenShowsEveryFontAndMeasuresAsTheEngine) {
    content::GlyphSet set = sourceGlyphs();
    auto aqua = engineFont(builtContent() + "/assets/graphics/1x/font-13.fnt");
    std::vector<std::string> texts{"Return to Title", "You~x2019ve Slain", "X 12"};
    for (const auto& text : texts)
        EXPECT_EQ(content::measureText(set, text), aqua->getTextWidth(text)) << text;
    std::vector<content::SpecimenFont> fonts;
    for (const BuiltFont& font : builtFonts())
        fonts.push_back({font.label, font.fill, font.outline});
    content::Image sheet = content::fontSpecimen(set, fonts, texts, 1);
    content::Image four = content::fontSpecimen(set, fonts, texts, 4);
    EXPECT_EQ(four.pixels, sheet.scaled(4).pixels);
    // One column per font, each holding its fill colour; the glyphs take four lines of 24 and a title.
    int column = sheet.width / static_cast<int>(fonts.size());
    EXPECT_EQ(sheet.width % static_cast<int>(fonts.size()), 0);
    EXPECT_GE(sheet.height, 10 * (2 + 4 + static_cast<int>(texts.size())));
    for (std::size_t f = 0; f < fonts.size(); ++f) {
        int found = 0;
        for (int y = 0; y < sheet.height; ++y)
            for (int x = static_cast<int>(f) * column; x < static_cast<int>(f + 1) * column; ++x)
                found += sheet.at(x, y) == fonts[f].fill;
        EXPECT_GT(found, 500) << fonts[f].name;
    }
    // Drawing ends where the measure says: the right outline of "X" is one spacing past its advance.
    content::Image line(20, 7);
    content::drawText(line, set, "X", 0, 0, 0xFFFFFFFF, 0x000000FF);
    int right = 0;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 20; ++x)
            if (line.at(x, y) & 0xff)
                right = std::max(right, x);
    EXPECT_EQ(right, content::measureText(set, "X") + set.spacing);
    // An escape is one glyph when drawn, with one spacing after it, though the measure counts its six
    // characters: the drawing is five spacings shorter than the measure.
    content::Image escaped(40, 7);
    content::drawText(escaped, set, "X~x2019X", 0, 0, 0xFFFFFFFF, 0x000000FF);
    int end = 0;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 40; ++x)
            if (escaped.at(x, y) & 0xff)
                end = std::max(end, x);
    EXPECT_EQ(end, content::measureText(set, "X~x2019X") - 5 * set.spacing + set.spacing);
}

} // namespace
