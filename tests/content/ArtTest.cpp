// The art: its format additions (derived frames, stamps) and the quality rules over the built sprites.
#include "build-content/ArtChecks.h"
#include "build-content/FontGlyphs.h"
#include "build-content/PixelArt.h"
#include "content/BuiltData.h"
#include "content/ContentTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace contenttest;

// Colours are red, green, blue and alpha, one byte each. The fade colour is left out on purpose of
// the palette test, which expects exactly that fault; 'b' is also the water colour of the rule
// cases.
content::Palette testPalette() {
    content::Palette palette;
    palette.add('k', 0x1B1530FF);
    palette.add('w', 0xF4F7FFFF);
    palette.add('r', 0xE0465AFF);
    palette.add('b', 0x2E7DA6FF);
    return palette;
}

// Ends each line with a line break, for failure messages and for searching all diagnostics at
// once.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines)
        out += line + "\n";
    return out;
}

// ---- The game's art, one table over every sprite ----

TEST(ContentArt, EverySpriteKeepsThePaletteTheDeclaredFramesAndTheRules) {
    content::BuiltArt art = content::loadBuiltArt(contentSources, builtContent());
    EXPECT_TRUE(art.faults.empty()) << joined(art.faults);
    // Stops here without a water image, since the outline rule below is measured against its
    // brightness.
    ASSERT_GT(art.water.width, 0);

    content::Diagnostics diagnostics;
    content::Palette palette =
        content::Palette::parse("palette.txt", readText(contentSources + "/art/palette.txt"), diagnostics);
    EXPECT_TRUE(content::checkPalette(palette, "palette.txt").empty())
        << joined(content::checkPalette(palette, "palette.txt"));
    // An empty animation name asks for the asset alone and is met by any animation it has. An
    // exemption for art that no longer exists thus becomes a diagnostic and fails the test.
    auto exists = [&](const std::string& asset, const std::string& animation) {
        for (const auto& s : art.sprites)
            if (s.name == asset)
                for (const auto& a : s.animations)
                    if (animation.empty() || a.name == animation)
                        return true;
        return false;
    };
    auto exemptions = content::parseExemptions("EXEMPTIONS.txt", readText(contentSources + "/EXEMPTIONS.txt"),
                                               exists, diagnostics);
    // Covers the palette and the exemptions together, as both were parsed into the same
    // diagnostics.
    EXPECT_FALSE(diagnostics.failed()) << joined(diagnostics.lines());

    // The built records carry the declared durations; the images the declared frames and sizes.
    BuiltData data = BuiltData::read(builtContent());
    double sea = content::meanLuminance(art.water);
    // Faults are gathered and checked once after the loop, so one run reports the trouble of all
    // sprites instead of stopping at the first.
    std::vector<std::string> faults;
    for (const auto& sprite : art.sprites) {
        // Built records are keyed by ID while the art knows only names, so the match goes by name.
        const BuiltSprite* built = nullptr;
        for (const auto& [id, s] : data.sprites)
            if (s.name == sprite.name)
                built = &s;
        ASSERT_NE(built, nullptr) << sprite.name;
        // The loop below reads both lists by the same index, so their lengths must agree before it
        // starts.
        ASSERT_EQ(built->animations.size(), sprite.animations.size()) << sprite.name;
        // Writes durations as " 100 100", ready to follow the words in the fault text.
        auto text = [](const std::vector<int>& list) {
            std::string out;
            for (int d : list)
                out += " " + std::to_string(d);
            return out;
        };
        for (std::size_t a = 0; a < sprite.animations.size(); ++a)
            if (built->animations[a].durations != sprite.animations[a].durations)
                faults.push_back(sprite.file + ": animation '" + sprite.animations[a].name + "': durations" +
                                 text(built->animations[a].durations) + ", declared" +
                                 text(sprite.animations[a].durations));
        for (const auto& fault : content::checkSprite(sprite, palette, sea, exemptions))
            faults.push_back(fault);
    }
    EXPECT_TRUE(faults.empty()) << joined(faults);
    // The backgrounds keep the palette too.
    for (const auto& name : {"background-60-0.png", "background-62-0.png"}) {
        // Backgrounds are not in the sprite list, so they are read back from the built images. The
        // assertion ends the test at the first wrong pixel rather than reporting thousands.
        content::Image image = loadPng(builtContent() + "/assets/graphics/1x/" + name);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                ASSERT_TRUE(palette.containsColour(image.at(x, y))) << name << " " << x << "," << y;
    }
}

