/*
 * Checks what an actor does in one update: handing collision events to listeners, reporting
 * position and mouse changes, dropping finished simple events and advancing its animation. The
 * collision tests place two touching boxes with pair(), step the world and then call innerUpdate
 * on the actors, which reads the contacts and delivers the events. The listeners append to
 * received, whose shared pointers also keep an event out of the pool, so the pooling tests choose
 * with care when to clear it. The other tests mostly use actors without a sprite and compare a log
 * of listener calls.
 */
#include "ActorTestSupport.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/graphics/BitmapAnimation.h"
#include "physics/collision/PhManifold.h"
#include "physics/collision/PhWorldManifold.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/dynamics/contacts/PhContactEdge.h"
#include "runtime/Error.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace test;
using com::vantrel::Input;
using com::vantrel::models::actor::Collision;
using com::vantrel::models::actor::CollisionPoint;
using runtime::Dynamic;

namespace {

// Two boxes of 20 px side by side (a on the left), b static; their listeners record who received what.
class ActorEvents : public ActorTest {
protected:
    // The positions are left edges in pixels. With a spanning 80 to 100, a bLeft of 99.5 gives an
    // overlap of half a pixel, so the boxes touch from the first step.
    void pair(double bLeft, bool aSensor = false, bool bSensor = false) {
        auto sa = sprite(0);
        animation(*sa, 0, "a", 20, 20, {box(1, 1, aSensor)});
        auto sb = sprite(0);
        animation(*sb, 0, "b", 20, 20, {box(1, 1, bSensor)});
        a = actorWith(sa, 100 - 20, 100);
        b = actorWith(sb, bLeft, 100, PhBody::ph_staticBody);
        for (Actor* actor : {a.get(), b.get()}) {
            // The count is a field of its own beside the list, so pushing a listener does not
            // raise it.
            actor->collisionListenerCount = 1;
            actor->collisionListeners.push(Dynamic::newFunction([this, actor](runtime::Args args) -> Dynamic {
                auto e = args[0].objectAs<Collision>();
                // Recorded before onEvent runs, so the entry is there even when the hook destroys
                // an actor, and the hook itself may clear the record.
                received.push_back({actor, e});
                if (onEvent) {
                    onEvent(actor, *e);
                }
                return {};
            }));
        }
    }
    // The order matters: the step brings the contacts up to date, then each actor reads its own.
    // As a goes first, its listener hears before b's and can end the contact before b gets to it.
    void update() {
        step();
        a->innerUpdate(10, false);
        b->innerUpdate(10, false);
    }
    // Ends a table row: the pair goes, so the next row starts from a fresh world.
    void endPair() {
        // The hook goes first, since it holds references to locals of the row that is ending.
        onEvent = nullptr;
        a->destroy();
        b->destroy();
        a.reset();
        b.reset();
        // made owns the actors too, so resetting a and b alone would not let them go. The received
        // list is left alone, so a row that needs it empty clears it itself.
        made.clear();
    }
    // Gives the first event recorded for the receiver, not the latest, or null if there is none.
    // Clear received before an update whose event is wanted.
    std::shared_ptr<Collision> eventOf(const Actor* receiver) const {
        for (const auto& [who, e] : received) {
            if (who == receiver) {
                return e;
            }
        }
        return nullptr;
    }

