/*
 * Checks how the engine turns one contact between two actors into listener calls: which keys are
 * looked up, in what order, with which side's event and how often. The fixture presses actor 1
 * against actor 2, and its listeners append to calls in the order in which they run. An update
 * steps the physics once and then updates a before b, so b's turn shows whether a pair already
 * dispatched is left alone. Some tests skip the physics and hand a made event straight to
 * handleCollision.
 */
#include "ActorTestSupport.h"
#include "runtime/Error.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace test;
using com::vantrel::models::actor::Collision;
using runtime::Dynamic;

namespace {

// Two boxes pressed together; listeners under pairs of keys record the side each call sees.
class CollisionDispatch : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        auto s = sprite(0);
        animation(*s, 0, "a", 20, 20, {box(1, 1, false, -1000)});
        a = actorWith(s, 100, 100, PhBody::ph_dynamicBody, 3, 1);
        b = actorWith(s, 110, 100, PhBody::ph_dynamicBody, 3, 2);
    }
    // The side is written to calls before also runs, so a listener that throws or destroys an
    // actor is still counted. Repeated use with the same keys appends to one list.
    void listen(int k1, int k2, std::function<void()> also = {}) {
        // Both inner maps, as the scripting interface makes them.
        (*engine->collisionListeners)[k2];
        Dynamic& list = (*engine->collisionListeners)[k1][k2];
        if (list.isNull()) {
            list = Dynamic::newArray();
        }
        list.push(Dynamic::newFunction([this, k1, k2, also](runtime::Args args) -> Dynamic {
            auto e = args[0].objectAs<Collision>();
            calls.push_back(std::to_string(k1) + "," + std::to_string(k2) + " from " +
                            std::to_string(e->thisActor->ID));
            if (also) {
                also();
            }
            return {};
        }));
    }
    void update() {
        step();
        a->innerUpdate(10, false);
        b->innerUpdate(10, false);
    }

    std::shared_ptr<Actor> a;
    std::shared_ptr<Actor> b;
    std::vector<std::string> calls;
};

TEST_F(CollisionDispatch, TypePairsAreCalledOnceFromTheirOwnSide) {
    a->typeID = 4;
    b->typeID = 7;
    listen(4, 7);
    listen(7, 4);
    update();
    // The first key is the type of thisActor in the event passed, hence actor 2 in the second
    // call. Only two entries after both updates mean that b's turn did not repeat the pair.
    EXPECT_EQ(calls, (std::vector<std::string>{"4,7 from 1", "7,4 from 2"}));
    // Dispatched again in the next step.
    calls.clear();
    update();
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(CollisionDispatch, AForwardListenerThatDestroysTheReceiverStillGetsTheMirrorCalled) {
    a->typeID = 4;
    b->typeID = 7;
    // Destroying the receiver ends its contacts, which takes the event out of its table mid-dispatch.
    listen(4, 7, [this] { a->destroy(); });
    std::shared_ptr<Collision> kept;
    (*engine->collisionListeners)[7][4] =
        Dynamic::newArray({Dynamic::newFunction([&](runtime::Args args) -> Dynamic {
            // Registered without listen, so calls holds only the forward entry; the kept pointer
            // proves the mirror call and lets its parties be read afterwards.
            kept = args[0].objectAs<Collision>();
            return {};
        })});
    update();
    EXPECT_EQ(calls, (std::vector<std::string>{"4,7 from 1"}));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->thisActor, b.get());
    EXPECT_EQ(kept->otherActor, a.get());
    EXPECT_EQ(a->collisionsCount, 0);
}