// ---- Neighbours on their screens ----

const content::Image& builtFrame(const content::BuiltArt& art, const std::string& sprite,
                                 const std::string& animation) {
    // Gives only the first frame of the animation, which is what the placement checks compare.
    for (const auto& s : art.sprites)
        for (const auto& a : s.animations)
            if (s.name == sprite && a.name == animation && !a.frames.empty())
                return a.frames[0];
    // The failure is recorded here because the caller goes on with a 1 x 1 image, and its overlap
    // check could pass on that. The image is static as the function returns a reference.
    ADD_FAILURE() << "no built frame for " << sprite << "." << animation;
    static const content::Image none(1, 1);
    return none;
}

// Screen pixels (4x, fractional places rounded as the display does) that two placed frames both cover,
// counting only the first frame's pixels of at least `minAlpha`.
int sharedPixels(const content::Image& a, double ax, double ay, int minAlpha, const content::Image& b,
                 double bx, double by) {
    constexpr int zoom = 4;
    // Places round to the nearest screen pixel: 140 * 0.37 is 51.8, times 4 is 207.2, so the frame
    // starts at 207.
    auto at = [](double v) { return static_cast<int>(std::floor(v * zoom + 0.5)); };
    auto covers = [&](const content::Image& image, int x0, int y0, int x, int y, int alpha) {
        // Division rounds towards zero, so a point 2 px left of the frame would also give column
        // 0. The comparisons with x0 and y0 rule that out, and they stand before image.at so that
        // no pixel outside the image is read.
        int px = (x - x0) / zoom, py = (y - y0) / zoom;
        return x >= x0 && y >= y0 && px < image.width && py < image.height &&
               static_cast<int>(image.at(px, py) & 0xff) >= alpha;
    };
    int shared = 0;
    // Walking the first frame's area is enough, since a shared pixel must lie in it. Of the second
    // frame, any pixel that is not fully clear counts.
    for (int y = at(ay); y < at(ay) + a.height * zoom; ++y)
        for (int x = at(ax); x < at(ax) + a.width * zoom; ++x)
            shared += covers(a, at(ax), at(ay), x, y, minAlpha) && covers(b, at(bx), at(by), x, y, 1);
    return shared;
}

// Positions are written here as numbers, not read from the screens, so a change of layout has to
// be repeated here for the test to keep its meaning.
TEST(ContentArt, WhatStandsOnTheBubblesAndUnderTheCardsKeepsClear) {
    content::BuiltArt art = content::loadBuiltArt(contentSources, builtContent());
    // The title's bubble at (28 left of the middle, 0.37 down): its rim, the opaque pixels, stays clear of
    // the play button and of the chest, which stand on its lower body.
    const auto& title = builtFrame(art, "bigbubble", "no");
    // The limit of 255 counts only fully opaque bubble pixels; the see-through body may lie under
    // the button.
    EXPECT_EQ(sharedPixels(title, 12, 140 * 0.37, 255, builtFrame(art, "TitleButton", "play"), 33, 98), 0);
    EXPECT_EQ(sharedPixels(title, 12, 140 * 0.37, 255, builtFrame(art, "DailyChest", "closed"), 27, 91), 0);
    // The character sheet's bubble at (8, 5.6) and its hearts, up to five, from (19, 63) every 8 px.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(sharedPixels(builtFrame(art, "bigbubble", "sheet"), 8, 140 * 0.04, 1,
                               builtFrame(art, "HeartIcon", "heart"), 19 + 8 * i, 63),
                  0)
            << "heart " << i + 1;
    // The item choice's rows are 24 px apart and each card's count stands 1 px under its frame, a line
    // high: the card below starts its picture under that line.
    content::Diagnostics diagnostics;
    // Read from the font source, so a taller font tightens the card check below by itself.
    const int line =
        content::parseGlyphs("glyphs.txt", readText(contentSources + "/fonts/glyphs.txt"), diagnostics)
            .lineHeight;
    for (const auto& sprite : art.sprites)
        if (sprite.name == "RewardCard")
            for (const auto& animation : sprite.animations)
                for (const auto& frame : animation.frames) {
                    // Counts the fully clear rows at the top of the card. The height test comes
                    // first, so a frame with nothing in it ends with top equal to its height
                    // instead of reading past the last row.
                    int top = 0;
                    while (top < frame.height && [&] {
                        for (int x = 0; x < frame.width; ++x)
                            if (frame.at(x, top) & 0xff)
                                return false;
                        return true;
                    }())
                        ++top;
                    // With a frame 20 px high and a line of 8, the count ends at 29, so a card 24
                    // px further down needs at least 5 clear rows at its top.
                    EXPECT_GE(24 + top, frame.height + 1 + line) << "RewardCard." << animation.name;
                }
}

