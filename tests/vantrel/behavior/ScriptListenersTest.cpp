/*
 * Checks that a listener registered through a script lands in the right list of an actor, a
 * region, the engine or the script, and that it leaves that list when it should. The fixture sets
 * up a scene script and an actor script over one engine, so a test can compare a registration that
 * has no owning actor with one noted in its owner's allListenerReferences. Tests register through
 * the scripts, then kill the owner or enter the scene again and read the lists once more. Property
 * change listeners differ: they are kept on the script itself and run through propertyChanged.
 */
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/BehaviorManager.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Region.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/models/actor/Group.h"
#include "runtime/Error.h"
#include "vantrel/EngineTestSupport.h"
#include "vantrel/behavior/BehaviorTestSupport.h"

#include <gtest/gtest.h>

using namespace behaviortest;
using namespace com::vantrel;
using behavior::Script;
using runtime::Dynamic;
using Lines = std::vector<std::string>;

namespace {

// The fixture gives other no behaviour of its own, so a callback found in its lists was put there
// by the test, while self is the actor that owns what the actor script registers.
class ListenerTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        start();
        // Must come before the behaviours are initialised, since they name their scripts by the
        // probes' class names.
        registerProbes();
        self = std::make_shared<models::Actor>();
        other = std::make_shared<models::Actor>();
        sceneBehavior = behaviorOf("Scene", "scripts.SceneProbe");
        // The scene behaviour is in no actor's manager, so it has to be initialised directly.
        sceneBehavior->initScript(true);
        actorBehavior = behaviorOf("Own", "scripts.ActorProbe", true, self);
        // Added before initScripts, because the manager can only initialise the behaviours it
        // already holds; actorScript() relies on the script this makes.
        self->behaviors->add(actorBehavior);
        self->behaviors->initScripts();
    }
    void TearDown() override {
        // The behaviours go while the engine still exists; the base class takes that down last.
        self->behaviors->destroy();
        sceneBehavior.reset();
        test::EngineTest::TearDown();
    }

    // Dereferences without a check, so it may only be used once SetUp has initialised the scene
    // behaviour.
    Script& sceneScript() { return *sceneBehavior->script; }
    ActorProbe& actorScript() { return scriptOf<ActorProbe>(*actorBehavior); }

    std::shared_ptr<models::Actor> self;
    std::shared_ptr<models::Actor> other;
    std::shared_ptr<behavior::Behavior> sceneBehavior;
    std::shared_ptr<behavior::Behavior> actorBehavior;
};

// Each call makes a new function value, so two callbacks compare as different even though both do
// nothing. The tests depend on that to tell whose callback is in a list.
Dynamic callback() {
    return Dynamic::newFunction([](runtime::Args) { return Dynamic(); });
}

