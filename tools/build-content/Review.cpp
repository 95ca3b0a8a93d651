// review-content: contact sheets and animated previews of the built art, for looking at by eye.
//   review-content --source DIR --built DIR --output DIR
// Writes <Type>.png (each animation's frames in a row on the water, labelled, at 4x), <Type>-<anim>.png
// (an animated PNG of each looping animation at its real timings), mock/<screen>.png (the screens composed
// from their placement tables) and checks.txt (the art checks). It fails when an art check fails.
#include "build-content/ArtChecks.h"
#include "build-content/FontGlyphs.h"
#include "build-content/FontReview.h"
#include "build-content/JsonSource.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace {

using namespace content;
namespace fs = std::filesystem;

// Scale of the contact sheets, animated previews and mocks. mockScreen also multiplies positions
// by it, so a place given in quarter pixels lands on a whole output pixel: 24.5 becomes 98.
constexpr int zoom = 4;
// Colours are packed with red in the top byte and alpha in the lowest, the order in which overlay
// takes them apart; both of these are opaque.
constexpr std::uint32_t ink = 0xF4F7FFFF, shade = 0x1B1530FF;

// Labels in the stand-in glyphs: small, always there, independent of the game's fonts.
int drawText(Image& image, const GlyphSet& glyphs, int x, int y, const std::string& text) {
    // Returns the pen position after the last glyph, which textWidth uses as the width. A
    // character without a glyph is skipped and doesn't move the pen.
    for (char c : text) {
        // The cast through unsigned char keeps bytes above 127 from turning into huge codes where
        // char is signed.
        std::uint32_t code = static_cast<unsigned char>(c);
        // Lower case is folded to capitals before the lookup, so a label such as "swim" is drawn
        // from the glyphs of "SWIM".
        if (c >= 'a' && c <= 'z')
            code = c - 'a' + 'A';
        for (const Glyph& g : glyphs.glyphs) {
            if (g.code != code)
                continue;
            // In a glyph's rows '.' leaves the picture untouched, '#' takes the light colour and
            // any other mark the dark one.
            for (std::size_t r = 0; r < g.rows.size(); ++r)
                for (std::size_t i = 0; i < g.rows[r].size(); ++i)
                    if (g.rows[r][i] != '.')
                        image.set(x + static_cast<int>(i), y + g.yoffset + static_cast<int>(r),
                                  g.rows[r][i] == '#' ? ink : shade);
            // The spacing is added after the last glyph too, so a measured width includes one
            // trailing gap. The break makes the first glyph with a matching code win.
            x += g.advance + glyphs.spacing;
            break;
        }
    }
    return x;
}

// Measures by drawing onto a 1 x 1 picture and keeping the end position, so measuring and drawing
// follow the same rules for folding and skipped characters. Nearly all of those pixels fall
// outside the scratch picture, so Image::set has to tolerate such coordinates.
int textWidth(const GlyphSet& glyphs, const std::string& text) {
    Image scratch(1, 1);
    return drawText(scratch, glyphs, 0, 0, text);
}

// The water behind a picture: SeaWater tiled from the top-left corner.
void water(Image& image, const Image& sea) {
    // An empty sea picture gives a flat blue instead; testing its width first also keeps the
    // modulo from dividing by zero. With a 16 px wide tile, column 17 shows tile column 1.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.set(x, y, sea.width ? sea.at(x % sea.width, y % sea.height) : 0x2B4F7AFF);
}

// Blends a picture over the target with its corner at (x0, y0). The position may be negative, as
// with the title button placed at y -3, so the target is then addressed outside its bounds.
void overlay(Image& target, const Image& picture, int x0, int y0) {
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            std::uint32_t p = picture.at(x, y);
            int alpha = p & 0xff;
            if (alpha == 0)
                continue;
            // Opaque pixels are copied as they are, which skips the read of the target and the
            // blend for them.
            if (alpha == 255) {
                target.set(x0 + x, y0 + y, p);
                continue;
            }
            // The result starts with full alpha, so a blended pixel ends up opaque whatever the
            // target held. Per channel the division truncates: 200 over 100 at alpha 128 gives
            // (25600 + 12700) / 255 = 150.
            std::uint32_t q = target.at(x0 + x, y0 + y), out = 0xff;
            for (int shift : {24, 16, 8}) {
                int a = (p >> shift) & 0xff, b = (q >> shift) & 0xff;
                out |= static_cast<std::uint32_t>((a * alpha + b * (255 - alpha)) / 255) << shift;
            }
            target.set(x0 + x, y0 + y, out);
        }
}

// Describes an animation in one line. Three frames of 100 each that loop read "idle 3F X100 LOOP";
// unequal durations are listed one after another, as in "idle 2F 100 200".
std::string label(const CheckedAnimation& anim) {
    std::ostringstream out;
    out << anim.name << " " << anim.frames.size() << "F";
    bool same = true;
    for (int d : anim.durations)
        same = same && d == anim.durations[0];
    // An empty list also counts as "same", so it has to be ruled out before durations[0] is read;
    // the else branch then prints nothing for it.
    if (same && !anim.durations.empty())
        out << " X" << anim.durations[0];
    else
        for (int d : anim.durations)
            out << " " << d;
    if (anim.loop)
        out << " LOOP";
    return out.str();
}

