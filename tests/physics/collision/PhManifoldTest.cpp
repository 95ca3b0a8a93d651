/*
 * Pins down how a manifold holds contact data and how a world manifold turns that data into a
 * world normal and contact points. The first test fills a manifold, copies it and resets it. The
 * others hand initialize a manifold, then a transform and a radius for A and for B, and read
 * m_normal and m_points afterwards. m_type decides how the local points are read, and with a point
 * count of zero the world manifold keeps its old values.
 */
#include "physics/collision/PhManifold.h"

#include "physics/collision/PhWorldManifold.h"
#include "physics/common/math/PhMath.h"

#include <gtest/gtest.h>
#include <numbers>

using physics::collision::PhManifold;
using physics::collision::PhManifoldPoint;
using physics::collision::PhWorldManifold;
using physics::common::math::PhMath;
using physics::common::math::PhTransform;
using physics::common::math::PhVec2;

namespace {

PhTransform at(double x, double y, double angle = 0) {
    PhTransform xf;
    xf.position.set(x, y);
    xf.R.set(angle);
    return xf;
}

} // namespace

TEST(PhManifold, ResetAndSet) {
    PhManifold source;
    EXPECT_EQ(source.m_points.size(), 2u);
    source.m_type = PhManifold::e_faceB;
    source.m_pointCount = 1;
    source.m_localPoint.set(1, 2);
    source.m_localPlaneNormal.set(0, 1);
    source.m_points[0].m_localPoint.set(3, 4);
    source.m_points[0].m_normalImpulse = 0.5;
    source.m_points[0].m_tangentImpulse = -0.25;
    source.m_points[0].m_id.set_key(0x301u);
    source.m_points[1].m_localPoint.set(5, 6);

    PhManifold copy;
    copy.set(source);
    // The source changes after the copy: had set shared the points, copy would now read (0, 0) and
    // key 9.
    source.m_points[0].m_localPoint.set(0, 0);
    source.m_points[1].m_id.set_key(9);
    EXPECT_EQ(copy.m_type, PhManifold::e_faceB);
    EXPECT_EQ(copy.m_pointCount, 1);
    EXPECT_EQ(copy.m_localPoint, PhVec2(1, 2));
    EXPECT_EQ(copy.m_localPlaneNormal, PhVec2(0, 1));
    EXPECT_EQ(copy.m_points[0].m_localPoint, PhVec2(3, 4));
    EXPECT_EQ(copy.m_points[0].m_normalImpulse, 0.5);
    EXPECT_EQ(copy.m_points[0].m_tangentImpulse, -0.25);
    EXPECT_EQ(copy.m_points[0].m_id.get_key(), 0x301u);
    EXPECT_EQ(copy.m_points[1].m_localPoint, PhVec2(5, 6));
    EXPECT_EQ(copy.m_points[1].m_id.get_key(), 0u);
    EXPECT_EQ(copy.copy().m_points[0].m_localPoint, PhVec2(3, 4));

    copy.reset();
    EXPECT_EQ(copy.m_type, 0);
    EXPECT_EQ(copy.m_pointCount, 0);
    EXPECT_EQ(copy.m_localPoint, PhVec2(0, 0));
    EXPECT_EQ(copy.m_points[0].m_normalImpulse, 0);
    EXPECT_EQ(copy.m_points[0].m_id.get_key(), 0u);
    EXPECT_EQ(copy.m_points[0].m_id.features.get_incidentEdge(), 0);
}

TEST(PhWorldManifold, NoPointsLeavesEverythingAsItWas) {
    PhWorldManifold world;
    world.m_normal.set(3, 3);
    world.m_points[1].set(4, 4);
    const PhManifold empty;
    world.initialize(empty, at(0, 0), 1, at(1, 0), 1);
    EXPECT_EQ(world.m_normal, PhVec2(3, 3));
    EXPECT_EQ(world.m_points[1], PhVec2(4, 4));
}

TEST(PhWorldManifold, Circles) {
    PhManifold m;
    m.m_type = PhManifold::e_circles;
    m.m_pointCount = 1;
    m.m_localPoint.set(0, 0);
    m.m_points[0].m_localPoint.set(0, 0);
    PhWorldManifold world;
    // The centres are 5 apart, so the normal is (0.6, 0.8). The rims facing each other lie at
    // (0.6, 0.8) and (2.7, 3.6), and the contact point is their middle, (1.65, 2.2).
    world.initialize(m, at(0, 0), 1, at(3, 4), 0.5);
    EXPECT_EQ(world.m_normal, PhVec2(3.0 / 5, 4.0 / 5));
    const PhVec2 cA(0 + 1 * (3.0 / 5), 0 + 1 * (4.0 / 5));
    const PhVec2 cB(3 - 0.5 * (3.0 / 5), 4 - 0.5 * (4.0 / 5));
    EXPECT_EQ(world.m_points[0], PhVec2(0.5 * (cA.x + cB.x), 0.5 * (cA.y + cB.y)));
    EXPECT_EQ(world.m_points[1], PhVec2(0, 0));

    // Both centres on one point: the normal is (1, 0).
    world.initialize(m, at(2, 2), 1, at(2, 2), 0.5);
    EXPECT_EQ(world.m_normal, PhVec2(1, 0));
    // Along this normal the rims are at x = 3 and x = 1.5, so the middle is 2.25.
    EXPECT_EQ(world.m_points[0], PhVec2(0.5 * ((2 + 1.0) + (2 - 0.5)), 2));
}

TEST(PhWorldManifold, FaceAAndFaceB) {
    PhManifold m;
    m.m_type = PhManifold::e_faceA;
    m.m_pointCount = 1;
    m.m_localPlaneNormal.set(1, 0);
    m.m_localPoint.set(0.5, 0);
    m.m_points[0].m_localPoint.set(-0.5, 0.25);
    PhWorldManifold world;
    world.m_points[1].set(8, 8);
    world.initialize(m, at(0, 0), 0.005, at(0.9, 0), 0.005);
    EXPECT_EQ(world.m_normal, PhVec2(1, 0));
    // B's point lands at x = 0.4, which is 0.1 behind A's face at 0.5. With equal radii s is 0.05,
    // so the contact point sits halfway, at 0.45.
    const double dot = (0.9 + -0.5) - 0.5;
    const double s = 0.5 * (0.005 - dot - 0.005);
    EXPECT_EQ(world.m_points[0], PhVec2((0.9 + -0.5) + s * 1, 0.25));
    // Unlike the call with no points, this one clears the unused second slot: (8, 8) is gone.
    EXPECT_EQ(world.m_points[1], PhVec2(0, 0));

    // Face B: the world normal is negated, the points move along the rotated normal itself.
    m.m_type = PhManifold::e_faceB;
    world.initialize(m, at(0.9, 0), 0.005, at(0, 0, std::numbers::pi), 0.005);
    EXPECT_NEAR(world.m_normal.x, 1, 1e-15);
    EXPECT_NEAR(world.m_normal.y, 0, 1e-15);
    // Reference face of B points along -x in world; A's point sits at 0.9 - 0.5 = 0.4.
    const double planeX = -0.5;
    const double clipX = 0.9 - 0.5;
    // The point lies 0.9 behind B's face, so sB is 0.45 and the point moves along -x from 0.4 to
    // -0.05.
    const double sB = 0.5 * (0.005 - (clipX - planeX) * -1 - 0.005);
    EXPECT_NEAR(world.m_points[0].x, clipX + sB * -1, 1e-15);
    EXPECT_NEAR(world.getPoint().x, world.m_points[0].x * 0.5, 1e-15);
}