// Compares by Dynamic equality and stops at the first match; an empty list gives false.
bool holds(const Dynamic& list, const Dynamic& func) {
    for (int i = 0; i < list.length(); ++i) {
        if (list.at(i) == func) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST_F(ListenerTest, EachAdderJoinsItsList) {
    Engine& e = *engine;
    auto group = e.getGroup(1);
    ASSERT_NE(group, nullptr);
    auto region = e.createBoxRegion(0, 0, 10, 10);
    // One row per adder. The list is fetched by a function after the adds rather than captured
    // beforehand, so an entry that an add creates under a map key is found as well.
    const struct {
        const char* name;
        std::function<void(Script&, const Dynamic&)> add;
        std::function<Dynamic()> list;
        // Null for the rows that check no counter; otherwise it points into the actor that
        // receives the listener.
        int* counter;
    } cases[] = {
        {"whenCreated", [&](Script& s, const Dynamic& f) { s.addWhenCreatedListener(other, f); },
         [&] { return other->whenCreatedListeners; }, nullptr},
        {"whenKilled", [&](Script& s, const Dynamic& f) { s.addWhenKilledListener(other, f); },
         [&] { return other->whenKilledListeners; }, nullptr},
        {"whenUpdated", [&](Script& s, const Dynamic& f) { s.addWhenUpdatedListener(other, f); },
         [&] { return other->whenUpdatedListeners; }, nullptr},
        {"whenDrawing", [&](Script& s, const Dynamic& f) { s.addWhenDrawingListener(other, f); },
         [&] { return other->whenDrawingListeners; }, nullptr},
        {"position", [&](Script& s, const Dynamic& f) { s.addActorPositionListener(other, f); },
         [&] { return other->positionListeners; }, &other->positionListenerCount},
        {"mouseOver", [&](Script& s, const Dynamic& f) { s.addMouseOverActorListener(other, f); },
         [&] { return other->mouseOverListeners; }, nullptr},
        {"collision", [&](Script& s, const Dynamic& f) { s.addCollisionListener(other, f); },
         [&] { return other->collisionListeners; }, &other->collisionListenerCount},
        {"typeGroupPosition",
         [](Script& s, const Dynamic& f) { s.addActorTypeGroupPositionListener(1000001, f); },
         [&] { return (*e.typeGroupPositionListeners)[1000001]; }, nullptr},
        {"sceneCollision", [](Script& s, const Dynamic& f) { s.addSceneCollisionListener(3, 1000001, f); },
         [&] { return (*e.collisionListeners)[3][1000001]; }, nullptr},
        {"keyState", [](Script& s, const Dynamic& f) { s.addKeyStateListener("left", f); },
         [&] { return e.whenKeyPressedListeners->get("left"); }, nullptr},
        {"typeGroupCreated",
         [&](Script& s, const Dynamic& f) { s.addWhenTypeGroupCreatedListener(group, f); },
         [&] { return (*e.whenTypeGroupCreatedListeners)[group]; }, nullptr},
        {"typeGroupKilled", [&](Script& s, const Dynamic& f) { s.addWhenTypeGroupKilledListener(group, f); },
         [&] { return (*e.whenTypeGroupDiesListeners)[group]; }, nullptr},
        {"channel", [](Script& s, const Dynamic& f) { s.addSoundListener(5, f); },
         [&] { return (*e.channelListeners)[5]; }, nullptr},
        {"regionEnters", [&](Script& s, const Dynamic& f) { s.addActorEntersRegionListener(region, f); },
         [&] { return region->whenActorEntersListeners; }, nullptr},
        {"regionExits", [&](Script& s, const Dynamic& f) { s.addActorExitsRegionListener(region, f); },
         [&] { return region->whenActorExitsListeners; }, nullptr},
#define ENGINE_LIST(adder, member)                                                                           \
    {#adder, [](Script& s, const Dynamic& f) { s.adder(f); }, [&] { return e.member; }, nullptr}
        ENGINE_LIST(addSwipeListener, whenSwipedListeners),
        ENGINE_LIST(addMultiTouchStartListener, whenMTStartListeners),
        ENGINE_LIST(addMultiTouchMoveListener, whenMTDragListeners),
        ENGINE_LIST(addMultiTouchEndListener, whenMTEndListeners),
        ENGINE_LIST(addAnyKeyPressedListener, whenAnyKeyPressedListeners),
        ENGINE_LIST(addAnyKeyReleasedListener, whenAnyKeyReleasedListeners),
        ENGINE_LIST(addAnyGamepadPressedListener, whenAnyGamepadPressedListeners),
        ENGINE_LIST(addAnyGamepadReleasedListener, whenAnyGamepadReleasedListeners),
        ENGINE_LIST(addMousePressedListener, whenMousePressedListeners),
        ENGINE_LIST(addMouseReleasedListener, whenMouseReleasedListeners),
        ENGINE_LIST(addMouseMovedListener, whenMouseMovedListeners),
        ENGINE_LIST(addMouseDraggedListener, whenMouseDraggedListeners),
        ENGINE_LIST(addFocusChangeListener, whenFocusChangedListeners),
        ENGINE_LIST(addPauseListener, whenPausedListeners),
        ENGINE_LIST(addFullscreenListener, fullscreenListeners),
        ENGINE_LIST(addGameScaleListener, gameScaleListeners),
        ENGINE_LIST(addScreenSizeListener, screenSizeListeners),
#undef ENGINE_LIST
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = c.counter ? *c.counter : 0;
        // Twice from the scene, once from an actor behaviour, which records the pair with its own actor.
        const Dynamic f = callback();
        // Kept apart from f so that the count of f below is exactly the scene script's two adds.
        const Dynamic g = callback();
        // The same actor serves every row and its record keeps growing, so each row measures from
        // its own start: the third row begins at 2 and must end at 3.
        const std::size_t recorded = self->allListenerReferences.size();
        c.add(sceneScript(), f);
        c.add(sceneScript(), f);
        c.add(actorScript(), g);
        const Dynamic list = c.list();
        // Stops the test here on a non-array, as the count below dereferences ifArray().
        ASSERT_TRUE(list.isArray());
        // A callback added twice is listed twice.
        EXPECT_EQ(std::count(list.ifArray()->begin(), list.ifArray()->end(), f), 2);
        EXPECT_TRUE(holds(list, g));
        if (c.counter) {
            // All three adds count, the repeated callback included: a counter that stood at 0 ends
            // at 3.
            EXPECT_EQ(*c.counter, before + 3);
        }
        // Only the actor behaviour records, with its own actor.
        ASSERT_EQ(self->allListenerReferences.size(), recorded + 1);
        EXPECT_EQ(self->allListenerReferences.back(), list);
    }
    // A single flag rather than a list, so it is read once, after the rows that register key
    // listeners have run.
    EXPECT_TRUE(e.hasKeyPressedListeners);
}

TEST_F(ListenerTest, NullTargetsAndTheOwnActor) {
    // The comparison below is with the complete trace, so nothing from the set-up may be left in
    // it.
    traces->clear();
    const Dynamic f = callback();
    sceneScript().addWhenKilledListener(nullptr, f);
    sceneScript().addCollisionListener(nullptr, f);
    actorScript().addActorEntersRegionListener(nullptr, f);
    sceneScript().addActorExitsRegionListener(nullptr, f);
    EXPECT_EQ(traces->lines(),
              (Lines{"Error in scripts.SceneProbe: Cannot add listener function to null actor.",
                     "Error in scripts.SceneProbe: Cannot add listener function to null actor.",
                     "Error in scripts.ActorProbe: Cannot add listener function to null region.",
                     "Error in scripts.SceneProbe: Cannot add listener function to null region."}));
    // A refused add leaves no record either, not even the one made through the actor script.
    EXPECT_TRUE(self->allListenerReferences.empty());

    // A null actor means the scene for a scene behaviour and the own actor for an actor behaviour.
    const int sceneBefore = engine->whenUpdatedListeners.length();
    sceneScript().addWhenUpdatedListener(nullptr, f);
    // Measured as a difference, because the engine's list need not start empty.
    EXPECT_EQ(engine->whenUpdatedListeners.length(), sceneBefore + 1);
    actorScript().addWhenUpdatedListener(nullptr, f);
    actorScript().addWhenDrawingListener(nullptr, f);
    // Still one more than at the start: the actor script's add did not reach the engine's list.
    EXPECT_EQ(engine->whenUpdatedListeners.length(), sceneBefore + 1);
    EXPECT_TRUE(holds(self->whenUpdatedListeners, f));
    EXPECT_TRUE(holds(self->whenDrawingListeners, f));

    // A scene collision listener raises the own actor's counter, for actor behaviours only.
    sceneScript().addSceneCollisionListener(1, 2, f);
    // Zero also shows that the refused collision add near the top of this test was not counted
    // against this actor.
    EXPECT_EQ(self->collisionListenerCount, 0);
    actorScript().addSceneCollisionListener(1, 2, f);
    EXPECT_EQ(self->collisionListenerCount, 1);
}

TEST_F(ListenerTest, ACallbackOnAnotherActorLeavesItWithItsOwner) {
    // The owner's death takes its callbacks out of the other actor's lists; the other's own stay.
    const Dynamic f = callback();
    const Dynamic own = callback();
    actorScript().addCollisionListener(other, f);
    actorScript().addWhenKilledListener(other, f);
    // Pushed straight into the list, without a script, so it belongs to no behaviour and has to
    // survive the death below.
    other->whenKilledListeners.push(own);
    EXPECT_EQ(other->collisionListenerCount, 1);
    self->die();
    EXPECT_EQ(other->collisionListeners.length(), 0);
    EXPECT_EQ(other->whenKilledListeners.length(), 1);
    EXPECT_TRUE(holds(other->whenKilledListeners, own));
    // The counter is not lowered together with the list: it stays at 1 while the list is empty, so
    // a count above zero does not prove that a listener remains.
    EXPECT_EQ(other->collisionListenerCount, 1);
}

// Nothing on this platform produces native events: the records are kept, leave with their actor and end
// with the scene.
TEST_F(ListenerTest, NativeEventRecordsAreKeptAndLeaveWithTheirOwner) {
    const Dynamic f = callback();
    sceneScript().addMobileKeyboardListener(2, f);
    actorScript().addGameCenterListener(5, f);
    // Holds the array itself, so later removals can be seen through this same value.
    const Dynamic list = engine->nativeListeners;
    ASSERT_EQ(list.length(), 2);
    // The source differs by adder, 4 for the first and 3 for the second, while type repeats the
    // number passed by the caller, here 2 and then 5.
    EXPECT_EQ(list.at(0).get("source"), 4);
    EXPECT_EQ(list.at(0).get("type"), 2);
    EXPECT_EQ(list.at(0).get("listener"), f);
    EXPECT_EQ(list.at(1).get("source"), 3);
    EXPECT_EQ(list.at(1).get("type"), 5);
    ASSERT_EQ(self->allListenerReferences.size(), 1u);
    EXPECT_EQ(self->allListenerReferences.back(), list);
    self->die();
    // The record was removed in place: the array fetched before the death has shrunk from 2
    // entries to 1, and the scene script's record is the one left.
    EXPECT_EQ(list.length(), 1);
    EXPECT_EQ(list.at(0).get("source"), 4);
    // Entering the current scene again is enough to end it, so no second scene is needed.
    engine->sceneToEnter = engine->scene->ID;
    engine->enterScene();
    // Read from the engine again, so the check holds whether the array was emptied or replaced.
    EXPECT_EQ(engine->nativeListeners.length(), 0);
}

TEST_F(ListenerTest, PropertyChangeListeners) {
    Script& script = sceneScript();
    Lines heard;
    // Never registered: nothing, whatever the key.
    script.propertyChanged("_energy", 1);

    // Declared before it is assigned because the callback captures it by reference and must find
    // its own value in the list.
    Dynamic twice;
    twice = test::recorder(heard, "twice", [&](runtime::Args args) {
        // The last argument is the list being walked, which lets a callback remove itself during
        // the walk. It must still be in there, as erasing at end() is undefined.
        runtime::Array& list = *args.back().ifArray();
        list.erase(std::find(list.begin(), list.end(), twice));
    });
    const Dynamic next = test::recorder(heard, "next");
    const Dynamic failing =
        Dynamic::newFunction([](runtime::Args) -> Dynamic { throw runtime::TextError("oops"); });
    script.addPropertyChangeListener("_energy", "_health", twice);
    script.addPropertyChangeListener("_energy", "", failing);
    script.addPropertyChangeListener("_energy", "", next);
    // Three adds leave one pair, that of the callback listed under both _energy and _health.
    EXPECT_EQ(script.equalityPairs.size(), 1u);

    script.propertyChanged("_energy", 4);
    // The self-removal skipped nobody; the text error was traced and the walk went on.
    EXPECT_EQ(heard, (Lines{"twice:4", "next:4"}));
    EXPECT_TRUE(traces->contains("oops"));
    EXPECT_FALSE(holds(script.propertyChangeListeners->get("_energy"), twice));
    // The callback only erased itself from the _energy list. The pair ties the two lists together,
    // so it has to disappear from _health too, and the pair with it.
    EXPECT_FALSE(holds(script.propertyChangeListeners->get("_health"), twice));
    EXPECT_TRUE(script.equalityPairs.empty());

    heard.clear();
    // The list for _health is empty by now and _unknown never had one; both must pass in silence.
    script.propertyChanged("_health", 5);
    script.propertyChanged("_unknown", 5);
    EXPECT_TRUE(heard.empty());
    twice = nullptr;
}
