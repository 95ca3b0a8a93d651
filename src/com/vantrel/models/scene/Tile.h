#pragma once

#include "platform/geom/Rectangle.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace platform::display {
class BitmapData;
class Tileset;
} // namespace platform::display
namespace platform::geom {
struct Point;
}

namespace com::vantrel::models::scene {

class AutotileFormat;
class Tileset;

// One tile of a tile set: drawn from the set's sheet, or animated from a strip of its own; an autotile
// has one sub-tile per corner set of its format, each with its own strip.
class Tile {
public:
    using Durations = std::shared_ptr<const std::vector<int>>;
    using Image = std::shared_ptr<platform::display::BitmapData>;

    Tile(int tileID, int collisionID, std::string metadata, int frameIndex, Durations durations,
         std::shared_ptr<AutotileFormat> autotileFormat,
         std::shared_ptr<std::unordered_set<int>> autotileMergeSet, Tileset* parent);
    // Virtual only so that tests can watch the engine's calls.
    virtual ~Tile() = default;

    // Advances at most one frame a call; the rest of the time carries over.
    virtual void update(double elapsed);
    // The current frame's rectangle in the tile's own strip.
    platform::geom::Rectangle getSource(int tileWidth, int tileHeight) const;
    void loadGraphics();
    void unloadGraphics();
    void loadAnimationPixels(const Image& image);
    // One image per animation index of the format; empty when the strip or format cannot be cut.
    std::vector<Image> createAutotileAnimations(const Image& strip, const AutotileFormat& format) const;
    // Fills and returns dummyRect: the half-tile piece at the point, offset by x pixels.
    static const platform::geom::Rectangle& sourceRect(const platform::geom::Point& point, double xOffset);

    int frameCount() const { return durations ? static_cast<int>(durations->size()) : 0; }

    int tileID;
    int collisionID;
    std::string metadata;
    int frameIndex;
    Tileset* parent;
    std::shared_ptr<AutotileFormat> autotileFormat;
    // Null unless the tile is an autotile.
    std::shared_ptr<std::vector<std::shared_ptr<Tile>>> autotiles;
    std::shared_ptr<std::unordered_set<int>> autotileMergeSet;
    Image pixels;
    // Shared with the sub-tiles.
    Durations durations;
    int currFrame = 0;
    int currTime = 0;
    bool updateSource = false;
    // One rectangle per frame over pixels, frame i having ID i.
    std::shared_ptr<platform::display::Tileset> data;

    static platform::geom::Rectangle dummyRect;
};

} // namespace com::vantrel::models::scene
