/*
 * Checks the data registry against small data files that each test writes into a temporary folder.
 * A GameFiles object comes first in a test, because its constructor clears the statics and writes
 * four valid files. The test then replaces the files it cares about and calls Data::get(), which
 * reads them and keeps the registry until a reset, so later changes to the files go unnoticed.
 * Lookups by ID and by name are compared for identity. The atlas tests put counting objects
 * straight into the registry to see which graphics calls reach them.
 */
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/io/jom/Typedefs.h"
#include "com/vantrel/io/jom/actortype/JomActorType.h"
#include "com/vantrel/models/Atlas.h"
#include "com/vantrel/models/Sound.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "com/vantrel/models/actor/Sprite.h"
#include "runtime/Error.h"
#include "vantrel/io/DataTestSupport.h"

using namespace datatest;
using com::vantrel::Data;
using com::vantrel::models::Resource;
using com::vantrel::models::actor::ActorType;
using com::vantrel::models::actor::Sprite;

namespace {

// Sprite and event snippet default to -1, an ID that no record in these tests has, so an actor
// type can be read on its own.
Dynamic actorType(int id, const char* name, int sprite = -1, int atlas = 0) {
    return record(
        "JomActorType",
        {{"id", id}, {"name", name}, {"sprite", sprite}, {"atlasID", atlas}, {"eventSnippetID", -1}});
}

// One animation of one 2 x 2 frame is enough here, since these tests look at names and identity
// and not at the picture.
Dynamic sprite(int id, const char* name, int atlas = 0) {
    return record(
        "JomSprite",
        {{"id", id},
         {"name", name},
         {"atlasID", atlas},
         {"animations",
          array({map(
              {{"id", 0}, {"numFrames", 1}, {"across", 1}, {"down", 1}, {"width", 2}, {"height", 2}})})}});
}

// Returns the text of the load error, or an empty string when the load succeeds, so an expected
// failure that does not happen shows up as a text mismatch. Exceptions of other types pass through
// and fail the test. The parameter is there to make the caller hold a GameFiles, whose folder
// Data::get() reads.
std::string readError(GameFiles&) {
    try {
        Data::get();
    } catch (const runtime::TextError& error) {
        return error.text();
    }
    return "";
}

} // namespace

TEST(DataRegistry, ReadsTheFilesOnceUntilReset) {
    GameFiles files;
    auto first = Data::get();
    // With the files gone, a second request still answers from what was read.
    files.remove("assets/data/game.jom");
    EXPECT_EQ(Data::get(), first);
    // The reset makes the next request go back to the folder, where game.jom is now missing.
    Data::resetStatics();
    EXPECT_EQ(readError(files), "Data - Could not load game. Check your logs for a possible cause.");
    // The failed load must leave no instance behind, or the request after the file is restored
    // would answer with it instead of reading again.
    EXPECT_EQ(Data::instance, nullptr);
    files.game(record("JomGame", {}));
    auto second = Data::get();
    EXPECT_NE(second, first);
}

