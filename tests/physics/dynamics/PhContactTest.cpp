/*
 * Drives one contact by hand through reset and update, then checks the factory that hands contacts
 * out and takes them back. A script stands in for collision detection, so a test decides which
 * points an update finds and watches what the update does with them: carrying impulses over,
 * waking bodies, reporting to actors and calling pre-solve. The factory tests use real shapes and
 * look at class choice, fixture order and pooling.
 */
#include "physics/dynamics/contacts/PhContact.h"

#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/dynamics/DynamicsTestSupport.h"
#include "physics/dynamics/contacts/PhCircleContact.h"
#include "physics/dynamics/contacts/PhContactFactory.h"
#include "physics/dynamics/contacts/PhEdgeAndCircleContact.h"
#include "physics/dynamics/contacts/PhPolyAndCircleContact.h"
#include "physics/dynamics/contacts/PhPolyAndEdgeContact.h"
#include "physics/dynamics/contacts/PhPolygonContact.h"
#include "runtime/Error.h"

#include <functional>

namespace physics::dynamics::test {
namespace {

using contacts::PhContact;

// A contact whose manifold is whatever the test writes.
class ScriptedContact : public PhContact {
public:
    std::function<void(collision::PhManifold&)> script;
    void evaluate() override {
        if (script) {
            script(*m_manifold);
        }
    }
};

// Rebuilds the manifold with one point per key, in the order given. The size of m_points is not
// checked here, so a list must fit it; two keys are the most used below.
void points(collision::PhManifold& m, std::initializer_list<std::uint32_t> keys) {
    m.m_type = collision::PhManifold::e_faceA;
    m.m_pointCount = 0;
    for (std::uint32_t key : keys) {
        m.m_points[m.m_pointCount].m_id.set_key(key);
        m.m_points[m.m_pointCount].m_normalImpulse = 99; // the update zeroes it first
        ++m.m_pointCount;
    }
}

class PhContactTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        world->getGravity().setZero();
        // Half-widths of 0.5 at centres 0.9 apart overlap by 0.1, so the shapes touch until a test
        // moves b.
        a = box(body(PhBody::ph_dynamicBody, 0, 0, &actorA), 0.5, 0.5, 1, &actorA);
        b = box(body(PhBody::ph_dynamicBody, 0.9, 0, &actorB), 0.5, 0.5, 1, &actorB);
        run(1); // boxes in place; the world's own contact of the pair is not used below
        c.reset(a, b);
    }
    void update() { c.update(PhContactListener::ph_defaultListener); }

    FakeActor actorA, actorB;
    PhFixture* a = nullptr;
    PhFixture* b = nullptr;
    ScriptedContact c;
};

// Keys {5, 7} become {7, 9}. Key 7 moves from slot 1 to slot 0 and must bring its 3 and 4 along,
// so matching goes by key and not by index. Key 9 has no old point and starts from 0, not from the
// 99 the script wrote.
TEST_F(PhContactTest, PersistingPointsKeepTheirImpulsesByKey) {
    c.script = [](collision::PhManifold& m) { points(m, {5, 7}); };
    update();
    c.getManifold().m_points[0].m_normalImpulse = 1;
    c.getManifold().m_points[0].m_tangentImpulse = 2;
    c.getManifold().m_points[1].m_normalImpulse = 3;
    c.getManifold().m_points[1].m_tangentImpulse = 4;

    c.script = [](collision::PhManifold& m) { points(m, {7, 9}); };
    update();
    const collision::PhManifold& m = c.getManifold();
    EXPECT_EQ(m.m_points[0].m_normalImpulse, 3);
    EXPECT_EQ(m.m_points[0].m_tangentImpulse, 4);
    EXPECT_EQ(m.m_points[1].m_normalImpulse, 0);
    EXPECT_EQ(m.m_points[1].m_tangentImpulse, 0);
}

TEST_F(PhContactTest, OfTwoOldPointsWithOneKeyTheFirstWins) {
    c.script = [](collision::PhManifold& m) { points(m, {4, 4}); };
    update();
    c.getManifold().m_points[0].m_normalImpulse = 1;
    c.getManifold().m_points[1].m_normalImpulse = 2;
    c.script = [](collision::PhManifold& m) { points(m, {4}); };
    update();
    EXPECT_EQ(c.getManifold().m_points[0].m_normalImpulse, 1);
}

