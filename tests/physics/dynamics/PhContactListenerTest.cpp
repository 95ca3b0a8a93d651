/*
 * Checks how beginning and ending contacts are reported to the actors that own the fixtures, and
 * when a contact leads to no physical response. Most tests place a static and a moving box, step
 * the world so that it reports the begin, and then read the counters and lists kept by the fake
 * actors. Ends come from moving or destroying a body, or from calling the listener by hand on a
 * contact found in a body's contact list. Gravity is off, so the distances chosen at the start
 * change through set velocities alone.
 */
#include "physics/dynamics/PhContactListener.h"

#include "physics/dynamics/DynamicsTestSupport.h"

namespace physics::dynamics::test {
namespace {

class PhContactListenerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        world->getGravity().setZero();
    }
    // A static body of the owner at (x, 0) with a box of half-width hx.
    PhBody* owned(FakeActor& actor, double x, double hx = 0.5) {
        PhBody* b = body(PhBody::ph_staticBody, x, 0, &actor);
        box(b, hx, 0.5, 0, &actor);
        return b;
    }
    // With half-widths of 0.5 on both sides, boxes touch when their centres are less than about 1
    // apart: 0.9 overlaps, while 1.15 leaves a gap. Density 1 gives the body mass.
    PhBody* mover(FakeActor& actor, double x) {
        PhBody* b = body(PhBody::ph_dynamicBody, x, 0, &actor);
        box(b, 0.5, 0.5, 1, &actor);
        return b;
    }
};

TEST_F(PhContactListenerTest, TwoActorsKeepTheContactUnderOneKey) {
    FakeActor a, b;
    // The counter is shared by the class and may have moved on in earlier tests, so its value is
    // read before the contact begins and compared relative to that.
    const int key = PhContactListener::KEY_LOCK;
    owned(a, 0);
    PhBody* mb = mover(b, 0.9);
    run(1);
    ASSERT_EQ(a.contactCount, 1);
    ASSERT_EQ(b.contactCount, 1);
    EXPECT_EQ(a.contacts.begin()->first, key);
    EXPECT_EQ(b.contacts.begin()->first, key);
    EXPECT_EQ(PhContactListener::KEY_LOCK, key + 1);
    // Both actors must refer to the same contact, not merely use the same key.
    EXPECT_EQ(a.contacts.begin()->second, b.contacts.begin()->second);

    mb->setPosition(PhVec2(1.15, 0)); // apart, but the fat boxes still overlap
    run(1);
    EXPECT_EQ(a.contactCount, 0);
    EXPECT_EQ(b.contactCount, 0);
    // The world still holds the contact because the fat boxes overlap; the actors were told of the
    // end because the shapes stopped touching.
    EXPECT_EQ(world->getContactCount(), 1);
}

TEST_F(PhContactListenerTest, AnActorTouchingARegionWithTwoFixturesLeavesAtTheLastEnd) {
    FakeActor region, actor;
    region.region = true;
    PhBody* r = owned(region, 0, 0.5);
    box(r, 0.5, 0.5, 0, &region);
    r->getFixtureList()->setSensor(true);
    r->getFixtureList()->getNext()->setSensor(true);
    PhBody* m = mover(actor, 0.9);
    run(1);
    // Each begin enters the actor; the region counts it once.
    EXPECT_EQ(region.entered, (std::vector<PhActor*>{&actor, &actor}));
    EXPECT_EQ(actor.regionContacts.size(), 2u);
    EXPECT_EQ(actor.contactCount, 0);

    auto* edge = r->getContactList();
    // Ending by hand leaves the contact in the body's list, so the next edge can still be
    // followed. One of two contacts remains after this call, and the actor must not have left yet.
    PhContactListener::ph_defaultListener.endContact(edge->contact);
    EXPECT_TRUE(region.left.empty());
    PhContactListener::ph_defaultListener.endContact(edge->next->contact);
    EXPECT_EQ(region.left, std::vector<PhActor*>{&actor});
    EXPECT_TRUE(actor.regionContacts.empty());
    EXPECT_NE(m, nullptr);
}

TEST_F(PhContactListenerTest, ARecycledActorLeavesAtTheFirstEnd) {
    FakeActor region, actor;
    region.region = true;
    PhBody* r = owned(region, 0, 0.5);
    box(r, 0.5, 0.5, 0, &region);
    mover(actor, 0.9);
    run(1);
    // The flag is set after both contacts began, so two are open when the first one ends. Unlike
    // in the previous test, that first end is enough for the actor to leave.
    actor.recycled = true;
    PhContactListener::ph_defaultListener.endContact(r->getContactList()->contact);
    EXPECT_EQ(region.left, std::vector<PhActor*>{&actor});
}