// Works in two passes over the animations: the first finds the sheet's size, the second draws. The
// vertical steps of both passes must agree, or the lower rows would leave the sheet.
Image contactSheet(const CheckedSprite& sprite, const Image& sea, const GlyphSet& glyphs) {
    constexpr int gap = 3, labelHeight = 8;
    int width = textWidth(glyphs, sprite.name + " G" + std::to_string(sprite.group)) + 2 * gap,
        height = labelHeight + gap;
    for (const auto& anim : sprite.animations) {
        // The first frame gives the cell size for the whole row. An animation without frames still
        // gets its label line, with a height of 0 under it.
        int w = anim.frames.empty() ? 0 : anim.frames[0].width,
            h = anim.frames.empty() ? 0 : anim.frames[0].height;
        // A row needs one gap before the first frame and one after each: four frames of 16 px take
        // 3 + 4 * 19 = 79 px. The label may be wider than the frames, so it counts as well.
        width = std::max({width, gap + static_cast<int>(anim.frames.size()) * (w + gap),
                          textWidth(glyphs, label(anim)) + 2 * gap});
        // This is the same step that the drawing pass makes in two parts, the label height first
        // and then the frame height with its gap.
        height += labelHeight + h + gap;
    }
    Image sheet(width, height);
    water(sheet, sea);
    drawText(sheet, glyphs, gap, 1,
             sprite.name + (sprite.standIn ? " STAND-IN" : "") + " G" + std::to_string(sprite.group));
    int y = labelHeight + gap;
    for (const auto& anim : sprite.animations) {
        drawText(sheet, glyphs, gap, y, label(anim));
        y += labelHeight;
        int x = gap;
        for (const Image& frame : anim.frames) {
            overlay(sheet, frame, x, y);
            x += frame.width + gap;
        }
        // Uses the first frame's height, as the measuring pass did, and not the tallest frame's.
        y += (anim.frames.empty() ? 0 : anim.frames[0].height) + gap;
    }
    // Enlarging comes last, so labels, water and art are laid out in the art's own pixels and grow
    // together.
    return sheet.scaled(zoom);
}

// The CRC-32 that PNG chunks use, without its final inversion: the register is returned as it
// stands and chunk flips the bits. Passing an earlier result as c continues a running checksum.
std::uint32_t crc(const std::uint8_t* data, std::size_t size, std::uint32_t c = 0xffffffffu) {
    // The table is static, so it is built on the first call and kept for later ones.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t v = n;
            // One step per bit of the index byte, lowest bit first, with the polynomial in its
            // reflected form to match.
            for (int k = 0; k < 8; ++k)
                v = v & 1 ? 0xedb88320u ^ (v >> 1) : v >> 1;
            t[n] = v;
        }
        return t;
    }();
    for (std::size_t i = 0; i < size; ++i)
        c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
    return c;
}

// PNG stores its integers with the highest byte first: 258 is written as 0, 0, 1, 2.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift : {24, 16, 8, 0})
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Appends one PNG chunk: length, type, body, checksum. The type must point to at least four
// characters, as exactly four are copied.
void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& body) {
    // The length counts the body alone, while the checksum below covers the type and the body;
    // that is why the two are joined in one buffer first.
    put32(out, static_cast<std::uint32_t>(body.size()));
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    put32(out, crc(typed.data(), typed.size()) ^ 0xffffffffu);
}

// An animated PNG: each frame a PNG's image data, shown for its own duration, looping forever.
std::vector<std::uint8_t> animatedPng(const std::vector<Image>& frames, const std::vector<int>& durations) {
    // The eight bytes of the PNG signature. The function needs at least one frame, since the
    // header comes from the first; main passes two or more.
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // One counter runs through both the fcTL and the fdAT chunks, as the format demands. Frame 0
    // uses number 0, frame 1 uses 1 and 2, frame 2 uses 3 and 4, because the first frame's IDAT
    // carries no number.
    std::uint32_t sequence = 0;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        // Each frame goes through the ordinary encoder, and its finished file is then taken apart
        // again for the header and the compressed data.
        std::vector<std::uint8_t> png = encodePng(frames[f]);
        std::vector<std::uint8_t> data;
        std::vector<std::uint8_t> header;
        // Starts after the 8-byte signature. A chunk has 12 bytes besides its body (length, type
        // and checksum), so the walk stops once fewer than that remain.
        for (std::size_t at = 8; at + 12 <= png.size();) {
            std::uint32_t length = (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
            std::string type(png.begin() + at + 4, png.begin() + at + 8);
            auto body = std::vector<std::uint8_t>(png.begin() + at + 8, png.begin() + at + 8 + length);
            // Only IHDR and IDAT bodies are kept. Several IDAT bodies are joined, since together
            // they form a single compressed stream.
            if (type == "IHDR")
                header = body;
            else if (type == "IDAT")
                data.insert(data.end(), body.begin(), body.end());
            at += 12 + length;
        }
        // The header is written once, from the first frame, so later frames must fit its size and
        // share its pixel format. The acTL chunk has to stand before the first IDAT, or a viewer
        // would treat the file as a still picture.
        if (f == 0) {
            chunk(out, "IHDR", header);
            std::vector<std::uint8_t> control;
            put32(control, static_cast<std::uint32_t>(frames.size()));
            // A play count of 0 means that the animation repeats without end.
            put32(control, 0);
            chunk(out, "acTL", control);
        }
        std::vector<std::uint8_t> control;
        // The fields follow the fcTL order: sequence number, width, height, then the x and y
        // offsets, which are 0 because a frame starts at the canvas corner.
        put32(control, sequence++);
        put32(control, frames[f].width);
        put32(control, frames[f].height);
        put32(control, 0);
        put32(control, 0);
        // A frame without a duration of its own is shown for 100 ms.
        int ms = f < durations.size() ? durations[f] : 100;
        // The delay is a fraction of two 16-bit numbers, milliseconds over 1000 (0x03e8): 250 ms
        // is stored as 0x00 0xfa over 0x03 0xe8. A duration must therefore stay within 65535. The
        // two closing zeros choose no disposal and plain replacement, so a frame overwrites the
        // one before it.
        control.insert(control.end(),
                       {static_cast<std::uint8_t>(ms >> 8), static_cast<std::uint8_t>(ms), 0x03, 0xe8, 0, 0});
        chunk(out, "fcTL", control);
        // The first frame goes into a normal IDAT, which lets viewers without animation support
        // show it. Later frames use fdAT, whose body is the same data behind a sequence number.
        if (f == 0) {
            chunk(out, "IDAT", data);
        } else {
            std::vector<std::uint8_t> body;
            put32(body, sequence++);
            body.insert(body.end(), data.begin(), data.end());
            chunk(out, "fdAT", body);
        }
    }
    chunk(out, "IEND", {});
    return out;
}

// Binary mode matters: in text mode some platforms expand newline bytes and so corrupt the PNG
// data.
void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// One actor of a mock screen: its type, animation and frame, top-left corner in scene pixels.
struct Placed {
    // Matched by exact name against the built sprites in mockScreen. The pointers are not owned,
    // so they have to outlive the layout; the tables here use string literals.
    const char* type;
    const char* animation;
    // Index from 0. A frame number past the end of the animation is reported like a missing
    // animation.
    int frame;
    double x, y;
};