TEST_F(PhContactTest, TouchingChangesWakeAndReportInOrder) {
    // Each update hands the contact to pre-solve, which the "sensor" response shows by disabling it.
    PhContactListener::setSensorResponses({{}, {}, {}, {false, false, false, true}});
    // Both sleep before an update that changes touching, so finding them awake afterwards shows
    // that the update woke them.
    a->getBody()->setAwake(false);
    b->getBody()->setAwake(false);
    const int counted = actorA.contactCount; // the world's own contact of the pair
    c.script = [](collision::PhManifold& m) { points(m, {1}); };
    update();
    EXPECT_TRUE(c.isTouching());
    EXPECT_TRUE(a->getBody()->isAwake() && b->getBody()->isAwake());
    EXPECT_EQ(actorA.contactCount, counted + 1);
    EXPECT_FALSE(c.isEnabled());

    update(); // no change: no report
    EXPECT_EQ(actorA.contactCount, counted + 1);
    EXPECT_EQ(actorA.removedContacts, 0);

    // The boxes part: an empty manifold, the end, and still a pre-solve.
    b->getBody()->setPosition(PhVec2(5, 0));
    a->getBody()->setAwake(false);
    b->getBody()->setAwake(false);
    // The script still stands and would write a point, so the count of 0 comes from the update
    // itself.
    update();
    EXPECT_FALSE(c.isTouching());
    EXPECT_EQ(c.getManifold().m_pointCount, 0);
    EXPECT_TRUE(a->getBody()->isAwake());
    EXPECT_EQ(actorA.removedContacts, 1);
    EXPECT_FALSE(c.isEnabled());
}

// The script would write a point and pre-solve would disable the contact; a count of 0 and an
// enabled contact show that a sensor skips both. Touching follows the shapes: centres 0.9 apart
// are closer than the two half-widths together, 1.0, and 1.1 are not.
TEST_F(PhContactTest, ASensorTouchesByShapeOverlapWithoutManifoldOrPreSolve) {
    PhContactListener::setSensorResponses({{}, {}, {}, {false, false, false, true}});
    c.setSensor(true);
    c.script = [](collision::PhManifold& m) { points(m, {1}); };
    a->getBody()->setAwake(false);
    b->getBody()->setAwake(false);
    update();
    EXPECT_TRUE(c.isTouching());
    EXPECT_EQ(c.getManifold().m_pointCount, 0);
    EXPECT_TRUE(c.isEnabled());
    EXPECT_FALSE(a->getBody()->isAwake());
    b->getBody()->setPosition(PhVec2(1.1, 0)); // boxes overlap, shapes do not
    update();
    EXPECT_FALSE(c.isTouching());
}

TEST_F(PhContactTest, ResetClearsEveryFlagButEnabled) {
    c.m_flags = 0xFF;
    c.reset(a, b);
    EXPECT_EQ(c.m_flags, PhContact::e_enabledFlag);
    // One sensor fixture or one kinematic body is enough to set the flag: b stays an ordinary
    // dynamic box in both cases.
    PhFixture* sensorFixture = circle(a->getBody(), 0.1);
    sensorFixture->setSensor(true);
    c.reset(sensorFixture, b);
    EXPECT_TRUE(c.isSensor());
    a->getBody()->setType(PhBody::ph_kinematicBody);
    c.reset(a, b);
    EXPECT_TRUE(c.isContinuous());
    // A null first fixture empties both sides, although b is valid.
    c.reset(nullptr, b);
    EXPECT_EQ(c.getFixtureA(), nullptr);
    EXPECT_EQ(c.getFixtureB(), nullptr);
}

class PhContactFactoryTest : public WorldTest {
protected:
    PhFixture* edge(PhBody* body) {
        collision::shapes::PhEdgeShape shape(PhVec2(-1, 0), PhVec2(1, 0));
        PhFixtureDef def;
        def.shape = &shape;
        return body->createFixture(def);
    }
    contacts::PhContactFactory factory;
};

