/*
 * Runs the polygon against edge collision directly, without a world, and reads the resulting
 * manifold and the contact's own working fields. A fixture holds one edge and one unit box; each
 * test places the box, collides once or more and checks which side, face and points came out.
 * GoogleTest builds a new fixture for each test, so neighbours added to the edge in one do not
 * reach another. A separate test checks the transform helpers by a round trip.
 */
#include "physics/dynamics/contacts/PhPolyAndEdgeContact.h"

#include "physics/collision/PhManifold.h"
#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"

#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

namespace physics::dynamics::contacts {
namespace {

using collision::PhContactID;
using collision::PhManifold;
using collision::shapes::PhEdgeShape;
using collision::shapes::PhPolygonShape;
using common::math::PhTransform;
using common::math::PhVec2;

// The edge from (0, 0) to (4, 0): its normal (0, -1) points up the screen (y grows downwards).
class PhPolyAndEdgeContactTest : public ::testing::Test {
protected:
    // With the edge at the identity transform its local frame is the world frame, so expected
    // normals and plane points read as world coordinates.
    PhPolyAndEdgeContactTest() : edge(PhVec2(0, 0), PhVec2(4, 0)) {
        box.setAsBox(0.5, 0.5);
        edgeAt.setIdentity();
    }
    void collideBoxAt(double x, double y, double angle = 0) {
        PhTransform boxAt;
        boxAt.position.set(x, y);
        boxAt.R.set(angle);
        contact.phCollidePolyAndEdge(manifold, edge, edgeAt, box, boxAt);
    }
    PhEdgeShape edge;
    PhPolygonShape box;
    PhTransform edgeAt;
    PhManifold manifold;
    PhPolyAndEdgeContact contact;
};

TEST_F(PhPolyAndEdgeContactTest, ABoxRestingOnAnIsolatedEdge) {
    // The bottom face lies at y = -0.49 + 0.5 = 0.01, so the box overlaps the edge by 0.01.
    collideBoxAt(2, -0.49);
    EXPECT_TRUE(contact.m_front);
    ASSERT_EQ(manifold.m_pointCount, 2);
    EXPECT_EQ(manifold.m_type, PhManifold::e_faceA);
    EXPECT_EQ(manifold.m_localPlaneNormal, PhVec2(0, -1));
    EXPECT_EQ(manifold.m_localPoint, PhVec2(0, 0));
    const int vertices[2] = {2, 3}; // the box's bottom face, in the box's own frame
    const PhVec2 local[2] = {PhVec2(0.5, 0.5), PhVec2(-0.5, 0.5)};
    for (int i = 0; i < 2; ++i) {
        const collision::PhManifoldPoint& p = manifold.m_points[i];
        // The key is 0 for both points although indexB differs, so it cannot tell them apart; the
        // index and type fields can.
        EXPECT_EQ(p.m_id.get_key(), 0u);
        EXPECT_EQ(p.m_id.indexA, 0);
        EXPECT_EQ(p.m_id.indexB, vertices[i]);
        EXPECT_EQ(p.m_id.typeA, PhContactID::FACE);
        EXPECT_EQ(p.m_id.typeB, PhContactID::VERTEX);
        EXPECT_NEAR(p.m_localPoint.x, local[i].x, 1e-12);
        EXPECT_NEAR(p.m_localPoint.y, local[i].y, 1e-12);
    }
    // The contact holds a pointer into the edge, not a copy, so it is good only while the edge
    // lives.
    EXPECT_EQ(contact.m_v1, &edge.m_v1);
    EXPECT_EQ(contact.m_radius, 0.02);
}

TEST_F(PhPolyAndEdgeContactTest, AnIsolatedEdgeCollidesFromBothSides) {
    // Now the top face is at 0.49 - 0.5 = -0.01, the same overlap from the other side, and the
    // normal flips.
    collideBoxAt(2, 0.49);
    EXPECT_FALSE(contact.m_front);
    ASSERT_EQ(manifold.m_pointCount, 2);
    EXPECT_EQ(manifold.m_type, PhManifold::e_faceA);
    EXPECT_EQ(manifold.m_localPlaneNormal, PhVec2(0, 1));
    EXPECT_EQ(manifold.m_localPoint, PhVec2(4, 0)); // the reversed face starts at m_v2
}

TEST_F(PhPolyAndEdgeContactTest, CollinearNeighboursKeepTheBoxOnTheChainsFace) {
    // The ghost vertices lie on the edge's own line. The box spans x from 3.7 to 4.7, so only 0.3
    // of its width is over this edge, which ends at 4.
    edge.m_v0.set(-4, 0);
    edge.m_v3.set(8, 0);
    edge.m_hasVertex0 = true;
    edge.m_hasVertex3 = true;
    // Straddling the joint of the chain, where a side face of the box would otherwise compete.
    collideBoxAt(4.2, -0.49);
    EXPECT_TRUE(contact.m_front);
    ASSERT_GT(manifold.m_pointCount, 0);
    EXPECT_EQ(manifold.m_type, PhManifold::e_faceA);
    EXPECT_EQ(manifold.m_localPlaneNormal, PhVec2(0, -1));
}

TEST_F(PhPolyAndEdgeContactTest, SeparatedOrClippedAwayGivesNoPoints) {
    struct Case {
        const char* name;
        double x, y;
    } cases[] = {{"above", 2, -0.6}, {"beyond the end", 5, -0.49}, {"below", 2, 0.6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A stale count from an earlier collision must be cleared, not left standing, when there
        // is no contact.
        manifold.m_pointCount = 2;
        // Above and below leave a gap of 0.1, more than the radius of 0.02; beyond the end the box
        // starts at x = 4.5, half a unit past the edge.
        collideBoxAt(c.x, c.y);
        EXPECT_EQ(manifold.m_pointCount, 0);
    }
}

TEST_F(PhPolyAndEdgeContactTest, ATiltedBoxKeepsOnlyItsPointsNearTheFace) {
    collideBoxAt(2, -0.62, 0.3); // its lowest corner 0.005 into the edge, the next one far above
    EXPECT_EQ(manifold.m_pointCount, 1);
}

TEST_F(PhPolyAndEdgeContactTest, PolygonsOverThirtyTwoVerticesAreRefused) {
    std::vector<PhVec2> ring;
    for (int i = 0; i < 40; ++i) {
        const double a = i * 2 * 3.141592653589793 / 40;
        ring.push_back(PhVec2(std::cos(a), std::sin(a)));
    }
    PhPolygonShape big;
    big.setAsVector(ring);
    PhTransform at;
    // The ring has radius 1, so its lowest vertex reaches y = 0.01 and the polygon does overlap
    // the edge.
    at.position.set(2, -0.99);
    at.R.setIdentity();
    EXPECT_THROW(contact.phCollidePolyAndEdge(manifold, edge, edgeAt, big, at), std::invalid_argument);
}

TEST(PhPolyAndEdgeContactHelpers, TransformsAreInvertedIntoAnotherFrame) {
    PhTransform A;
    A.position.set(1, 2);
    A.R.set(0.5);
    PhTransform B;
    B.position.set(-3, 4);
    B.R.set(1.25);
    PhTransform out;
    // out takes B's frame into A's, so sending p through out and then through A must land where B
    // alone sends it.
    PhPolyAndEdgeContact::multiplyTransformsInverse(A, B, out);
    const PhVec2 p(0.3, -0.7);
    PhVec2 viaB;
    PhVec2 back;
    PhPolyAndEdgeContact::multiplyTransformVector(B, p, viaB);
    PhPolyAndEdgeContact::multiplyTransformVector(out, p, back);
    PhVec2 inA;
    PhPolyAndEdgeContact::multiplyTransformVector(A, back, inA);
    EXPECT_NEAR(inA.x, viaB.x, 1e-12);
    EXPECT_NEAR(inA.y, viaB.y, 1e-12);
}

} // namespace
} // namespace physics::dynamics::contacts