// One text of a mock screen, its line's top-left corner in scene pixels, in the font that draws it.
struct Written {
    // Owned, unlike the names in Placed, because some texts are put together at run time, such as
    // the item counts.
    std::string text;
    // Key into Fonts::colours. The width doesn't depend on it, as the fonts share one glyph set.
    int font;
    double x, y;
};

// The game's fonts as the mocks draw them: the one glyph set in each font's two colours.
struct Fonts {
    GlyphSet glyphs;
    std::map<int, std::pair<std::uint32_t, std::uint32_t>> colours; // id → fill, outline
    // Centring and the screen-edge check both build on this width, so they agree with each other.
    int width(const std::string& text) const { return measureText(glyphs, text); }
    // The x at which the run scene's centring block stands a text on the 80 px screen.
    double centred(const std::string& text) const { return 40 - width(text) * 0.5; }
};

// The run scene's fonts (the style lists of its text block): names and headings in 13, pickups and tips in
// 126, achievement titles in 169 or 170, everything else in 94.
enum Font { AQUA = 13, FOAM = 94, CORAL = 126, ACHIEVED = 169, LOCKED = 170 };

// Size of a mock screen in scene pixels. Fonts::centred holds half the width as the literal 40, so
// the two must change together.
constexpr int W = 80, H = 140;

// The HUD of a run on the 80 x 140 screen: hearts, the pause and mute buttons, the ring counter, the energy
// bar with the power gem above it, and the two arrows when the arrow scheme is chosen ("l", "m" or "r").
std::vector<Placed> hudLayout(char arrows) {
    // Top of the energy bar. The icon above it stands 9 px higher, at 123, and the ring counter at
    // 131 when there are no arrows.
    constexpr int B = 132;
    std::vector<Placed> out{{"PauseButton", "pause", 0, W - 10, 1}, {"MuteButton", "unmute", 0, W - 18, 2}};
    // Five hearts, 8 px apart, at x 1, 9, 17, 25 and 33.
    for (int i = 1; i <= 5; ++i)
        out.push_back({"HeartIcon", "heart", 0, 1.0 + 8 * (i - 1), 1});
    // The bar's place at the right, x 46, when there are no arrows.
    int barX = W - 34;
    // A zero character means no arrows and takes the else branch.
    if (arrows) {
        // With 'l' both arrows stand at the left (0 and 19) and the bar keeps x 46. With 'm' both
        // stand at the right (42 and 61) and the bar moves to x 2. With 'r' they are split between
        // the corners (0 and 61) and the bar goes between them, to x 25.
        int left = arrows == 'm' ? W - 38 : 0, right = arrows == 'l' ? 19 : W - 19;
        barX = arrows == 'l' ? W - 34 : arrows == 'r' ? W / 2 - 15 : 2;
        // The arrows take up the bottom of the screen, so the ring counter moves up under the
        // hearts.
        out.push_back({"RingCounter", "ring", 0, 2, 10});
        out.push_back({"LeftArrow", "up", 0, static_cast<double>(left), H - 26});
        out.push_back({"RightArrow", "up", 0, static_cast<double>(right), H - 26});
    } else {
        out.push_back({"RingCounter", "ring", 0, 2, B - 1});
    }
    // Frame 8 of the bar is asked for, so a bar animation with fewer than nine frames shows up as
    // a missing frame in the report.
    out.push_back({"EnergyBar", "bar", 8, static_cast<double>(barX), B});
    out.push_back({"AbilityIcon", "full", 0, static_cast<double>(barX), B - 9});
    out.push_back({"BuffIcon", "speed", 0, 70, 14});
    // Play behind the HUD, so that the mock shows what the HUD covers.
    out.push_back({"Dolphin", "right", 0, 32, 96});
    out.push_back({"WiggleSquid", "left", 0, 12, 40});
    out.push_back({"Clammer", "static", 0, 30, 30});
    out.push_back({"Jelly", "pulse", 0, 50, 44});
    out.push_back({"SoundShot", "wave", 0, 36, 84});
    out.push_back({"ClamShot", "pearl", 0, 34, 60});
    return out;
}

// The other screens, each from its placement table on the 80 x 140 screen (top-left corners), with the
// texts that the pages draw.
struct Screen {
    // Becomes the file name under mock/ and the name used in edge faults, so two screens with one
    // name would overwrite each other's picture.
    std::string name;
    // Drawn in list order, later entries over earlier ones; the texts are drawn after all of
    // these.
    std::vector<Placed> placed;
    std::vector<Written> texts;
};

// The title's big bubble stays behind every page of the title: leaving a page keeps it.
const Placed titleBubble{"bigbubble", "no", 0, W * 0.5 - 28, H * 0.37};

// Rounds halves upwards, also below zero: 2.5 gives 3 and -2.5 gives -2, where std::round would
// give -3. Places that don't go through it keep their fractions.
double nearest(double v) {
    return std::floor(v + 0.5);
}

// A menu button's caption, centred on the plaque as the button places it (slider captions 19 px in, with
// their value after them). The run scene draws the caption; the button draws the value itself, in 13.
void caption(std::vector<Written>& texts, const Fonts& fonts, const std::string& text, double left,
             double top, const std::string& value = "") {
    // The caption's line starts 3 px below the button's top, and the value shares that line.
    double w = fonts.width(text), middle = top + 5 - 2;
    // Without a value the caption is centred near the plaque's middle: a 30 px text on a button at
    // x 6 starts at 6 + 34 - 15 + 1 = 26.
    if (value.empty()) {
        texts.push_back({text, FOAM, left + 34 - w / 2 + 1, middle});
        return;
    }
    // With a value the centre moves left to make room. The same 30 px text starts at 6 + 18 - 15 +
    // 1 = 10, and the value follows at 6 + 18 + 15 + 2 = 41.
    texts.push_back({text, FOAM, left + 18 - w / 2 + 1, middle});
    texts.push_back({value, AQUA, left + 18 + w / 2 + 2, middle});
}