TEST_F(PhContactFactoryTest, TheRegisteredClassPutsTheFirstKindFirst) {
    PhBody* one = body(PhBody::ph_dynamicBody, 0, 0);
    PhBody* two = body(PhBody::ph_dynamicBody, 0, 0);
    PhFixture* circleA = circle(one, 1);
    PhFixture* polygonB = box(two, 1, 1);
    PhFixture* edgeA = edge(one);
    PhFixture* edgeB = edge(two);

    // The class's own order wins over the order passed to create, so code using a contact must
    // read the fixtures from it.
    PhContact* c1 = factory.create(circleA, polygonB);
    ASSERT_NE(dynamic_cast<contacts::PhPolyAndCircleContact*>(c1), nullptr);
    EXPECT_EQ(c1->getFixtureA(), polygonB);
    PhContact* c2 = factory.create(polygonB, circleA);
    EXPECT_EQ(c2->getFixtureA(), polygonB);

    PhContact* pe = factory.create(edgeA, polygonB);
    ASSERT_NE(dynamic_cast<contacts::PhPolyAndEdgeContact*>(pe), nullptr);
    EXPECT_EQ(pe->getFixtureA(), edgeA); // the edge goes first once reset
    // dynamic_cast of a null pointer is null too, so these checks also fail when create returns
    // nothing. Two edges have no contact class and do give null.
    EXPECT_NE(dynamic_cast<contacts::PhEdgeAndCircleContact*>(factory.create(circleA, edgeB)), nullptr);
    EXPECT_NE(dynamic_cast<contacts::PhCircleContact*>(factory.create(circleA, circle(two, 1))), nullptr);
    EXPECT_NE(dynamic_cast<contacts::PhPolygonContact*>(factory.create(polygonB, box(one, 1, 1))), nullptr);
    EXPECT_EQ(factory.create(edgeA, edgeB), nullptr);

    // Both orders of a pair share one pool, most recently given back first.
    factory.destroy(c1);
    // c2 is still out, so the pool holds c1 alone; the next create takes it out again instead of
    // building a contact.
    EXPECT_EQ(factory.m_registers[1][0]->poolCount, 1);
    EXPECT_EQ(factory.m_registers[0][1], factory.m_registers[1][0]);
    EXPECT_EQ(factory.create(circleA, polygonB), c1);
    EXPECT_EQ(factory.m_registers[0][1]->poolCount, 0);
}

// The point count at the moment of giving back decides: 0 leaves the bodies asleep, 1 wakes both.
TEST_F(PhContactFactoryTest, GivingBackAContactWithPointsWakesBothBodies) {
    PhBody* one = body(PhBody::ph_dynamicBody, 0, 0);
    PhBody* two = body(PhBody::ph_dynamicBody, 0, 0);
    PhContact* c = factory.create(box(one, 1, 1), box(two, 1, 1));
    one->setAwake(false);
    two->setAwake(false);
    factory.destroy(c);
    EXPECT_FALSE(one->isAwake());
    // Reads a contact already given back: destroy pools the object, and it still holds its
    // fixtures until the next reset.
    c = factory.create(c->getFixtureA(), c->getFixtureB());
    c->getManifold().m_pointCount = 1;
    factory.destroy(c);
    EXPECT_TRUE(one->isAwake() && two->isAwake());
}

// The two classes notice at different moments: the circle contact accepts polygons in reset and
// throws in evaluate, while the other one throws in reset when its fixtures come in swapped order.
TEST_F(PhContactFactoryTest, ShapesOfTheWrongKindAreAnInvalidCast) {
    PhBody* one = body(PhBody::ph_dynamicBody, 0, 0);
    PhBody* two = body(PhBody::ph_dynamicBody, 0, 0);
    contacts::PhCircleContact wrong;
    wrong.reset(box(one, 1, 1), box(two, 1, 1));
    try {
        wrong.evaluate();
        // FAIL returns from the test instead of throwing, so the catch below cannot swallow it.
        FAIL() << "polygons passed as circles";
    } catch (const runtime::TextError& e) {
        EXPECT_EQ(e.text(), "Invalid Cast");
    }
    contacts::PhPolyAndCircleContact swapped;
    EXPECT_THROW(swapped.reset(circle(one, 1), box(two, 1, 1)), runtime::TextError);
}

} // namespace
} // namespace physics::dynamics::test