// ---- Each rule, on a frame that breaks it ----

struct RuleCase {
    const char* name;
    // Selects the rules that apply: in the cases below group 1 needs an outline, group 2 does not,
    // group 5 is checked for lone pixels and group 7 is free of these rules.
    int group;
    // Four rows of four characters from testPalette, '.' for clear; 'Z' stands for a colour
    // outside the palette.
    std::vector<std::string> rows;
    const char* exemption; // "" for none
    const char* message;   // "" when no fault is expected
};

// Each case draws one small frame and expects either no fault or exactly one. The full measured
// value is part of the expected text where there is one, so a change in how contrast is computed
// shows up here.
TEST(ContentArt, EachRuleNamesTheSourceTheFrameAndTheMeasuredValue) {
    const RuleCase cases[] = {
        {"a dark outline reads", 1, {"kkkk", "kwwk", "kwwk", "kkkk"}, "", ""},
        {"an edge of the water's colour does not",
         1,
         {"bbbb", "bkkb", "bkkb", "bbbb"},
         "",
         "outline: the edge contrast against SeaWater is 0.000, below 0.250"},
        {"an interface group needs no outline", 2, {"wwww", "wwww", "wwww", "wwww"}, "", ""},
        {"a lone pixel",
         5,
         {"kkkk", "kwkk", "kkkk", "kkkk"},
         "",
         "single-pixel: the pixel at 1,1 has no neighbour of its colour"},
        {"a pair is fine", 5, {"kkkk", "kwwk", "kkkk", "kkkk"}, "", ""},
        {"effects are exempt by group", 7, {"k..k", "....", "....", "k..k"}, "", ""},
        {"an exemption lifts the rule", 5, {"kkkk", "kwkk", "kkkk", "kkkk"}, "Blob single-pixel a glint", ""},
        {"for its animation only",
         5,
         {"kkkk", "kwkk", "kkkk", "kkkk"},
         "Blob.other single-pixel a glint",
         "single-pixel"},
        {"a colour outside the palette",
         2,
         {"kkkk", "kZkk", "kkkk", "kkkk"},
         "",
         "palette: the colour #12345678 at 1,1 is not in the palette"},
    };
    content::Palette palette = testPalette();
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        content::CheckedSprite sprite{"Blob", "content/art/sprites/Blob.txt", c.group, false, {}};
        content::Image frame(4, 4);
        // 'Z' is handled before the palette is asked, because the palette has no such character.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                frame.set(x, y, c.rows[y][x] == 'Z' ? 0x12345678 : palette.colour(c.rows[y][x]));
        // The drawn frame comes second, after a clear one, so the expected "frame 1" proves that
        // frames are counted from 0 and that the right one is named.
        sprite.animations.push_back({"idle", {content::Image(4, 4), frame}, {100, 100}, true});
        std::vector<content::Exemption> exemptions;
        content::Diagnostics diagnostics;
        // Every name is accepted as existing here. "Blob.other" is no animation of this sprite,
        // yet it must parse so that the case can show it leaves 'idle' under the rule.
        if (*c.exemption)
            exemptions = content::parseExemptions(
                "EXEMPTIONS.txt", c.exemption, [](const std::string&, const std::string&) { return true; },
                diagnostics);
        // The water brightness is that of 'b', which is why an edge drawn in 'b' has a contrast of
        // exactly 0.000.
        auto faults = content::checkSprite(sprite, palette, content::luminance(0x2E7DA6FF), exemptions);
        if (!*c.message) {
            EXPECT_TRUE(faults.empty()) << joined(faults);
            continue;
        }
        // Must hold before faults[0] is read, and it also shows that a broken rule does not set
        // off a second one.
        ASSERT_EQ(faults.size(), 1u) << joined(faults);
        // A search from the end limited to position 0 is a test of how the text starts.
        EXPECT_EQ(faults[0].rfind("content/art/sprites/Blob.txt: animation 'idle' frame 1: ", 0), 0u)
            << faults[0];
        EXPECT_NE(faults[0].find(c.message), std::string::npos) << faults[0];
    }
    // A stand-in is held to the palette alone.
    content::CheckedSprite standIn{
        "Blob", "Blob.txt", 1, true, {{"idle", {content::Image(4, 4)}, {100}, false}}};
    // One white pixel alone in a clear frame. White is in the palette, so nothing is left to
    // report.
    standIn.animations[0].frames[0].set(1, 1, 0xF4F7FFFF);
    EXPECT_TRUE(content::checkSprite(standIn, palette, 0.4, {}).empty());
}

