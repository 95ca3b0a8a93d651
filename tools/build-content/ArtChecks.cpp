/*
 * Checks the built images against three rules, palette, outline and single pixel, and turns each
 * breach into a line of text. loadBuiltArt() reads the declarations, cuts the built sheets into
 * frames and collects the faults it meets on the way. checkSprite() then takes one of those
 * sprites, the palette, the water's luminance and the parsed exemptions, and runs the pixel tests
 * on each frame. The functions share no state: what one finds reaches the next through the caller.
 * parseExemptions() files its errors in the Diagnostics it is given, while the other checks return
 * theirs.
 */
#include "build-content/ArtChecks.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace content {

// The pixel is packed as 0xRRGGBBAA and its alpha plays no part. For 0x393457FF the channels are
// 57, 52 and 87, which gives about 0.218.
double luminance(std::uint32_t rgba) {
    double r = ((rgba >> 24) & 0xff) / 255.0, g = ((rgba >> 16) & 0xff) / 255.0,
           b = ((rgba >> 8) & 0xff) / 255.0;
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

std::vector<Exemption>
parseExemptions(const std::string& file, const std::string& text,
                const std::function<bool(const std::string&, const std::string&)>& exists,
                Diagnostics& diagnostics) {
    // Each line yields one exemption or at most one error, since the first failed check moves on
    // to the next line.
    std::vector<Exemption> out;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // getline() removes only the line feed. A carriage return left here would end up in the
        // reason, or make a blank line look like an exemption.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos || line.rfind("//", 0) == 0)
            continue;
        std::istringstream words(line);
        Exemption e;
        std::string target;
        words >> target >> e.rule;
        // The reason is the whole rest of the line, spaces included. With only two words on the
        // line it stays empty, which is reported below.
        std::getline(words >> std::ws, e.reason);
        e.where = {file, number, 1};
        // The split is at the first dot: "ship.idle.2" gives the asset "ship" and the animation
        // "idle.2". Without a dot the whole word is the asset and the animation stays empty.
        auto dot = target.find('.');
        e.asset = target.substr(0, dot);
        if (dot != std::string::npos)
            e.animation = target.substr(dot + 1);
        // A line with a single word arrives here with an empty rule and is refused too.
        if (e.rule != "palette" && e.rule != "outline" && e.rule != "single-pixel") {
            diagnostics.error(e.where,
                              "the rule '" + e.rule + "' is not one of palette, outline, single-pixel");
            continue;
        }
        if (e.reason.empty()) {
            diagnostics.error(e.where,
                              "the exemption of '" + target + "' from " + e.rule + " gives no reason");
            continue;
        }
        if (!exists(e.asset, e.animation)) {
            diagnostics.error(e.where, "the exemption names '" + target + "', which is no asset");
            continue;
        }
        out.push_back(std::move(e));
    }
    return out;
}

bool needsOutline(int group) {
    return group == 0 || group == 1 || group == 3 || group == 5 || group == 6;
}

// Built on needsOutline(), so a group added there is held to this rule as well.
bool heldToSinglePixels(int group) {
    return needsOutline(group) || group == 4;
}

namespace {

// A position outside the image counts as clear, so callers may ask about neighbours without
// checking bounds. Any alpha above 0 counts as opaque, even 1.
bool opaque(const Image& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width && y < image.height && (image.at(x, y) & 0xff) != 0;
}

// An exemption without an animation covers all animations of its asset, but still only the one
// rule it names.
bool exempt(const std::vector<Exemption>& list, const std::string& asset, const std::string& animation,
            const std::string& rule) {
    for (const auto& e : list)
        if (e.asset == asset && e.rule == rule && (e.animation.empty() || e.animation == animation))
            return true;
    return false;
}

std::string fixed(double value) {
    std::ostringstream out;
    out.precision(3);
    out << std::fixed << value;
    return out.str();
}

} // namespace

