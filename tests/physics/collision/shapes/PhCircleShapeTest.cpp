/*
 * Exercises the circle shape through copying, point and ray tests, bounds, mass and submerged
 * area, and then the answers of the base shape. A circle keeps a radius and a local centre m_p; a
 * transform turns and moves that centre before a query is answered. Expected values come from
 * circle geometry with easy numbers, so many can be compared exactly. Several results come back
 * through output arguments, which a call may leave untouched.
 */
#include "physics/collision/shapes/PhCircleShape.h"

#include "physics/collision/PhAABB.h"
#include "physics/collision/PhRayCastInput.h"
#include "physics/collision/PhRayCastOutput.h"
#include "physics/collision/shapes/PhMassData.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/math/PhMath.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using physics::collision::PhAABB;
using physics::collision::PhRayCastInput;
using physics::collision::PhRayCastOutput;
using physics::collision::shapes::PhCircleShape;
using physics::collision::shapes::PhMassData;
using physics::collision::shapes::PhPolygonShape;
using physics::collision::shapes::PhShape;
using physics::common::math::PhMath;
using physics::common::math::PhTransform;
using physics::common::math::PhVec2;

namespace {

const PhTransform identity = PhMath::phTransform_identity;

} // namespace

TEST(PhCircleShape, ConstructionAndCopy) {
    PhCircleShape circle(1.5);
    EXPECT_EQ(circle.getType(), PhShape::e_circleShape);
    EXPECT_EQ(circle.getRadius(), 1.5);
    EXPECT_EQ(circle.getLocalPosition(), PhVec2(0, 0));
    EXPECT_EQ(PhCircleShape().m_radius, 0);

    // The getter hands out a reference to m_p, so this writes into the shape itself.
    circle.getLocalPosition().set(2, 3);
    EXPECT_EQ(circle.m_p, PhVec2(2, 3));
    auto copy = circle.copy();
    auto& copied = dynamic_cast<PhCircleShape&>(*copy);
    copied.m_p.set(-1, -1);
    copied.setRadius(7);
    EXPECT_EQ(circle.m_p, PhVec2(2, 3));
    EXPECT_EQ(circle.m_radius, 1.5);

    // From another kind only the radius comes over.
    PhPolygonShape box;
    box.setAsBox(1, 1);
    circle.set(box);
    // 0.005 is the radius a polygon starts with; the circle's own centre stays at (2, 3).
    EXPECT_EQ(circle.m_radius, 0.005);
    EXPECT_EQ(circle.m_p, PhVec2(2, 3));
}

TEST(PhCircleShape, PointTestIncludesTheRim) {
    const PhCircleShape circle(1);
    EXPECT_TRUE(circle.testPoint(identity, {1, 0}));
    EXPECT_FALSE(circle.testPoint(identity, {1.0001, 0}));

    PhCircleShape moved(0.5);
    moved.setLocalPosition({1, 0});
    PhTransform xf;
    xf.position.set(2, 3);
    xf.R.set(std::numbers::pi / 2);
    // The local centre (1, 0) turns to (0, 1) and lands at (2, 4), 0.4 from this point. Without
    // the turn it would be at (3, 3), the point tested next.
    EXPECT_TRUE(moved.testPoint(xf, {2, 4.4}));
    EXPECT_FALSE(moved.testPoint(xf, {3, 3}));
}

TEST(PhCircleShape, RayCast) {
    struct Case {
        const char* name;
        PhVec2 p1, p2;
        double maxFraction;
        bool hit;
        double fraction;
        PhVec2 normal;
    };
    // A ray from x = -2 to 2 meets the rim at -1, a quarter of its length, so a maxFraction of 0.2
    // stops it short. A start inside the circle counts as no hit.
    const Case cases[] = {
        {"through the middle", {-2, 0}, {2, 0}, 1, true, 0.25, {-1, 0}},
        {"tangent", {-2, 1}, {2, 1}, 1, true, 0.5, {0, 1}},
        {"starts inside", {0, 0}, {2, 0}, 1, false, 0, {}},
        {"ends before the circle", {-2, 0}, {-1.5, 0}, 1, false, 0, {}},
        {"cut short by maxFraction", {-2, 0}, {2, 0}, 0.2, false, 0, {}},
        {"no length", {-2, 0}, {-2, 0}, 1, false, 0, {}},
        {"passes by", {-2, 1.5}, {2, 1.5}, 1, false, 0, {}},
    };
    const PhCircleShape circle(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhRayCastOutput output;
        EXPECT_EQ(circle.rayCast(output, PhRayCastInput(c.p1, c.p2, c.maxFraction), identity), c.hit);
        if (c.hit) {
            EXPECT_EQ(output.fraction, c.fraction);
            EXPECT_EQ(output.normal, c.normal);
        }
    }
}

TEST(PhCircleShape, BoxAndMass) {
    PhCircleShape circle(2);
    circle.m_p.set(1, 0);
    PhAABB aabb;
    PhTransform xf;
    xf.position.set(10, 20);
    xf.R.setIdentity();
    circle.computeAABB(aabb, xf);
    EXPECT_EQ(aabb, PhAABB({9, 18}, {13, 22}));

    PhMassData md;
    circle.computeMass(md, 1);
    EXPECT_EQ(md.mass, 4 * std::numbers::pi);
    EXPECT_EQ(md.center, PhVec2(1, 0));
    EXPECT_EQ(md.I, 12 * std::numbers::pi);
    circle.computeMass(md, 0);
    EXPECT_EQ(md.mass, 0);
    EXPECT_EQ(md.I, 0);
}

TEST(PhCircleShape, SubmergedArea) {
    const PhCircleShape circle(1);
    const PhVec2 up(0, 1);
    PhVec2 c(9, 9);
    // The surface lies at height -5, below the circle: the area is 0 and c keeps its old value, so
    // callers must look at the area before using c.
    EXPECT_EQ(circle.computeSubmergedArea(up, -5, identity, c), 0);
    EXPECT_EQ(c, PhVec2(9, 9));
    EXPECT_EQ(circle.computeSubmergedArea(up, 5, identity, c), std::numbers::pi);
    EXPECT_EQ(c, PhVec2(0, 0));

    const double half = circle.computeSubmergedArea(up, 0, identity, c);
    EXPECT_EQ(half, std::numbers::pi / 2);
    EXPECT_NEAR(c.x, 0, 1e-15);
    // The centroid of a half disc lies 4r / (3 pi) from the centre, about 0.424 below it here.
    EXPECT_NEAR(c.y, -4 / (3 * std::numbers::pi), 1e-15);
}

TEST(PhShape, BaseAnswersNothing) {
    const PhShape shape;
    EXPECT_EQ(shape.getType(), PhShape::e_unknownShape);
    EXPECT_EQ(shape.m_radius, 0.005);
    // The base shape has no copy to give, so code that copies through PhShape must allow for null.
    EXPECT_EQ(shape.copy(), nullptr);
    PhVec2 c(1, 1);
    EXPECT_EQ(shape.computeSubmergedArea({0, 1}, 0, identity, c), 0);
    EXPECT_FALSE(shape.testPoint(identity, {0, 0}));
}