    std::shared_ptr<Actor> a;
    std::shared_ptr<Actor> b;
    // The shared pointers count as a listener keeping its event: while an entry is here, the event
    // is not given back to the pool.
    std::vector<std::pair<Actor*, std::shared_ptr<Collision>>> received;
    // Runs inside the delivery, after the event is recorded; empty means that listeners only
    // record.
    std::function<void(Actor*, Collision&)> onEvent;
};

TEST_F(ActorEvents, EachActorHearsOneEventAStepFromItsOwnSide) {
    pair(99.5);
    for (int i = 0; i < 3; ++i) {
        // Cleared on each round, so that the two entries counted below come from this step alone.
        received.clear();
        update();
        ASSERT_EQ(received.size(), 2u);
        for (const auto& [who, e] : received) {
            EXPECT_EQ(e->thisActor, who);
            EXPECT_EQ(e->otherActor, who == a.get() ? b.get() : a.get());
        }
    }
    auto ea = eventOf(a.get());
    auto eb = eventOf(b.get());
    // a stands on the left and is hit on its right face, which is b's left face. The event b gets
    // tells the same with the two sides exchanged.
    EXPECT_TRUE(ea->thisFromRight);
    EXPECT_TRUE(ea->otherFromLeft);
    EXPECT_FALSE(ea->thisFromLeft);
    EXPECT_TRUE(eb->thisFromLeft);
    EXPECT_TRUE(eb->otherFromRight);
    EXPECT_TRUE(ea->thisCollidedWithActor);
    EXPECT_TRUE(ea->otherCollidedWithActor);
    EXPECT_FALSE(ea->points->empty());
    // The same event object, refreshed in place.
    received.clear();
    update();
    // Shared pointers compare by address, so this holds only if the lasting contact keeps its
    // event object.
    EXPECT_EQ(eventOf(a.get()), ea);
}

TEST_F(ActorEvents, SensorEventsHaveKindsButNoPointsOrSides) {
    // A contact with points is read first, so the shared manifold holds points when the sensor's is read.
    auto s1 = sprite(0);
    animation(*s1, 0, "x", 20, 20, {box(1, 1)});
    auto c = actorWith(s1, 300, 300);
    // c spans 300 to 320 and d starts at 319, a solid overlap of one pixel far from the other
    // pair.
    auto d = actorWith(s1, 319, 300, PhBody::ph_staticBody);
    c->collisionListenerCount = 1;
    pair(99.5, false, true);
    step();
    // c has to be updated before a and b, or the sensor's contact would not be read right after
    // one with points.
    c->innerUpdate(10, false);
    a->innerUpdate(10, false);
    b->innerUpdate(10, false);
    for (Actor* who : {a.get(), b.get()}) {
        SCOPED_TRACE(who == a.get() ? "the non-sensor party" : "the sensor's own");
        auto e = eventOf(who);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->points->empty());
        EXPECT_FALSE(e->thisFromRight || e->thisFromLeft || e->thisFromTop || e->thisFromBottom);
        EXPECT_FALSE(e->otherFromRight || e->otherFromLeft || e->otherFromTop || e->otherFromBottom);
        EXPECT_TRUE(e->thisCollidedWithActor);
    }
    // The flag names what was hit: a ran into a sensor, so its own flag is set, while b, the
    // sensor, finds it on the other side.
    EXPECT_TRUE(eventOf(a.get())->thisCollidedWithSensor);
    EXPECT_TRUE(eventOf(b.get())->otherCollidedWithSensor);
}

TEST_F(ActorEvents, APointAtWorldXZeroIsIgnored) {
    auto sa = sprite(0);
    animation(*sa, 0, "a", 20, 20, {box(1, 1)});
    auto left = actorWith(sa, -20, 100);
    auto right = actorWith(sa, 0, 100, PhBody::ph_staticBody);
    left->collisionListenerCount = 1;
    step();
    // Back to where the faces meet at x 0 exactly, for the reading after the step.
    left->body->setPosition(PhVec2(-1, 11));
    left->innerUpdate(10, false);
    // The contact itself still counts; it is only the point that is left out, and with no point no
    // side is set.
    ASSERT_EQ(left->collisionsCount, 1);
    for (auto item : left->collisions) {
        EXPECT_TRUE(item.value->points->empty());
        EXPECT_FALSE(item.value->thisFromRight);
    }
}

TEST_F(ActorEvents, AnOtherThatHandlesNoCollisionsKeepsTheEventUndelivered) {
    pair(99.5);
    // Set on b only, so the test shows that a's delivery also depends on the other actor.
    b->handlesCollisions = false;
    update();
    EXPECT_EQ(a->collisionsCount, 1);
    EXPECT_TRUE(received.empty());
}

