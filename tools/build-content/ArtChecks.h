#pragma once

#include "build-content/Diagnostics.h"
#include "build-content/Image.h"
#include "build-content/PixelArt.h"

#include <functional>
#include <string>
#include <vector>

namespace content {

// The quality rules of the game's art, checked on the built images. Each fault is one line naming the
// source, the animation and frame, the rule and the measured value against its limit.

inline constexpr std::size_t maxPaletteColours = 32;
inline constexpr std::uint32_t fadeColour = 0x393457FF; // the scene fades into it, so the backdrops do too
inline constexpr double minOutlineContrast = 0.25;

// Relative luminance 0..1 of the stored sRGB values (Rec. 709 weights).
double luminance(std::uint32_t rgba);

// A rule broken on purpose: "ASSET[.ANIMATION] RULE REASON...".
struct Exemption {
    std::string asset;
    std::string animation; // empty: every animation
    std::string rule;      // "palette", "outline" or "single-pixel"
    std::string reason;
    SourcePos where;
};
// `exists(asset, animation)` tells whether the asset (and the animation, when one is named) exists; an
// exemption of a missing asset, of an unknown rule or without a reason is filed as an error.
std::vector<Exemption>
parseExemptions(const std::string& file, const std::string& text,
                const std::function<bool(const std::string&, const std::string&)>& exists,
                Diagnostics& diagnostics);

struct CheckedAnimation {
    std::string name;
    std::vector<Image> frames;
    std::vector<int> durations; // as declared
    bool loop = false;
};
struct CheckedSprite {
    std::string name;
    std::string file; // the art source, as errors name it
    int group = 0;
    bool standIn = false; // a generated stand-in: only the palette applies
    std::vector<CheckedAnimation> animations;
};

// Groups whose edges must read against the water: the player and title actors, enemies, enemy shots,
// player shots and pickups.
bool needsOutline(int group);
// Groups held to the single-pixel rule: the same and the enemy shields.
bool heldToSinglePixels(int group);

// The mean luminance of the frame's edge pixels (opaque, beside a clear pixel or the frame's side) less the
// water's, as a magnitude; negative when the frame has no opaque pixel.
double edgeContrast(const Image& frame, double waterLuminance);
// The first opaque pixel with no 8-neighbour of its own colour, if any.
bool isolatedPixel(const Image& frame, int& x, int& y);

// The palette's own faults: too many colours, or the fade colour missing.
std::vector<std::string> checkPalette(const Palette& palette, const std::string& file);
// Every fault of one sprite, exemptions applied.
std::vector<std::string> checkSprite(const CheckedSprite& sprite, const Palette& palette,
                                     double waterLuminance, const std::vector<Exemption>& exemptions);

// The mean luminance of a background frame's opaque pixels.
double meanLuminance(const Image& image);

} // namespace content

namespace content {

// The built sprites of every actor type of a content folder: the declaration read from its data, the
// frames cut from the built 1x sheets. A sheet that cannot be read, or of another size than declared,
// is filed as a fault.
struct BuiltArt {
    std::vector<CheckedSprite> sprites;
    Image water; // SeaWater's first frame
    std::vector<std::string> faults;
};
BuiltArt loadBuiltArt(const std::string& sources, const std::string& built);

} // namespace content
