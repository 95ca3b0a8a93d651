// The background, sound, tile set and font readers, through the data registry.

#include "DataTestSupport.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Font.h"
#include "com/vantrel/models/Sound.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "com/vantrel/models/actor/Sprite.h"
#include "com/vantrel/models/background/ImageBackground.h"
#include "com/vantrel/models/scene/AutotileFormat.h"
#include "com/vantrel/models/scene/Tile.h"
#include "com/vantrel/models/scene/Tileset.h"
#include "runtime/Error.h"

using namespace datatest;
using com::vantrel::Data;
using namespace com::vantrel::models;

namespace {

// The velocities and the frame count vary between cases, the rest is fixed. The two parallax
// factors differ so that swapped axes would show, and the durations are not multiples of 10 so
// that rounding would show.
Dynamic background(int id, double xVelocity, double yVelocity, int numFrames) {
    return record("JomBackground", {{"id", id},
                                    {"atlasID", 4},
                                    {"name", "bg" + std::to_string(id)},
                                    {"xVelocity", xVelocity},
                                    {"yVelocity", yVelocity},
                                    {"xParallaxFactor", 0.25},
                                    {"yParallaxFactor", 0.75},
                                    {"numFrames", numFrames},
                                    {"durations", array({15, 33})},
                                    {"repeats", true}});
}

TEST(ResourceReaders, Backgrounds) {
    GameFiles files;
    // Background 1 moves on the y axis alone, which is enough to make it a scrolling one.
    // Background 2 has no velocity, and background 3 also has a frame count of 0.
    files.resources(array({background(1, 0, 0.5, 2), background(2, 0, 0, 2), background(3, 0, 0, 0)}));
    auto data = Data::get();
    auto scrolling = std::dynamic_pointer_cast<background::ScrollingBackground>(data->resources.get(1));
    ASSERT_NE(scrolling, nullptr);
    EXPECT_EQ(scrolling->yVelocity, 0.5);
    EXPECT_EQ(scrolling->xVelocity, 0);
    auto still = data->resources.get(2);
    ASSERT_NE(std::dynamic_pointer_cast<background::ImageBackground>(still), nullptr);
    // Both casts are needed: the first shows that it is an image background, this one that
    // standing still did not give the scrolling kind.
    EXPECT_EQ(std::dynamic_pointer_cast<background::ScrollingBackground>(still), nullptr);
    auto image = std::static_pointer_cast<background::ImageBackground>(still);
    // Background durations stay as stored.
    EXPECT_EQ(image->durations, (std::vector<int>{15, 33}));
    EXPECT_EQ(image->parallaxX, 0.25);
    EXPECT_EQ(image->parallaxY, 0.75);
    EXPECT_TRUE(image->repeats);
    EXPECT_EQ(image->atlasID, 4);
    EXPECT_EQ(image->name, "bg2");
    // The record does list two durations, but with 0 frames none of them are kept.
    EXPECT_TRUE(
        std::static_pointer_cast<background::ImageBackground>(data->resources.get(3))->durations.empty());
}

TEST(ResourceReaders, TilesetsAndTiles) {
    GameFiles files;
    // The game file must be written before Data::get(), since tile 1 looks up its autotile format
    // among the formats defined here.
    files.game(record(
        "JomGame",
        {{"autotileFormats", array({map({{"id", 2}, {"name", "Wall"}, {"across", 2}, {"down", 3}})})}}));
    // Collision and frame values are computed from the ID, so a tile stored in the wrong slot
    // would give itself away: tile 5 has frame 10, tile 1 has frame 2.
    auto tile = [](int id, Dynamic autotile, Dynamic merge) {
        return map({{"id", id},
                    {"collision", id - 1},
                    {"metadata", "m" + std::to_string(id)},
                    {"frames", id * 2},
                    {"durations", array({15, 33})},
                    {"autotile", autotile},
                    {"autotileMerge", merge}});
    };
    // The sheet is 3 x 2, giving 6 slots numbered 0 to 5. Tiles 0, 1 and 5 fill theirs, and tile
    // -3 has no slot and is dropped without an error.
    files.resources(
        array({record("JomTileset", {{"id", 8},
                                     {"atlasID", 4},
                                     {"name", "Reef"},
                                     {"across", 3},
                                     {"down", 2},
                                     {"tileWidth", 16},
                                     {"tileHeight", 12},
                                     {"readableImages", true},
                                     {"tiles", array({tile(0, -1, array({})), tile(1, 2, array({1, 5})),
                                                      tile(5, 9, array({})), tile(-3, -1, array({}))})}})}));
    auto tileset = std::dynamic_pointer_cast<scene::Tileset>(Data::get()->resources.get(8));
    ASSERT_NE(tileset, nullptr);
    EXPECT_EQ(tileset->framesAcross, 3);
    EXPECT_EQ(tileset->framesDown, 2);
    EXPECT_EQ(tileset->tileWidth, 16);
    EXPECT_EQ(tileset->tileHeight, 12);
    EXPECT_TRUE(tileset->readableImages);
    ASSERT_EQ(tileset->tiles.size(), 6u);
    // IDs without a record leave null slots, so code that walks the table has to check each entry.
    for (int empty : {2, 3, 4}) {
        EXPECT_EQ(tileset->tiles[static_cast<std::size_t>(empty)], nullptr) << empty;
    }
    const auto& plain = *tileset->tiles[0];
    EXPECT_EQ(plain.collisionID, -1);
    EXPECT_EQ(plain.metadata, "m0");
    // The parent is the tileset's own address, so it holds only while the tileset lives.
    EXPECT_EQ(plain.parent, tileset.get());
    // Tile durations fall to multiples of 10.
    EXPECT_EQ(*plain.durations, (std::vector<int>{10, 30}));
    EXPECT_EQ(plain.autotileFormat, nullptr);
    // An empty merge list gives a null set, not an empty one, so a reader of this field must test
    // the pointer first.
    EXPECT_EQ(plain.autotileMergeSet, nullptr);
    const auto& wall = *tileset->tiles[1];
    ASSERT_NE(wall.autotileFormat, nullptr);
    EXPECT_EQ(wall.autotileFormat->id, 2);
    ASSERT_NE(wall.autotileMergeSet, nullptr);
    // Set equality ignores order, so the order of the merge list in the record does not matter.
    EXPECT_EQ(*wall.autotileMergeSet, (std::unordered_set<int>{1, 5}));
    EXPECT_EQ(wall.frameIndex, 2);
    // An unknown format ID gives none.
    EXPECT_EQ(tileset->tiles[5]->autotileFormat, nullptr);
    EXPECT_EQ(tileset->tiles[5]->frameIndex, 10);
}

// 2147483647 is the largest 32-bit int, so counting one slot more than the ID would overflow. The
// reader must refuse the record before it makes a table for it.
TEST(ResourceReaders, ATileIDBeyondTheTableIsRefused) {
    GameFiles files;
    files.resources(array(
        {record("JomTileset", {{"id", 8},
                               {"name", "Reef"},
                               {"across", 1},
                               {"down", 1},
                               {"tileWidth", 8},
                               {"tileHeight", 8},
                               {"tiles", array({map({{"id", 2147483647}, {"durations", array({10})}})})}})}));
    try {
        Data::get()->resources.get(8);
        // Reached when no exception came; the registry and the lookup are both inside the try, so
        // either may raise the error.
        FAIL() << "a tile ID of 2147483647 was accepted";
    } catch (const runtime::TextError& error) {
        // Looks for the part about the tile, leaving room for other text around it in the message.
        EXPECT_NE(std::string(error.what()).find("tile ID 2147483647 is too large"), std::string::npos)
            << error.what();
    }
}

TEST(ResourceReaders, SoundsFontsAndEveryKindThroughTheRegistry) {
    GameFiles files;
    // One record of each kind the registry builds in these tests, with IDs 1 to 6. The last three
    // give few fields, which shows that the others may be left out.
    files.resources(array({
        record("JomMusic", {{"id", 1},
                            {"atlasID", 0},
                            {"name", "Theme"},
                            {"loop", true},
                            {"pan", -20},
                            {"stream", true},
                            {"type", "mp3"},
                            {"volume", 70}}),
        record("JomFont", {{"id", 2},
                           {"atlasID", 3},
                           {"name", "Small"},
                           {"rowHeight", 8},
                           {"alphabet", "abc"},
                           {"offsets", "1,2"},
                           {"height", 9},
                           {"prerendered", true}}),
        background(3, 0, 0, 0),
        record("JomTileset",
               {{"id", 4}, {"name", "T"}, {"across", 1}, {"down", 1}, {"tileWidth", 8}, {"tileHeight", 8}}),
        record("JomSprite", {{"id", 5}, {"name", "S"}}),
        record("JomActorType", {{"id", 6}, {"name", "A"}}),
    }));
    auto data = Data::get();
    auto sound = std::dynamic_pointer_cast<Sound>(data->resources.get(1));
    ASSERT_NE(sound, nullptr);
    // The record says mp3, yet the sound gets ogg: the extension does not follow the type field.
    EXPECT_EQ(sound->ext, "ogg");
    EXPECT_TRUE(sound->streaming);
    EXPECT_TRUE(sound->looping);
    // Panning keeps its sign and volume its stored number; neither is scaled by the reader.
    EXPECT_EQ(sound->panning, -20);
    EXPECT_EQ(sound->volume, 70);
    // Script must hand out the registry's own object, by name or by ID, so that a change to the
    // sound is seen through both.
    EXPECT_EQ(com::vantrel::behavior::Script::getSoundByName("Theme"), sound);
    EXPECT_EQ(com::vantrel::behavior::Script::getSound(1), sound);
    // ID 2 and the name Small do exist but belong to the font. A lookup for sounds answers null
    // for another kind instead of returning a wrongly typed object.
    EXPECT_EQ(com::vantrel::behavior::Script::getSound(2), nullptr);
    EXPECT_EQ(com::vantrel::behavior::Script::getSoundByName("Small"), nullptr);

    auto font = std::dynamic_pointer_cast<Font>(data->resources.get(2));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->atlasID, 3);
    EXPECT_EQ(font->name, "Small");
    EXPECT_FALSE(font->isDefault);
    EXPECT_EQ(font->fontScale, 1);

    // These casts check the kind alone: each record type name must lead to its own reader.
    EXPECT_NE(std::dynamic_pointer_cast<background::ImageBackground>(data->resources.get(3)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<scene::Tileset>(data->resources.get(4)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<actor::Sprite>(data->resources.get(5)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<actor::ActorType>(data->resources.get(6)), nullptr);
}

} // namespace