TEST_F(ActorEvents, AListenerMayDestroyEitherActor) {
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own ? "its own actor" : "the other");
        received.clear();
        pair(99.5);
        onEvent = [&](Actor* who, Collision&) {
            (own ? who : (who == a.get() ? b.get() : a.get()))->destroy();
        };
        // After the listener has destroyed an actor, update() still goes on to b's innerUpdate, so
        // that call must cope with an actor that is gone or has lost its partner.
        update();
        // Only a hears: the contact ends in its delivery, so nothing is left for b to report.
        EXPECT_EQ(received.size(), 1u);
        EXPECT_TRUE(a->destroyed || b->destroyed);
        endPair();
    }
}

// The step refreshes each lasting event from its own contact, also after a contact that began before it
// ended, whichever of the two ends.
TEST_F(ActorEvents, ALastingEventFollowsItsOwnContactWhenAnotherEnds) {
    for (const bool endFirst : {true, false}) {
        SCOPED_TRACE(endFirst ? "the earlier contact ends" : "the later contact ends");
        pair(99.5);
        auto sc = sprite(0);
        animation(*sc, 0, "c", 20, 20, {box(1, 1)});
        // c spans 60.5 to 80.5 and overlaps a's left edge at 80 by half a pixel, as b does on the
        // right, so a has two contacts at once.
        auto c = actorWith(sc, 60.5, 100, PhBody::ph_staticBody);
        update();
        ASSERT_EQ(a->collisionsCount, 2);
        std::vector<Actor*> order;
        // The map's order stands for the order in which the contacts began. Whatever it is, the
        // two rows between them end each entry once.
        for (auto item : a->collisions) {
            order.push_back(item.value->otherActor);
        }
        Actor* ending = endFirst ? order[0] : order[1];
        Actor* lasting = endFirst ? order[1] : order[0];
        ending->destroy();
        // No step lies between, so destroying an actor has to take its event from the partner at
        // once.
        ASSERT_EQ(a->collisionsCount, 1);
        // The shared face moves, so stale points would show.
        lasting->body->setPosition(
            PhVec2(lasting->body->getPosition().x, lasting->body->getPosition().y + 0.3));
        step();
        a->innerUpdate(10, false);
        physics::dynamics::contacts::PhContact* contact = nullptr;
        for (auto* edge = a->body->getContactList(); edge; edge = edge->next) {
            // The list can also hold contacts whose shapes do not touch; those have no points to
            // compare with.
            if (edge->other == lasting->body && edge->contact->isTouching()) {
                contact = edge->contact;
            }
        }
        ASSERT_NE(contact, nullptr);
        physics::collision::PhWorldManifold world;
        contact->getWorldManifold(world);
        ASSERT_EQ(a->collisionsCount, 1);
        const auto& e = (*a->collisions.begin()).value;
        EXPECT_EQ(e->otherActor, lasting);
        // The manifold's array has a fixed size and only its first m_pointCount entries are valid,
        // so the sizes must agree before the loop reads them.
        ASSERT_EQ(e->points->size(), static_cast<std::size_t>(contact->getManifold().m_pointCount));
        for (std::size_t i = 0; i < e->points->size(); ++i) {
            // Compared exactly: the event should hold the very values the contact gives now, not
            // those from before the face moved by 0.3.
            EXPECT_EQ((*e->points)[i]->x, world.m_points[i].x);
            EXPECT_EQ((*e->points)[i]->y, world.m_points[i].y);
        }
        a->destroy();
        b->destroy();
        c->destroy();
        a.reset();
        b.reset();
        made.clear();
        received.clear();
    }
}