// Each case damages one file of an otherwise valid set and expects the exact message.
TEST(DataRegistry, BrokenOrMissingFilesStopTheLoad) {
    auto hashed = fileWithRoot(record("JomGame", {}));
    auto wrongVersion = hashed;
    // The version check is expected to refuse this byte before the root is looked at, which is why
    // the bytes of a game file can stand in for resources.jom below.
    wrongVersion[3] = 2;
    auto wrongHash = hashed;
    // Flipping every bit changes the byte whatever its value was; a fixed number could happen to
    // equal the right one.
    wrongHash[4] ^= 0xFF;
    const struct {
        const char* name;
        const char* path;
        std::vector<std::uint8_t> bytes; // empty: the file is missing
        std::string error;
    } cases[] = {
        {"missing game",
         "assets/data/game.jom",
         {},
         "Data - Could not load game. Check your logs for a possible cause."},
        {"missing scenes", "assets/data/scenes.jom", {}, "Data - Could not load assets/data/scenes.jom."},
        {"missing resources",
         "assets/data/resources.jom",
         {},
         "Data - Could not load assets/data/resources.jom."},
        {"missing behaviours",
         "assets/data/behaviors.jom",
         {},
         "Data - Could not load assets/data/behaviors.jom."},
        // A damaged file is named before what is wrong with it.
        {"wrong version", "assets/data/resources.jom", wrongVersion,
         "assets/data/resources.jom: Can't read jom. Wrong version."},
        {"wrong schema", "assets/data/game.jom", wrongHash,
         "assets/data/game.jom: Can't read jom. Wrong typedef info."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new set for each case resets the registry and writes four good files, so damage from
        // one case does not reach the next.
        GameFiles files;
        if (c.bytes.empty())
            files.remove(c.path);
        else
            files.write(c.path, text(c.bytes));
        EXPECT_EQ(readError(files), c.error);
        // Nothing half loaded is kept.
        EXPECT_EQ(Data::instance, nullptr);
    }
}

TEST(DataRegistry, ActorTypeAndSpriteOfOneNameAreKeptApart) {
    GameFiles files;
    // Both records carry the name Shot. The actor type keeps the plain key and the sprite is found
    // under its prefixed key, so neither hides the other.
    files.resources(array({actorType(1, "Shot", 2), sprite(2, "Shot")}));
    auto data = Data::get();
    EXPECT_NE(std::dynamic_pointer_cast<ActorType>(data->resourceMap.get("Shot")), nullptr);
    auto bySpriteKey = data->resourceMap.get("Sprite_Shot");
    ASSERT_NE(std::dynamic_pointer_cast<Sprite>(bySpriteKey), nullptr);
    EXPECT_EQ(bySpriteKey->ID, 2);
}

// Shot is asked for by ID first and Fish by name first, so both orders of lookup must end at one
// shared object.
TEST(DataRegistry, OneObjectPerResourceWhicheverWayItIsAskedFor) {
    GameFiles files;
    files.resources(array({actorType(1, "Shot"), actorType(4, "Fish")}));
    auto data = Data::get();
    auto byID = data->resources.get(1);
    ASSERT_NE(byID, nullptr);
    EXPECT_EQ(data->resourceMap.get("Shot"), byID);
    EXPECT_EQ(data->resources.get(1), byID);
    auto byName = data->resourceMap.get("Fish");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(data->resources.get(4), byName);
    // Loading the whole type afterwards must keep the two objects already built; replacing them
    // would leave earlier holders with stale copies.
    data->loadAllResourcesOfType(com::vantrel::io::jom::actortype::JomActorType::staticType());
    EXPECT_EQ(data->resources.get(1), byID);
    EXPECT_EQ(data->resources.get(4), byName);
}

TEST(DataRegistry, MissingResourcesAndBehavioursGiveNull) {
    GameFiles files;
    files.resources(array({record("JomFont", {{"id", 5}, {"name", "Font"}})}));
    auto data = Data::get();
    EXPECT_EQ(data->resources.get(99), nullptr);
    EXPECT_EQ(data->resources.get(99), nullptr);
    // Two requests give two trace lines: a miss is reported again each time it is asked for.
    EXPECT_EQ(files.countTraced("Error: resource with id 99 doesn't exist."), 2);
    EXPECT_EQ(data->resourceMap.get("Nobody"), nullptr);
    EXPECT_TRUE(files.tracedLine("Resource with name Nobody doesn't exist."));

    // Cleared so that the check for an empty trace covers just the two lookups that follow.
    files.traced.clear();
    // A behaviour ID nobody defines: null, and nothing said; the font record has its reader.
    EXPECT_NE(data->resources.get(5), nullptr);
    EXPECT_EQ(data->behaviors.get(3), nullptr);
    EXPECT_TRUE(files.traced.empty());
}

TEST(DataRegistry, AllActorTypesAreBuiltOnce) {
    GameFiles files;
    files.resources(array({actorType(1, "A"), sprite(2, "A"), actorType(3, "B")}));
    auto data = Data::get();
    auto types = data->getAllActorTypes();
    ASSERT_EQ(types.size(), 2u);
    EXPECT_TRUE(data->actorTypesLoaded);
    // The sprite was not needed.
    EXPECT_FALSE(data->resources.exists(2));
    auto again = data->getAllActorTypes();
    ASSERT_EQ(again.size(), 2u);
    // Compared as sets of addresses, because the same objects must come back but their order is
    // not promised.
    std::set<Resource*> firstSet{types[0].get(), types[1].get()};
    std::set<Resource*> secondSet{again[0].get(), again[1].get()};
    EXPECT_EQ(firstSet, secondSet);
}

namespace {

// A resource that counts the calls of the registry.
class CountingResource : public Resource {
public:
    using Resource::Resource;
    // Counts the call and does no graphics work, so the tests need no image files.
    void loadGraphics() override { ++loads; }
    void unloadGraphics() override { ++unloads; }
    int loads = 0;
    int unloads = 0;
};

// A real Sound, because the reload is expected to pass over sounds by their kind; a plain
// CountingResource would be reloaded.
class CountingSound : public com::vantrel::models::Sound {
public:
    CountingSound(int id, int atlas) : Sound(id, "Sound", false, false, 0, 1, "ogg", atlas) {}
    void loadGraphics() override { ++loads; }
    int loads = 0;
};

// Derived from ActorType for the same reason: the kind of the object decides whether a reload
// touches it.
class CountingActorType : public ActorType {
public:
    CountingActorType(int id, int atlas)
        : ActorType(id, atlas, "Type", 3, -1, nullptr, nullptr, 0, true, true, false) {}
    void loadGraphics() override { ++loads; }
    int loads = 0;
};

} // namespace

TEST(DataRegistry, AtlasLoadsAndUnloadsItsMembersOnce) {
    GameFiles files;
    files.game(record(
        "JomGame", {{"atlases", array({map({{"id", 1}, {"name", "Fish"}, {"members", array({10, 11})}})})}}));
    files.resources(array({}));
    auto data = Data::get();
    auto member = std::make_shared<CountingResource>(10, "Member", 1);
    // Stored under the ID that the atlas lists as a member, so the registry finds this object and
    // has no record to build.
    data->resources.set(10, member);
    auto atlas = com::vantrel::models::GameModel::get()->atlases.at(1);
    EXPECT_FALSE(atlas->active);

    data->unloadAtlas(1); // inactive: nothing
    EXPECT_EQ(member->unloads, 0);
    data->loadAtlas(1);
    data->loadAtlas(1); // active: nothing more
    EXPECT_TRUE(atlas->active);
    EXPECT_EQ(member->loads, 1);
    EXPECT_TRUE(files.tracedLine("Load Atlas: 1"));
    // Member 11 names no resource: traced by the registry and skipped.
    EXPECT_TRUE(files.tracedLine("Error: resource with id 11 doesn't exist."));
    data->unloadAtlas(1);
    EXPECT_FALSE(atlas->active);
    EXPECT_EQ(member->unloads, 1);
    // An unknown atlas ID is still traced, and the call returns without an exception.
    data->loadAtlas(7); // no such atlas
    EXPECT_TRUE(files.tracedLine("Load Atlas: 7"));
}

// No atlas is loaded by hand here: atlas 1 is active through its allScenes flag, while atlas 2
// lacks the flag and stays inactive.
TEST(DataRegistry, ScaledReloadSkipsSoundsActorTypesAndInactiveAtlases) {
    GameFiles files;
    files.game(record("JomGame", {{"atlases", array({map({{"id", 1}, {"name", "All"}, {"allScenes", true}}),
                                                     map({{"id", 2}, {"name", "Later"}})})}}));
    auto data = Data::get();
    // The last argument is the atlas ID, which ties each resource to the active or the inactive
    // atlas.
    auto active = std::make_shared<CountingResource>(1, "Active", 1);
    auto inactive = std::make_shared<CountingResource>(2, "Inactive", 2);
    auto sound = std::make_shared<CountingSound>(3, 1);
    auto type = std::make_shared<CountingActorType>(4, 1);
    data->resources.set(1, active);
    data->resources.set(2, inactive);
    data->resources.set(3, sound);
    data->resources.set(4, type);

    data->reloadScaledResources();
    EXPECT_EQ(active->unloads, 1);
    EXPECT_EQ(active->loads, 1);
    // Neither counter can go below 0, so a sum of 0 means that both are 0.
    EXPECT_EQ(inactive->loads + inactive->unloads, 0);
    EXPECT_EQ(sound->loads, 0);
    EXPECT_EQ(type->loads, 0);
    // The reload works on the objects in place: skipped or not, each keeps its entry.
    EXPECT_EQ(data->resources.map->size(), 4u);
}