double edgeContrast(const Image& frame, double waterLuminance) {
    double sum = 0;
    int count = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            if (!opaque(frame, x, y))
                continue;
            // Only the four direct neighbours decide, so a clear pixel at a corner does not make
            // an edge. A solid 3 x 3 frame has 8 edge pixels: the outer ones touch the frame's
            // side, and the centre is skipped.
            if (opaque(frame, x - 1, y) && opaque(frame, x + 1, y) && opaque(frame, x, y - 1) &&
                opaque(frame, x, y + 1))
                continue;
            sum += luminance(frame.at(x, y));
            ++count;
        }
    // The mean is taken first and the difference after, so edge pixels of 0.2 and 0.8 against
    // water of 0.5 give 0, not 0.3. A real contrast cannot be negative, which leaves -1 free to
    // mean that nothing was measured.
    return count == 0 ? -1 : std::abs(sum / count - waterLuminance);
}

// Scans row by row from the top left. px and py are written only when the result is true.
bool isolatedPixel(const Image& frame, int& px, int& py) {
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            if (!opaque(frame, x, y))
                continue;
            bool paired = false;
            // The pixel itself is left out by (dx || dy), otherwise it would pair with itself.
            // Whole values are compared, so the same colour with another alpha is no partner.
            for (int dy = -1; dy <= 1 && !paired; ++dy)
                for (int dx = -1; dx <= 1 && !paired; ++dx)
                    paired = (dx || dy) && opaque(frame, x + dx, y + dy) &&
                             frame.at(x + dx, y + dy) == frame.at(x, y);
            if (!paired) {
                px = x, py = y;
                return true;
            }
        }
    return false;
}

// An image without opaque pixels gives 0, the same as a black one, unlike edgeContrast() with its
// -1.
double meanLuminance(const Image& image) {
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (opaque(image, x, y))
                sum += luminance(image.at(x, y)), ++count;
    return count ? sum / count : 0;
}

// Both tests run, so one palette can give two faults. Exactly 32 colours still pass.
std::vector<std::string> checkPalette(const Palette& palette, const std::string& file) {
    std::vector<std::string> faults;
    if (palette.size() > maxPaletteColours)
        faults.push_back(file + ": palette: " + std::to_string(palette.size()) + " colours, more than " +
                         std::to_string(maxPaletteColours));
    // The message spells the colour out by hand, so it has to be changed together with fadeColour.
    if (!palette.containsColour(fadeColour))
        faults.push_back(file + ": palette: the fade colour #393457FF is missing");
    return faults;
}

