#include "physics/dynamics/DynamicsTestSupport.h"

#include <vector>

namespace physics::dynamics::test {
namespace {

class PhWorldParkTest : public WorldTest {
protected:
    // The list walked from its head, checking every back link on the way.
    std::vector<PhBody*> listed() const {
        std::vector<PhBody*> bodies;
        PhBody* prev = nullptr;
        for (PhBody* b = world->getBodyList(); b; b = b->getNext()) {
            EXPECT_EQ(b->m_prev, prev);
            bodies.push_back(b);
            prev = b;
        }
        EXPECT_EQ(static_cast<int>(bodies.size()), world->getBodyCount());
        return bodies;
    }
    // As the engine parks a recycled actor's body.
    void park(PhBody* b) {
        b->setActive(false);
        b->setAwake(false);
        world->parkBody(b);
    }
};

TEST_F(PhWorldParkTest, ParkingUnlinksWithClearedLinksAndUnparkingLinksAtTheHead) {
    PhBody* a = dynamicBox(0, 0);
    PhBody* b = dynamicBox(2, 0);
    PhBody* c = dynamicBox(4, 0);
    PhBody* g = world->getGroundBody();

    park(b); // from the middle
    EXPECT_TRUE(world->isParked(b));
    EXPECT_EQ(b->m_prev, nullptr);
    EXPECT_EQ(b->getNext(), nullptr);
    EXPECT_EQ(listed(), (std::vector<PhBody*>{c, a, g}));

    park(c); // the head
    EXPECT_EQ(listed(), (std::vector<PhBody*>{a, g}));
    world->parkBody(c); // again: nothing
    EXPECT_EQ(world->getBodyCount(), 2);

    world->unparkBody(b);
    EXPECT_FALSE(world->isParked(b));
    EXPECT_EQ(listed(), (std::vector<PhBody*>{b, a, g}));
    world->unparkBody(b); // not parked: nothing
    world->unparkBody(a);
    EXPECT_EQ(listed(), (std::vector<PhBody*>{b, a, g}));
    EXPECT_TRUE(world->isParked(c));
}

TEST_F(PhWorldParkTest, AParkedBodyIsNotSimulated) {
    ground();
    PhBody* b = dynamicBox(0, -3);
    park(b);
    const PhVec2 before = b->getPosition();
    run(20);
    EXPECT_EQ(b->getPosition().y, before.y);
    EXPECT_EQ(contactsOf(b), 0);
    b->setActive(true);
    b->setAwake(true);
    world->unparkBody(b);
    run(20);
    EXPECT_GT(b->getPosition().y, before.y);
}

// Destroying a parked body must not unlink it a second time: the count would drop twice and its
// cleared links would cut the list.
TEST_F(PhWorldParkTest, DestroyingParkedBodiesKeepsTheListAndCountConsistent) {
    struct Case {
        const char* name;
        int parkedIndex; // which of the three bodies (newest first: 2 is the head)
    };
    for (const Case& each : {Case{"head", 2}, Case{"middle", 1}, Case{"tail", 0}}) {
        SCOPED_TRACE(each.name);
        world = std::make_unique<PhWorld>(PhVec2(0, 10), false);
        ground();
        std::vector<PhBody*> bodies{dynamicBox(0, -2), dynamicBox(2, -2), dynamicBox(4, -2)};
        PhBody* parked = bodies[static_cast<std::size_t>(each.parkedIndex)];
        park(parked);
        const int count = world->getBodyCount();
        world->destroyBody(parked);
        EXPECT_EQ(world->getBodyCount(), count);
        EXPECT_FALSE(world->isParked(parked));
        run(3); // frees the destroyed body
        const std::vector<PhBody*> now = listed();
        EXPECT_EQ(static_cast<int>(now.size()), count);
        // The others still destroy and step cleanly.
        for (PhBody* b : bodies) {
            if (b != parked) {
                world->destroyBody(b);
            }
        }
        run(2);
        EXPECT_EQ(world->getBodyCount(), count - 2);
        listed();
    }
}

TEST_F(PhWorldParkTest, ParkingIsRefusedWhileTheWorldIsLocked) {
    struct Parker : FakeActor {
        PhWorld* world = nullptr;
        PhBody* victim = nullptr;
        bool called = false;
        void addContact(contacts::PhContact* c) override {
            FakeActor::addContact(c);
            called = true;
            world->parkBody(victim);
        }
    } parker;
    parker.world = world.get();
    ground();
    parker.victim = dynamicBox(0, -0.99, 0.5, 0.5, &parker);
    parker.victim->getFixtureList()->SetUserData(&parker);
    const int bodies = world->getBodyCount();
    run(1);
    ASSERT_TRUE(parker.called);
    EXPECT_FALSE(world->isParked(parker.victim));
    EXPECT_EQ(world->getBodyCount(), bodies);
}

} // namespace
} // namespace physics::dynamics::test