TEST_F(ActorEvents, EndingTheContactFreesItsPoints) {
    pair(99.5);
    update();
    // Counted while the contact lives, since ending it takes the points away from the events.
    const std::size_t points = eventOf(a.get())->points->size() + eventOf(b.get())->points->size();
    // Without any points the last check would hold even if nothing were freed.
    ASSERT_GT(points, 0u);
    const std::size_t freeBefore = CollisionPoint::freedCollisionPoints.size();
    b->destroy();
    EXPECT_EQ(a->collisionsCount, 0);
    EXPECT_EQ(a->contactCount, 0);
    EXPECT_EQ(CollisionPoint::freedCollisionPoints.size(), freeBefore + points);
}

// An ended contact's event goes back to the pool and serves the next contact, blank; one a listener kept
// stays as the listener saw it.
TEST_F(ActorEvents, AnEndedContactsEventServesTheNextContact) {
    // Compares addresses only, so the caller can ask about an event without owning it.
    const auto inPool = [](const Collision* e) {
        for (const auto& pooled : Collision::recycledCollisions) {
            if (pooled.get() == e) {
                return true;
            }
        }
        return false;
    };
    pair(99.5);
    update();
    // A raw pointer on purpose: a shared one held here would count as keeping the event and bar it
    // from the pool.
    Collision* first = eventOf(a.get()).get();
    ASSERT_NE(first, nullptr);
    // A mark to look for later. Collision::recycle and Collision::get leave the group numbers
    // alone, as CollisionTest.cpp shows, so the zeros expected below need them cleared elsewhere
    // on the way.
    first->groupA = first->groupB = 7;
    // Has to come before the destroy, which is when the event is either pooled or left to its
    // keeper.
    received.clear();
    b->destroy();
    ASSERT_EQ(a->collisionsCount, 0);
    EXPECT_TRUE(inPool(first));
    a->destroy();
    pair(99.5);
    update();
    const auto again = eventOf(a.get());
    const auto other = eventOf(b.get());
    ASSERT_NE(again, nullptr);
    ASSERT_NE(other, nullptr);
    // Which side is given the pooled object is not fixed, so either will do.
    EXPECT_TRUE(again.get() == first || other.get() == first) << "a pooled event serves";
    for (const auto& e : {again, other}) {
        EXPECT_EQ(e->groupA, 0);
        EXPECT_EQ(e->groupB, 0);
        EXPECT_GT(e->points->size(), 0u);
        EXPECT_FALSE(e->remove);
    }
    // This differs from Collision::switchData, whose mirror shares the points of its source.
    EXPECT_NE(again->points, other->points) << "each side has its own points";

    // The listener's record keeps the events: they stay out of the pool, as they were.
    b->destroy();
    // again, other and the record all hold the events now, so ending the contact leaves them their
    // actors.
    EXPECT_FALSE(inPool(again.get()));
    EXPECT_EQ(again->otherActor, b.get());
    EXPECT_EQ(again->thisActor, a.get());
}

// A listener that ends its own contact while the event is being delivered (a pickup dropping its fixtures)
// lets the event go back to the pool once the delivery is done; one the listener kept stays out of it.
TEST_F(ActorEvents, AContactEndedInItsOwnDeliveryGivesTheEventBack) {
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept by the listener" : "let go");
        received.clear();
        pair(99.5);
        // Raw, so that the test does not itself keep the event that the second row expects to be
        // let go.
        const Collision* delivered = nullptr;
        onEvent = [&](Actor* who, Collision& e) {
            // Acts once and only for a; b's delivery and any later one just record.
            if (who != a.get() || delivered) {
                return;
            }
            delivered = &e;
            PhBody* body = a->getBody();
            for (PhFixture* fixture = body->getFixtureList(); fixture;) {
                // Fetched before the fixture is destroyed, since its link to the next one cannot
                // be read afterwards.
                PhFixture* next = fixture->getNext();
                body->DestroyFixture(fixture);
                fixture = next;
            }
            if (!kept) {
                // Drops the record's reference while the delivery is still running, so the event
                // can be pooled only when that is over.
                received.clear();
            }
        };
        update();
        ASSERT_NE(delivered, nullptr);
        EXPECT_EQ(a->collisionsCount, 0);
        bool pooled = false;
        for (const auto& each : Collision::recycledCollisions) {
            pooled = pooled || each.get() == delivered;
        }
        EXPECT_EQ(pooled, !kept);
        if (kept) {
            // A kept event is not blanked, so it still names the partner of the ended contact.
            EXPECT_EQ(eventOf(a.get())->otherActor, b.get());
        }
        endPair();
    }
}

