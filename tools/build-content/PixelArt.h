#pragma once

#include "build-content/Diagnostics.h"
#include "build-content/Image.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace content {

// The shared palette: one character per colour, "." transparent.
class Palette {
public:
    // Lines "c #RRGGBBAA"; "//" starts a comment line.
    static Palette parse(const std::string& file, const std::string& text, Diagnostics& diagnostics);

    bool has(char c) const { return m_colours.count(c) > 0; }
    std::uint32_t colour(char c) const;
    bool containsColour(std::uint32_t rgba) const;
    void add(char c, std::uint32_t rgba) { m_colours[c] = rgba; }
    // The distinct colours, transparent left out: characters may share one.
    std::size_t size() const;

private:
    std::map<char, std::uint32_t> m_colours{{'.', 0}};
};

// One collision shape in frame pixels.
struct ArtShape {
    enum class Kind { Box, Circle, Polygon };
    Kind kind = Kind::Box;
    double x = 0, y = 0, w = 0, h = 0, r = 0;
    std::vector<std::pair<double, double>> points; // polygons
    bool sensor = true;
};

struct ArtAnimation {
    std::string name;
    int width = 0; // one frame
    int height = 0;
    std::vector<Image> frames;
    std::vector<int> durations; // ms per frame
    bool loop = false;
    bool hasOrigin = false;
    int originX = 0;
    int originY = 0;
    std::vector<ArtShape> shapes; // empty: the builder's default shape
    SourcePos where;
};

struct ArtSheet {
    int width = 0; // the header's frame size
    int height = 0;
    std::vector<ArtAnimation> animations;
};

// Finds frame `frame` of another source's animation for a stamp; null, with the reason in `fault`, when
// there is none.
using StampLookup = std::function<const Image*(const std::string& sprite, const std::string& animation,
                                               int frame, std::string& fault)>;

// Reads a pixel-art source: a header "palette palette.txt" (optional) and "sprite W H" (or "background W H"),
// then one block per animation:
//   animation NAME / size W H / durations D... / loop / origin X Y /
//   shape box X Y W H | shape circle X Y R | shape polygon X Y X Y X Y... (then "solid" for a solid shape)
//   frame, followed by H rows of W palette characters;
//   stamp SPRITE.ANIM[FRAME] at X,Y: the other source's frame drawn over the last frame, clear pixels left;
//   derive fill N X0 DX: N frames from the grids "frame empty" and "frame full": frame i takes the full grid
//     left of column X0 + (N - 1 - i) * DX and the empty grid from there on;
//   derive from ANIM [rotate 90|180|270] [mirror]: another animation's frames turned clockwise, then
//     mirrored left to right; its durations unless the block gives its own.
// One duration serves every frame. Every fault is filed; the sheet holds what could be read.
ArtSheet parseArt(const std::string& file, const std::string& text, const Palette& palette,
                  Diagnostics& diagnostics, const StampLookup& stamps = {});

// A frame turned clockwise by 0, 90, 180 or 270 degrees, then mirrored left to right when asked.
Image turned(const Image& image, int degrees, bool mirror);

// Checks a polygon: three or more distinct points, convex. Empty when it is fine, else the reason.
std::string polygonFault(const std::vector<std::pair<double, double>>& points);

// A marked stand-in frame: a box of the size in the fill colour with a border, and a mark whose place
// tells the frames apart.
Image standInFrame(int width, int height, int frame, std::uint32_t fill, std::uint32_t border,
                   std::uint32_t mark);

} // namespace content
