// Every name of the catalogue resolves in the built data, through the engine's JOM reader and views.
#include "com/vantrel/io/jom/Typedefs.h"
#include "content/BuiltData.h"
#include "content/ContentTestSupport.h"
#include "jom/io/JomReader.h"
#include "jomdump/JomDumper.h"
#include "runtime/Bytes.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace {

using namespace contenttest;
using Json = nlohmann::ordered_json;

// The built data is read once, on the first call, and every test shares that one constant copy. It
// lives until the program ends, so references and pointers into it stay valid from one helper to
// the next.
const BuiltData& built() {
    static BuiltData data = BuiltData::read(builtContent());
    return data;
}

// Gives a pointer into the sprite passed in, or null when no animation has the name. The pointer
// is good only as long as that sprite lives, which matters where the sprite is a temporary.
const BuiltAnimation* animationNamed(const BuiltSprite& sprite, const std::string& name) {
    for (const auto& a : sprite.animations)
        if (a.name == name)
            return &a;
    return nullptr;
}

// Turns a field name into the ID under which attached values are stored, or -1 when the behaviour
// has no such field.
int attributeID(const BuiltBehavior& behavior, const std::string& field) {
    for (const auto& a : behavior.attributes)
        if (a.name == field)
            return a.id;
    return -1;
}

TEST(ContentNames, EveryActorTypeHasItsNameGroupBodySpriteAndAnimations) {
    const auto& data = built();
    Json table = catalogue();
    // The count is asserted on both sides: the loop below walks the catalogue alone, so an extra
    // type in the data would show only here.
    ASSERT_EQ(table["actorTypes"].size(), 58u);
    EXPECT_EQ(data.actorTypes.size(), 58u);
    for (const Json& row : table["actorTypes"]) {
        int id = row["id"];
        SCOPED_TRACE(row["name"].get<std::string>());
        ASSERT_TRUE(data.actorTypes.count(id));
        const BuiltActorType& type = data.actorTypes.at(id);
        EXPECT_EQ(type.name, row["name"]);
        EXPECT_EQ(type.group, row["group"]);
        EXPECT_EQ(type.bodyType, 2);
        EXPECT_TRUE(type.ignoreGravity);
        EXPECT_TRUE(type.fixedRotation);
        // A type and its sprite are tied by number: type 36 has sprite 1036. The other tests rely
        // on this rule to reach a sprite from its type.
        EXPECT_EQ(type.sprite, 1000 + id);
        ASSERT_TRUE(data.sprites.count(1000 + id));
        const BuiltSprite& sprite = data.sprites.at(1000 + id);
        // The equal number of animations, together with the lookup by name below, leaves no room
        // for an animation that the catalogue does not list.
        ASSERT_EQ(sprite.animations.size(), row["animations"].size());
        // The default animation is the first listed.
        EXPECT_EQ(sprite.animations.at(sprite.defaultAnimation).name, row["animations"][0][0]);
        for (const Json& anim : row["animations"]) {
            const BuiltAnimation* a = animationNamed(sprite, anim[0]);
            ASSERT_NE(a, nullptr) << anim[0];
            // The sheet is a single row, so the frames across equal the frame count and there is
            // one row down. The sheet's width is the frame width times the count, and there must
            // be one duration per frame.
            EXPECT_EQ(a->frames, anim[1]) << anim[0];
            EXPECT_EQ(a->across, a->frames);
            EXPECT_EQ(a->down, 1);
            EXPECT_EQ(a->sheetWidth, anim[2].get<int>() * a->frames) << anim[0];
            EXPECT_EQ(a->sheetHeight, anim[3]) << anim[0];
            EXPECT_EQ(static_cast<int>(a->durations.size()), a->frames);
            EXPECT_EQ(a->shapes, 1);
            EXPECT_TRUE(a->sensor);
        }
        // Its own event sheet, then the reusable behaviours the catalogue attaches.
        const auto& sheet = data.behaviors.at("ActorEvents_" + std::to_string(id));
        // The type's own sheet is found by a name built from its ID, as ActorEvents_5 for type 5,
        // and is kept apart from the attached behaviours. Those are compared position by position,
        // so their order counts as well as their presence.
        EXPECT_EQ(type.eventSnippetID, sheet.id);
        EXPECT_TRUE(sheet.isEvent);
        ASSERT_EQ(type.snippets.size(), row["behaviors"].size());
        for (std::size_t i = 0; i < type.snippets.size(); ++i)
            EXPECT_EQ(type.snippets[i].id, data.behaviors.at(row["behaviors"][i]).id);
    }
}