using ActorStep = ActorTest;

TEST_F(ActorStep, ScreenEdgesWithoutPaddings) {
    Engine::paddingLeft = Engine::paddingRight = Engine::paddingTop = Engine::paddingBottom = 0;
    Engine::cameraX = Engine::cameraY = 0;
    struct Row {
        double left;
        bool onScreen;
    };
    // The left edge is inclusive and the right one exclusive: at -20 a 20 pixel actor ends exactly
    // at 0 and still counts as on screen, while one starting at the screen's width does not.
    for (const Row row : {Row{-20, true}, Row{Engine::screenWidth * 1.0, false}, Row{10, true}}) {
        SCOPED_TRACE(row.left);
        auto actor = plain(1);
        // There is no sprite to take a size from, so the cached size is set by hand.
        actor->cacheWidth = actor->cacheHeight = 20;
        actor->setLocation(row.left, 10);
        EXPECT_EQ(actor->isOnScreen(), row.onScreen);
    }
    auto actor = plain(1);
    actor->cacheWidth = actor->cacheHeight = 20;
    actor->setLocation(10, 10);
    std::vector<std::string> log;
    actor->positionListeners.push(recorder(log, "p"));
    actor->positionListenerCount = 1;
    actor->innerUpdate(10, false);
    actor->innerUpdate(10, false);
    // The listener is called on both updates. The flags tell of changes, so the second update,
    // with the actor unmoved, reports four times false.
    EXPECT_EQ(log, (std::vector<std::string>{"p:true,false,true,false", "p:false,false,false,false"}));
}

// The type's and the group's position listeners hear which actor moved, group first; the actor's own
// listeners come before them.
TEST_F(ActorStep, TypeAndGroupPositionListenersHearTheActor) {
    Engine::paddingLeft = Engine::paddingRight = Engine::paddingTop = Engine::paddingBottom = 0;
    Engine::cameraX = Engine::cameraY = 0;
    auto actor = plain(1);
    actor->typeID = 20;
    actor->cacheWidth = actor->cacheHeight = 20;
    actor->setLocation(10, 10);
    std::vector<std::string> log;
    std::vector<Actor*> heard;
    const auto hears = [&](const std::string& name) {
        return recorder(log, name,
                        [&](runtime::Args args) { heard.push_back(Actor::fromValue(args[0]).get()); });
    };
    // One table serves both kinds of key: a type uses its plain ID, a group its number plus
    // GROUP_OFFSET, which keeps the two from meeting.
    auto& table = *engine->typeGroupPositionListeners;
    table[20] = Dynamic::newArray();
    table[20].push(hears("type"));
    table[3 + Actor::GROUP_OFFSET] = Dynamic::newArray();
    table[3 + Actor::GROUP_OFFSET].push(hears("group"));
    actor->positionListeners.push(recorder(log, "own"));
    actor->innerUpdate(10, false);
    // The group's and the type's listeners get the actor as an extra first argument, logged in its
    // text form; the actor's own listener gets just the four flags.
    const std::string id = actor->asValue().toString();
    EXPECT_EQ(log,
              (std::vector<std::string>{"own:true,false,true,false", "group:" + id + ",true,false,true,false",
                                        "type:" + id + ",true,false,true,false"}));
    EXPECT_EQ(heard, (std::vector<Actor*>{actor.get(), actor.get()}));
}