TEST_F(PhContactListenerTest, RegionsWithRegionsOrTerrainMakeActorContacts) {
    struct Case {
        bool secondIsRegion, secondIsTerrain;
    } cases[] = {{true, false}, {false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondIsRegion ? "two regions" : "region and terrain");
        FakeActor region, other;
        region.region = true;
        other.region = c.secondIsRegion;
        other.terrain = c.secondIsTerrain;
        PhBody* r = owned(region, 0);
        PhBody* o = mover(other, 0.9);
        run(1);
        EXPECT_EQ(region.contactCount, 1);
        EXPECT_EQ(other.contactCount, 1);
        // An empty list here shows that the pair was counted as an ordinary contact on both sides
        // and not as an actor entering a region.
        EXPECT_TRUE(region.entered.empty());
        // Destroying a body that is touching must also report the end, which brings the region's
        // count back to 0.
        world->destroyBody(o);
        EXPECT_EQ(region.contactCount, 0);
        EXPECT_TRUE(region.left.empty());
        // The next case puts new bodies at the same places, so this one has to be gone first.
        world->destroyBody(r);
    }
}

TEST_F(PhContactListenerTest, AContactThatNeverBeganIsNotEnded) {
    FakeActor region, actor;
    region.region = true;
    PhBody* r = owned(region, 0);
    PhBody* m = mover(actor, 1.15); // fat boxes overlap, shapes do not
    run(1);
    ASSERT_NE(r->getContactList(), nullptr);
    // The contact exists through the fat boxes alone, so no begin was reported and the end sent by
    // hand must change nothing.
    ASSERT_FALSE(r->getContactList()->contact->isTouching());
    PhContactListener::ph_defaultListener.endContact(r->getContactList()->contact);
    EXPECT_TRUE(region.left.empty());
    EXPECT_EQ(actor.removedContacts, 0);
    EXPECT_NE(m, nullptr);
}

TEST_F(PhContactListenerTest, ASensorResponseLetsBodiesPassWhileTheirContactCounts) {
    // Row 3, column 3 is the only true entry, so it is the one that must apply to the two movers
    // for them to pass.
    PhContactListener::setSensorResponses({{}, {}, {}, {false, false, false, true}});
    FakeActor a, b;
    PhBody* fast = mover(a, -3);
    PhBody* slow = mover(b, 0);
    fast->setLinearVelocity(PhVec2(5, 0));
    bool touchedWhileOverlapping = false;
    for (int i = 0; i < 100; ++i) {
        run(1);
        // The result is latched because the overlap is over by the last step: the centres are
        // within 1 of each other from about step 40 to step 80.
        touchedWhileOverlapping = touchedWhileOverlapping || a.contactCount == 1;
    }
    EXPECT_TRUE(touchedWhileOverlapping);
    EXPECT_NEAR(fast->getPosition().x, 2, 1e-9); // passed through
    // The comparison is exact, since even a small impulse between the bodies would change a
    // velocity.
    EXPECT_EQ(slow->getLinearVelocity(), PhVec2(0, 0));
    EXPECT_EQ(fast->getLinearVelocity(), PhVec2(5, 0));
}

TEST_F(PhContactListenerTest, SensorsReportBeginAndEndButNoResponse) {
    FakeActor sensorOwner, actor;
    PhBody* s = owned(sensorOwner, 0);
    s->getFixtureList()->setSensor(true);
    PhBody* m = mover(actor, -3);
    m->setLinearVelocity(PhVec2(5, 0));
    int begins = 0;
    bool wasTouching = false;
    // At 0.05 per step the mover goes from -3 to 4.5, well past the sensor, so the end is reported
    // too.
    for (int i = 0; i < 150; ++i) {
        run(1);
        const bool touching = sensorOwner.contactCount == 1;
        // Adds one only when touching starts, so a contact that flickered during the passage would
        // count more than once.
        begins += touching && !wasTouching;
        wasTouching = touching;
    }
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(sensorOwner.contactCount, 0);
    EXPECT_EQ(sensorOwner.removedContacts, 1);
    EXPECT_EQ(m->getLinearVelocity(), PhVec2(5, 0));
}

} // namespace
} // namespace physics::dynamics::test
