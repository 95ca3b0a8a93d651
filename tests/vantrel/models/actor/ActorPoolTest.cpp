// The engine's actor creation, registry and recycling pools.
#include "ActorTestSupport.h"
#include "com/vantrel/Data.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/behavior/TimedTask.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "com/vantrel/models/actor/Group.h"
#include "com/vantrel/models/scene/ActorInstance.h"
#include "com/vantrel/models/scene/Layer.h"
#include "physics/dynamics/contacts/PhContactEdge.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>

using namespace test;
using com::vantrel::Data;
using com::vantrel::models::actor::ActorType;
using com::vantrel::models::scene::ActorInstance;
using com::vantrel::models::scene::Layer;

namespace {

// Resource ids. A later test adds 2 to both for a second type and sprite, so 22 and 23 must stay
// free as well.
constexpr int SHOT = 20;
constexpr int SPRITE = 21;

// A shot type (a dynamic body with one box) in the registry, and a scene of one actor layer, which is front,
// middle and back.
class ActorPoolTest : public ActorTest {
protected:
    // One layer with id 0 and order 0, so a lookup by id, by order or by top layer ends at the
    // same object.
    void writeData() override { writeScene(runtime::Dynamic::newArray({actorLayer(0, "front", 0)})); }
    void SetUp() override {
        ActorTest::SetUp();
        auto s = sprite(0);
        // A single solid box is the default shape; tests that count fixtures expect exactly one
        // after a reuse.
        animation(*s, 0, "a", 10, 10, {box(0.5, 0.5)});
        Data::get()->resources.set(SPRITE, s);
        auto def = std::make_shared<PhBodyDef>();
        def->type = PhBody::ph_dynamicBody;
        def->mass = 1;
        def->aMass = 1;
        shot = std::make_shared<ActorType>(SHOT, -1, "Shot", 3, SPRITE, nullptr, def, 0, true, true, false);
        Data::get()->resources.set(SHOT, shot);
        group = std::make_shared<com::vantrel::models::actor::Group>(3, "Actors");
        // The type names group 3, so this object must be registered under that number for its list
        // to receive the actors.
        engine->groups[3] = group;
        layer = std::dynamic_pointer_cast<Layer>(engine->getLayerById(0));
        // Stops here if the scene was not loaded as expected, since the tests compare actors'
        // layers with this one.
        ASSERT_EQ(engine->getNumberOfLayers(), 1);
        ASSERT_EQ(engine->topLayer, layer);
    }
    // Collects actors from both tables before the base class tears down. A parked actor is missing
    // from allActors but is still in its pool. The pools also list live actors, so one actor can
    // be added to made twice.
    void TearDown() override {
        // The engine's tables hold the actors; the scene's end destroys them.
        for (auto item : engine->allActors) {
            made.push_back(item.value);
        }
        for (auto& [id, pool] : engine->recycledActorsOfType) {
            made.insert(made.end(), pool.begin(), pool.end());
        }
        ActorTest::TearDown();
    }
    // The last argument is the layer's id, unlike getRecycledActorOfType, which takes a layer
    // order. A parked actor of the type is reused if there is one, otherwise a new one is made.
    std::shared_ptr<Actor> make(double x = 0, double y = 0) {
        return engine->getRecycledActorOfTypeOnLayer(shot, x, y, 0);
    }
    // Walks the whole list even after a match, so that its length can be compared with the world's
    // own count. Called with null it finds nothing and serves as that count check alone.
    bool listed(const PhBody* body) const {
        int n = 0;
        bool found = false;
        for (const PhBody* b = engine->world->getBodyList(); b; b = b->getNext()) {
            found = found || b == body;
            ++n;
        }
        EXPECT_EQ(n, engine->world->getBodyCount());
        return found;
    }