// The six slot cards of the pre-run selection around the dolphin, with the "yes" marker on the slots that the
// inventory can fill and the chosen items laid on theirs.
std::vector<Placed> selectionLayout(const std::map<int, const char*>& chosen) {
    // The keys of `chosen` are slot numbers from 0 to 5 and the values are RewardCard animations;
    // other keys are never looked up. The bubble comes first so that the dolphin and the cards lie
    // over it.
    std::vector<Placed> out{titleBubble,
                            {"Dolphin", "right", 0, nearest(W * 0.5 - 8) + 2, nearest(H * 0.16)}};
    // Card centres across and card tops down, as fractions of the screen. Slots 0 to 2 form the
    // row above the dolphin and 3 to 5 the row below, with the middle card of each row set further
    // out.
    const double fx[] = {0.2, 0.5, 0.8, 0.2, 0.5, 0.8}, fy[] = {0.1, 0.02, 0.1, 0.25, 0.33, 0.25};
    static const char* const slots[] = {"0", "1", "2", "3", "4", "5"};
    for (int i = 0; i < 6; ++i) {
        // Cards land on whole pixels. Slot 1 gets x = floor(40 - 10 + 0.5) = 30 and y = floor(2.8
        // + 0.5) = 3.
        double x = std::floor(W * fx[i] - 10 + 0.5), y = std::floor(H * fy[i] + 0.5);
        out.push_back({"ItemCard", slots[i], 0, x, y});
        // A chosen item covers its slot card at the same corner. An empty slot gets the marker
        // instead, 2 px up and to the left, so a slot never shows both.
        auto item = chosen.find(i);
        if (item != chosen.end())
            out.push_back({"RewardCard", item->second, 0, x, y});
        else
            out.push_back({"ItemCard", "yes", 0, x - 2, y - 2});
    }
    return out;
}

// A bestiary page: the specimens, the name, health, score and kills lines centred, and the trait lines from
// one left edge, the one that centres the centring line.
Screen bestiary(const Fonts& fonts, const char* type, const char* animation,
                std::vector<std::pair<double, double>> at, const std::array<std::string, 4>& lines,
                const std::array<std::string, 3>& traits, int centring) {
    Screen page{std::string("bestiary-") + type, {titleBubble}, {}};
    for (auto [x, y] : at)
        page.placed.push_back({type, animation, 0, x, y});
    page.placed.push_back({"TitleButton", "back", 0, W * 0.5 - 6, H * 0.84});
    // These two kinds have their own row positions; any other type uses the common ones.
    bool jelly = std::string(type) == "Jelly", puffer = std::string(type) == "Puffer";
    // Tops of the name, health, score and kills lines. The name stands at y 29.4 by default, 28
    // for the puffer and 36 for the jelly.
    const double rows[] = {jelly ? H * 0.2 + 8 : puffer ? H * 0.2 : H * 0.21, H * 0.31, H * 0.39, H * 0.47};
    // The jelly's name row already holds its own shift, so the extra 6 px goes only to the three
    // lines below it.
    for (int i = 0; i < 4; ++i)
        page.texts.push_back(
            {lines[i], i == 0 ? AQUA : FOAM, fonts.centred(lines[i]), rows[i] + (jelly && i ? 6 : 0)});
    // `centring` is an index from 0 to 2 into the traits. That line is centred and the other two
    // start at its left edge, so a longer line reaches further right.
    double left = fonts.centred(traits[centring]);
    // The trait lines stand at y 77, 88.2 and 99.4, before the jelly's shift.
    for (int i = 0; i < 3; ++i)
        page.texts.push_back({traits[i], FOAM, left, H * (0.55 + 0.08 * i) + (jelly ? 6 : 0)});
    return page;
}

// One achievement card with its title lines centred 49 px right of its left edge, about its middle.
void achievementCard(Screen& page, const Fonts& fonts, const std::string& title, bool done, double x,
                     double y) {
    // Finished cards use the animation "1" and the others "locked"; the same flag picks the font
    // of the title below.
    page.placed.push_back({"AchievementCard", done ? "1" : "locked", 0, x, y});
    std::vector<std::string> lines;
    std::istringstream in(title);
    // Commas in the title mark line breaks and are dropped. A space after a comma stays, so "
    // Nice" is measured and centred with its leading blank.
    for (std::string line; std::getline(in, line, ',');)
        lines.push_back(line);
    int n = static_cast<int>(lines.size());
    // Each further line lifts the block by 3 px and lines are 7 px apart: one line stands at y +
    // 6, two at y + 3 and y + 10.
    for (int j = 0; j < n; ++j)
        page.texts.push_back({lines[j], done ? ACHIEVED : LOCKED, x + 49 - fonts.width(lines[j]) * 0.5,
                              y + 9 - 3 * n + 7 * j});
}

