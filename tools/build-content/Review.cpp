// review-content: contact sheets and animated previews of the built art, for looking at by eye.
//   review-content --source DIR --built DIR --output DIR
// Writes <Type>.png (each animation's frames in a row on the water, labelled, at 4x), <Type>-<anim>.png
// (an animated PNG of each looping animation at its real timings), mock/<screen>.png (the screens composed
// from their placement tables) and checks.txt (the art checks). It fails when an art check fails.
#include "build-content/ArtChecks.h"
#include "build-content/FontGlyphs.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

using namespace content;
namespace fs = std::filesystem;

constexpr int zoom = 4;
constexpr std::uint32_t ink = 0xF4F7FFFF, shade = 0x1B1530FF;

// Labels in the stand-in glyphs: small, always there, independent of the game's fonts.
int drawText(Image& image, const GlyphSet& glyphs, int x, int y, const std::string& text) {
    for (char c : text) {
        std::uint32_t code = static_cast<unsigned char>(c);
        if (c >= 'a' && c <= 'z')
            code = c - 'a' + 'A';
        for (const Glyph& g : glyphs.glyphs) {
            if (g.code != code)
                continue;
            for (std::size_t r = 0; r < g.rows.size(); ++r)
                for (std::size_t i = 0; i < g.rows[r].size(); ++i)
                    if (g.rows[r][i] != '.')
                        image.set(x + static_cast<int>(i), y + g.yoffset + static_cast<int>(r),
                                  g.rows[r][i] == '#' ? ink : shade);
            x += g.advance + glyphs.spacing;
            break;
        }
    }
    return x;
}

int textWidth(const GlyphSet& glyphs, const std::string& text) {
    Image scratch(1, 1);
    return drawText(scratch, glyphs, 0, 0, text);
}

// The water behind a picture: SeaWater tiled from the top-left corner.
void water(Image& image, const Image& sea) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.set(x, y, sea.width ? sea.at(x % sea.width, y % sea.height) : 0x2B4F7AFF);
}

void overlay(Image& target, const Image& picture, int x0, int y0) {
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            std::uint32_t p = picture.at(x, y);
            int alpha = p & 0xff;
            if (alpha == 0)
                continue;
            if (alpha == 255) {
                target.set(x0 + x, y0 + y, p);
                continue;
            }
            std::uint32_t q = target.at(x0 + x, y0 + y), out = 0xff;
            for (int shift : {24, 16, 8}) {
                int a = (p >> shift) & 0xff, b = (q >> shift) & 0xff;
                out |= static_cast<std::uint32_t>((a * alpha + b * (255 - alpha)) / 255) << shift;
            }
            target.set(x0 + x, y0 + y, out);
        }
}

std::string label(const CheckedAnimation& anim) {
    std::ostringstream out;
    out << anim.name << " " << anim.frames.size() << "F";
    bool same = true;
    for (int d : anim.durations)
        same = same && d == anim.durations[0];
    if (same && !anim.durations.empty())
        out << " X" << anim.durations[0];
    else
        for (int d : anim.durations)
            out << " " << d;
    if (anim.loop)
        out << " LOOP";
    return out.str();
}

Image contactSheet(const CheckedSprite& sprite, const Image& sea, const GlyphSet& glyphs) {
    constexpr int gap = 3, labelHeight = 8;
    int width = textWidth(glyphs, sprite.name + " G" + std::to_string(sprite.group)) + 2 * gap, height = labelHeight + gap;
    for (const auto& anim : sprite.animations) {
        int w = anim.frames.empty() ? 0 : anim.frames[0].width, h = anim.frames.empty() ? 0 : anim.frames[0].height;
        width = std::max({width, gap + static_cast<int>(anim.frames.size()) * (w + gap), textWidth(glyphs, label(anim)) + 2 * gap});
        height += labelHeight + h + gap;
    }
    Image sheet(width, height);
    water(sheet, sea);
    drawText(sheet, glyphs, gap, 1, sprite.name + (sprite.standIn ? " STAND-IN" : "") + " G" + std::to_string(sprite.group));
    int y = labelHeight + gap;
    for (const auto& anim : sprite.animations) {
        drawText(sheet, glyphs, gap, y, label(anim));
        y += labelHeight;
        int x = gap;
        for (const Image& frame : anim.frames) {
            overlay(sheet, frame, x, y);
            x += frame.width + gap;
        }
        y += (anim.frames.empty() ? 0 : anim.frames[0].height) + gap;
    }
    return sheet.scaled(zoom);
}

