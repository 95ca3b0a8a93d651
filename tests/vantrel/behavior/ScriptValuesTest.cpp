/*
 * Tests how scripts handle values: tweens of named fields, comparison and conversion helpers, text
 * order, and lookups of groups and regions. The tween tests register a small script class, start
 * tweens on it and advance the static TweenManager by hand, counting writes through the property's
 * setter. The value helpers are run from tables without an engine. Group and region tests use a
 * started engine, where region membership only appears once the engine's update has run.
 */
#include "../EngineTestSupport.h"
#include "../models/actor/ActorTestSupport.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Region.h"
#include "com/vantrel/models/Terrain.h"
#include "com/vantrel/models/actor/Group.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "com/vantrel/utils/motion/TweenManager.h"
#include "runtime/Error.h"
#include "runtime/Registry.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <type_traits>

using namespace com::vantrel;
using behavior::Script;
using com::vantrel::utils::motion::TweenManager;
using runtime::Dynamic;

namespace {

// Scripts are registry objects; while the script base is not one itself, the test script adds it.
struct NoBase {};
using ObjectBase = std::conditional_t<std::is_base_of_v<runtime::Object, Script>, NoBase, runtime::Object>;

// A script with one tweenable field that counts its writes.
struct FadingScript : Script, ObjectBase {
    // Held as a Dynamic so that it can also be none, which a tween counts as 0.
    Dynamic alpha;
    // Raised by the registered setter only, so assigning alpha directly in a test does not count.
    int writes = 0;
};

// Runs tweens on a script object without an engine. Time moves only when a test calls steps().
class AttributeTweens : public ::testing::Test {
protected:
    // TweenManager keeps its tweens in static state, so it is reset before and after each test; a
    // tween left over would otherwise go on into the next one.
    void SetUp() override {
        TweenManager::resetStatics();
        // The field is registered as _alpha, while the C++ member is alpha. Tweens go by the
        // registered name, and the setter is where their writes are counted.
        registry.define<FadingScript>("test.FadingScript")
            .property(
                "_alpha", [](FadingScript& s) { return s.alpha; },
                [](FadingScript& s, const Dynamic& v) {
                    s.alpha = v;
                    ++s.writes;
                });
        // The object is made through the registry so that its class and properties can be found by
        // name, then cast back so the tests can reach the C++ members.
        script = std::dynamic_pointer_cast<FadingScript>(registry.create("test.FadingScript"));
        ASSERT_TRUE(script);
    }
    void TearDown() override { TweenManager::resetStatics(); }

    // One step is 10 milliseconds, so a tween of 0.5 seconds takes 50 steps and one of a second
    // takes 100.
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            TweenManager::update(10);
        }
    }
    double alpha() const { return script->alpha.asFloat(); }

    runtime::Registry registry;
    std::shared_ptr<FadingScript> script;
};

TEST_F(AttributeTweens, WritesOncePerStepAndEndsOnTheTarget) {
    script->tweenNumber("_alpha", 1, 0.5);
    steps(49);
    // One write per step, and after 490 of 500 milliseconds the target is not reached yet. The
    // 50th step writes the target itself, and a finished tween writes no more.
    EXPECT_EQ(script->writes, 49);
    EXPECT_LT(alpha(), 1);
    steps(1);
    EXPECT_EQ(script->writes, 50);
    EXPECT_DOUBLE_EQ(alpha(), 1);
    steps(5);
    EXPECT_EQ(script->writes, 50);
}

TEST_F(AttributeTweens, ASecondTweenRestartsFromThePresentValue) {
    script->tweenNumber("_alpha", 1, 0.5);
    steps(25);
    // Halfway through, 25 of 50 steps, the even course from 0 to 1 stands at 0.5, and the second
    // tween must start from there.
    EXPECT_DOUBLE_EQ(alpha(), 0.5);
    script->tweenNumber("_alpha", 0, 0.5);
    EXPECT_EQ(script->attributeTweens.size(), 1u);
    EXPECT_DOUBLE_EQ(script->attributeTweens.at("_alpha")->startValue(), 0.5);
    steps(50);
    // 25 writes from the first tween and 50 from the second. Had the first one kept running beside
    // it, the count would be higher.
    EXPECT_EQ(script->writes, 75);
    EXPECT_DOUBLE_EQ(alpha(), 0);
}