// Builds the layouts without drawing them. The fonts must be loaded beforehand, because centred
// texts get their x from the glyph widths here.
std::vector<Screen> screens(const Fonts& fonts) {
    std::vector<Placed> title{{"TitleLogo", "logo", 0, 6, 4},           titleBubble,
                              {"PauseButton", "pause", 0, 70, 1},       {"MuteButton", "unmute", 0, 62, 2},
                              {"TitleButton", "about", 0, 18, 118},     {"TitleButton", "stats", 0, 48, 118},
                              {"TitleButton", "infoblerb", 0, 33, 118}, {"TitleButton", "rate", 0, 6, -3}};
    // Both variants are copies of the common title, so the play button and the chest each appear
    // in one of them only.
    std::vector<Placed> titlePlay = title, titleChest = title;
    titlePlay.push_back({"TitleButton", "play", 0, 33, 98});
    titleChest.push_back({"DailyChest", "closed", 0, 27, 91});
    std::vector<Placed> menu{{"MenuBackdrop", "shade", 0, 0, 0}};

    Screen pause{"pause-menu", menu, {}};
    // Each entry carries its own y, so the order of the list doesn't affect the layout. The
    // buttons are 11 px apart.
    const std::pair<const char*, int> mainPage[] = {{"Options", 55},
                                                    {"Character", 44},
                                                    {"Default Controls", 66},
                                                    {"Return to Title", 77},
                                                    {"Resume Game", 88}};
    for (auto [text, y] : mainPage) {
        pause.placed.push_back({"MenuButton", "button", 0, 6, static_cast<double>(y)});
        caption(pause.texts, fonts, text, 6, y);
    }
    Screen options{"options", menu, {}};
    // Only the first entry spells out std::pair: it fixes the element type as a C string and an
    // int, to which the braces after it convert.
    for (auto [text, y] : {std::pair{"Custom Controls", 36}, {"Full Screen", 47}, {"Reset Tutorials", 91}}) {
        options.placed.push_back({"MenuButton", "button", 0, 6, static_cast<double>(y)});
        caption(options.texts, fonts, text, 6, y);
    }
    // Sliders pass a value, which makes caption use its narrower layout with the number after the
    // text.
    options.placed.push_back({"MenuButton", "slider", 0, 6, 69});
    caption(options.texts, fonts, "Music:", 6, 69, "10");
    options.placed.push_back({"MenuButton", "sliderplus", 0, 6, 58});
    caption(options.texts, fonts, "Effects:", 6, 58, "10");
    options.placed.push_back({"MusicPlayer", "0", 0, 1, 80});
    options.texts.push_back({"Shallow Bay", FOAM, fonts.centred("Shallow Bay"), 82});
    options.placed.push_back({"MenuButton", "back", 0, 4, 122});

    // The key-binding page asks for the last and longest of its four prompts.
    Screen binding{"key-binding", menu, {}};
    for (auto [text, y] :
         {std::pair{"Choose Your", 28}, {"Custom Keybindings", 36}, {"Special Vrenn Ability", 70}})
        binding.texts.push_back({text, FOAM, fonts.centred(text), static_cast<double>(y)});

    Screen character{"character-sheet", menu, {}};
    character.placed.push_back({"bigbubble", "sheet", 0, 8, 5.6});
    // Four hearts from x 19, 8 px apart, on the same height as the two chooser arrows.
    for (int i = 1; i <= 4; ++i)
        character.placed.push_back({"HeartIcon", "heart", 0, W / 2.0 - 21 + 8 * (i - 1), H * 0.45});
    character.placed.push_back({"AbilityChooserLeft", "1", 0, W * 0.03, H * 0.45});
    character.placed.push_back({"AbilityChooserRight", "1", 0, W * 0.83, H * 0.45});
    character.placed.push_back({"MenuButton", "back", 0, 4, H * 0.87});
    character.texts = {{"Whirlpool Blast", FOAM, W * 0.5 - fonts.width("Whirlpool Blast") / 2.0, H * 0.53},
                       {"FIR: 4", FOAM, W / 2.0 - 26, H * 0.61},
                       {"SPD: 2", FOAM, W / 2.0 + 8, H * 0.61},
                       {"REG: 1", FOAM, W / 2.0 - 26, H * 0.68},
                       {"BUF: 3", FOAM, W / 2.0 + 8, H * 0.68},
                       {"Revive and Magnet", FOAM, fonts.centred("Revive and Magnet"), H * 0.75}};

    std::vector<Placed> gameOver{{"GameOverBanner", "banner", 0, 13, 7},
                                 {"GameOverButton", "totitle1", 0, 12, 112},
                                 {"GameOverButton", "cont", 0, 32, 112},
                                 {"GameOverButton", "playagain", 0, 53, 112}};
    std::vector<Placed> gameOverChest{{"GameOverBanner", "banner", 0, 13, 29},
                                      {"DailyChest", "closed", 0, 27, 91}};
    // The three wares stand in columns 20 px apart, at x 13, 33 and 53; the confirm page puts its
    // two buttons in the outer columns.
    std::vector<Placed> shop{{"Shopkeeper", "idle", 0, 29, 20},
                             {"ShopButton", "speed", 0, 13, 79},
                             {"ShopButton", "magnet", 0, 33, 79},
                             {"ShopButton", "heart", 0, 53, 79},
                             {"ShopButton", "goodbye", 0, 33, 108}};
    std::vector<Placed> confirm{{"Shopkeeper", "idle", 0, 29, 20},
                                {"ShopButton", "deny", 0, 13, 91},
                                {"ShopButton", "confirm", 0, 53, 91}};

    // The creatures page: the seven kinds in their places, the squids as a swarm of five.
    Screen creatures{"creatures", {titleBubble}, {{"Creatures", FOAM, fonts.centred("Creatures"), H * 0.1}}};
    // The swarm is spread around x 17.6 by these offsets and by up to 2.8 px in height. The places
    // stay fractional and later squids are drawn over earlier ones.
    for (auto [dx, fy] : {std::pair{-1.0, 0.26}, {1.0, 0.25}, {-3.0, 0.24}, {0.0, 0.25}, {2.0, 0.26}})
        creatures.placed.push_back({"WiggleSquid", "left", 0, W * 0.22 + dx, H * fy});
    // Each creature's x is a column at 0.22, 0.5 or 0.78 of the width, less an offset for its
    // kind.
    creatures.placed.insert(creatures.placed.end(), {{"Clammer", "static", 0, W * 0.5 - 4, H * 0.23},
                                                     {"StarShooter", "idle", 0, W * 0.78 - 7, H * 0.22},
                                                     {"Mantaray", "swim", 0, W * 0.22 - 8, H * 0.4},
                                                     {"Jelly", "pulse", 0, W * 0.5 - 9, H * 0.38},
                                                     {"Octopod", "idle", 0, W * 0.78 - 7, H * 0.4},
                                                     {"Puffer", "idle", 0, W * 0.5 - 12, H * 0.62},
                                                     {"TitleButton", "back", 0, W * 0.5 - 6, H * 0.84}});

    // The unfinished-run prompt.
    Screen prompt{"prompt",
                  {titleBubble,
                   {"Dolphin", "right", 0, 32, 22},
                   {"TitleButton", "back", 0, W * 0.8 - 8, H * 0.8},
                   {"TitleButton", "deny", 0, W * 0.2 - 7, H * 0.8}},
                  {}};
    // The y values are doubles here, as the first pair sets the type: the lines stand at 56, 66,
    // 77 and 87.
    for (auto [text, y] : {std::pair{"Unfinished Game", H * 0.4},
                           {"In Progress", H * 0.4 + 10},
                           {"Would you like", H * 0.55},
                           {"to continue?", H * 0.55 + 10}})
        prompt.texts.push_back({text, FOAM, fonts.centred(text), y});
    // The offsets start from the corners of the buttons placed above, at (56, 112) and (9, 112),
    // so the labels stand 6 px higher, at x 51 and 10. Moving a button means changing these
    // numbers too.
    prompt.texts.push_back({"Resume", FOAM, 56 - 5, 112 - 6});
    prompt.texts.push_back({"New", FOAM, 9 + 1, 112 - 6});

    // The stats selection with a relic and an ability chosen, and the item choice of the ability slot with
    // every ability held: the largest card layout, each card with its count under it.
    Screen stats{"stats-selection", selectionLayout({{3, "magnet"}, {4, "tripleshot"}}), {}};
    // Top of the text block, 67.2; the lines below it are 9 px apart.
    double y0 = 0.48 * H;
    // An offset of 0 marks the heading and picks its font. The jump from 9 to 36 leaves the rows
    // at 18 and 27 for the four stats added next, two to a row.
    for (auto [text, dy] : {std::pair{"Select Your Stats", 0},
                            {"Triple Shot", 9},
                            {"Start on 1st Wave", 36},
                            {"Magnet Relic", 45}})
        stats.texts.push_back({text, dy ? FOAM : AQUA, fonts.centred(text), y0 + dy});
    stats.texts.insert(stats.texts.end(), {{"FIR: 2", FOAM, W * 0.5 - 26, y0 + 18},
                                           {"SPD: 1", FOAM, W * 0.5 + 8, y0 + 18},
                                           {"REG: 1", FOAM, W * 0.5 - 26, y0 + 27},
                                           {"BUF: 2", FOAM, W * 0.5 + 8, y0 + 27}});
    stats.placed.push_back({"TitleButton", "back", 0, W * 0.8 - 8, 0.86 * H});
    stats.placed.push_back({"TitleButton", "return", 0, W * 0.2 - 7, nearest(0.86 * H)});

    Screen items{"item-selection", selectionLayout({{3, "magnet"}}), {}};
    items.texts.push_back({"Vrenn Ability", AQUA, fonts.centred("Vrenn Ability"), 0.5 * H});
    static const char* const abilities[] = {"doubleshot",   "tripleshot",    "spreadshot",    "piercingwave",
                                            "bubbleshield", "explosiveshot", "whirlpoolblast"};
    // Three cards in the first row and four in the second; the entries pair up by index with the
    // seven abilities.
    const double cardX[] = {.25, .5, .75, .2, .4, .6, .8}, cardY[] = {.6, .6, .6, .77, .77, .77, .77};
    for (int i = 0; i < 7; ++i) {
        // Rounded like the slot cards: card 3 gets x = 16 - 8 = 8 and y = floor(107.8 + 0.5) =
        // 108.
        double x = std::floor(W * cardX[i] - 8 + 0.5), y = std::floor(H * cardY[i] + 0.5);
        items.placed.push_back({"RewardCard", abilities[i], 0, x, y});
        // Sample counts that run 1, 2, 3 and start over.
        std::string count = std::to_string(i % 3 + 1);
        // Centred about a point 9 px right of the card's left edge and 21 px below its top. It
        // uses the rounded card position, so the count keeps its distance from the card.
        items.texts.push_back({count, AQUA, x + 8 - fonts.width(count) * 0.5 + 1, y + 20 + 1});
    }

    // Page 0 of the achievements, two of them done, and the detail of one not done.
    Screen achievements{"achievements", {titleBubble}, {}};
    // The commas are the line breaks that achievementCard splits at.
    const std::pair<const char*, bool> page0[] = {
        {"Just Under,the Surface", true}, {"Novice,Dolphin", true}, {"Buy Something, Nice", false},
        {"Welcome,Traveler", false},      {"Fresh Dolphin", false}, {"Ancient,Ring Metal", false}};
    // The six cards stand 20 px apart, from y 2 to y 102, all at x 2.
    for (int i = 0; i < 6; ++i)
        achievementCard(achievements, fonts, page0[i].first, page0[i].second, nearest(W * 0.5 - 38),
                        nearest(20 * i + H * 0.5 - 68));
    for (auto [key, fx] : {std::pair{"return", 0.2}, {"back", 0.5}, {"advance", 0.8}})
        achievements.placed.push_back({"TitleButton", key, 0, W * fx - 7, nearest(H * 0.88)});

    Screen detail{
        "achievement-detail", {titleBubble, {"TitleButton", "back", 0, W * 0.5 - 7, nearest(H * 0.88)}}, {}};
    achievementCard(detail, fonts, "Fresh Dolphin", false, W * 0.5 - 38, nearest(H * 0.1));
    const char* description[] = {"Begin your journey", "by accumulating a", "total of 2000 score"};
    // The block is raised by 3 px for each of its three lines: it starts at 58.8 - 9 = 49.8 and
    // goes on in steps of 8.
    for (int i = 0; i < 3; ++i)
        detail.texts.push_back(
            {description[i], FOAM, fonts.centred(description[i]), H * 0.42 - 3 * 3 + 8 * i});
    const char* bottom[] = {"Total Score Earned", "1234"};
    for (int i = 0; i < 2; ++i)
        detail.texts.push_back({bottom[i], FOAM, fonts.centred(bottom[i]), H * 0.68 - 3 * 2 + 9 * i});

    Screen about{"about",
                 {titleBubble,
                  {"TitleButton", "twitter", 0, W * 0.25 - 8, H * 0.04},
                  {"TitleButton", "instagram", 0, W * 0.5 - 5, H * 0.04},
                  {"TitleButton", "facebook", 0, W * 0.75 - 3, H * 0.04},
                  {"TitleButton", "website", 0, W * 0.25 - 3, H * 0.22},
                  {"TitleButton", "discord", 0, W * 0.5 + 11, H * 0.22},
                  {"TitleButton", "kofi2", 0, W * 0.5 - 7, H * 0.43},
                  {"TitleButton", "gameby", 0, W * 0.5 - 6, H * 0.6},
                  {"TitleButton", "quillon", 0, W * 0.5 - 6, H * 0.72},
                  {"TitleButton", "back", 0, W * 0.5 - 6, H * 0.84}},
                 {{"TIP US", CORAL, fonts.centred("TIP US") + 1, H * 0.43 - 4},
                  {"ON KOFI", CORAL, fonts.centred("ON KOFI") + 1, H * 0.43 + 13}}};

    Screen statistics{"statistics",
                      {titleBubble,
                       {"TitleButton", "creatures", 0, nearest(W * 0.5 - 7), nearest(H * 0.84 - 24)},
                       {"TitleButton", "achievements", 0, nearest(W * 0.5 - 7), nearest(H * 0.84 - 13)},
                       {"TitleButton", "back", 0, W * 0.5 - 8, H * 0.84}},
                      {}};
    // The number is the top of the line's block as a fraction of the height, repeated for the four
    // lines of the block.
    const std::pair<const char*, double> lines[] = {
        {"Totals Stats", 0.1},       {"Rings: 1520", 0.1},     {"Waves: 87", 0.1},
        {"Score: 45210", 0.1},       {"Best Stats", 0.37},     {"Rings Collected: 212", 0.37},
        {"Waves Cleared: 31", 0.37}, {"Top Score: 9120", 0.37}};
    // i % 4 is the row within a block, so each block must keep exactly four entries. The first
    // runs from y 14 to 35, the second from 51.8 to 72.8.
    for (int i = 0; i < 8; ++i)
        statistics.texts.push_back(
            {lines[i].first, FOAM, fonts.centred(lines[i].first), H * lines[i].second + 7 * (i % 4)});
    // The labelled buttons draw their captions across themselves, centred on the screen.
    statistics.texts.push_back({"Creatures", FOAM, fonts.centred("Creatures"), nearest(H * 0.84 - 24) + 2});
    // The button's top is rounded as in its placement before the 2 px are added: 104.6 becomes 105
    // and the caption stands at 107.
    statistics.texts.push_back(
        {"Achievements", FOAM, fonts.centred("Achievements"), nearest(H * 0.84 - 13) + 2});

    std::vector<Screen> out{{"title", titlePlay, {}},
                            {"title-chest", titleChest, {}},
                            pause,
                            options,
                            binding,
                            character,
                            {"game-over", gameOver, {}},
                            {"game-over-chest", gameOverChest, {}},
                            {"shop", shop, {}},
                            {"shop-confirm", confirm, {}},
                            creatures,
                            prompt,
                            stats,
                            items,
                            achievements,
                            detail,
                            about,
                            statistics};
    out.push_back(
        bestiary(fonts, "Clammer", "static",
                 {{W * 0.46 + 1, H * 0.06 - 7}, {W * 0.46 - 9, H * 0.06 - 7}, {W * 0.46 - 4, H * 0.06 + 3}},
                 {"Clammer", "2 Health", "15 Score", "Kills: 128"},
                 {"\\ Armoured Infantry", "\\ Slow Pearl Shot", "\\ Reflects when Hit"}, 0));
    // The last argument centres the second trait line and aligns the other two with it.
    out.push_back(bestiary(fonts, "Puffer", "idle",
                           {{W * 0.5 - 20, H * 0.06 - 5}, {W * 0.5 + 20, H * 0.06 - 3}},
                           {"Puffer", "2 Health", "50 Score", "12 Puffers Saved"},
                           {"\\ Neutral Innocent", "\\ Explodes when Hit", "\\ Rings when Saved"}, 1));
    return out;
}