TEST_F(ActorStep, TheMouseStateMachine) {
    // Replaces the hit test, so that the steps below decide when the mouse is over the actor.
    struct Hovered : Actor {
        using Actor::Actor;
        bool over = false;
        bool isMouseOver() override { return over; }
    };
    auto actor =
        Actor::create<Hovered>(engine, 40, 3, 0.0, 0.0, -1, 32.0, 32.0, nullptr, nullptr, nullptr, nullptr,
                               false, false, false, false, Actor::ShapeArg{}, true, false, 1);
    // Created without the plain() helper, so it is added by hand for TearDown to destroy.
    made.push_back(actor);
    std::vector<std::string> log;
    actor->mouseOverListeners.push(recorder(log, "m"));
    const auto stepWith = [&](bool over, bool pressed, bool down) {
        actor->over = over;
        Input::mousePressed = pressed;
        Input::mouseDown = down;
        Input::mouseReleased = false;
        actor->innerUpdate(10, false);
    };
    stepWith(true, true, true);
    stepWith(true, false, true);
    stepWith(true, false, true);
    stepWith(false, false, false);
    stepWith(false, false, false);
    // The input flags are static and would reach later tests as a mouse still held down.
    Input::mousePressed = Input::mouseDown = false;
    // The log ends at -1 for leaving; the return to state 0, checked next, is not reported.
    EXPECT_EQ(log, (std::vector<std::string>{"m:1", "m:3", "m:4", "m:4", "m:-1"}));
    EXPECT_EQ(actor->mouseState, 0);
}

// The paused, camera and dying states stop an update even with hudCheck false. The heads-up and
// always simulated ones stop it only when hudCheck is true, and the last row shows a heads-up
// actor running without it.
TEST_F(ActorStep, WhoUpdates) {
    struct Row {
        const char* name;
        std::function<void(Actor&)> set;
        bool hudCheck;
        bool runs;
    };
    const std::vector<Row> rows = {
        {"plain", [](Actor&) {}, false, true},
        {"paused", [](Actor& a) { a.paused = true; }, false, false},
        {"camera", [](Actor& a) { a.isCamera = true; }, false, false},
        {"dying", [](Actor& a) { a.dying = true; }, false, false},
        {"heads-up, from update", [](Actor& a) { a.isHUD = true; }, true, false},
        {"always simulated, from update", [](Actor& a) { a.alwaysSimulate = true; }, true, false},
        {"heads-up, from the engine", [](Actor& a) { a.isHUD = true; }, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto actor = plain(1);
        std::vector<std::string> log;
        actor->whenUpdatedListeners.push(recorder(log, "u"));
        row.set(*actor);
        actor->innerUpdate(10, row.hudCheck);
        EXPECT_EQ(log, row.runs ? std::vector<std::string>{"u:10"} : std::vector<std::string>{});
    }
}

TEST_F(ActorStep, DisposingRemovedSimpleEvents) {
    auto actor = plain(1);
    for (int k = 0; k < 3; ++k) {
        auto e = Collision::get();
        // Only the event under key 2 is marked, so one of three goes.
        e->remove = k == 2;
        actor->simpleCollisions.set(k, e);
    }
    // Filling the map directly does not touch the count, which the disposal lowers from 3 to 2.
    actor->collisionsCount = 3;
    actor->disposeRemovedCollisionInfo();
    EXPECT_EQ(actor->collisionsCount, 2);
    EXPECT_FALSE(actor->simpleCollisions.exists(2));
}

TEST_F(ActorStep, AnimationsStepWithTheActor) {
    auto s = sprite(0);
    animation(*s, 0, "walk", 10, 10, {circle(0.5)}, {100, 100});
    auto actor = actorWith(s, 0, 0);
    // Ten steps of 10 add up to exactly the first frame's 100 and still show frame 0; the
    // eleventh, at 110, moves on to frame 1.
    for (int i = 0; i < 10; ++i) {
        actor->internalUpdate(10, true);
    }
    EXPECT_EQ(actor->getCurrentFrame(), 0);
    actor->internalUpdate(10, true);
    EXPECT_EQ(actor->getCurrentFrame(), 1);
    actor->internalUpdate(10, false);
    EXPECT_EQ(actor->getNumFrames(), 2);
}

} // namespace
