/*
 * Calls the edge and circle collision directly, with no world or bodies. The edge runs from (0, 0)
 * to (4, 0) under an identity transform, so local and world coordinates agree and a test moves
 * just the circle. One manifold is reused across calls, so a miss has to set the point count back
 * to 0.
 */
#include "physics/dynamics/contacts/PhEdgeAndCircleContact.h"

#include "physics/collision/PhManifold.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhEdgeShape.h"

#include <gtest/gtest.h>

namespace physics::dynamics::contacts {
namespace {

using collision::PhContactID;
using collision::PhManifold;
using collision::shapes::PhCircleShape;
using collision::shapes::PhEdgeShape;
using common::math::PhTransform;
using common::math::PhVec2;

class PhEdgeAndCircleContactTest : public ::testing::Test {
protected:
    PhEdgeAndCircleContactTest() : edge(PhVec2(0, 0), PhVec2(4, 0)), circle(0.5) { edgeAt.setIdentity(); }
    void collideAt(double x, double y) {
        PhTransform at;
        at.position.set(x, y);
        at.R.setIdentity();
        contact.phCollideEdgeAndCircle(manifold, edge, edgeAt, circle, at);
    }
    PhEdgeShape edge;
    PhCircleShape circle;
    PhTransform edgeAt;
    PhManifold manifold;
    PhEdgeAndCircleContact contact;
};

// The first two circles lie 0.3 beyond an end, within the radius of 0.5, and touch that corner.
// Over the middle the face is hit, with a normal pointing to the circle's side.
TEST_F(PhEdgeAndCircleContactTest, RegionsOfTheEdge) {
    struct Case {
        const char* name;
        double x, y;
        int type, indexA, typeA;
        PhVec2 localPoint, normal;
    } cases[] = {
        {"past the first end", -0.3, 0, PhManifold::e_circles, 0, PhContactID::VERTEX, {0, 0}, {0, 0}},
        {"past the second end", 4.3, 0, PhManifold::e_circles, 1, PhContactID::VERTEX, {4, 0}, {0, 0}},
        {"over the middle, above", 2, -0.3, PhManifold::e_faceA, 0, PhContactID::FACE, {0, 0}, {0, -1}},
        {"over the middle, below", 2, 0.3, PhManifold::e_faceA, 0, PhContactID::FACE, {0, 0}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        collideAt(c.x, c.y);
        ASSERT_EQ(manifold.m_pointCount, 1);
        EXPECT_EQ(manifold.m_type, c.type);
        EXPECT_EQ(manifold.m_localPoint, c.localPoint);
        EXPECT_EQ(manifold.m_localPlaneNormal, c.normal);
        const collision::PhManifoldPoint& p = manifold.m_points[0];
        // The key is 0 even where indexA is 1, so the points of both ends share one key.
        EXPECT_EQ(p.m_id.get_key(), 0u);
        EXPECT_EQ(p.m_id.indexA, c.indexA);
        EXPECT_EQ(p.m_id.typeA, c.typeA);
        EXPECT_EQ(p.m_id.typeB, PhContactID::VERTEX);
        EXPECT_EQ(p.m_localPoint, circle.m_p);
    }
}

// These positions gave one point in the table above. With a neighbour in line beyond the corner
// the circle lies over that neighbour, so this edge leaves the point to it.
TEST_F(PhEdgeAndCircleContactTest, TheNeighbouringEdgeTakesTheCorner) {
    edge.m_v0.set(-4, 0);
    edge.m_hasVertex0 = true;
    collideAt(-0.3, 0);
    EXPECT_EQ(manifold.m_pointCount, 0);
    edge.m_v3.set(8, 0);
    edge.m_hasVertex3 = true;
    collideAt(4.3, 0);
    EXPECT_EQ(manifold.m_pointCount, 0);
}

// The circle's 0.5 and the edge's 0.005 make 0.505, which still touches; 0.5051 does not.
TEST_F(PhEdgeAndCircleContactTest, TouchingAtExactlyTheSumOfTheRadii) {
    collideAt(2, -0.505);
    EXPECT_EQ(manifold.m_pointCount, 1);
    collideAt(2, -0.5051);
    EXPECT_EQ(manifold.m_pointCount, 0);
}

} // namespace
} // namespace physics::dynamics::contacts