    std::shared_ptr<ActorType> shot;
    std::shared_ptr<com::vantrel::models::actor::Group> group;
    std::shared_ptr<Layer> layer;
};

TEST_F(ActorPoolTest, RecycledCreationReusesTheOldestParkedActorThenMakesNewOnes) {
    auto first = make();
    auto second = make();
    EXPECT_EQ(second->ID, first->ID + 1);
    // Parked in reverse order on purpose: a pool that gave back the one parked first would return
    // second.
    engine->recycleActor(second);
    engine->recycleActor(first);
    // The pool is searched from its start: the first made is reused first.
    EXPECT_EQ(make(), first);
    EXPECT_EQ(make(), second);
    auto third = make();
    EXPECT_NE(third, first);
    EXPECT_EQ(third->ID, second->ID + 1);
    EXPECT_EQ(engine->getActor(first->ID), first);
    // All three are live here, yet the pool lists them: an actor enters its pool when it is made
    // and stays there while in use. Whether it can be reused is told by its recycled flag, not by
    // its presence.
    EXPECT_EQ(engine->getRecycledActorsOfType(shot)->size(), 3u);
}

TEST_F(ActorPoolTest, ARecycledActorIsParkedAndStaysListed) {
    auto actor = make(30, 40);
    std::vector<std::string> log;
    actor->whenKilledListeners.push(recorder(log, "killed"));
    PhBody* body = actor->body;
    const int bodies = engine->world->getBodyCount();
    engine->recycleActor(actor);
    // Recycling twice must do nothing the second time: the killed listener runs once, and the body
    // count falls by one, not two.
    engine->recycleActor(actor);
    EXPECT_EQ(log, (std::vector<std::string>{"killed"}));
    EXPECT_TRUE(actor->recycled);
    EXPECT_FALSE(actor->isAlive());
    // Parking hides the actor from the lookup by ID, while the lists of its type and its group go
    // on holding it. Code that walks those lists therefore meets parked actors too.
    EXPECT_EQ(engine->getActor(actor->ID), nullptr);
    EXPECT_EQ(engine->getActorsOfType(shot), (Engine::ActorList{actor}));
    EXPECT_EQ(group->list, (Engine::ActorList{actor}));
    EXPECT_EQ(actor->layer, nullptr);
    EXPECT_EQ(layer->actorContainer->numChildren(), 0);
    // The body stays with the actor, out of the world's list and count.
    EXPECT_EQ(actor->body, body);
    EXPECT_FALSE(body->isActive());
    EXPECT_FALSE(listed(body));
    EXPECT_EQ(engine->world->getBodyCount(), bodies - 1);
    // The world has to step without trouble while the body is out of its list.
    step();

    EXPECT_EQ(make(50, 60), actor);
    // A reused body goes in at the head of the world's list, as a newly made one would, and the
    // count returns to its old value.
    EXPECT_EQ(engine->world->getBodyList(), body);
    EXPECT_EQ(engine->world->getBodyCount(), bodies);
    EXPECT_TRUE(body->isActive());
    EXPECT_TRUE(actor->isAlive());
    EXPECT_EQ(actor->layer, layer.get());
    EXPECT_DOUBLE_EQ(actor->getX(), 50);
    EXPECT_DOUBLE_EQ(actor->getY(), 60);
    step();
}

TEST_F(ActorPoolTest, RecyclingRemovesEveryTaskBoundToTheActor) {
    auto actor = make();
    auto other = make();
    auto task = [](const std::shared_ptr<Actor>& owner) {
        // An empty callback and a delay of 100 are enough, as these tasks are never run; what
        // matters is the owner.
        return std::make_shared<com::vantrel::behavior::TimedTask>(runtime::Dynamic(), 100, false, owner);
    };
    const auto kept = task(other);
    // Two of the actor's tasks stand side by side, so a removal that steps forward after erasing
    // would miss the second. The last place is covered as well, and the other actor's task must
    // survive.
    engine->tasks = {task(actor), task(actor), kept, task(actor)};
    engine->recycleActor(actor);
    EXPECT_EQ(engine->tasks, (std::vector<std::shared_ptr<com::vantrel::behavior::TimedTask>>{kept}));
}

TEST_F(ActorPoolTest, ATaskRecyclingItsActorInAPassLetsTheNextTaskRun) {
    auto actor = make();
    std::vector<std::string> log;
    using com::vantrel::behavior::TimedTask;
    // The actor's own earlier task stands before the one that recycles it; the task after both is due too.
    const auto earlier = std::make_shared<TimedTask>(runtime::Dynamic(), 100, true, actor);
    const auto recycling = std::make_shared<TimedTask>(
        recorder(log, "recycle", [this, actor](runtime::Args) { engine->recycleActor(actor); }), 10, false,
        actor);
    const auto next = std::make_shared<TimedTask>(recorder(log, "next"), 10, false);
    // The order matters. If earlier were erased from the list during the pass, the tasks behind it
    // would move down one place and next would be skipped.
    engine->tasks = {earlier, recycling, next};
    engine->update(10);
    EXPECT_EQ(log, (std::vector<std::string>{"recycle", "next"}));
    // Ended by its flag during the pass, not erased.
    EXPECT_TRUE(earlier->done);
    engine->update(10);
    // A later pass clears what is done: the two that ran once and the one that was ended.
    EXPECT_TRUE(engine->tasks.empty());
}

// Recycled from a task's callback, the actor's task ends wherever it stands in the list, and is left alone
// when it is not listed.
TEST_F(ActorPoolTest, RecyclingInAPassEndsTheActorsListedTaskWhereverItStands) {
    using com::vantrel::behavior::TimedTask;
    std::vector<std::string> log;
    // Captured by reference below and set anew for each case, so the callbacks act on the actor of
    // the running case.
    std::shared_ptr<Actor> actor;
    const auto recycle = [this, &actor](runtime::Args) { engine->recycleActor(actor); };
    // Has no owner, so recycling the actor does not end this task itself.
    const auto recycler = [&] {
        return std::make_shared<TimedTask>(recorder(log, "recycler", recycle), 10, false);
    };
    // Bound to the actor and repeating, so it would fire again in later passes if recycling did
    // not end it. The optional function runs as part of its callback.
    const auto watched = [&](int delay, std::function<void(runtime::Args)> also = {}) {
        return std::make_shared<TimedTask>(recorder(log, "watched", std::move(also)), delay, true, actor);
    };
    // Added to the list, as the scripts add their tasks.
    const auto put = [this](std::shared_ptr<TimedTask> task) {
        engine->addTask(task);
        return task;
    };
    const struct {
        const char* name;
        // Lists the tasks and gives the one of the actor's to watch.
        std::function<std::shared_ptr<TimedTask>()> list;
        // Whether recycling marks the watched task as done. It is false where the task was not in
        // the list at that moment.
        bool ends;
        std::vector<std::string> fired;
    } cases[] = {
        {"its own task recycles it", [&] { return put(watched(10, recycle)); }, true, {"watched"}},
        {"its own task takes itself out of the list first",
         [&] {
             // The callback gets its own task as the first argument. Once it has erased itself,
             // recycling finds no listed task of the actor, so done stays false, and the task does
             // not fire again because it is gone.
             return put(watched(10, [&](runtime::Args args) {
                 std::erase(engine->tasks, args[0].objectAs<TimedTask>());
                 recycle(args);
             }));
         },
         false,
         {"watched"}},
        {"its own task waits behind",
         [&] {
             // The recycler is due at 10 and the watched task at 20, so the latter must be ended
             // one pass before it would fire.
             put(recycler());
             return put(watched(20));
         },
         true,
         {"recycler"}},
        {"its own task waits before",
         [&] {
             // Now the watched task is visited first, with 10 of its 20 gone. The recycler behind
             // it then has to end a task the pass has already gone by.
             auto task = put(watched(20));
             put(recycler());
             return task;
         },
         true,
         {"recycler"}},
        {"its own task is not where it was put",
         [&] {
             auto task = put(watched(20));
             // The task was added at index 0 and now stands at index 2. Ending it by the place it
             // was given when added would hit the wrong task.
             engine->tasks = {recycler(), std::make_shared<TimedTask>(runtime::Dynamic(), 100, false), task};
             return task;
         },
         true,
         {"recycler"}},
        {"its task is not listed",
         [&] {
             put(recycler());
             // Made but never added, so recycling must not touch its flag.
             return watched(20);
         },
         false,
         {"recycler"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        engine->tasks.clear();
        // Every case recycles its actor, so from the second case on this takes the parked one back
        // from the pool.
        actor = make();
        const std::shared_ptr<TimedTask> task = c.list();
        // Three passes of 10: the second would fire a watched task that was wrongly left running
        // at 20, and a further one gives the ended tasks time to leave the list.
        for (int pass = 0; pass < 3; ++pass) {
            engine->update(10);
        }
        EXPECT_EQ(task->done, c.ends);
        EXPECT_EQ(log, c.fired);
        // Holds for all cases, whether the task was ended, took itself out or was never added.
        EXPECT_EQ(std::count(engine->tasks.begin(), engine->tasks.end(), task), 0);
    }
}

TEST_F(ActorPoolTest, ReuseRebuildsTheDefaultFixturesOnlyWhenTheyChanged) {
    struct Case {
        const char* name;
        // Plain function pointers, so the changes cannot capture; the body and the sensor
        // definition are passed in.
        void (*change)(PhBody& body, const PhFixtureDef& sensor);
        bool rebuilt;
    };
    const std::shared_ptr<PhFixtureDef> sensor = box(0.2, 0.2, true);
    const Case cases[] = {
        {"unchanged", [](PhBody&, const PhFixtureDef&) {}, false},
        {"a sensor box added", [](PhBody& body, const PhFixtureDef& def) { body.createFixture(def); }, true},
        {"fixtures destroyed",
         [](PhBody& body, const PhFixtureDef&) {
             // Destroying a fixture takes it off the list, so the head is read again each time
             // until none is left.
             while (PhFixture* f = body.getFixtureList()) {
                 body.DestroyFixture(f);
             }
         },
         true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        auto actor = make();
        // Kept for its address alone. Some cases destroy this fixture, so it must not be read
        // afterwards.
        PhFixture* original = actor->body->getFixtureList();
        ASSERT_NE(original, nullptr);
        each.change(*actor->body, *sensor);
        engine->recycleActor(actor);
        ASSERT_EQ(make(), actor);
        ASSERT_EQ(fixtureCount(actor->body), 1);
        const PhFixture* now = actor->body->getFixtureList();
        EXPECT_FALSE(now->isSensor());
        EXPECT_FALSE(actor->defaultShapeChanged());
        // An unchanged actor keeps the very same fixture, which saves a rebuild on each reuse;
        // after either change the fixture is another one.
        EXPECT_EQ(now != original, each.rebuilt);
        engine->recycleActor(actor);
        // Destroys the parked actor, so the next case starts from a new one and not from a body
        // this case has altered.
        engine->optimizePool();
        step();
    }
}

// Recycling switches to the default animation and rebuilds the fixtures, moved by the animation's origin; a
// reuse switches again only when something changed the actor while it waited in the pool.
TEST_F(ActorPoolTest, AReusedActorHasItsDefaultsWhateverChangedItInThePool) {
    auto s = sprite(0);
    // Two frame times give this animation the second frame that the last case switches to. The
    // other animation has a sensor box of another size, so a leftover from it shows both in the
    // sensor flag and in the vertices.
    animation(*s, 0, "a", 10, 10, {box(0.5, 0.5)}, {100, 100}, false);
    animation(*s, 1, "b", 10, 10, {box(0.2, 0.2, true)}, {100}, false);
    Data::get()->resources.set(SPRITE + 2, s);
    const auto cornered = std::make_shared<ActorType>(SHOT + 2, -1, "Cornered", 3, SPRITE + 2, nullptr,
                                                      shot->bodyDef, 0, true, true, false);
    Data::get()->resources.set(SHOT + 2, cornered);
    // Gives an empty list when the first fixture is no polygon, which the size check on the
    // reference would then report.
    const auto verticesOf = [](const Actor& actor) {
        const auto* polygon = dynamic_cast<const PhPolygonShape*>(actor.body->getFixtureList()->getShape());
        std::vector<std::pair<double, double>> points;
        for (int i = 0; polygon && i < polygon->getVertexCount(); ++i) {
            const auto& v = polygon->getVertices()[static_cast<std::size_t>(i)];
            points.emplace_back(v.x, v.y);
        }
        return points;
    };
    // Stays live through all cases, so the pool never offers it and its vertices stand for an
    // actor that was never recycled.
    const auto reference = engine->getRecycledActorOfTypeOnLayer(cornered, 0, 0, 0);
    const auto defaults = verticesOf(*reference);
    ASSERT_EQ(defaults.size(), 4u);
    struct Case {
        const char* name;
        void (*change)(Actor& actor, const PhFixtureDef& sensor);
    };
    const std::shared_ptr<PhFixtureDef> sensor = box(0.2, 0.2, true);
    const Case cases[] = {
        {"nothing", [](Actor&, const PhFixtureDef&) {}},
        {"fixtures destroyed",
         [](Actor& actor, const PhFixtureDef&) {
             while (PhFixture* f = actor.body->getFixtureList()) {
                 actor.body->DestroyFixture(f);
             }
         }},
        {"a sensor added", [](Actor& actor, const PhFixtureDef& def) { actor.body->createFixture(def); }},
        {"another animation", [](Actor& actor, const PhFixtureDef&) { actor.switchAnimation("b"); }},
        {"another frame", [](Actor& actor, const PhFixtureDef&) { actor.setCurrentFrame(1); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        auto actor = engine->getRecycledActorOfTypeOnLayer(cornered, 0, 0, 0);
        engine->recycleActor(actor);
        // Changed after it was parked, unlike in the test before. What recycling restored is
        // undone here, so the reuse itself has to notice.
        each.change(*actor, *sensor);
        ASSERT_EQ(engine->getRecycledActorOfTypeOnLayer(cornered, 0, 0, 0), actor);
        EXPECT_EQ(actor->getAnimation(), "a");
        EXPECT_EQ(actor->getCurrentFrame(), 0);
        ASSERT_EQ(fixtureCount(actor->body), 1);
        EXPECT_FALSE(actor->body->getFixtureList()->isSensor());
        // Compared exactly: the rebuilt shape must come from the same arithmetic as the first one,
        // including the shift by the origin, with no drift.
        EXPECT_EQ(verticesOf(*actor), defaults);
        engine->recycleActor(actor);
        engine->optimizePool();
        step();
    }
}

// The broad phase finds overlaps in the order of its tree, and the game resolves them in that order. A
// recycle that rebuilds the default fixtures does so on the live body, whose new proxies then leave with it.
TEST_F(ActorPoolTest, ARecycleThatRebuildsTheFixturesLeavesLaterOverlapsInTheirOrder) {
    std::vector<std::shared_ptr<Actor>> row;
    // Boxes 10 wide stand 12 apart, so they do not touch. In the expected order below their IDs
    // are 1 to 6.
    for (int i = 0; i < 6; ++i) {
        row.push_back(make(12.0 * i, 0));
    }
    const std::shared_ptr<PhFixtureDef> sensor = box(0.2, 0.2, true);
    for (int i : {1, 4}) {
        // The added sensor makes recycling rebuild the fixtures. Indices 1 and 4 are the actors
        // with IDs 2 and 5.
        row[static_cast<std::size_t>(i)]->body->createFixture(*sensor);
        engine->recycleActor(row[static_cast<std::size_t>(i)]);
    }
    step();
    for (int i = 0; i < 4; ++i) {
        // The first two calls reuse 2 and 5, at 6 and 18; the pool is then used up, so 7 and 8 are
        // made, at 30 and 42.
        make(12.0 * i + 6, 0);
    }
    std::vector<int> found;
    physics::collision::PhAABB all;
    // In physical units, so this spans -100 to 100 pixels and covers the whole row, which ends at
    // 60. The order of the answers then depends on the tree alone.
    all.lowerBound.set(-10, -10);
    all.upperBound.set(10, 10);
    engine->world->queryAABB(
        [&found](PhFixture* f) {
            found.push_back(static_cast<Actor*>(f->getUserData())->ID);
            // True keeps the query going; false would end it at the first fixture.
            return true;
        },
        all);
    // The scene's camera (-1) at the origin is in the tree from the scene's load. Recycling after the rebuild
    // (fixtures without proxies) gives 6 8 4 7 3 5 1 2 -1.
    EXPECT_EQ(found, (std::vector<int>{6, 4, 3, 1, 8, 7, 5, 2, -1}));
}

// Whatever angle it left at, a reused actor comes back upright, and what it lands on touches it before the
// next step, as for a new actor.
TEST_F(ActorPoolTest, AReusedActorIsUprightAndMeetsWhatItLandsOn) {
    // Negative zero is in the list because it compares equal to zero but would leave a set sign
    // bit in the angle and the sine.
    for (const double angle : {0.0, 45.0, -0.0}) {
        SCOPED_TRACE(angle);
        const auto standing = make(100, 0);
        auto actor = make(0, 0);
        // In radians, as no second argument is given: 45 is a little over seven turns.
        actor->setAngle(angle);
        step();
        engine->recycleActor(actor);
        step();
        // The standing actor is still live, so the parked one is the only candidate. It is put
        // exactly on top of the standing one.
        ASSERT_EQ(make(100, 0), actor);
        const auto& xf = actor->body->getTransform();
        // Compares the bits, since an ordinary comparison would accept -0.0 as zero.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(actor->body->getAngle()), 0u);
        EXPECT_EQ(xf.R.col1.x, 1);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(xf.R.col1.y), 0u);
        // No step has run since the reuse, so the contact has to be found while the actor is
        // placed.
        ASSERT_NE(actor->body->getContactList(), nullptr);
        EXPECT_EQ(actor->body->getContactList()->other, standing->body);
        engine->recycleActor(actor);
        engine->recycleActor(standing);
        // Both actors are destroyed, so the next angle starts with new bodies and no old contacts.
        engine->optimizePool();
        step();
    }
}

TEST_F(ActorPoolTest, ALayerOrderThatIsNoneOfTheThreeUsesTheTopLayer) {
    traces->clear();
    // The last argument is an order, not an id; 5 is none of the known ones. The call still gives
    // an actor and only traces the fallback.
    auto actor = engine->getRecycledActorOfType(shot, 0, 0, 5);
    EXPECT_TRUE(traces->contains("Layer order identifier \"5\" is not FRONT, MIDDLE, or BACK."));
    EXPECT_TRUE(traces->contains("Assuming top layer"));
    EXPECT_EQ(actor->layer, layer.get());
}

TEST_F(ActorPoolTest, TheHeadsUpLayerAndBack) {
    auto actor = make();
    Layer* hud = engine->hudLayer.get();
    // The move notes the layer the actor came from in cachedLayer, which is the way back and is
    // null again once the actor has returned.
    engine->moveActorToLayer(actor, *hud);
    EXPECT_TRUE(actor->isHUD);
    EXPECT_EQ(actor->cachedLayer, layer.get());
    EXPECT_TRUE(actor->body->isAlwaysActive());
    engine->moveActorToLayer(actor, *actor->cachedLayer);
    EXPECT_FALSE(actor->isHUD);
    EXPECT_EQ(actor->layer, layer.get());
    EXPECT_EQ(actor->cachedLayer, nullptr);
    EXPECT_FALSE(actor->body->isAlwaysActive());
    // Recycling a heads-up actor takes it back first.
    engine->moveActorToLayer(actor, *hud);
    engine->recycleActor(actor);
    EXPECT_FALSE(actor->isHUD);
    // An index of -1 means the container does not hold the actor, so nothing of it is left on the
    // heads-up layer.
    EXPECT_EQ(hud->actorContainer->getChildIndex(actor.get()), -1);
}

TEST_F(ActorPoolTest, OptimizePoolDestroysEveryParkedActor) {
    auto live = make();
    auto parked = make();
    auto parked2 = make();
    engine->recycleActor(parked);
    engine->recycleActor(parked2);
    engine->optimizePool();
    for (auto& [id, pool] : engine->recycledActorsOfType) {
        // Live actors stay in the pool lists, so the check is that no entry is still parked, not
        // that the lists are empty.
        for (const auto& each : pool) {
            EXPECT_FALSE(each->recycled);
        }
    }
    // The test's own pointer keeps the object readable after the engine has let go of it.
    EXPECT_TRUE(parked->destroyed);
    EXPECT_EQ(engine->getActorsOfType(shot), (Engine::ActorList{live}));
    EXPECT_EQ(group->list, (Engine::ActorList{live}));
    EXPECT_TRUE(listed(live->body));
    step();
    // Checks the world's list against its count once more, now that a step has run after the
    // bodies were destroyed.
    listed(nullptr);
    // The next recycled creation makes a new actor.
    auto fresh = make();
    EXPECT_NE(fresh, parked);
    EXPECT_FALSE(fresh->destroyed);
}

TEST_F(ActorPoolTest, AScenesOwnIDIsNeverHandedOutAgain) {
    // The first argument, 40, is the ID the scene gives this actor.
    ActorInstance instance(40, 0, 0, 1, 1, 0, -1, 0, 3, SHOT, nullptr, false);
    auto placed = engine->createActor(instance);
    EXPECT_EQ(placed->ID, 40);
    EXPECT_EQ(engine->getActor(40), placed);
    // Placing an actor with a fixed ID has to push the counter past it: starting from 1, the
    // counter would otherwise reach 40 later and give two actors the same ID.
    EXPECT_GE(make()->ID, 41);
}

TEST_F(ActorPoolTest, ANullTypeTracesAndGivesNullOnEveryCreation) {
    const std::function<std::shared_ptr<Actor>()> paths[] = {
        [this] { return engine->createActorOfType(nullptr, 0, 0, 0); },
        [this] { return engine->getRecycledActorOfTypeOnLayer(nullptr, 0, 0, 0); },
        [this] { return engine->getRecycledActorOfType(nullptr, 0, 0, 0); },
    };
    for (const auto& create : paths) {
        traces->clear();
        EXPECT_EQ(create(), nullptr);
        // The whole trace is compared, so each path must report the null once, even where one
        // creation call goes through another.
        EXPECT_EQ(traces->lines(),
                  (std::vector<std::string>{"Tried to create actor with null or invalid type."}));
    }
    traces->clear();
    EXPECT_TRUE(engine->getActorsOfType(nullptr).empty());
    EXPECT_TRUE(traces->contains("Error: getActorsOfType was passed a null type"));
    // A pool lookup gives a null pointer here, while the type lookup above gives an empty list, so
    // callers have to test the two in different ways.
    EXPECT_EQ(engine->getRecycledActorsOfType(nullptr), nullptr);
}

TEST_F(ActorPoolTest, RemovingAnActorTakesItOutOfItsGroupTypeListAndLayer) {
    auto actor = make();
    auto other = make();
    // Unlike recycling, removal destroys the actor and takes it out of the lists of its type and
    // group at once.
    engine->removeActor(actor);
    EXPECT_TRUE(actor->destroyed);
    EXPECT_EQ(group->list, (Engine::ActorList{other}));
    EXPECT_EQ(engine->getActorsOfType(shot), (Engine::ActorList{other}));
    EXPECT_EQ(engine->getActor(actor->ID), nullptr);
    // The one child left is the other actor.
    EXPECT_EQ(layer->actorContainer->numChildren(), 1);
    // Still in its pool list, never reused.
    EXPECT_EQ(engine->getRecycledActorsOfType(shot)->size(), 2u);
    // One entry is destroyed and the other is live, so neither can be reused and a new actor is
    // made.
    EXPECT_NE(make(), actor);
    step();
}

TEST_F(ActorPoolTest, CreationListenersOfTheTypeThenTheGroupOnNewAndReusedActors) {
    std::vector<std::string> log;
    (*engine->whenTypeGroupCreatedListeners)[shot] = runtime::Dynamic::newArray({recorder(log, "type")});
    (*engine->whenTypeGroupCreatedListeners)[group] = runtime::Dynamic::newArray({recorder(log, "group")});
    auto actor = make();
    const std::string id = std::to_string(actor->ID);
    // Recycling calls no creation listener. The reuse that follows logs the same ID again, type
    // before group, just as the first creation did.
    engine->recycleActor(actor);
    make();
    EXPECT_EQ(log, (std::vector<std::string>{"type:" + id, "group:" + id, "type:" + id, "group:" + id}));
}

} // namespace

namespace {

using com::vantrel::behavior::Script;

// The scripting calls over the pool: the last creation, reuse, pausing, lookups and continuous collision.
TEST_F(ActorPoolTest, ScriptsCreateRecycleAndFindActors) {
    auto first = Script::createRecycledActorOnLayer(shot, 1, 2, layer);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Script::getLastCreatedActor(), first);
    Script::recycleActor(first);
    EXPECT_EQ(Script::createRecycledActorOnLayer(shot, 3, 4, layer), first) << "the pooled actor comes back";

    // Queued for the next scene, so no actor exists yet and the last created one must not change.
    Script::createActorInNextScene(shot, 0, 0, 0);
    EXPECT_EQ(Script::getLastCreatedActor(), first) << "a queued actor is no creation yet";

    // An actor made while the engine is paused has to start paused. The flag is static, so it is
    // cleared right after the call and before any check can end the test.
    com::vantrel::Engine::paused = true;
    auto second = Script::createRecycledActor(shot, 5, 6, 0);
    com::vantrel::Engine::paused = false;
    ASSERT_NE(second, nullptr);
    // The first actor is in use again, so the pool has nothing to give and a second one is made.
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->isPaused());
    EXPECT_EQ(Script::getActorsOfType(shot).size(), 2u);
    // Compares addresses: no copy is made, so a script that holds this list sees later creations
    // and removals.
    EXPECT_EQ(&Script::getActorsOfType(shot), &engine->getActorsOfType(shot)) << "the engine's own list";

    EXPECT_EQ(Script::getActorType(SHOT), shot);
    EXPECT_EQ(Script::getActorType(SPRITE), nullptr) << "a sprite is no actor type";
    EXPECT_EQ(Script::getActor(second->ID), second);
    EXPECT_DOUBLE_EQ(Script::toPixelUnits(Script::toPhysicalUnits(35)), 35);

    Script::makeActorNotPassThroughTerrain(first);
    Script::makeActorNotPassThroughTerrain(second);
    // One switch for the whole world, shared by the actors that ask for it. It goes on with the
    // first and off only when the last one withdraws, so with two asking, one withdrawal leaves it
    // on.
    EXPECT_TRUE(physics::dynamics::PhWorld::s_continuousPhysics);
    Script::makeActorPassThroughTerrain(first);
    EXPECT_TRUE(physics::dynamics::PhWorld::s_continuousPhysics) << "the other still asks for it";
    Script::makeActorPassThroughTerrain(second);
    EXPECT_FALSE(physics::dynamics::PhWorld::s_continuousPhysics);

    Script::setGravity(0, 3);
    EXPECT_EQ(Script::getGravity().y, 3);
    // The engine keeps its own copy of the gravity, which must follow the script's call along with
    // the value read back.
    EXPECT_EQ(engine->gravityY, 3);
    // This static outlasts the test, so it is cleared to keep it from naming an actor of a scene
    // that has ended.
    Script::lastCreatedActor = nullptr;
}

} // namespace