// A screen composed at 4x, so that actors and texts keep their fractional places. Texts that leave the
// screen are named in `faults`.
Image mockScreen(const Screen& screen, const BuiltArt& art, const Fonts& fonts,
                 std::vector<std::string>& missing, std::vector<std::string>& faults) {
    // The water is tiled at scene size and then enlarged, so its pixels are as large as those of
    // the art.
    Image sea(W, H);
    water(sea, art.water);
    Image out = sea.scaled(zoom);
    // Rounds to the nearest output pixel after scaling: 24.5 becomes 98 exactly, while 5.6 becomes
    // 22.4 and then 22.
    auto at = [](double v) { return static_cast<int>(std::floor(v * zoom + 0.5)); };
    for (const Placed& p : screen.placed) {
        // Points into art, so no frame is copied before it is scaled. The search doesn't stop at a
        // match; if names repeat, the last one counts.
        const Image* frame = nullptr;
        for (const auto& sprite : art.sprites)
            if (sprite.name == p.type)
                for (const auto& anim : sprite.animations)
                    if (anim.name == p.animation && p.frame < static_cast<int>(anim.frames.size()))
                        frame = &anim.frames[p.frame];
        // A missing frame is noted and the rest of the screen is still composed, so one run names
        // them all. A name is listed again for each place that uses it.
        if (!frame) {
            missing.push_back(std::string(p.type) + "." + p.animation);
            continue;
        }
        overlay(out, frame->scaled(zoom), at(p.x), at(p.y));
    }
    for (const Written& t : screen.texts) {
        auto colours = fonts.colours.find(t.font);
        // The two extra pixels leave room for the outline. They also count in the edge check: a
        // centred text of 76 px starts at 2 and ends exactly at 80, while one of 77 px starts at
        // 1.5, ends at 80.5 and is reported.
        int w = fonts.width(t.text);
        Image line(w + 2, fonts.glyphs.lineHeight);
        // A font id without colours leaves its text undrawn, but the edge check below still runs
        // for it.
        if (colours != fonts.colours.end())
            drawText(line, fonts.glyphs, t.text, 0, 0, colours->second.first, colours->second.second);
        overlay(out, line.scaled(zoom), at(t.x), at(t.y));
        // The outline takes one pixel past the measured width on the right.
        if (t.x < 0 || t.x + w + 2 > W || t.y < 0 || t.y + fonts.glyphs.lineHeight > H)
            faults.push_back("mock " + screen.name + ": \"" + t.text + "\" leaves the screen (x " +
                             std::to_string(t.x) + ", " + std::to_string(w + 2) + " px wide)");
    }
    return out;
}