std::vector<std::string> checkSprite(const CheckedSprite& sprite, const Palette& palette,
                                     double waterLuminance, const std::vector<Exemption>& exemptions) {
    std::vector<std::string> faults;
    for (const auto& anim : sprite.animations) {
        for (std::size_t f = 0; f < anim.frames.size(); ++f) {
            const Image& frame = anim.frames[f];
            std::string where =
                sprite.file + ": animation '" + anim.name + "' frame " + std::to_string(f) + ": ";
            if (!exempt(exemptions, sprite.name, anim.name, "palette")) {
                // found ends both loops, so a frame reports only its first foreign colour. Clear
                // pixels are looked up like the rest, with their full value.
                for (int y = 0, found = 0; y < frame.height && !found; ++y)
                    for (int x = 0; x < frame.width && !found; ++x)
                        if (!palette.containsColour(frame.at(x, y))) {
                            char colour[16];
                            std::snprintf(colour, sizeof colour, "#%08X", frame.at(x, y));
                            faults.push_back(where + "palette: the colour " + colour + " at " +
                                             std::to_string(x) + "," + std::to_string(y) +
                                             " is not in the palette");
                            found = 1;
                        }
            }
            if (sprite.standIn)
                continue;
            if (needsOutline(sprite.group) && !exempt(exemptions, sprite.name, anim.name, "outline")) {
                double contrast = edgeContrast(frame, waterLuminance);
                // The lower bound lets a frame without opaque pixels through, for which the
                // contrast is -1. A contrast of exactly 0.25 passes.
                if (contrast >= 0 && contrast < minOutlineContrast)
                    faults.push_back(where + "outline: the edge contrast against SeaWater is " +
                                     fixed(contrast) + ", below " + fixed(minOutlineContrast));
            }
            int x = 0, y = 0;
            // isolatedPixel() comes last in the condition, so it runs only for groups under the
            // rule and without an exemption. It fills x and y for the message.
            if (heldToSinglePixels(sprite.group) &&
                !exempt(exemptions, sprite.name, anim.name, "single-pixel") && isolatedPixel(frame, x, y))
                faults.push_back(where + "single-pixel: the pixel at " + std::to_string(x) + "," +
                                 std::to_string(y) + " has no neighbour of its colour");
        }
    }
    return faults;
}

} // namespace content

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace content {

BuiltArt loadBuiltArt(const std::string& sources, const std::string& built) {
    namespace fs = std::filesystem;
    BuiltArt art;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(sources + "/data/resources/actors"))
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    // A directory is listed in no fixed order; sorting keeps sprites and faults in the same order
    // from run to run.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::ifstream in(path);
        // With exceptions turned off, bad JSON comes back as a discarded value. A file that cannot
        // be opened reads as empty and ends the same way.
        auto json = nlohmann::json::parse(in, nullptr, false);
        if (json.is_discarded()) {
            art.faults.push_back(path.string() + ": malformed JSON");
            continue;
        }
        CheckedSprite sprite;
        sprite.name = json.value("name", "");
        sprite.group = json.value("groupID", 0);
        sprite.file = "content/art/sprites/" + sprite.name + ".txt";
        sprite.standIn = !fs::exists(sources + "/art/sprites/" + sprite.name + ".txt");
        // The sheet's file name comes from this ID and the animation's index: id 7 and index 0
        // give sprite-1007-0.png.
        int spriteID = 1000 + json.value("id", 0);
        const auto& anims = json["animations"];
        for (std::size_t i = 0; i < anims.size(); ++i) {
            const auto& a = anims[i];
            CheckedAnimation anim;
            anim.name = a.value("name", "");
            int frames = a.value("frames", 1), w = a["size"][0], h = a["size"][1];
            std::string file = built + "/assets/graphics/1x/sprite-" + std::to_string(spriteID) + "-" +
                               std::to_string(i) + ".png";
            Image sheet = readPng(file);
            // Frames lie side by side in one row, so 4 frames of 16 x 16 need a sheet of 64 x 16.
            // A sheet of another size drops only its own animation; the sprite and its other
            // animations are still checked.
            if (sheet.width != w * frames || sheet.height != h) {
                art.faults.push_back(sprite.file + ": animation '" + anim.name + "': size: the sheet is " +
                                     std::to_string(sheet.width) + " x " + std::to_string(sheet.height) +
                                     ", declared " + std::to_string(frames) + " frames of " +
                                     std::to_string(w) + " x " + std::to_string(h));
                continue;
            }
            // Frame f starts at column f * w, so frame 2 of width 16 starts at 32. The size test
            // above keeps these reads inside the sheet.
            for (int f = 0; f < frames; ++f) {
                Image frame(w, h);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        frame.set(x, y, sheet.at(f * w + x, y));
                anim.frames.push_back(std::move(frame));
            }
            // One number holds for all frames, and a list gives each frame its own. Without
            // either, each frame gets 100.
            const auto& d = a.contains("durations") ? a["durations"] : nlohmann::json(100);
            for (int f = 0; f < frames; ++f)
                anim.durations.push_back(d.is_array() ? d.at(f).get<int>() : d.get<int>());
            anim.loop = a.value("loop", false);
            sprite.animations.push_back(std::move(anim));
        }
        art.sprites.push_back(std::move(sprite));
    }
    std::ifstream in(sources + "/data/resources/backgrounds.json");
    auto backgrounds = nlohmann::json::parse(in, nullptr, false);
    if (!backgrounds.is_discarded())
        for (const auto& b : backgrounds.value("backgrounds", nlohmann::json::array()))
            if (b.value("name", "") == "SeaWater")
                art.water = readPng(built + "/assets/graphics/1x/background-" +
                                    std::to_string(b.value("id", 0)) + "-0.png");
    // One test for several causes: malformed backgrounds, none named SeaWater, or an unreadable
    // picture. It relies on an unfilled image having a width of 0.
    if (art.water.width == 0)
        art.faults.push_back("content/art/backgrounds/SeaWater.txt: the built water cannot be read");
    return art;
}

} // namespace content