TEST_F(AttributeTweens, WithoutADurationItTakesOneSecond) {
    script->alpha = Dynamic(); // none counts as 0
    script->tweenNumber("_alpha", 2);
    steps(99);
    EXPECT_EQ(script->writes, 99);
    // Only the first of these three steps still writes; it is the 100th and completes the default
    // second.
    steps(3);
    EXPECT_EQ(script->writes, 100);
    EXPECT_DOUBLE_EQ(alpha(), 2);
}

TEST_F(AttributeTweens, AbortAndPauseLeaveTheFieldAsItIs) {
    script->tweenNumber("_alpha", 1, 1);
    steps(10);
    script->abortTweenNumber("_alpha");
    // Aborting neither jumps to the target nor goes back to the start. Aborting a name that has no
    // tween is allowed and does nothing.
    const double kept = alpha();
    steps(10);
    EXPECT_EQ(script->writes, 10);
    EXPECT_EQ(alpha(), kept);
    script->abortTweenNumber("_never");

    script->tweenNumber("_alpha", 0, 1);
    // A paused tween stays registered but writes nothing for 10 steps; after unpausing, the very
    // next step writes again.
    script->pauseTweens();
    steps(10);
    EXPECT_EQ(script->writes, 10);
    script->unpauseTweens();
    steps(1);
    EXPECT_EQ(script->writes, 11);
}

TEST_F(AttributeTweens, AnUnknownFieldIsRefused) {
    try {
        // This is the C++ member's name, which the registry does not know. The error must come
        // from tweenNumber itself, before anything is stored, so the list of tweens stays empty.
        script->tweenNumber("alpha", 1, 1);
        FAIL() << "no error";
    } catch (const runtime::TextError& e) {
        EXPECT_EQ(e.text(), "Invalid field:alpha");
    }
    EXPECT_TRUE(script->attributeTweens.empty());
}

TEST_F(AttributeTweens, AScriptGoneMidTweenIsNotWritten) {
    script->tweenNumber("_alpha", 1, 1);
    steps(1);
    // Drops the fixture's pointer so that the script goes away mid-tween. Only 11 of the 100 steps
    // are run, so the list of active tweens is empty because the script is gone and not because
    // the tween finished.
    script.reset();
    steps(10);
    EXPECT_TRUE(TweenManager::activeObjects().empty());
}

TEST(ScriptValues, HelpersFollowTheRuntimesRules) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Dynamic list = Dynamic::newArray({1});
    // Numbers compare by value whatever their type, and true equals 1, but text never matches a
    // number here and none equals only none. Arrays compare by identity: two lists with the same
    // content differ.
    EXPECT_TRUE(Script::sameAs(3, 3.0));
    EXPECT_FALSE(Script::sameAs("3", 3));
    EXPECT_TRUE(Script::sameAs(true, 1));
    EXPECT_TRUE(Script::sameAs(Dynamic(), Dynamic()));
    EXPECT_FALSE(Script::sameAs(Dynamic(), 0));
    EXPECT_TRUE(Script::sameAs(list, list));
    EXPECT_FALSE(Script::sameAs(list, Dynamic::newArray({1})));
    // The first value is compared with the ones after it, by the same rules as sameAs.
    EXPECT_TRUE(Script::sameAsAny(2, 1, 2.0));
    EXPECT_FALSE(Script::sameAsAny("a", "b", Dynamic()));

    // Expected answers per value. Only true, 1 and the exact text "true" count as boolean true, so
    // "True" and 2 do not. None reads as the number 0, while text that is no number and a list
    // read as NaN. Numbers and booleans are primitive; text is not.
    const struct {
        Dynamic value;
        bool boolean;
        double number;
        bool has;
        bool primitive;
    } cases[] = {
        {"true", true, nan, true, false}, {"True", false, nan, true, false},
        {1, true, 1, true, true},         {2, false, 2, true, true},
        {1.0, true, 1, true, true},       {true, true, 1, true, true},
        {false, false, 0, true, true},    {0, false, 0, true, true},
        {"2.5", false, 2.5, true, false}, {"x", false, nan, true, false},
        {"", false, nan, false, false},   {Dynamic(), false, 0, false, false},
        {list, false, nan, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString());
        EXPECT_EQ(Script::asBoolean(c.value), c.boolean);
        const double n = Script::asNumber(c.value);
        // NaN is unequal even to itself, so it needs its own check.
        if (std::isnan(c.number)) {
            EXPECT_TRUE(std::isnan(n)) << n;
        } else {
            EXPECT_EQ(n, c.number);
        }
        EXPECT_EQ(Script::hasValue(c.value), c.has);
        EXPECT_EQ(Script::isPrimitive(c.value), c.primitive);
    }

    // The default depends on the value's type and not on its content: true gives false, 7.5 gives
    // 0, and a list gives none.
    EXPECT_TRUE(Script::getDefaultValue(true).isBool());
    EXPECT_FALSE(Script::getDefaultValue(true).asBool());
    EXPECT_EQ(Script::getDefaultValue(7.5), Dynamic(0));
    EXPECT_EQ(Script::getDefaultValue("abc"), Dynamic(""));
    EXPECT_TRUE(Script::getDefaultValue(list).isNull());
}