TEST(ContentNames, TheFixedAnimationCasesHold) {
    const auto& data = built();
    // The lambda returns a copy of the sprite. A pointer that animationNamed takes from it is
    // therefore good only within the same statement, and must not be stored for a later one.
    auto sprite = [&](int type) { return data.sprites.at(1000 + type); };
    EXPECT_EQ(animationNamed(sprite(23), "bar")->frames, 31);
    EXPECT_FALSE(animationNamed(sprite(23), "bar")->loop);
    EXPECT_GE(animationNamed(sprite(5), "spin")->frames, 5);
    struct Case {
        int type;
        const char* defaultAnimation;
    };
    for (Case c : {Case{113, "mute"}, Case{123, "totitle1"}, Case{44, "goodbye"}, Case{51, "speed"}}) {
        // Binding the returned copy to a constant reference keeps it alive to the end of the loop
        // body, so it can be used on the next line.
        const BuiltSprite& s = sprite(c.type);
        EXPECT_EQ(s.animations.at(s.defaultAnimation).name, c.defaultAnimation) << c.type;
    }
}

TEST(ContentNames, SizesTheBehavioursPlaceBy) {
    const auto& data = built();
    // Gives the size of one frame, not of the sheet: a sheet 64 wide with 4 frames gives 16. An
    // unknown animation gives an empty vector, which equals no expected size, so the check fails
    // without reading through a null pointer.
    auto frame = [&](int type, const char* name) {
        const BuiltAnimation* a = animationNamed(data.sprites.at(1000 + type), name);
        return a ? std::vector<int>{a->sheetWidth / a->frames, a->sheetHeight} : std::vector<int>{};
    };
    // The text actor's width classes, the enemy shield per enemy, and the placements' centring sizes.
    const char* classes[] = {"0in", "1in", "2in", "3in", "4in"};
    // The widths go with the class names by position, so both arrays must keep the same order and
    // length; all five classes are 7 high.
    int widths[] = {12, 21, 25, 34, 48};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(frame(36, classes[k]), (std::vector<int>{widths[k], 7}));
    EXPECT_EQ(frame(21, "Jelly"), (std::vector<int>{24, 22}));
    EXPECT_EQ(frame(55, "idle"), (std::vector<int>{24, 20}));
    EXPECT_EQ(frame(0, "right"), (std::vector<int>{16, 14}));
    EXPECT_EQ(frame(118, "sheet"), (std::vector<int>{64, 64}));
    EXPECT_EQ(frame(118, "no"), (std::vector<int>{56, 56}));
    EXPECT_EQ(frame(63, "slider"), (std::vector<int>{68, 10}));
    EXPECT_EQ(frame(149, "0"), (std::vector<int>{78, 12}));
    EXPECT_EQ(frame(102, "creatures"), (std::vector<int>{14, 9}));
    EXPECT_EQ(frame(123, "cont"), (std::vector<int>{16, 12}));
}

TEST(ContentNames, AttachedBehavioursCarryOnlyTheCataloguesValues) {
    const auto& data = built();
    for (const Json& row : catalogue()["actorTypes"]) {
        const BuiltActorType& type = data.actorTypes.at(row["id"]);
        for (std::size_t i = 0; i < type.snippets.size(); ++i) {
            std::string name = row["behaviors"][i];
            SCOPED_TRACE(type.name + " " + name);
            const BuiltBehavior& def = data.behaviors.at(name);
            // A behaviour with no entry among the row's values gets an empty object, so the size
            // check below then demands that nothing is stored for it.
            Json values = row["values"].value(name, Json::object());
            // The sizes must agree because the loop visits only the catalogue's fields; a further
            // value stored in the data would otherwise go unseen.
            ASSERT_EQ(type.snippets[i].values.size(), values.size());
            for (auto& [field, value] : values.items()) {
                int id = attributeID(def, field);
                ASSERT_TRUE(type.snippets[i].values.count(id)) << field;
                const runtime::Dynamic& stored = type.snippets[i].values.at(id);
                // The stored kind is checked along with the value, so a boolean stored as the
                // integer 1 does not pass for true. Whatever is neither a boolean nor an integer
                // is compared as text, and must be a string in the catalogue.
                if (value.is_boolean())
                    EXPECT_TRUE(stored.isBool() && stored.asBool() == value.get<bool>()) << field;
                else if (value.is_number_integer())
                    EXPECT_TRUE(stored.isInt() && stored.asInt() == value.get<int>()) << field;
                else
                    EXPECT_EQ(stored.toString(), value.get<std::string>()) << field;
            }
        }
    }
    // The scene's behaviours carry none, so their constructors' tables stay as they are.
    for (const auto& snippet : data.sceneSnippets)
        EXPECT_TRUE(snippet.values.empty());
}

