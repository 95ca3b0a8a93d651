/*
 * Checks what an actor sets up when it is created and what it gives up when it is destroyed. Most
 * tests create one with a different mix of sprite, shapes, body definition and flags, then read
 * the body and fixtures back; the others run the created listeners and follow the listener lists
 * through teardown. Engine::NO_PHYSICS and the continuous physics switch are static, so a test
 * that turns one on turns it off again.
 */
#include "ActorTestSupport.h"
#include "com/vantrel/graphics/BitmapAnimation.h"
#include "runtime/Error.h"

#include <gtest/gtest.h>

using namespace test;
using runtime::Dynamic;

namespace {

using ActorConstruction = ActorTest;

TEST_F(ActorConstruction, BodiesByModeAndArguments) {
    // No definition, sprite or shape: one dynamic box of the given size.
    auto bare = plain();
    ASSERT_NE(bare->body, nullptr);
    EXPECT_EQ(bare->body->getType(), PhBody::ph_dynamicBody);
    ASSERT_EQ(fixtureCount(bare->body), 1);
    const PhFixture* f = bare->body->getFixtureList();
    EXPECT_EQ(f->getDensity(), 0.1);
    EXPECT_EQ(f->getFriction(), 1);
    EXPECT_EQ(f->getRestitution(), 0);
    EXPECT_FALSE(f->isSensor());
    EXPECT_EQ(f->groupID, -1000);
    const auto* poly = dynamic_cast<const PhPolygonShape*>(f->getShape());
    ASSERT_NE(poly, nullptr);
    // Vertex 2 lies on the positive x side of the centred box, so 1.6 is half of a width of 3.2 in
    // physics units.
    EXPECT_DOUBLE_EQ(poly->getVertices()[2].x, 1.6);
    EXPECT_EQ(bare->lastX, -1000);
    EXPECT_EQ(bare->lastY, -1000);
    EXPECT_EQ(bare->body->getUserData(), bare.get());

    // A list of shapes: one fixture each, group 1, none a sensor, whatever the sensor flag says.
    auto a = std::make_shared<PhPolygonShape>();
    a->setAsBox(1, 1);
    auto b = std::make_shared<PhCircleShape>();
    b->setRadius(1);
    auto listed = Actor::create(engine, 50, 3, 0.0, 0.0, -1, 32.0, 32.0, nullptr, nullptr, nullptr, nullptr,
                                true, false, false, false, std::vector<Actor::ShapePtr>{a, b});
    made.push_back(listed);
    ASSERT_EQ(fixtureCount(listed->body), 2);
    for (const PhFixture* each = listed->body->getFixtureList(); each; each = each->getNext()) {
        EXPECT_EQ(each->groupID, 1);
        EXPECT_FALSE(each->isSensor());
    }

    // Stationary wins over kinematic.
    auto both = Actor::create(engine, 51, 3, 0.0, 0.0, -1, 32.0, 32.0, nullptr, nullptr, nullptr, nullptr,
                              false, true, true);
    made.push_back(both);
    EXPECT_EQ(both->body->getType(), PhBody::ph_staticBody);

    // canRotate reaches the body of an ordinary actor.
    auto turning = Actor::create(engine, 52, 3, 0.0, 0.0, -1, 32.0, 32.0, nullptr, nullptr, nullptr, nullptr,
                                 false, false, false, true);
    made.push_back(turning);
    EXPECT_FALSE(turning->body->isFixedRotation());
    EXPECT_TRUE(bare->body->isFixedRotation());
}

TEST_F(ActorConstruction, NoPhysicsMakesASimpleActorWithoutBody) {
    Engine::NO_PHYSICS = true;
    // Mode 0 is asked for, yet the actor ends up in mode 1 because the switch is on. The switch is
    // cleared before any check runs.
    auto actor = plain(0);
    Engine::NO_PHYSICS = false;
    EXPECT_EQ(actor->physicsMode, 1);
    EXPECT_EQ(actor->body, nullptr);
    actor->destroy(); // touches no world
    EXPECT_TRUE(actor->destroyed);
}

TEST_F(ActorConstruction, ABodyDefinitionGivesABoxWithItsMassThenTheDefaultShapes) {
    auto s = sprite(0);
    animation(*s, 0, "idle", 20, 10, {circle(0.5)});
    auto def = std::make_shared<PhBodyDef>();
    def->type = PhBody::ph_dynamicBody;
    def->mass = 3;
    def->aMass = 2;
    def->bullet = true;
    // Without a sprite the placeholder box stays.
    auto boxed = Actor::create(engine, 70, 3, 0.0, 0.0, -1, 32.0, 32.0, nullptr, nullptr, nullptr, def);
    made.push_back(boxed);
    ASSERT_EQ(fixtureCount(boxed->body), 1);
    const auto* poly = dynamic_cast<const PhPolygonShape*>(boxed->body->getFixtureList()->getShape());
    ASSERT_NE(poly, nullptr);
    // The size passed in is 32 by 32, but the half width is 1 and not 1.6: with a definition the
    // box does not follow the arguments.
    EXPECT_EQ(poly->getVertices()[2].x, 1);
    EXPECT_EQ(boxed->body->getMass(), 3);
    EXPECT_TRUE(physics::dynamics::PhWorld::s_continuousPhysics);
    // Creating the actor from this definition turned the static switch on. It goes off here, and
    // again at the end of the test, so that the setting does not carry over into what follows.
    physics::dynamics::PhWorld::setContinuousPhysics(false);

    // With a sprite, the circle of its animation takes the place of the box, while the mass of 3
    // still comes from the definition. The definition is copied so that the two actors do not
    // share one object.
    auto shaped = Actor::create(engine, 71, 3, 0.0, 0.0, -1, 32.0, 32.0, s, nullptr, nullptr,
                                std::make_shared<PhBodyDef>(*def));
    made.push_back(shaped);
    ASSERT_EQ(fixtureCount(shaped->body), 1);
    EXPECT_NE(dynamic_cast<const PhCircleShape*>(shaped->body->getFixtureList()->getShape()), nullptr);
    EXPECT_EQ(shaped->body->getMass(), 3);
    EXPECT_EQ(shaped->currAnimationName, "idle");
    EXPECT_EQ(shaped->cacheWidth, 20);
    EXPECT_EQ(shaped->cacheHeight, 10);
    physics::dynamics::PhWorld::setContinuousPhysics(false);
}

TEST_F(ActorConstruction, ABodyAskedForInTheLockedStepIsTraced) {
    // A contact listener cannot reach the world's lock from outside: ask while a step runs, from a
    // contact begun by two overlapping boxes.
    struct Asker : Actor {
        using Actor::Actor;
        std::shared_ptr<Actor> made;
        Engine* host = nullptr;
        void addContact(physics::dynamics::contacts::PhContact* c) override {
            Actor::addContact(c);
            if (!made) {
                made = Actor::create(host, 99, 3);
            }
        }
    };
    auto asker = Actor::create<Asker>(engine, 80, 3);
    asker->host = engine;
    auto other = plain();
    made.push_back(asker);
    step();
    ASSERT_NE(asker->made, nullptr);
    // Creation must still succeed: the result is an actor with a null body and a trace, not a null
    // pointer.
    EXPECT_EQ(asker->made->body, nullptr);
    EXPECT_TRUE(traces->contains("Actor 99 has no body: the physics world could not make one"));
    asker->made->destroy();
}

TEST_F(ActorConstruction, CreatedListenersAndTeardown) {
    auto actor = plain();
    std::vector<std::string> log;
    Dynamic list = actor->whenCreatedListeners;
    Dynamic self;
    self = Dynamic::newFunction([&](runtime::Args) -> Dynamic {
        log.push_back("self");
        // The first listener removes itself while the list is being run. Everything after it moves
        // down one place, so a loop that simply counted on would skip "next".
        list.ifArray()->erase(list.ifArray()->begin());
        return {};
    });
    list.push(self);
    list.push(recorder(log, "next"));
    // A listener that throws must not stop the ones after it: its text is traced and "last" is
    // still called.
    list.push(Dynamic::newFunction([&](runtime::Args) -> Dynamic { throw runtime::TextError("oops"); }));
    list.push(recorder(log, "last"));
    actor->initScripts();
    EXPECT_EQ(log, (std::vector<std::string>{"self", "next", "last"}));
    EXPECT_TRUE(traces->contains("oops"));

    actor->collisionListeners.push(recorder(log, "c"));
    actor->collisionListenerCount = 1;
    actor->resetListeners();
    EXPECT_EQ(actor->collisionListeners.length(), 0);
    EXPECT_EQ(actor->collisionListenerCount, 0);
    // Four listeners were added and one erased itself, which leaves three. resetListeners empties
    // the collision list but keeps the created ones.
    EXPECT_EQ(actor->whenCreatedListeners.length(), 3);

    const int bodies = engine->world->getBodyCount();
    actor->destroy();
    EXPECT_EQ(engine->world->getBodyCount(), bodies - 1);
    actor->destroy();
    EXPECT_EQ(engine->world->getBodyCount(), bodies - 1);
}

// Each listener list is a list of its own, and a list a script kept outlives its actor.
TEST_F(ActorConstruction, EachListenerListIsItsOwnAndOutlivesTheActor) {
    auto actor = plain();
    // These point into the actor itself, so they may not be used after it is released below.
    const std::vector<Dynamic*> lists{&actor->whenCreatedListeners, &actor->whenUpdatedListeners,
                                      &actor->whenDrawingListeners, &actor->whenKilledListeners,
                                      &actor->mouseOverListeners,   &actor->positionListeners,
                                      &actor->collisionListeners};
    for (std::size_t i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE(i);
        lists[i]->push(Dynamic(1.0));
        for (std::size_t j = 0; j < lists.size(); ++j) {
            EXPECT_EQ(lists[j]->length(), j == i ? 1 : 0);
        }
        lists[i]->ifArray()->clear();
    }
    // The copy keeps the array alive on its own. The strong references to the actor are then
    // dropped, and the weak pointer proves that it is really gone before the list is used again.
    Dynamic kept = actor->mouseOverListeners;
    actor->destroy();
    made.clear();
    const std::weak_ptr<Actor> gone = actor;
    actor.reset();
    ASSERT_TRUE(gone.expired());
    kept.push(Dynamic(2.0));
    EXPECT_EQ(kept.length(), 1);
}

TEST_F(ActorConstruction, MinimalActorsRunNoScripts) {
    // Mode 2 gives the minimal actor: no body, no collision handling, and initScripts leaves the
    // created listeners uncalled.
    auto actor = plain(2);
    std::vector<std::string> log;
    actor->whenCreatedListeners.push(recorder(log, "created"));
    actor->initScripts();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(actor->handlesCollisions);
    EXPECT_EQ(actor->body, nullptr);
}

} // namespace