TEST(ScriptValues, TextsSortByCharacterCodes) {
    // Equal texts are neither before nor after. A capital sorts ahead of small letters, as Z is 90
    // and a is 97, and a text sorts ahead of a longer one that begins with it.
    const struct {
        const char* a;
        const char* b;
        bool before;
        bool after;
    } cases[] = {
        {"apple", "banana", true, false}, {"ab", "abc", true, false},      {"abc", "ab", false, true},
        {"same", "same", false, false},   {"Zebra", "apple", true, false}, {"", "a", true, false},
        {"\xc3\xa9", "z", false, true}, // é sorts after every ASCII letter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(Script::strCompareBefore(c.a, c.b), c.before);
        EXPECT_EQ(Script::strCompareAfter(c.a, c.b), c.after);
        // The last argument picks the question: -1 asks whether a comes before b, 1 whether it
        // comes after. Left out, it asks for after.
        EXPECT_EQ(Script::strCompare(c.a, c.b, -1), c.before);
        EXPECT_EQ(Script::strCompare(c.a, c.b, 1), c.after);
        EXPECT_EQ(Script::strCompare(c.a, c.b), c.after);
    }
}

// Starts the engine for lookups that need its groups and regions but no actors with bodies.
class ScriptGroupsAndRegions : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        start();
    }
};

TEST_F(ScriptGroupsAndRegions, UnknownGroupNameGivesGroupThree) {
    const auto group = Script::getGroupByName("no such group");
    ASSERT_TRUE(group);
    // A name that is not found falls back to group 3 instead of null, so a script cannot tell a
    // misspelt name by testing for none.
    EXPECT_EQ(group, engine->getGroup(3));
}

// Regions do not yet know which actors they hold; only the engine's side of the question is tested here.
TEST_F(ScriptGroupsAndRegions, ARegionTheEngineDoesNotHoldContainsNothing) {
    // Built by hand, so the engine knows the region only while it is entered in engine->regions.
    auto region = std::make_shared<models::Region>();
    region->ID = 7;
    auto actor = std::make_shared<models::Actor>();
    engine->regions.set(7, region);
    EXPECT_EQ(Script::getRegion(7), region);
    EXPECT_EQ(Script::getAllRegions(), std::vector<std::shared_ptr<models::Region>>{region});
    traces->clear();
    // The region is known here, so a missing actor gives a plain false without a message. The
    // message is kept for a region that is null or no longer held by the engine.
    EXPECT_FALSE(Script::isInRegion(nullptr, region));
    EXPECT_FALSE(traces->contains("Region does not exist."));

    engine->regions.remove(7);
    EXPECT_FALSE(Script::getRegion(7));
    EXPECT_FALSE(Script::isInRegion(actor, region));
    EXPECT_TRUE(traces->contains("Region does not exist."));
    traces->clear();
    EXPECT_FALSE(Script::isInRegion(actor, nullptr));
    EXPECT_TRUE(traces->contains("Region does not exist."));
}