TEST(ContentArt, ThePaletteHoldsTheFadeColourAndAtMostThirtyTwoColours) {
    // Four colours are well under the limit, so the missing fade colour is the only fault.
    content::Palette small = testPalette();
    auto faults = content::checkPalette(small, "palette.txt");
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("the fade colour #393457FF is missing"), std::string::npos);
    content::Palette big;
    big.add('d', content::fadeColour);
    // The fade colour and these 32 make 33, one too many. The characters run from 'A' to the one
    // just before 'a', so they do not collide with 'd' or 'z'. Each step changes only the blue
    // byte, from 30 to 4F in hexadecimal, which keeps the colours distinct.
    for (int i = 0; i < 32; ++i)
        big.add(static_cast<char>('A' + i), 0x10203000u + static_cast<std::uint32_t>(i) * 0x100 + 0xff);
    big.add('z', 0x10203000u + 0xff); // the same colour under a second character counts once
    faults = content::checkPalette(big, "palette.txt");
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("33 colours, more than 32"), std::string::npos) << faults[0];
}

TEST(ContentArt, AnExemptionNeedsAKnownRuleAReasonAndAnAsset) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"Blob single-pixel", "gives no reason"},
        {"Ghost outline it is a ghost", "'Ghost', which is no asset"},
        {"Blob.nope outline a reason", "'Blob.nope', which is no asset"},
        {"Blob loudness a reason", "the rule 'loudness' is not one of"},
    };
    // Knows one asset with one animation, so "Ghost" fails on the asset and "Blob.nope" on the
    // animation.
    auto exists = [](const std::string& asset, const std::string& animation) {
        return asset == "Blob" && (animation.empty() || animation == "idle");
    };
    for (const Case& c : cases) {
        content::Diagnostics diagnostics;
        std::string text = std::string("// a comment\n") + c.text + "\n";
        auto list = content::parseExemptions("content/EXEMPTIONS.txt", text, exists, diagnostics);
        // A faulty line is reported and also left out of the list, so it cannot lift any rule.
        EXPECT_TRUE(list.empty()) << c.text;
        ASSERT_EQ(diagnostics.lines().size(), 1u) << c.text;
        EXPECT_NE(diagnostics.lines()[0].find("content/EXEMPTIONS.txt:2:"), std::string::npos)
            << diagnostics.lines()[0];
        EXPECT_NE(diagnostics.lines()[0].find(c.message), std::string::npos) << diagnostics.lines()[0];
    }
    content::Diagnostics diagnostics;
    // After the asset and the rule, the rest of the line is the reason, spaces included.
    auto list = content::parseExemptions("x", "Blob.idle outline a reason in words\n", exists, diagnostics);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].animation, "idle");
    EXPECT_EQ(list[0].reason, "a reason in words");
}