TEST(ContentNames, BehavioursAreTheSeventyFiveWithTheirClassesAndKinds) {
    const auto& data = built();
    // The expected number comes from the catalogue, so adding a behaviour means raising
    // behaviorCount there too.
    EXPECT_EQ(data.behaviors.size(), catalogue()["behaviorCount"].get<std::size_t>());
    std::set<int> ids;
    for (const auto& [name, b] : data.behaviors) {
        SCOPED_TRACE(name);
        // An insert into a set reports false for an ID already present, which is how a duplicate
        // is caught. Behaviour IDs must be unique over all behaviours, attribute IDs only within
        // one behaviour, as that set starts empty for each.
        EXPECT_TRUE(ids.insert(b.id).second);
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for the prefix.
        EXPECT_EQ(b.classname.rfind("scripts.", 0), 0u);
        EXPECT_TRUE(b.type == "actor" || b.type == "scene");
        std::set<int> attributeIDs;
        for (const auto& a : b.attributes) {
            EXPECT_TRUE(attributeIDs.insert(a.id).second);
            static const std::set<std::string> types{"number", "boolean", "text", "list", "map", "actor"};
            EXPECT_TRUE(types.count(a.type)) << a.name << " " << a.type;
        }
    }
    struct Count {
        const char* name;
        std::size_t attributes;
        bool isEvent;
    };
    // A sample with exact attribute counts: adding or removing an attribute of one of these
    // behaviours means changing its number here. The last two are event sheets, the others
    // reusable behaviours.
    for (Count c : {Count{"Movement", 32, false}, Count{"projectile", 12, false}, Count{"Enemy", 10, false},
                    Count{"OnScreenButton", 12, false}, Count{"title", 43, false}, Count{"vendor", 17, false},
                    Count{"SceneEvents_0", 42, true}, Count{"ActorEvents_67", 5, true}}) {
        EXPECT_EQ(data.behaviors.at(c.name).attributes.size(), c.attributes) << c.name;
        EXPECT_EQ(data.behaviors.at(c.name).isEvent, c.isEvent) << c.name;
    }
    // The class name cannot be worked out from the behaviour's name, and its spelling must match
    // to the letter.
    EXPECT_EQ(data.behaviors.at("Movement").classname, "scripts.Design_2_2_VerticleShooterMovement");
}