// Regions made through the interface, with an actor that the engine's update finds inside.
class ScriptRegions : public test::ActorTest {};

TEST_F(ScriptRegions, MadeRegionsAreRegisteredAndRememberedAsTheLast) {
    // The field is static and may still hold a region from an earlier test; clearing it makes the
    // next check prove that createBoxRegion sets it.
    Script::lastCreatedRegion = nullptr;
    const auto box = Script::createBoxRegion(0, 0, 40, 40);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Script::getLastCreatedRegion(), box);
    EXPECT_EQ(Script::getRegion(box->ID), box);
    EXPECT_DOUBLE_EQ(box->getWidth(), 40);

    const auto circle = Script::createCircularRegion(100, 100, 15);
    ASSERT_NE(circle, nullptr);
    EXPECT_NE(circle->ID, box->ID);
    EXPECT_EQ(Script::lastCreatedRegion, circle);
    // The third argument is the radius, so 15 gives a width of 30.
    EXPECT_DOUBLE_EQ(circle->getWidth(), 30);
    EXPECT_EQ(Script::getAllRegions(), (std::vector<std::shared_ptr<models::Region>>{box, circle}));

    // Removing destroys it and leaves the other; the last made stays remembered.
    Script::removeRegion(circle->ID);
    EXPECT_TRUE(circle->destroyed);
    EXPECT_EQ(Script::getRegion(circle->ID), nullptr);
    EXPECT_EQ(Script::getAllRegions(), std::vector<std::shared_ptr<models::Region>>{box});
    // The remembered region can therefore be a destroyed one that getRegion no longer finds.
    EXPECT_EQ(Script::getLastCreatedRegion(), circle);
    traces->clear();
    // Removing the same id again does no harm beyond a trace that names it.
    Script::removeRegion(circle->ID);
    EXPECT_TRUE(traces->contains("Region " + std::to_string(circle->ID) + " does not exist."));
}

TEST_F(ScriptRegions, AnActorTheUpdateFindsInsideIsInTheRegion) {
    const auto region = Script::createBoxRegion(0, 0, 40, 40);
    auto inside =
        plain(0, models::Actor::ShapeArg{models::Actor::ShapePtr(models::Actor::createBox(10, 10))});
    // Without gravity the body stays where it is placed while the engine updates.
    inside->body->setIgnoreGravity(true);
    inside->body->setPosition(test::PhVec2(2, 2));
    auto outside =
        plain(0, models::Actor::ShapeArg{models::Actor::ShapePtr(models::Actor::createBox(10, 10))});
    outside->body->setIgnoreGravity(true);
    outside->body->setPosition(test::PhVec2(50, 50));
    // Regions give their actors by looking them up in allActors, so both have to be entered under
    // their ids.
    engine->allActors.set(inside->ID, inside);
    engine->allActors.set(outside->ID, outside);
    // The body is already placed inside, yet the region is still empty: membership is filled by
    // the update and not worked out when asked.
    EXPECT_FALSE(Script::isInRegion(inside, region));
    EXPECT_TRUE(Script::getActorsInRegion(region).empty());

    engine->update(10);
    traces->clear();
    EXPECT_TRUE(Script::isInRegion(inside, region));
    EXPECT_FALSE(Script::isInRegion(outside, region));
    EXPECT_FALSE(traces->contains("Region does not exist."));
    EXPECT_EQ(Script::getActorsInRegion(region), std::vector<std::shared_ptr<models::Actor>>{inside});

    // Each call makes a new list; an actor the engine no longer knows gives an empty entry.
    auto list = Script::getActorsInRegion(region);
    list.clear();
    EXPECT_EQ(Script::getActorsInRegion(region).size(), 1u);
    engine->allActors.remove(inside->ID);
    // The list keeps its length of 1 with a null in it, so callers must check entries before using
    // them.
    EXPECT_EQ(Script::getActorsInRegion(region), std::vector<std::shared_ptr<models::Actor>>{nullptr});
    EXPECT_TRUE(Script::getActorsInRegion(nullptr).empty());
}

} // namespace