// The game's glyphs and each font's colours, read from the sources.
Fonts loadFonts(const std::string& sources, std::vector<std::string>& faults) {
    Fonts fonts;
    // A file that can't be opened reads as empty text; it is left to the parsers to judge that.
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    Diagnostics diagnostics;
    fonts.glyphs = parseGlyphs("content/fonts/glyphs.txt", read(sources + "/fonts/glyphs.txt"), diagnostics);
    // A failure while reading the colours becomes a fault line instead of ending the run. Colours
    // stored before it are kept, so the mocks can still be drawn.
    try {
        JsonSource data("content/data/resources/fonts.json", read(sources + "/data/resources/fonts.json"));
        for (const auto& entry : data.root()["fonts"]) {
            if (!entry.contains("id"))
                continue;
            // Drops the first character and reads the rest as hexadecimal, so "#F4F7FFFF" gives
            // 0xF4F7FFFF. An empty string or one without hex digits throws, which the catch below
            // reports.
            auto colour = [&](const char* key) {
                return static_cast<std::uint32_t>(
                    std::stoul(entry[key].get<std::string>().substr(1), nullptr, 16));
            };
            // If an id occurs twice, the later entry replaces the earlier one.
            fonts.colours[entry["id"].get<int>()] = {colour("fill"), colour("outline")};
        }
    } catch (const std::exception& fault) {
        faults.push_back(std::string("mock screens: ") + fault.what());
    }
    // What the glyph parser reported joins the same list, after any colour failure.
    for (const auto& line : diagnostics.lines())
        faults.push_back(line);
    return fonts;
}

} // namespace

