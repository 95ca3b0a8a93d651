/*
 * Turns background, font, sound and tileset records into their models. Each reader matches the
 * exact record name in accepts, and read then casts the view and returns null if the class
 * differs. Fonts and sounds are plain copies, a background's class depends on its speeds, and a
 * tileset is created empty and then filled tile by tile. Tiles look up their autotile format in
 * the GameModel, so the formats must be in place before tilesets are read.
 */
#include "com/vantrel/io/BackgroundReader.h"
#include "com/vantrel/io/FontReader.h"
#include "com/vantrel/io/SoundReader.h"
#include "com/vantrel/io/TilesetReader.h"
#include "com/vantrel/io/jom/JomBackground.h"
#include "com/vantrel/io/jom/JomFont.h"
#include "com/vantrel/io/jom/JomMusic.h"
#include "com/vantrel/io/jom/scene/JomTile.h"
#include "com/vantrel/io/jom/scene/JomTileset.h"
#include "com/vantrel/models/Font.h"
#include "com/vantrel/models/GameModel.h"
#include "com/vantrel/models/Sound.h"
#include "com/vantrel/models/background/ImageBackground.h"
#include "com/vantrel/models/scene/Tile.h"
#include "com/vantrel/models/scene/Tileset.h"
#include "jom/core/JomType.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"

#include <cmath>