TEST(ContentNames, SoundsFontsAndBackgroundsResolveByIDAndName) {
    const auto& data = built();
    Json table = catalogue();
    std::set<std::string> names;
    // A row holds the ID, the name and whether the sound is streamed. The names are gathered in a
    // set over the whole loop, so two sounds with one name fail at the second.
    for (const Json& row : table["sounds"]) {
        int id = row[0];
        ASSERT_TRUE(data.sounds.count(id)) << id;
        const BuiltSound& sound = data.sounds.at(id);
        EXPECT_EQ(sound.name, row[1]);
        EXPECT_EQ(sound.stream, row[2].get<bool>());
        EXPECT_FALSE(sound.loop);
        EXPECT_EQ(sound.type, "ogg");
        EXPECT_EQ(sound.volume, 100);
        EXPECT_EQ(sound.pan, 0);
        EXPECT_TRUE(names.insert(sound.name).second) << "a sound name is found by getSoundByName only once";
        // The stream flag also decides the directory: streamed sounds lie under music, the others
        // under sfx. Changing the flag means the file has to move as well.
        std::string file = builtContent() + (sound.stream ? "/assets/music/sound-" : "/assets/sfx/sound-") +
                           std::to_string(id) + ".ogg";
        EXPECT_TRUE(fs::exists(file)) << file;
    }
    EXPECT_EQ(data.sounds.size(), 34u);
    for (int id : table["fonts"])
        EXPECT_TRUE(data.fonts.count(id)) << id;
    for (const Json& row : table["backgrounds"]) {
        ASSERT_TRUE(data.backgrounds.count(row[0]));
        EXPECT_EQ(data.backgrounds.at(row[0]).name, row[1]);
        EXPECT_EQ(data.backgrounds.at(row[0]).numFrames, row[2]);
    }
    EXPECT_TRUE(data.backgrounds.at(60).repeats);
    // Compared with a tolerance because 0.1 has no exact binary form.
    EXPECT_NEAR(data.backgrounds.at(60).yVelocity, 0.1, 1e-6);
    // One resource table for all kinds: each ID once, and every resource in the one atlas of every scene.
    EXPECT_EQ(data.resourceKinds.size(), 58u + 58u + 34u + 6u + 2u);
    // The sum above is 158: 58 actor types, a sprite for each, 34 sounds, 6 fonts and 2
    // backgrounds. A new resource of any kind changes it, and the atlas must grow by the same one.
    EXPECT_TRUE(data.atlasAllScenes);
    EXPECT_EQ(data.atlasMembers.size(), data.resourceKinds.size());
}

TEST(ContentNames, TheTrackNamesAreTheMusicInTracklistOrder) {
    const auto& data = built();
    Json names = catalogue()["trackNames"];
    // The tracks take the five IDs from 300 to 304 in tracklist order, so the third name in the
    // list belongs to sound 302. Each must be a streamed sound.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(data.sounds.at(300 + i).name, names[i]);
        EXPECT_TRUE(data.sounds.at(300 + i).stream);
    }
}

TEST(ContentNames, TheSceneHasItsLayersBehavioursAndOneInstance) {
    const auto& data = built();
    ASSERT_EQ(data.scenes.size(), 1u);
    EXPECT_EQ(data.scenes[0].first, 0);
    EXPECT_EQ(data.sceneWidth, 80);
    EXPECT_EQ(data.sceneHeight, 140);
    EXPECT_EQ(data.gravityX, 0.0);
    EXPECT_EQ(data.gravityY, 0.0);
    EXPECT_EQ(data.sceneDepth, 0);
    EXPECT_EQ(data.sceneEvent, data.behaviors.at("SceneEvents_0").id);
    std::vector<std::string> scene;
    // The scene stores only behaviour IDs, so each is turned back into a name by a search. The
    // outer loop keeps the order of attachment, which the expected list checks too; an ID that no
    // behaviour has adds no name and leaves the list short.
    for (const auto& s : data.sceneSnippets)
        for (const auto& [name, b] : data.behaviors)
            if (b.id == s.id)
                scene.push_back(name);
    EXPECT_EQ(scene, (std::vector<std::string>{"title", "grid", "soundblocks", "touchzone", "gameover",
                                               "menu", "vendor"}));
    Json layers = catalogue()["layers"];
    ASSERT_EQ(data.layers.size(), layers.size());
    // The catalogue index and the order run against each other: of 5 layers the first listed has
    // order 4 and the last order 0.
    for (std::size_t i = 0; i < layers.size(); ++i) {
        EXPECT_EQ(data.layers[i].id, layers[i][0]);
        EXPECT_EQ(data.layers[i].name, layers[i][1]);
        EXPECT_EQ(data.layers[i].kind, layers[i][2]);
        // The catalogue lists the layers from the bottom up; the data's order 0 is the front.
        EXPECT_EQ(data.layers[i].order, static_cast<int>(layers.size() - 1 - i));
    }
    EXPECT_EQ(data.layers[0].resourceID, 60);
    EXPECT_EQ(data.layers[2].resourceID, 62);
    // The scene itself places a single actor, of type 76, with no values of its own.
    ASSERT_EQ(data.instances.size(), 1u);
    EXPECT_EQ(data.instances[0].typeID, 76);
    EXPECT_EQ(data.instances[0].layerID, 1); // "Menu"
    EXPECT_FALSE(data.instances[0].customized);
    // No layer has tiles: the raw tile file holds no blocks at all.
    EXPECT_TRUE(fs::exists(builtContent() + "/assets/data/scene-0.scn"));
    EXPECT_TRUE(readBytes(builtContent() + "/assets/data/scene-0.scn").empty());
}