int main(int argc, char** argv) {
    std::string sources, built, output;
    // Options are read in pairs of name and value; a last argument without a partner is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        // The conditional picks the variable to assign to. An unknown name falls through to `arg`
        // itself, so its value is dropped with the loop variable.
        std::string arg = argv[i];
        (arg == "--source"   ? sources
         : arg == "--built"  ? built
         : arg == "--output" ? output
                             : arg) = argv[i + 1];
    }
    if (sources.empty() || built.empty() || output.empty()) {
        std::cerr << "usage: review-content --source DIR --built DIR --output DIR\n";
        return 2;
    }
    fs::create_directories(output);
    BuiltArt art = loadBuiltArt(sources, built);
    // The labels of the contact sheets use this built-in set; the mocks use the glyphs that
    // loadFonts reads from the sources.
    GlyphSet glyphs = builtInGlyphs();
    for (const auto& sprite : art.sprites) {
        writeBytes(fs::path(output) / (sprite.name + ".png"),
                   encodePng(contactSheet(sprite, art.water, glyphs)));
        for (const auto& anim : sprite.animations) {
            // A single frame doesn't move, and it is already on the contact sheet.
            if (!anim.loop || anim.frames.size() < 2)
                continue;
            std::vector<Image> frames;
            for (const Image& frame : anim.frames) {
                // Leaves a 2 px border of water on all sides: a 24 x 24 frame gives a 28 x 28
                // cell, 112 x 112 after scaling.
                Image cell(frame.width + 4, frame.height + 4);
                // The water starts from the corner in every cell, so it stands still while the
                // animation plays.
                water(cell, art.water);
                overlay(cell, frame, 2, 2);
                frames.push_back(cell.scaled(zoom));
            }
            writeBytes(fs::path(output) / (sprite.name + "-" + anim.name + ".png"),
                       animatedPng(frames, anim.durations));
        }
    }
    // Mock screens from the placement tables, before the behaviours exist.
    std::vector<std::string> missing, mockFaults;
    // Has to come before screens(), which measures texts with these fonts.
    Fonts fonts = loadFonts(sources, mockFaults);
    // Opening a file for writing doesn't create its directory, so this one must exist before the
    // first mock is written.
    fs::create_directories(fs::path(output) / "mock");
    // The zero character stands for no arrows and gives "hud"; the others give "hud-l", "hud-m"
    // and "hud-r".
    for (char arrows : {'\0', 'l', 'm', 'r'}) {
        Screen hud{std::string("hud") + (arrows ? std::string("-") + arrows : ""), hudLayout(arrows), {}};
        writeBytes(fs::path(output) / "mock" / (hud.name + ".png"),
                   encodePng(mockScreen(hud, art, fonts, missing, mockFaults)));
    }
    for (const Screen& screen : screens(fonts))
        writeBytes(fs::path(output) / "mock" / (screen.name + ".png"),
                   encodePng(mockScreen(screen, art, fonts, missing, mockFaults)));

    // The checks, as the tests run them, in one list to read beside the sheets.
    Diagnostics diagnostics;
    std::ifstream paletteIn(sources + "/art/palette.txt");
    std::stringstream paletteText;
    paletteText << paletteIn.rdbuf();
    Palette palette = Palette::parse("content/art/palette.txt", paletteText.str(), diagnostics);
    // Faults from loading the art come first; the later checks append theirs, so the report
    // follows the order of the steps here.
    std::vector<std::string> faults = art.faults;
    for (const auto& name : missing)
        faults.push_back("mock screens: no built frame for " + name);
    faults.insert(faults.end(), mockFaults.begin(), mockFaults.end());
    for (const auto& f : checkPalette(palette, "content/art/palette.txt"))
        faults.push_back(f);
    std::ifstream exemptIn(sources + "/EXEMPTIONS.txt");
    std::stringstream exemptText;
    exemptText << exemptIn.rdbuf();
    // The callback tells the parser whether an exemption names something that exists. With an
    // empty animation name any animation of the sprite will do, so a sprite without animations is
    // not found.
    auto exemptions = parseExemptions(
        "content/EXEMPTIONS.txt", exemptText.str(),
        [&](const std::string& asset, const std::string& anim) {
            for (const auto& s : art.sprites)
                if (s.name == asset)
                    for (const auto& a : s.animations)
                        if (anim.empty() || a.name == anim)
                            return true;
            return false;
        },
        diagnostics);
    // Read after both parsers have run, since the palette and the exemptions write to the same
    // diagnostics.
    for (const auto& line : diagnostics.lines())
        faults.push_back(line);
    // The water's brightness is the same for all sprites, so it is worked out once and handed to
    // each check.
    double sea = meanLuminance(art.water);
    std::ofstream report(fs::path(output) / "checks.txt");
    int standIns = 0;
    for (const auto& sprite : art.sprites) {
        // The flag adds 1 for a marked sprite and 0 otherwise.
        standIns += sprite.standIn;
        for (const auto& f : checkSprite(sprite, palette, sea, exemptions))
            faults.push_back(f);
    }
    // The summary line carries the number of faults, so it can be written only after the last
    // check has added its own.
    report << art.sprites.size() << " sprites, " << standIns << " stand-ins, " << faults.size()
           << " faults\n";
    for (const auto& f : faults)
        report << f << "\n";
    std::cout << "review: " << art.sprites.size() << " contact sheets in " << output << "; " << faults.size()
              << " art faults (checks.txt)\n";
    // The same list goes to the error stream, so the faults can be read without opening
    // checks.txt.
    for (const auto& f : faults)
        std::cerr << f << "\n";
    return faults.empty() ? 0 : 1;
}