// ---- Derived frames and stamps ----

content::ArtSheet parse(const std::string& text, content::Diagnostics& diagnostics,
                        const content::StampLookup& stamps = {}) {
    // The source name given here is the one that the expected messages begin with.
    content::Palette palette = testPalette();
    return content::parseArt("Blob.txt", text, palette, diagnostics, stamps);
}

// Writes one character per pixel and "/" after each row, such as "kw/wk/". A clear pixel and a
// colour outside the test palette both come out as '.'.
std::string rowsOf(const content::Image& image) {
    content::Palette palette = testPalette();
    std::string out;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            char c = '.';
            for (char k : std::string("kwrb"))
                if (image.at(x, y) == palette.colour(k))
                    c = k;
            out += c;
        }
        out += "/";
    }
    return out;
}

// "fill 4 1 1" asks for 4 frames, starting at column 1 in steps of 1. The three inner columns turn
// from full to empty from the right, one per frame, so three columns need four frames.
TEST(ContentArtFormat, AFillDerivesOneFramePerColumnFromTheEmptyAndFullGrids) {
    content::Diagnostics diagnostics;
    auto sheet =
        parse("sprite 5 1\nanimation bar\ndurations 100\nderive fill 4 1 1\nframe empty\nkbbbk\nframe "
              "full\nkwwwk\n",
              diagnostics);
    ASSERT_FALSE(diagnostics.failed()) << joined(diagnostics.lines());
    const auto& a = sheet.animations.at(0);
    ASSERT_EQ(a.frames.size(), 4u);
    EXPECT_EQ(rowsOf(a.frames[0]), "kwwwk/"); // full first
    EXPECT_EQ(rowsOf(a.frames[1]), "kwwbk/");
    EXPECT_EQ(rowsOf(a.frames[3]), "kbbbk/");
    // The single declared duration is repeated for each derived frame.
    EXPECT_EQ(a.durations, (std::vector<int>{100, 100, 100, 100}));
}

// A line of other white space (a carriage return, a form feed) is as blank as an empty one.
TEST(ContentArtFormat, LinesOfAnyWhiteSpaceAreBlank) {
    content::Diagnostics diagnostics;
    // The header itself also ends in a carriage return, so trailing white space on a line with
    // content is covered as well.
    auto sheet = parse("sprite 1 1\r\n\r\nanimation dot\n\f\ndurations 100\n \v\nframe\nk\n", diagnostics);
    ASSERT_FALSE(diagnostics.failed()) << joined(diagnostics.lines());
    ASSERT_EQ(sheet.animations.size(), 1u);
    EXPECT_EQ(sheet.animations[0].frames.size(), 1u);
}

// Sizes and counts no art has are faults of their line, before anything of that size is made.
TEST(ContentArtFormat, SizesAndCountsPastAnyArtAreRefused) {
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {"sprite 100000 100000\nanimation a\nframe\n",
         "Blob.txt:1:1: error: the header is 'sprite WIDTH HEIGHT'"},
        {"sprite 2 2\nanimation a\nsize 1e50 1\nframe\n",
         "Blob.txt:3:1: error: 'size WIDTH HEIGHT' needs sizes"},
        {"sprite 2 2\nanimation a\nsize 3 5000\nframe\n",
         "Blob.txt:3:1: error: 'size WIDTH HEIGHT' needs sizes"},
        {"sprite 2 1\nanimation a\nderive fill 1000000000 0 1\nframe empty\nkk\nframe full\nkk\n",
         "Blob.txt:3:1: error: 'derive fill N X0 DX' needs"},
        {"sprite 2 1\nanimation a\nderive fill 2 1e40 1\nframe empty\nkk\nframe full\nkk\n",
         "Blob.txt:3:1: error: 'derive fill N X0 DX' needs"},
    };
    for (const auto& c : cases) {
        content::Diagnostics diagnostics;
        parse(c.text, diagnostics);
        // Searches all the lines rather than the first alone, since one refused line may lead to
        // further errors.
        EXPECT_NE(joined(diagnostics.lines()).find(c.fault), std::string::npos)
            << c.text << "\n"
            << joined(diagnostics.lines());
    }
}

