/*
 * Follows a fixture from its definition through creation, where shape and filter are copied and
 * degenerate shapes refused, to later changes. Sensor and filter changes reach contacts that exist
 * already, a new density waits for the body's mass reset, and a changed shape shows in the
 * bounding box at the next synchronize. The boxes expected here are 0.005 larger on each side than
 * the shape.
 */
#include "physics/dynamics/PhFixture.h"

#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/collision/shapes/PhMassData.h"
#include "physics/dynamics/DynamicsTestSupport.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace physics::dynamics::test {
namespace {

using collision::shapes::PhPolygonShape;

class PhFixtureTest : public WorldTest {};

TEST_F(PhFixtureTest, DefinitionDefaults) {
    const PhFixtureDef def;
    EXPECT_EQ(def.friction, 0.2);
    EXPECT_EQ(def.restitution, 0);
    EXPECT_EQ(def.density, 0);
    EXPECT_FALSE(def.isSensor);
    EXPECT_EQ(def.groupID, 3);
    EXPECT_EQ(def.filter.categoryBits, 1);
    EXPECT_EQ(def.filter.maskBits, 65535);
    EXPECT_EQ(def.filter.groupIndex, 0);
}

TEST_F(PhFixtureTest, FixturesOwnTheirShapeAndFilter) {
    PhPolygonShape shape;
    shape.setAsBox(1, 1);
    PhFixtureDef def;
    def.shape = &shape;
    PhBody* b = body(PhBody::ph_dynamicBody, 0, 0);
    PhFixture* f1 = b->createFixture(def);
    PhFixture* f2 = b->createFixture(def);
    ASSERT_NE(f1->getShape(), f2->getShape());
    // Growing f1's shape, and further down the caller's own, must not move f2's first corner from
    // (-1, -1).
    static_cast<PhPolygonShape*>(f1->getShape())->setAsBox(3, 3);
    EXPECT_EQ(static_cast<PhPolygonShape*>(f2->getShape())->m_vertices[0], PhVec2(-1, -1));
    PhFilterData filter;
    filter.categoryBits = 4;
    f1->setFilterData(filter);
    EXPECT_EQ(f2->getFilterData().categoryBits, 1);
    EXPECT_EQ(f1->getFilterData().categoryBits, 4);
    shape.setAsBox(5, 5); // the definition's shape is the caller's
    EXPECT_EQ(static_cast<PhPolygonShape*>(f2->getShape())->m_vertices[0], PhVec2(-1, -1));
}

TEST_F(PhFixtureTest, SensorAndFilterChangesReachOnlyTheFixturesContacts) {
    PhBody* g = ground();
    PhBody* b = dynamicBox(0, -0.99);
    PhFixture* f = b->getFixtureList();
    PhBody* other = dynamicBox(5, -0.99);
    // The step creates the contacts; the contact lists are read below without a null check.
    run(1);
    auto* contact = b->getContactList()->contact;
    auto* otherContact = other->getContactList()->contact;
    f->setSensor(true);
    EXPECT_TRUE(contact->isSensor());
    EXPECT_FALSE(otherContact->isSensor());
    // A contact is a sensor while either fixture is one, so clearing f alone is not enough after
    // this.
    g->getFixtureList()->setSensor(true);
    f->setSensor(false);
    EXPECT_TRUE(contact->isSensor()); // the other fixture still is one
    g->getFixtureList()->setSensor(false);
    EXPECT_FALSE(contact->isSensor());

    // Cleared by hand first, so that a set flag afterwards must come from setFilterData.
    contact->m_flags &= ~contacts::PhContact::e_filterFlag;
    otherContact->m_flags &= ~contacts::PhContact::e_filterFlag;
    f->setFilterData(PhFilterData());
    EXPECT_TRUE(contact->m_flags & contacts::PhContact::e_filterFlag);
    EXPECT_FALSE(otherContact->m_flags & contacts::PhContact::e_filterFlag);
}

// Half-widths of 1 give an area of 4, and at density 1 a mass of 4. Density 2 makes it 8.
TEST_F(PhFixtureTest, MassDataAndDensity) {
    PhBody* b = dynamicBox(0, 0, 1, 1);
    PhFixture* f = b->getFixtureList();
    collision::shapes::PhMassData md;
    EXPECT_EQ(&f->getMassData(md), &md);
    EXPECT_EQ(md.mass, 4);
    f->setDensity(2);
    EXPECT_EQ(b->getMass(), 4); // until the body's mass is reset
    b->resetMassData();
    EXPECT_EQ(b->getMass(), 8);
}

// A quarter turn makes half-widths of 1 by 0.5 into 0.5 by 1. The box has to hold both poses,
// hence 1 + 0.005 in x and in y.
TEST_F(PhFixtureTest, SynchronizeCoversBothPoses) {
    PhBody* b = dynamicBox(0, 0, 1, 0.5);
    PhFixture* f = b->getFixtureList();
    common::math::PhTransform turned;
    turned.position.setZero();
    turned.R.set(1.5707963267948966);
    f->synchronize(*world->m_contactManager.m_broadPhase, b->getTransform(), turned);
    EXPECT_NEAR(f->getAABB().lowerBound.x, -1.005, 1e-12);
    EXPECT_NEAR(f->getAABB().lowerBound.y, -1.005, 1e-12);
    EXPECT_NEAR(f->getAABB().upperBound.x, 1.005, 1e-12);
}

// A step starts where the last one ended, whose box the fixture keeps; a shape changed in between is boxed
// anew at the start pose too.
TEST_F(PhFixtureTest, AShapeChangedBetweenStepsIsBoxedAnewAtBothPoses) {
    PhBody* b = dynamicBox(0, 0, 0.5, 0.5);
    PhFixture* f = b->getFixtureList();
    collision::IBroadPhase& broadPhase = *world->m_contactManager.m_broadPhase;
    common::math::PhTransform start = b->getTransform();
    common::math::PhTransform end = start;
    end.position.set(0, 1);
    f->synchronize(broadPhase, start, end);
    EXPECT_NEAR(f->getAABB().lowerBound.y, -0.505, 1e-12);

    // The new shape spans y -1 to 3 at the start pose and 0 to 4 at the end, so the box runs from
    // -1.005 to 4.005. Reusing the kept box, made from the old shape, would leave the lower bound
    // at -0.005.
    static_cast<collision::shapes::PhPolygonShape*>(f->getShape())->setAsBox(2, 2);
    common::math::PhTransform next = end;
    next.position.set(0, 2);
    f->synchronize(broadPhase, end, next);
    EXPECT_NEAR(f->getAABB().lowerBound.y, -1.005, 1e-12);
    EXPECT_NEAR(f->getAABB().upperBound.y, 4.005, 1e-12);
    EXPECT_NEAR(f->getAABB().lowerBound.x, -2.005, 1e-12);
}

TEST_F(PhFixtureTest, DegenerateShapesAreRefusedWithAClearError) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    PhBody* b = body(PhBody::ph_dynamicBody, 0, 0);
    collision::shapes::PhCircleShape negative(-1);
    // Comparisons with NaN are false, so a check for a radius below 0 alone would let this one
    // through.
    collision::shapes::PhCircleShape notANumber(nan);
    PhPolygonShape empty;
    PhPolygonShape flat;
    flat.setAsVector(std::vector<PhVec2>{{0, 0}, {1, 0}}); // two points, no area: a centroid of NaN
    PhPolygonShape large;
    std::vector<PhVec2> ring;
    // 33 corners are one too many: the same ring without its last corner is accepted at the end of
    // the test.
    for (int i = 0; i < 33; ++i) {
        const double a = i * 2 * 3.141592653589793 / 33;
        ring.push_back(PhVec2(std::cos(a), std::sin(a)));
    }
    large.setAsVector(ring);
    collision::shapes::PhEdgeShape point(PhVec2(1, 1), PhVec2(1, 1));
    collision::shapes::PhShape* shapes[] = {&negative, &notANumber, &empty, &flat, &large, &point};
    for (size_t i = 0; i < std::size(shapes); ++i) {
        SCOPED_TRACE(i);
        PhFixtureDef def;
        def.shape = shapes[i];
        try {
            b->createFixture(def);
            FAIL() << "a degenerate shape was taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()).rfind("physics: cannot make a fixture of", 0), 0u);
        }
    }
    EXPECT_THROW(b->createFixture(PhFixtureDef()), std::invalid_argument);
    // Refused shapes leave nothing behind: after seven failed calls the body still counts no
    // fixture.
    EXPECT_EQ(b->m_fixtureCount, 0);

    // Two points pass when set as an edge, while the two given to setAsVector above were refused,
    // so the corner count alone does not decide.
    PhPolygonShape edgeAsPolygon;
    edgeAsPolygon.setAsEdge(PhVec2(0, 0), PhVec2(1, 0)); // a segment is a valid polygon
    EXPECT_NE(b->createFixture2(edgeAsPolygon), nullptr);
    ring.pop_back();
    large.setAsVector(ring);
    EXPECT_NE(b->createFixture2(large), nullptr);
}

} // namespace
} // namespace physics::dynamics::test