TEST_F(CollisionDispatch, AKeptMirrorIsLeftAsItIsAndAnUnkeptOneServesAgain) {
    a->typeID = 4;
    b->typeID = 7;
    // Raw addresses are enough: the second event stays alive in kept, so the third cannot be given
    // its address.
    std::vector<Collision*> seen;
    std::shared_ptr<Collision> kept;
    (*engine->collisionListeners)[4];
    (*engine->collisionListeners)[7][4] =
        Dynamic::newArray({Dynamic::newFunction([&](runtime::Args args) -> Dynamic {
            auto e = args[0].objectAs<Collision>();
            seen.push_back(e.get());
            if (seen.size() == 2) {
                kept = e;
            }
            return {};
        })});
    for (int i = 0; i < 4; ++i) {
        update();
    }
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[1], seen[0]);
    EXPECT_NE(seen[2], seen[1]);
    EXPECT_EQ(seen[3], seen[2]);
    ASSERT_EQ(a->collisionsCount, 1);
    const std::shared_ptr<Collision> own = (*a->collisions.begin()).value;
    EXPECT_EQ(kept->thisActor, b.get());
    EXPECT_EQ(kept->otherActor, a.get());
    // The kept mirror still points to a's event, while that event points to the mirror now in use.
    EXPECT_EQ(kept->linkedCollision.lock(), own);
    EXPECT_EQ(own->linkedCollision.lock().get(), seen[3]);
    EXPECT_EQ(seen[3]->points, own->points);
}

TEST_F(CollisionDispatch, OneTypeGivesOneCallAndNoReverse) {
    a->typeID = b->typeID = 5;
    // With equal types the swapped keys name the same list, so a reverse call would run it twice
    // for one contact.
    listen(5, 5);
    update();
    EXPECT_EQ(calls, (std::vector<std::string>{"5,5 from 1"}));
}

TEST_F(CollisionDispatch, TerrainSkipsOnlyTheForwardTypeCall) {
    a->typeID = 4;
    b->typeID = 7;
    listen(4, 7);
    listen(7, 4);
    // Both actors are in group 3, which is looked up under 1000000 + 3.
    listen(1000003, 1000003);
    auto e = std::make_shared<Collision>();
    e->thisActor = a.get();
    e->otherActor = b.get();
    e->otherCollidedWithTerrain = true;
    engine->handleCollision(*a, e);
    EXPECT_EQ(calls, (std::vector<std::string>{"7,4 from 2", "1000003,1000003 from 1"}));
}

TEST_F(CollisionDispatch, NegativeTypesCallOnlyGroupListeners) {
    a->typeID = b->typeID = -1;
    // A list under -1 exists, yet it is not called.
    listen(-1, -1);
    listen(1000003, 1000003);
    update();
    EXPECT_EQ(calls, (std::vector<std::string>{"1000003,1000003 from 1"}));
}

TEST_F(CollisionDispatch, ASelfRemovingOnlyCallbackDropsItsList) {
    a->typeID = 4;
    b->typeID = 7;
    // Empties the list while it is being called; afterwards the key 7 itself must be gone, not
    // just its entries.
    listen(4, 7, [this] { (*engine->collisionListeners)[4][7].ifArray()->clear(); });
    update();
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ((*engine->collisionListeners)[4].count(7), 0u);
}

TEST_F(CollisionDispatch, RegionsAndGroupsMeetUnderOffsetKeys) {
    b->groupID = -2;
    b->body->groupID = -2;
    // Group -2 gives 1000000 - 2 = 999998, so a negative group still has a positive key.
    listen(999998, 1000003);
    listen(1000003, 999998);
    auto e = std::make_shared<Collision>();
    e->thisActor = a.get();
    e->otherActor = b.get();
    engine->handleCollision(*a, e);
    EXPECT_EQ(calls, (std::vector<std::string>{"1000003,999998 from 1", "999998,1000003 from 2"}));
}

TEST_F(CollisionDispatch, ErrorsInCallbacks) {
    a->typeID = 4;
    b->typeID = 7;
    listen(4, 7, [] { throw runtime::TextError("bad"); });
    listen(4, 7);
    update();
    EXPECT_TRUE(std::any_of(traces->lines().begin(), traces->lines().end(),
                            [](const std::string& line) { return line.find("bad") != std::string::npos; }));
    // The throwing listener recorded itself first, and its error is traced without ending the
    // list, so the second listener runs too.
    EXPECT_EQ(calls.size(), 2u);

    // Another kind of error leaves before the pair is marked: the other side dispatches it again.
    (*engine->collisionListeners)[4][7] = Dynamic::newArray();
    listen(4, 7, [] { throw std::runtime_error("worse"); });
    calls.clear();
    // Step and updates are separate here so that each side's throw is checked on its own.
    step();
    EXPECT_THROW(a->innerUpdate(10, false), std::runtime_error);
    EXPECT_THROW(b->innerUpdate(10, false), std::runtime_error);
    EXPECT_EQ(calls.size(), 2u);
}

} // namespace