// Animation n stands last, so the others refer to a name not yet read. Its first frame has one
// clear corner, which tells every turn and the mirror image apart.
TEST(ContentArtFormat, DirectionsAreTurnedAndMirroredFromOthersEvenLaterInTheSource) {
    content::Diagnostics diagnostics;
    auto sheet = parse("sprite 3 3\nanimation e\nloop\nderive from n rotate 90\n"
                       "animation s\nderive from n rotate 180\nanimation w\nderive from n rotate 270\n"
                       "animation m\nderive from n mirror\n"
                       "animation n\ndurations 60 70\nframe\nww.\nkrk\nkkk\nframe\nwww\nkkk\nkkk\n",
                       diagnostics);
    ASSERT_FALSE(diagnostics.failed()) << joined(diagnostics.lines());
    ASSERT_EQ(sheet.animations.size(), 5u);
    // Turned clockwise: the left column, read from bottom to top as k, k, w, becomes the top row.
    EXPECT_EQ(rowsOf(sheet.animations[0].frames[0]), "kkw/krw/kk./");
    EXPECT_EQ(rowsOf(sheet.animations[1].frames[0]), "kkk/krk/.ww/");
    EXPECT_EQ(rowsOf(sheet.animations[2].frames[0]), ".kk/wrk/wkk/");
    EXPECT_EQ(rowsOf(sheet.animations[3].frames[0]), ".ww/krk/kkk/");
    // Durations come from the animation it derives from, while the loop mark is its own, as n has
    // none.
    EXPECT_EQ(sheet.animations[0].durations, (std::vector<int>{60, 70}));
    EXPECT_TRUE(sheet.animations[0].loop);
}

TEST(ContentArtFormat, AStampDrawsAnotherSourcesFrameLeavingItsClearPixels) {
    // Red on one diagonal, clear on the other, so one stamp shows both what is drawn and what is
    // left.
    content::Image icon(2, 2);
    icon.set(0, 0, 0xE0465AFF);
    icon.set(1, 1, 0xE0465AFF);
    auto lookup = [&](const std::string& sprite, const std::string& anim, int frame,
                      std::string& fault) -> const content::Image* {
        if (sprite == "Icons" && anim == "heart" && frame == 0)
            return &icon;
        fault = "no such frame";
        return nullptr;
    };
    content::Diagnostics diagnostics;
    auto sheet = parse(
        "sprite 4 3\nanimation card\ndurations 100\nframe\nkkkk\nkwwk\nkkkk\nstamp Icons.heart[0] at 1,1\n",
        diagnostics, lookup);
    ASSERT_FALSE(diagnostics.failed()) << joined(diagnostics.lines());
    // At 1,1 the red lands on 1,1 and 2,2. The white at 2,1 and the dark at 1,2 show through the
    // icon's clear pixels.
    EXPECT_EQ(rowsOf(sheet.animations[0].frames[0]), "kkkk/krwk/kkrk/");
}