std::uint32_t crc(const std::uint8_t* data, std::size_t size, std::uint32_t c = 0xffffffffu) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t v = n;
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

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift : {24, 16, 8, 0})
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& body) {
    put32(out, static_cast<std::uint32_t>(body.size()));
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    put32(out, crc(typed.data(), typed.size()) ^ 0xffffffffu);
}

// An animated PNG: each frame a PNG's image data, shown for its own duration, looping forever.
std::vector<std::uint8_t> animatedPng(const std::vector<Image>& frames, const std::vector<int>& durations) {
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::uint32_t sequence = 0;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        std::vector<std::uint8_t> png = encodePng(frames[f]);
        std::vector<std::uint8_t> data;
        std::vector<std::uint8_t> header;
        for (std::size_t at = 8; at + 12 <= png.size();) {
            std::uint32_t length = (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
            std::string type(png.begin() + at + 4, png.begin() + at + 8);
            auto body = std::vector<std::uint8_t>(png.begin() + at + 8, png.begin() + at + 8 + length);
            if (type == "IHDR")
                header = body;
            else if (type == "IDAT")
                data.insert(data.end(), body.begin(), body.end());
            at += 12 + length;
        }
        if (f == 0) {
            chunk(out, "IHDR", header);
            std::vector<std::uint8_t> control;
            put32(control, static_cast<std::uint32_t>(frames.size()));
            put32(control, 0);
            chunk(out, "acTL", control);
        }
        std::vector<std::uint8_t> control;
        put32(control, sequence++);
        put32(control, frames[f].width);
        put32(control, frames[f].height);
        put32(control, 0);
        put32(control, 0);
        int ms = f < durations.size() ? durations[f] : 100;
        control.insert(control.end(), {static_cast<std::uint8_t>(ms >> 8), static_cast<std::uint8_t>(ms), 0x03, 0xe8, 0, 0});
        chunk(out, "fcTL", control);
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

void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// One actor of a mock screen: its type, animation and frame, top-left corner in scene pixels.
struct Placed {
    const char* type;
    const char* animation;
    int frame;
    int x, y;
};

// The HUD of a run on the 80 x 140 screen: hearts, the pause and mute buttons, the ring counter, the energy bar
// with the power gem above it, and the two arrows when the arrow scheme is chosen ("l", "m" or "r").
std::vector<Placed> hudLayout(char arrows) {
    constexpr int W = 80, H = 140, B = 132;
    std::vector<Placed> out{{"PauseButton", "pause", 0, W - 10, 1}, {"MuteButton", "unmute", 0, W - 18, 2}};
    for (int i = 1; i <= 5; ++i)
        out.push_back({"HeartIcon", "heart", 0, 1 + 8 * (i - 1), 1});
    int barX = W - 34;
    if (arrows) {
        int left = arrows == 'm' ? W - 38 : 0, right = arrows == 'l' ? 19 : W - 19;
        barX = arrows == 'l' ? W - 34 : arrows == 'r' ? W / 2 - 15 : 2;
        out.push_back({"RingCounter", "ring", 0, 2, 10});
        out.push_back({"LeftArrow", "up", 0, left, H - 26});
        out.push_back({"RightArrow", "up", 0, right, H - 26});
    } else {
        out.push_back({"RingCounter", "ring", 0, 2, B - 1});
    }
    out.push_back({"EnergyBar", "bar", 8, barX, B});
    out.push_back({"AbilityIcon", "full", 0, barX, B - 9});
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

// The other screens, each from its placement table on the 80 x 140 screen (top-left corners).
struct Screen {
    const char* name;
    std::vector<Placed> placed;
};
std::vector<Screen> screens() {
    std::vector<Placed> title{{"TitleLogo", "logo", 0, 6, 4},       {"bigbubble", "no", 0, 12, 52},
                              {"PauseButton", "pause", 0, 70, 1},   {"MuteButton", "unmute", 0, 62, 2},
                              {"TitleButton", "about", 0, 18, 118}, {"TitleButton", "stats", 0, 48, 118},
                              {"TitleButton", "infoblerb", 0, 33, 118}, {"TitleButton", "rate", 0, 6, -3}};
    std::vector<Placed> titlePlay = title, titleChest = title;
    titlePlay.push_back({"TitleButton", "play", 0, 33, 98});
    titleChest.push_back({"DailyChest", "closed", 0, 27, 91});
    std::vector<Placed> menu{{"MenuBackdrop", "shade", 0, 0, 0}};
    std::vector<Placed> pause = menu, options = menu;
    for (int y : {55, 44, 66, 77, 88})
        pause.push_back({"MenuButton", "button", 0, 6, y});
    for (int y : {36, 47, 91})
        options.push_back({"MenuButton", "button", 0, 6, y});
    options.push_back({"MenuButton", "slider", 0, 6, 69});
    options.push_back({"MenuButton", "sliderplus", 0, 6, 58});
    options.push_back({"MusicPlayer", "0", 0, 1, 80});
    options.push_back({"MenuButton", "back", 0, 4, 122});
    std::vector<Placed> character = menu;
    character.push_back({"bigbubble", "sheet", 0, 8, 6});
    character.push_back({"AbilityChooserLeft", "1", 0, 2, 63});
    character.push_back({"AbilityChooserRight", "1", 0, 66, 63});
    character.push_back({"MenuButton", "back", 0, 4, 122});
    std::vector<Placed> gameOver{{"GameOverBanner", "banner", 0, 13, 7},
                                 {"GameOverButton", "totitle1", 0, 12, 112},
                                 {"GameOverButton", "cont", 0, 32, 112},
                                 {"GameOverButton", "playagain", 0, 53, 112}};
    std::vector<Placed> gameOverChest{{"GameOverBanner", "banner", 0, 13, 29}, {"DailyChest", "closed", 0, 27, 91}};
    std::vector<Placed> shop{{"Shopkeeper", "idle", 0, 29, 20},
                             {"ShopButton", "speed", 0, 13, 79},
                             {"ShopButton", "magnet", 0, 33, 79},
                             {"ShopButton", "heart", 0, 53, 79},
                             {"ShopButton", "goodbye", 0, 33, 108}};
    std::vector<Placed> confirm{{"Shopkeeper", "idle", 0, 29, 20},
                                {"ShopButton", "deny", 0, 13, 91},
                                {"ShopButton", "confirm", 0, 53, 91}};
    return {{"title", titlePlay},       {"title-chest", titleChest}, {"pause-menu", pause},
            {"options", options},       {"character-sheet", character}, {"game-over", gameOver},
            {"game-over-chest", gameOverChest}, {"shop", shop},          {"shop-confirm", confirm}};
}

Image mockScreen(const std::vector<Placed>& placed, const BuiltArt& art, std::vector<std::string>& missing) {
    Image screen(80, 140);
    water(screen, art.water);
    for (const Placed& p : placed) {
        const Image* frame = nullptr;
        for (const auto& sprite : art.sprites)
            if (sprite.name == p.type)
                for (const auto& anim : sprite.animations)
                    if (anim.name == p.animation && p.frame < static_cast<int>(anim.frames.size()))
                        frame = &anim.frames[p.frame];
        if (!frame) {
            missing.push_back(std::string(p.type) + "." + p.animation);
            continue;
        }
        overlay(screen, *frame, p.x, p.y);
    }
    return screen.scaled(zoom);
}

} // namespace

int main(int argc, char** argv) {
    std::string sources, built, output;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i];
        (arg == "--source" ? sources : arg == "--built" ? built : arg == "--output" ? output : arg) = argv[i + 1];
    }
    if (sources.empty() || built.empty() || output.empty()) {
        std::cerr << "usage: review-content --source DIR --built DIR --output DIR\n";
        return 2;
    }
    fs::create_directories(output);
    BuiltArt art = loadBuiltArt(sources, built);
    GlyphSet glyphs = builtInGlyphs();
    for (const auto& sprite : art.sprites) {
        writeBytes(fs::path(output) / (sprite.name + ".png"), encodePng(contactSheet(sprite, art.water, glyphs)));
        for (const auto& anim : sprite.animations) {
            if (!anim.loop || anim.frames.size() < 2)
                continue;
            std::vector<Image> frames;
            for (const Image& frame : anim.frames) {
                Image cell(frame.width + 4, frame.height + 4);
                water(cell, art.water);
                overlay(cell, frame, 2, 2);
                frames.push_back(cell.scaled(zoom));
            }
            writeBytes(fs::path(output) / (sprite.name + "-" + anim.name + ".png"), animatedPng(frames, anim.durations));
        }
    }
    // Mock screens from the placement tables, before the behaviours exist.
    std::vector<std::string> missing;
    fs::create_directories(fs::path(output) / "mock");
    for (char arrows : {'\0', 'l', 'm', 'r'})
        writeBytes(fs::path(output) / "mock" / (std::string("hud") + (arrows ? std::string("-") + arrows : "") + ".png"),
                   encodePng(mockScreen(hudLayout(arrows), art, missing)));
    for (const Screen& screen : screens())
        writeBytes(fs::path(output) / "mock" / (std::string(screen.name) + ".png"),
                   encodePng(mockScreen(screen.placed, art, missing)));

    // The checks, as the tests run them, in one list to read beside the sheets.
    Diagnostics diagnostics;
    std::ifstream paletteIn(sources + "/art/palette.txt");
    std::stringstream paletteText;
    paletteText << paletteIn.rdbuf();
    Palette palette = Palette::parse("content/art/palette.txt", paletteText.str(), diagnostics);
    std::vector<std::string> faults = art.faults;
    for (const auto& name : missing)
        faults.push_back("mock screens: no built frame for " + name);
    for (const auto& f : checkPalette(palette, "content/art/palette.txt"))
        faults.push_back(f);
    std::ifstream exemptIn(sources + "/EXEMPTIONS.txt");
    std::stringstream exemptText;
    exemptText << exemptIn.rdbuf();
    auto exemptions = parseExemptions("content/EXEMPTIONS.txt", exemptText.str(),
                                      [&](const std::string& asset, const std::string& anim) {
                                          for (const auto& s : art.sprites)
                                              if (s.name == asset)
                                                  for (const auto& a : s.animations)
                                                      if (anim.empty() || a.name == anim)
                                                          return true;
                                          return false;
                                      },
                                      diagnostics);
    for (const auto& line : diagnostics.lines())
        faults.push_back(line);
    double sea = meanLuminance(art.water);
    std::ofstream report(fs::path(output) / "checks.txt");
    int standIns = 0;
    for (const auto& sprite : art.sprites) {
        standIns += sprite.standIn;
        for (const auto& f : checkSprite(sprite, palette, sea, exemptions))
            faults.push_back(f);
    }
    report << art.sprites.size() << " sprites, " << standIns << " stand-ins, " << faults.size() << " faults\n";
    for (const auto& f : faults)
        report << f << "\n";
    std::cout << "review: " << art.sprites.size() << " contact sheets in " << output << "; " << faults.size()
              << " art faults (checks.txt)\n";
    for (const auto& f : faults)
        std::cerr << f << "\n";
    return faults.empty() ? 0 : 1;
}
