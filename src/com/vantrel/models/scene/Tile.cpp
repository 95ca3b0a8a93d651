/*
 * Animates a tile and cuts its strip image into frames. The constructor builds the sub-tiles of an
 * autotile, loadGraphics fetches the strip and either uses it whole or has
 * createAutotileAnimations assemble one strip per sub-tile, and loadAnimationPixels registers the
 * frame rectangles. Afterwards update moves currFrame and raises updateSource, which
 * TileLayer::draw reads and clears. The cutting code works through the static dummyRect, whose
 * size must be set before sourceRect is called.
 */
#include "com/vantrel/models/scene/Tile.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/models/Atlas.h"
#include "com/vantrel/models/GameModel.h"
#include "com/vantrel/models/scene/AutotileFormat.h"
#include "com/vantrel/models/scene/Corners.h"
#include "com/vantrel/models/scene/Tileset.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Tileset.h"
#include "platform/geom/Point.h"
#include "platform/utils/Assets.h"
#include "runtime/Numbers.h"
#include "runtime/Trace.h"

#include <cmath>

namespace com::vantrel::models::scene {

using platform::display::BitmapData;
using platform::geom::Point;
using platform::geom::Rectangle;

Rectangle Tile::dummyRect;

namespace {

// Geometry from pixel counts.
Rectangle rect(double x, double y, double width, double height) {
    return {x, y, width, height};
}
Point point(double x, double y) {
    return {x, y};
}

} // namespace

Tile::Tile(int tileID, int collisionID, std::string metadata, int frameIndex, Durations durations,
           std::shared_ptr<AutotileFormat> autotileFormat,
           std::shared_ptr<std::unordered_set<int>> autotileMergeSet, Tileset* parent)
    : tileID(tileID), collisionID(collisionID), metadata(std::move(metadata)), frameIndex(frameIndex),
      parent(parent),
      durations(durations ? std::move(durations) : std::make_shared<const std::vector<int>>()) {
    // Graphics are loaded here only when the set's atlas is already active; otherwise they wait
    // for a later loadGraphics call.
    bool atlasActive = false;
    if (parent) {
        const auto& atlases = GameModel::get()->atlases;
        auto found = atlases.find(parent->atlasID);
        atlasActive = found != atlases.end() && found->second && found->second->active;
    }
    if (autotileFormat) {
        this->autotileFormat = std::move(autotileFormat);
        this->autotileMergeSet = std::move(autotileMergeSet);
        autotiles = std::make_shared<std::vector<std::shared_ptr<Tile>>>();
        const int count = this->autotileFormat->autotileArrayLength;
        for (int i = 0; i < count; ++i) {
            // Sub-tiles get no format, so they have no sub-tiles of their own and the nesting ends
            // at one level. The metadata comes from the member because the parameter has been
            // moved from.
            autotiles->push_back(std::make_shared<Tile>(tileID, collisionID, this->metadata, frameIndex,
                                                        this->durations, nullptr, nullptr, parent));
        }
    }
    if (atlasActive) {
        loadGraphics();
    }
    updateSource = false;
    currFrame = 0;
    currTime = 0;
}

void Tile::update(double elapsed) {
    const int frames = frameCount();
    if (frames <= 1 || Engine::paused) {
        return;
    }
    // The fraction of elapsed is dropped, so 16.7 adds 16.
    currTime += runtime::Numbers::toInt(std::floor(elapsed));
    const int duration =
        currFrame >= 0 && currFrame < frames ? (*durations)[static_cast<std::size_t>(currFrame)] : 0;
    // With a duration of 100, a time of 90 plus 16 gives 106: the next frame starts with 6 already
    // used. At exactly 100 the frame still stays.
    if (currTime > duration) {
        currTime -= duration;
        currFrame = currFrame + 1 < frames ? currFrame + 1 : 0;
        updateSource = true;
    }
}

Rectangle Tile::getSource(int tileWidth, int tileHeight) const {
    return rect(tileWidth * currFrame * Engine::SCALE, 0, tileWidth * Engine::SCALE,
                tileHeight * Engine::SCALE);
}

void Tile::loadGraphics() {
    // A plain tile with one frame is drawn from the set's sheet and needs no strip.
    if (!autotileFormat && frameCount() <= 1) {
        return;
    }
    if (!parent) {
        return;
    }
    const std::string path = "assets/graphics/" + Engine::IMG_BASE + "/tileset-" +
                             std::to_string(parent->ID) + "-" + std::to_string(tileID) + ".png";
    Image strip = platform::utils::Assets::getBitmapData(path, false);
    if (!strip) {
        return;
    }
    if (autotileFormat) {
        const std::vector<Image> images = createAutotileAnimations(strip, *autotileFormat);
        // Image i belongs to sub-tile i. A null image leaves its sub-tile as it was, since
        // loadAnimationPixels ignores null.
        for (std::size_t i = 0; i < images.size() && i < autotiles->size(); ++i) {
            (*autotiles)[i]->loadAnimationPixels(images[i]);
        }
    } else {
        loadAnimationPixels(strip);
    }
}

void Tile::unloadGraphics() {
    pixels = nullptr;
    data = nullptr;
    // The sub-tile objects stay and only their images go, so the autotile indices stored by a
    // layer still fit after a reload.
    if (autotiles) {
        for (const auto& sub : *autotiles) {
            sub->pixels = nullptr;
            sub->data = nullptr;
        }
    }
}

void Tile::loadAnimationPixels(const Image& image) {
    if (!image) {
        return;
    }
    pixels = image;
    data = std::make_shared<platform::display::Tileset>(image);
    const double w = parent ? parent->tileWidth * Engine::SCALE : 0;
    const double h = parent ? parent->tileHeight * Engine::SCALE : 0;
    const int frames = frameCount();
    // The rectangles are added in frame order because TileLayer::draw passes the frame number as
    // the rectangle ID. For tiles 32 wide at scale 2, frame 3 starts at 192.
    for (int i = 0; i < frames; ++i) {
        data->addRect(rect(w * i, 0, w, h));
    }
}

std::vector<Tile::Image> Tile::createAutotileAnimations(const Image& strip,
                                                        const AutotileFormat& format) const {
    std::vector<Image> result;
    const int n = frameCount();
    if (!strip || n == 0 || format.tilesAcross <= 0 || format.tilesDown <= 0) {
        runtime::trace("Autotile " + std::to_string(tileID) + " has no frames to cut");
        return result;
    }
    // The strip holds its n frames side by side, each a block of tilesAcross by tilesDown tiles. A
    // strip 256 wide with 2 frames and 2 tiles across gives tiles 64 wide and halves of 32.
    const int w = strip->width() / n / format.tilesAcross;
    const int h = strip->height() / format.tilesDown;
    const int hw = w / 2;
    const int hh = h / 2;
    dummyRect.width = hw;
    dummyRect.height = hh;
    for (const auto& corners : format.animCorners) {
        if (!corners) {
            // The null keeps the place, so that positions in the result still match those in
            // animCorners.
            result.push_back(nullptr);
            continue;
        }
        auto image = std::make_shared<BitmapData>(w * n, h);
        for (int k = 0; k < n; ++k) {
            // m is the frame's start in the new image, one tile per frame, and o its start in the
            // strip, one whole block per frame. For frame 1 with w 64 and 2 tiles across, m is 64
            // and o is 128.
            const int m = k * w;
            const double o = m * format.tilesAcross;
            image->copyPixels(strip, sourceRect(corners->tl, o), point(m, 0));
            image->copyPixels(strip, sourceRect(corners->tr, o), point(m + hw, 0));
            image->copyPixels(strip, sourceRect(corners->br, o), point(m + hw, hh));
            image->copyPixels(strip, sourceRect(corners->bl, o), point(m, hh));
        }
        result.push_back(std::move(image));
    }
    return result;
}

// The point counts in half tiles: (3, 1) with halves of 32 and an offset of 128 gives x 224 and y
// 32. The next call overwrites the returned rectangle, so a caller that wants to keep it must copy
// it.
const Rectangle& Tile::sourceRect(const Point& point, double xOffset) {
    dummyRect.x = point.x * dummyRect.width + xOffset;
    dummyRect.y = point.y * dummyRect.height;
    return dummyRect;
}

} // namespace com::vantrel::models::scene
