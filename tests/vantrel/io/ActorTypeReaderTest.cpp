/*
 * Reads stored actor type records back as ActorType objects and checks how the reader adjusts
 * them. Each case writes one record into fresh game files, asks Data for the resource and compares
 * the type, its body definition and its table of attached behaviours. Some stored values pass
 * through unchanged, while others, such as the body type and the gravity flag, depend on rules
 * that the tables of cases spell out.
 */
#include "com/vantrel/behavior/BehaviorInstance.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "physics/dynamics/PhBodyDef.h"
#include "vantrel/io/DataTestSupport.h"

using namespace datatest;
using com::vantrel::Data;
using com::vantrel::behavior::BehaviorInstance;
using com::vantrel::models::actor::ActorType;

namespace {

// Properties default to an empty list, so a test gives values only where it looks at them.
Dynamic snippet(int id, bool enabled, Dynamic properties = array({})) {
    return map({{"id", id}, {"enabled", enabled}, {"properties", std::move(properties)}});
}

// The lookup uses ID 7, so the record must carry that ID. A resource of another class comes back
// as null through the cast, which is why callers check the result first.
std::shared_ptr<ActorType> readType(GameFiles& files, Dynamic record) {
    files.resources(array({std::move(record)}));
    return std::dynamic_pointer_cast<ActorType>(Data::get()->resources.get(7));
}

std::vector<std::string> keysOf(const runtime::Map& map) {
    return map.keys();
}

} // namespace

TEST(ActorTypeReader, BodyTypeAndGravity) {
    // Body types outside 0 to 2, here 3 and -1, become 2. Types 0 and 1 make the actor type ignore
    // gravity even when the record says otherwise: {0, false} gives a type that ignores it, while
    // its body definition still holds false.
    const struct {
        int bodyType;
        bool storedIgnoreGravity;
        int expectedType;
        bool typeIgnoresGravity;
    } cases[] = {
        {2, false, 2, false}, {3, false, 2, false}, {-1, false, 2, false},
        {2, true, 2, true},   {0, false, 0, true},  {1, false, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("bodyType " + std::to_string(c.bodyType));
        GameFiles files;
        auto type = readType(files, record("JomActorType", {{"id", 7},
                                                            {"name", "Fish"},
                                                            {"atlasID", 3},
                                                            {"groupID", 5},
                                                            {"sprite", 8},
                                                            {"bodyType", c.bodyType},
                                                            {"ignoreGravity", c.storedIgnoreGravity},
                                                            {"eventSnippetID", -1},
                                                            {"friction", 0.3},
                                                            {"restitution", 0.25},
                                                            {"mass", 2.0},
                                                            {"inertia", 4.0},
                                                            {"continuous", true},
                                                            {"physicsMode", 1},
                                                            {"pausable", true}}));
        ASSERT_NE(type, nullptr);
        ASSERT_NE(type->bodyDef, nullptr);
        EXPECT_EQ(type->bodyDef->type, c.expectedType);
        EXPECT_EQ(type->ignoreGravity, c.typeIgnoresGravity);
        // The body definition keeps the flag as stored, without the body type's influence.
        EXPECT_EQ(type->bodyDef->ignoreGravity, c.storedIgnoreGravity);
        // Stored floats are singles, widened.
        EXPECT_EQ(type->bodyDef->friction, double(0.3f));
        // 0.25, 2 and 4 are exact in single precision, so plain literals match; 0.3 is not, hence
        // the cast above.
        EXPECT_EQ(type->bodyDef->bounciness, 0.25);
        EXPECT_EQ(type->bodyDef->mass, 2.0);
        // The stored inertia ends up in aMass, and "continuous" in bullet.
        EXPECT_EQ(type->bodyDef->aMass, 4.0);
        EXPECT_TRUE(type->bodyDef->bullet);
        EXPECT_FALSE(type->bodyDef->allowSleep);
        EXPECT_EQ(type->bodyDef->groupID, 3); // the type keeps its group, not the body definition
        EXPECT_EQ(type->groupID, 5);
        EXPECT_EQ(type->spriteID, 8);
        EXPECT_EQ(type->atlasID, 3);
        EXPECT_EQ(type->physicsMode, 1);
        EXPECT_TRUE(type->pausable);
    }
}

TEST(ActorTypeReader, AttachedBehavioursAndTheTypesOwnEvents) {
    // The record attaches 4, 6 and 9, and 6 is disabled, so it is missing from each list of keys.
    // An event ID of -1 adds nothing. When the event ID equals an attached one, the old entry goes
    // and the new one is put last, which turns 4, 9 into 9, 4.
    const struct {
        const char* name;
        int eventSnippetID;
        std::vector<std::string> keys;
    } cases[] = {
        {"no event behaviour", -1, {"4", "9"}},
        {"own events go last", 12, {"4", "9", "12"}},
        {"own events replace an attached use", 4, {"9", "4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameFiles files;
        // One stored value, so that an attached use of 4 can be told from the type's own events.
        auto values = array({map({{"id", 1}, {"type", "number"}, {"value", 5}})});
        auto type = readType(
            files,
            record("JomActorType",
                   {{"id", 7},
                    {"name", "Fish"},
                    {"eventSnippetID", c.eventSnippetID},
                    {"snippets", array({snippet(4, true, values), snippet(6, false), snippet(9, true)})}}));
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(keysOf(*type->behaviorValues), c.keys);
        // Behaviour 4 is present in each case, as an attached use or as the type's own events.
        auto four = type->behaviorValues->get("4").objectAs<BehaviorInstance>();
        ASSERT_NE(four, nullptr);
        EXPECT_TRUE(four->enabled);
        EXPECT_EQ(four->behaviorID, 4);
        // The type's own events carry no stored values, so where they replace the attached use the
        // one value is gone.
        EXPECT_EQ(four->values->size(), c.eventSnippetID == 4 ? 0 : 1);
    }
}