TEST(ContentNames, GroupsPairsAndGameAttributesAreTheCatalogues) {
    const auto& data = built();
    Json table = catalogue();
    std::vector<int> groups;
    for (const auto& [id, name] : data.groups)
        groups.push_back(id);
    // The IDs are compared as one list, so the order in which the data yields the groups must
    // match the catalogue's as well.
    EXPECT_EQ(groups, table["groups"].get<std::vector<int>>());
    ASSERT_EQ(data.pairs.size(), table["pairs"].size());
    // A pair is compared as written, first with first: 2 and 5 in the catalogue do not match 5 and
    // 2 in the data. The test of the needed pairs, further down, ignores that order.
    for (std::size_t i = 0; i < data.pairs.size(); ++i)
        EXPECT_EQ((std::vector<int>{data.pairs[i].first, data.pairs[i].second}),
                  table["pairs"][i].get<std::vector<int>>());
    const Json& attributes = table["gameAttributes"];
    ASSERT_EQ(data.gameAttributes.size(), 20u);
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        // Attributes are matched by position and the name is then compared, so the data must keep
        // the catalogue's order.
        const auto& [name, value] = data.gameAttributes[i];
        // The kind chooses the check. For bool, int and text both the stored type and the value
        // must agree; any other kind is only required to be an object, and its contents are not
        // compared here.
        std::string kind = attributes[i][1];
        SCOPED_TRACE(name);
        EXPECT_EQ(name, attributes[i][0]);
        // Lists are dynamic lists and maps lists of map elements, as the attribute reader expects.
        if (kind == "bool")
            EXPECT_TRUE(value.isBool() && value.asBool() == attributes[i][2].get<bool>());
        else if (kind == "int")
            EXPECT_TRUE(value.isInt() && value.asInt() == attributes[i][2].get<int>());
        else if (kind == "text")
            EXPECT_TRUE(value.isString() && value.toString() == attributes[i][2].get<std::string>());
        else
            EXPECT_TRUE(value.isObject()) << kind;
    }
}

// A behaviour of the actor type: its event sheet or one attached to it.
bool carries(const BuiltData& data, const BuiltActorType& type, const std::string& behavior) {
    const auto found = data.behaviors.find(behavior);
    // An unknown behaviour name counts as not carried, so a misspelt row in a table of needs fails
    // its expectation with a message and does not throw.
    if (found == data.behaviors.end())
        return false;
    // The event sheet is tested first because it is held in a field of its own and not in the list
    // of snippets.
    if (type.eventSnippetID == found->second.id)
        return true;
    for (const auto& snippet : type.snippets)
        if (snippet.id == found->second.id)
            return true;
    return false;
}

// Searches by name, since the data is keyed by ID, and gives null when no type matches. The
// pointer leads into the data passed in.
const BuiltActorType* typeNamed(const BuiltData& data, const std::string& name) {
    for (const auto& [id, type] : data.actorTypes)
        if (type.name == name)
            return &type;
    return nullptr;
}