namespace com::vantrel::io {

namespace {

// Milliseconds rounded down to a multiple of 10, as for sprite frames.
int floorToTen(int ms) {
    // Dividing by 10.0 keeps the fraction for floor to drop: 125 gives 12.5, then 12, then 120.
    // Anything from 0 to 9 becomes 0.
    return runtime::Numbers::toInt(std::floor(ms / 10.0) * 10);
}

} // namespace

bool BackgroundReader::accepts(const std::string& typeName) const {
    return typeName == jom::JomBackground::staticType()->getName();
}

std::shared_ptr<models::Resource> BackgroundReader::read(::jom::core::JomObject& view) const {
    auto* record = dynamic_cast<jom::JomBackground*>(&view);
    if (!record) {
        return nullptr;
    }
    const double xVelocity = record->getXVelocity();
    const double yVelocity = record->getYVelocity();
    const double parallaxX = record->getXParallaxFactor();
    const double parallaxY = record->getYParallaxFactor();
    std::vector<int> durations;
    // Without frames the stored durations are not read at all, and the background gets an empty
    // list.
    if (record->getNumFrames() > 0) {
        auto& stored = record->getDurations();
        const int count = stored.length();
        durations.reserve(static_cast<std::size_t>(std::max(count, 0)));
        for (int i = 0; i < count; ++i) {
            // Background durations are kept to the millisecond, unlike tile durations, which go
            // through floorToTen.
            durations.push_back(stored.readInt());
        }
    }
    const bool repeats = record->getRepeats();
    // One speed other than 0 is enough to scroll: 0 and 5 skip this branch and give a
    // ScrollingBackground.
    if (xVelocity == 0 && yVelocity == 0) {
        return std::make_shared<models::background::ImageBackground>(record->getId(), record->getAtlasID(),
                                                                     record->getName(), std::move(durations),
                                                                     parallaxX, parallaxY, repeats);
    }
    return std::make_shared<models::background::ScrollingBackground>(
        record->getId(), record->getAtlasID(), record->getName(), std::move(durations), parallaxX, parallaxY,
        repeats, xVelocity, yVelocity);
}

bool FontReader::accepts(const std::string& typeName) const {
    return typeName == jom::JomFont::staticType()->getName();
}

std::shared_ptr<models::Resource> FontReader::read(::jom::core::JomObject& view) const {
    auto* record = dynamic_cast<jom::JomFont*>(&view);
    if (!record) {
        return nullptr;
    }
    return std::make_shared<models::Font>(record->getId(), record->getAtlasID(), record->getName(), false);
}

bool SoundReader::accepts(const std::string& typeName) const {
    return typeName == jom::JomMusic::staticType()->getName();
}

// The playback settings are passed on as stored, with no range check on pan or volume here.
std::shared_ptr<models::Resource> SoundReader::read(::jom::core::JomObject& view) const {
    auto* record = dynamic_cast<jom::JomMusic*>(&view);
    if (!record) {
        return nullptr;
    }
    return std::make_shared<models::Sound>(record->getId(), record->getName(), record->getStream(),
                                           record->getLoop(), record->getPan(), record->getVolume(),
                                           record->getType(), record->getAtlasID());
}

bool TilesetReader::accepts(const std::string& typeName) const {
    return typeName == jom::scene::JomTileset::staticType()->getName();
}

namespace {

// Tiles are kept in a table indexed by ID, so a damaged ID must not size it beyond memory.
constexpr int maxTileID = 65535;

} // namespace

std::shared_ptr<models::Resource> TilesetReader::read(::jom::core::JomObject& view) const {
    auto* record = dynamic_cast<jom::scene::JomTileset*>(&view);
    if (!record) {
        return nullptr;
    }
    // The tileset has to exist before its tiles, since each tile is given its address. It starts
    // with an empty table that the loop below grows.
    auto tileset = std::make_shared<models::scene::Tileset>(
        record->getId(), record->getAtlasID(), record->getName(), record->getAcross(), record->getDown(),
        record->getTileWidth(), record->getTileHeight(), record->getReadableImages(),
        std::vector<std::shared_ptr<models::scene::Tile>>{});
    auto& tiles = record->getTiles();
    const int count = tiles.length();
    for (int i = 0; i < count; ++i) {
        auto tile = readTile(tiles.getNextObject(), *tileset);
        // A negative ID cannot index the table, so such a tile is dropped and the rest are still
        // read.
        if (tile->tileID < 0) {
            continue;
        }
        // This must come before the resize, which would otherwise allocate a table as large as the
        // ID asks for. With the limit of 65535 the table has at most 65536 slots.
        if (tile->tileID > maxTileID) {
            throw runtime::TextError("Tileset " + tileset->name + ": tile ID " +
                                     std::to_string(tile->tileID) + " is too large (at most " +
                                     std::to_string(maxTileID) + ")");
        }
        const auto index = static_cast<std::size_t>(tile->tileID);
        if (tileset->tiles.size() <= index) {
            // Grows the table just far enough and never shrinks it. With tiles 0 and 5 alone it
            // has 6 slots, and 1 to 4 stay null, so code that walks the table must expect null
            // tiles.
            tileset->tiles.resize(index + 1);
        }
        // A second tile with the same ID replaces the first.
        tileset->tiles[index] = std::move(tile);
    }
    // Graphics are loaded last, when the tile table is complete, and only if the tileset's atlas
    // is active.
    if (tileset->isAtlasActive()) {
        tileset->loadGraphics();
    }
    return tileset;
}

// Copies one tile out of the view, so nothing in the result depends on the record after the list
// moves on. The tile keeps company with the tileset passed in, which must be the one that will
// hold it.
std::shared_ptr<models::scene::Tile> TilesetReader::readTile(jom::scene::JomTile& record,
                                                             models::scene::Tileset& tileset) {
    const int id = record.getId();
    const int collision = record.getCollision();
    std::string metadata = record.getMetadata();
    const int frames = record.getFrames();
    auto durations = std::make_shared<std::vector<int>>();
    auto& stored = record.getDurations();
    const int count = stored.length();
    for (int i = 0; i < count; ++i) {
        durations->push_back(floorToTen(stored.readInt()));
    }
    std::shared_ptr<models::scene::AutotileFormat> format;
    const int formatID = record.getAutotile();
    // -1 stands for no autotile. An ID that the model does not know also leaves the format null,
    // without an error, so both cases look the same to users of the tile.
    if (formatID != -1) {
        const auto& formats = models::GameModel::get()->autotileFormats;
        auto found = formats.find(formatID);
        if (found != formats.end()) {
            format = found->second;
        }
    }
    std::shared_ptr<std::unordered_set<int>> mergeSet;
    auto& merge = record.getAutotileMerge();
    const int mergeCount = merge.length();
    // The set is created only when there is something to merge: users see null, not an empty set,
    // for a tile without merge IDs. Repeated IDs collapse into one.
    if (mergeCount > 0) {
        mergeSet = std::make_shared<std::unordered_set<int>>();
        for (int i = 0; i < mergeCount; ++i) {
            mergeSet->insert(merge.readInt());
        }
    }
    return std::make_shared<models::scene::Tile>(id, collision, std::move(metadata), frames,
                                                 std::move(durations), std::move(format), std::move(mergeSet),
                                                 &tileset);
}

} // namespace com::vantrel::io