TEST(ContentArtFormat, BadStampsAndDerivationsNameTheirLine) {
    content::Image icon(2, 2);
    // Fills in the reason and returns null on failure; the cases check that this reason reaches
    // the diagnostics.
    auto lookup = [&](const std::string& sprite, const std::string& anim, int frame,
                      std::string& fault) -> const content::Image* {
        if (sprite != "Icons") {
            fault = "no art source is named '" + sprite + "'";
            return nullptr;
        }
        if (frame != 0) {
            fault = "'Icons." + anim + "' has 1 frames, so no frame " + std::to_string(frame);
            return nullptr;
        }
        return &icon;
    };
    struct Case {
        const char* name;
        const char* text;
        const char* where;
        const char* message;
    };
    const std::string card = "sprite 3 3\nanimation card\ndurations 100\nframe\nkkk\nkkk\nkkk\n";
    const Case cases[] = {
        {"missing sprite", "stamp Gone.x[0] at 0,0\n", "Blob.txt:8:", "no art source is named 'Gone'"},
        {"missing frame", "stamp Icons.heart[3] at 0,0\n", "Blob.txt:8:", "so no frame 3"},
        {"outside the frame", "stamp Icons.heart[0] at 2,0\n", "Blob.txt:8:", "lies outside the 3 x 3 frame"},
        {"malformed", "stamp Icons.heart at 0,0\n",
         "Blob.txt:8:", "a stamp is 'stamp SPRITE.ANIMATION[FRAME] at X,Y'"},
        {"turned to another size",
         "animation e\nsize 3 3\nderive from tall rotate 90\nanimation tall\nsize 2 3\ndurations "
         "50\nframe\nkk\nkk\nkk\n",
         "Blob.txt:10:", "the frames derived from 'tall' are 3 x 2; 'e' is 3 x 3"},
        {"fill grids of two sizes",
         "animation bar\ndurations 100\nderive fill 2 0 1\nframe empty\nkkk\nkkk\nkkk\nsize 2 3\nframe "
         "full\nkk\nkk\nkk\n",
         "Blob.txt:10:", "the grids of 'bar' differ in size: 'empty' is 3 x 3, 'full' 2 x 3"},
        {"fill without its grids", "animation bar\ndurations 100\nderive fill 2 0 1\nframe\nkkk\nkkk\nkkk\n",
         "Blob.txt:10:", "needs two grids, 'frame empty' and 'frame full'"},
        {"derived from nothing", "animation e\nderive from north\n",
         "Blob.txt:9:", "derives from 'north', which is not another animation"},
        {"derived in a circle", "animation e\nderive from f\nanimation f\nderive from e\n",
         "Blob.txt:9:", "derives from itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        content::Diagnostics diagnostics;
        // Only the diagnostics matter, so the sheet is dropped.
        parse(card + c.text, diagnostics, lookup);
        ASSERT_TRUE(diagnostics.failed());
        std::string errors = joined(diagnostics.lines());
        EXPECT_NE(errors.find(c.where), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    }
}

TEST(ContentArtFormat, TheBuilderStampsFromTheStampsFolderAndRebuildsWhenTheIconChanges) {
    fs::path folder = freshFolder("stamps");
    // Works on a copy, as the test rewrites both the sprite and the icon.
    std::string sources = copySources(minimalSources, folder);
    fs::create_directories(sources + "/art/stamps");
    writeText(sources + "/art/stamps/Icons.txt", "sprite 2 2\nanimation dot\ndurations 100\nframe\nww\nww\n");
    std::string blob = readText(sources + "/art/sprites/Blob.txt");
    auto at = blob.find("animation pop");
    ASSERT_NE(at, std::string::npos);
    // Put just before the next animation, the stamp belongs to the last frame of the one above it.
    blob.insert(at, "stamp Icons.dot[0] at 2,1\n");
    writeText(sources + "/art/sprites/Blob.txt", blob);
    std::string out = (folder / "out").string();
    auto first = build(sources, out, {"1x"});
    ASSERT_EQ(first.status, 0) << first.errors();
    content::Image idle = loadPng(out + "/assets/graphics/1x/sprite-1003-0.png");
    // Frames lie side by side and the second starts at x = 4, so the stamp at 2,1 covers x 6 to 7
    // and y 1 to 2. Both opposite corners are checked.
    EXPECT_EQ(idle.at(4 + 2, 1), 0xF4F7FFFFu); // the second frame, stamped
    EXPECT_EQ(idle.at(4 + 3, 2), 0xF4F7FFFFu);

    // Only the icon changes, and the build goes to the same output folder. The sprite's own source
    // is untouched, so a check of that file alone would keep the old image.
    writeText(sources + "/art/stamps/Icons.txt", "sprite 2 2\nanimation dot\ndurations 100\nframe\nkk\nkk\n");
    auto second = build(sources, out, {"1x"});
    ASSERT_EQ(second.status, 0) << second.errors();
    idle = loadPng(out + "/assets/graphics/1x/sprite-1003-0.png");
    // The pixel that was white is now dark, so the sprite was drawn again with the new icon.
    EXPECT_EQ(idle.at(4 + 2, 1), 0x1B1530FFu);
}

} // namespace