// Every pair collides because a behaviour acts on that touch, told here by the two actor types whose groups
// make the pair, not by a copy of the list: a pair left out of the data, or a type moved to another group,
// leaves a touch that nothing hears.
TEST(ContentNames, EachCollidingPairIsOneABehaviourActsOn) {
    // One touch that the game relies on. The two type names supply the groups, and the behaviour
    // must belong to the toucher, not to the touched.
    struct Need {
        const char* toucher;
        const char* behavior; // the toucher's, whose collision listener acts
        const char* touched;
        const char* what;
    };
    const Need needs[] = {
        {"WiggleSquid", "ActorEvents_2", "Dolphin", "a charging squid hurts the player"},
        {"ClamShot", "projectile", "Dolphin", "an enemy shot hurts the player"},
        {"Ring", "ActorEvents_5", "Dolphin", "the player picks up a ring"},
        {"PowerUp", "ActorEvents_51", "Dolphin", "the player picks up a power-up"},
        {"WiggleSquid", "ActorEvents_2", "Octopod", "a turned squid hurts an enemy"},
        {"BubbleShield", "ActorEvents_115", "Octopod", "the bubble shield whirls an enemy away"},
        {"StarShot", "projectile", "Octopod", "a StarShot heals an enemy"},
        {"SoundShot", "projectile", "Octopod", "a player's shot hits an enemy"},
        {"ClamShot", "projectile", "BubbleShield", "the bubble shield turns an enemy shot"},
        {"ClamShot", "projectile", "EnemyShield", "a turned enemy shot breaks a shield bubble"},
        {"WhirlpoolBlast", "projectile", "ClamShot", "a whirl turns an enemy shot"},
        {"SoundShot", "projectile", "EnemyShield", "a player's shot breaks a shield bubble"},
    };
    const auto& data = built();
    std::set<std::pair<int, int>> listed, needed;
    // The smaller group goes first, so a pair listed as 5 and 2 is the same as 2 and 5. The needed
    // pairs are put in the same order below, without which the two sets could not be compared.
    for (const auto& [a, b] : data.pairs)
        listed.insert(std::minmax(a, b));
    for (const Need& need : needs) {
        SCOPED_TRACE(need.what);
        const BuiltActorType* toucher = typeNamed(data, need.toucher);
        const BuiltActorType* touched = typeNamed(data, need.touched);
        // Both types must exist before their groups are read; a renamed type ends the test here
        // with its name.
        ASSERT_NE(toucher, nullptr) << need.toucher;
        ASSERT_NE(touched, nullptr) << need.touched;
        EXPECT_TRUE(carries(data, *toucher, need.behavior)) << need.toucher << " " << need.behavior;
        // minmax returns references to the two groups, not copies. That holds because both belong
        // to the shared data, which outlives the loop; passing it computed values would leave the
        // references dangling.
        const auto pair = std::minmax(toucher->group, touched->group);
        // Needs whose types share the same two groups fold into one entry, so there may be more
        // rows than pairs. This set then serves the opposite check after the loop.
        needed.insert(pair);
        EXPECT_EQ(listed.count(pair), 1u) << need.toucher << " (" << toucher->group << ") and "
                                          << need.touched << " (" << touched->group << ") do not collide";
    }
    // And no pair collides that nothing needs.
    for (const auto& pair : listed)
        EXPECT_EQ(needed.count(pair), 1u) << pair.first << "-" << pair.second << " is needed by nothing";
}

TEST(ContentNames, TheAchievementKeysKeepTheirTableOrder) {
    // achglobalmap is read back through the map reader's list of map elements, in order.
    auto bytes = readText(CONTENT_SOURCES "/data/game.json");
    // The ordered variant of the JSON type keeps keys as the file writes them. The plain one sorts
    // them by name, and the checks of the first and last key would then say nothing about the
    // table.
    auto json = nlohmann::ordered_json::parse(bytes);
    const auto& map = json["gameAttributes"]["achglobalmap"];
    ASSERT_EQ(map.size(), 79u);
    EXPECT_EQ(map.begin().key(), "wave1");
    // Stepping back from the end gives the last entry; the size asserted above ensures that there
    // is one.
    EXPECT_EQ((--map.end()).key(), "whirlpoolblast");
    EXPECT_EQ(json["gameAttributes"]["inventory"].size(), 17u);
}

TEST(ContentRoundTrip, EveryDataFileOpensWithTheEngineReaderAndDumps) {
    for (const char* name : {"game.jom", "scenes.jom", "resources.jom", "behaviors.jom", "scene-0.jom"}) {
        SCOPED_TRACE(name);
        auto bytes = runtime::Bytes::fromFile(builtContent() + "/assets/data/" + name);
        // A file that could not be loaded stops the test here, before the reader is handed its
        // bytes.
        ASSERT_TRUE(bytes);
        jom::io::JomReader reader(com::vantrel::io::jom::Typedefs::get(), false, true);
        ASSERT_NO_THROW(reader.readData(bytes));
        std::ostringstream out;
        // The dump works on what the reader has just read, so the order of the two steps is fixed.
        // It goes to a string to be searched below.
        ASSERT_NO_THROW(jomdump::JomDumper(out).dump(reader));
        // The same text is expected in all five dumps, so a single file that reports another
        // schema hash fails under its own name.
        EXPECT_NE(out.str().find("schema hash 0x86c42c6a"), std::string::npos);
    }
}

} // namespace
