/*
 * Tests the edge shape, a segment from m_v1 to m_v2 whose direction, normal and two core vertices
 * are derived at construction. Ray casts hit from the normal's side only, while support and
 * getFirstVertex answer with core vertices instead of the real ends. A neighbouring edge is linked
 * afterwards through setNextEdge, which also replaces a core vertex. The last test shows which of
 * this state a copy carries along.
 */
#include "physics/collision/shapes/PhEdgeShape.h"

#include "physics/collision/PhAABB.h"
#include "physics/collision/PhRayCastInput.h"
#include "physics/collision/PhRayCastOutput.h"
#include "physics/collision/shapes/PhMassData.h"
#include "physics/common/math/PhMath.h"

#include <gtest/gtest.h>
#include <numbers>

using physics::collision::PhAABB;
using physics::collision::PhRayCastInput;
using physics::collision::PhRayCastOutput;
using physics::collision::shapes::PhEdgeShape;
using physics::collision::shapes::PhMassData;
using physics::collision::shapes::PhShape;
using physics::common::math::PhMath;
using physics::common::math::PhTransform;
using physics::common::math::PhVec2;

namespace {

const PhTransform identity = PhMath::phTransform_identity;

} // namespace

TEST(PhEdgeShape, ConstructionDerivesDirectionNormalAndCore) {
    const PhEdgeShape edge({0, 0}, {2, 0});
    EXPECT_EQ(edge.getType(), PhShape::e_edgeShape);
    EXPECT_EQ(edge.m_radius, 0.005);
    EXPECT_EQ(edge.getLength(), 2);
    EXPECT_EQ(edge.getDirectionVector(), PhVec2(1, 0));
    // The normal is the direction turned clockwise, so the order of the two ends decides which
    // side is the front.
    EXPECT_EQ(edge.getNormalVector(), PhVec2(0, -1));
    // Each core vertex is pulled 0.04 inwards along the edge and 0.04 away from the normal's side:
    // (0.04, 0.04) and (1.96, 0.04).
    EXPECT_EQ(edge.getCoreVertex1(), PhVec2(0 - 0.04 * (0 - 1), 0 - 0.04 * (-1 - 0)));
    EXPECT_EQ(edge.getCoreVertex2(), PhVec2(2 - 0.04 * (0 + 1), 0 - 0.04 * (-1 + 0)));
    EXPECT_NEAR(edge.getCoreVertex2().x, 1.96, 1e-15);
    EXPECT_EQ(edge.getCorner1Vector(), edge.getNormalVector());
    EXPECT_EQ(edge.getCorner2Vector(), PhVec2(0, 1));
    EXPECT_FALSE(edge.m_hasVertex0);
    EXPECT_FALSE(edge.m_hasVertex3);
    EXPECT_FALSE(edge.corner1IsConvex());
    EXPECT_EQ(edge.getNextEdge(), nullptr);
    EXPECT_EQ(edge.getPrevEdge(), nullptr);
}

TEST(PhEdgeShape, OneSidedRayCast) {
    struct Case {
        const char* name;
        PhVec2 p1, p2;
        bool hit;
        double fraction;
    };
    // The first ray climbs from y = -1 to 1 and crosses the edge halfway. The same line taken
    // downwards comes from behind and misses. The first end itself still counts as a hit.
    const Case cases[] = {
        {"from the normal's side", {1, -1}, {1, 1}, true, 0.5},
        {"from the back", {1, 1}, {1, -1}, false, 0},
        {"beyond the end", {3, -1}, {3, 1}, false, 0},
        {"before the start", {-0.5, -1}, {-0.5, 1}, false, 0},
        {"parallel", {-1, -1}, {3, -1}, false, 0},
        {"ends short", {1, -2}, {1, -1}, false, 0},
        {"at the first end", {0, -1}, {0, 1}, true, 0.5},
    };
    const PhEdgeShape edge({0, 0}, {2, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhRayCastOutput output;
        EXPECT_EQ(edge.rayCast(output, PhRayCastInput(c.p1, c.p2), identity), c.hit);
        if (c.hit) {
            EXPECT_EQ(output.fraction, c.fraction);
            EXPECT_EQ(output.normal, PhVec2(0, -1));
        }
    }
    // With no length there is no direction to derive: the normal stays (0, 0) and neither ray
    // hits, though both pass through the point.
    const PhEdgeShape point({1, 1}, {1, 1});
    EXPECT_EQ(point.getLength(), 0);
    EXPECT_EQ(point.getNormalVector(), PhVec2(0, 0));
    PhRayCastOutput output;
    EXPECT_FALSE(point.rayCast(output, PhRayCastInput({0, 0}, {2, 2}), identity));
    EXPECT_FALSE(point.rayCast(output, PhRayCastInput({1, 0}, {1, 2}), identity));
}

TEST(PhEdgeShape, BoxMassAndPoints) {
    const PhEdgeShape edge({0, 0}, {2, 0});
    PhAABB aabb;
    edge.computeAABB(aabb, identity);
    // The edge's radius of 0.005 is not added to its box, unlike a polygon's.
    EXPECT_EQ(aabb, PhAABB({0, 0}, {2, 0}));
    PhTransform xf;
    xf.position.set(1, 1);
    xf.R.set(std::numbers::pi / 2);
    edge.computeAABB(aabb, xf);
    EXPECT_NEAR(aabb.lowerBound.x, 1, 1e-15);
    EXPECT_NEAR(aabb.upperBound.y, 3, 1e-15);

    PhMassData md;
    edge.computeMass(md, 7);
    EXPECT_EQ(md.mass, 0);
    EXPECT_EQ(md.I, 0);
    EXPECT_EQ(md.center, PhVec2(0, 0));
    EXPECT_FALSE(edge.testPoint(identity, {1, 0}));
    EXPECT_EQ(edge.getFirstVertex(identity), edge.getCoreVertex1());
}

TEST(PhEdgeShape, SubmergedArea) {
    const PhEdgeShape edge({0, 0}, {2, 0});
    PhVec2 c(9, 9);
    EXPECT_EQ(edge.computeSubmergedArea({0, 1}, -1, identity, c), 0);
    EXPECT_EQ(c, PhVec2(9, 9));
    // The area is that of the triangle between the surface point (0, 1) and the two ends: base 2,
    // height 1, area 1.
    EXPECT_EQ(edge.computeSubmergedArea({0, 1}, 1, identity, c), 1);
    EXPECT_EQ(c, PhVec2((0.0 + 0 + 2) / 3, (1.0 + 0 + 0) / 3));

    // Only the first end is under the surface x < 1: the edge is cut where it crosses.
    const double area = edge.computeSubmergedArea({1, 0}, 1, identity, c);
    EXPECT_EQ(c, PhVec2((1.0 + 0 + 1) / 3, (0.0 + 0 + 0) / 3));
    // Cut at (1, 0), which is also the surface point, the triangle collapses: no area, yet c has
    // been written.
    EXPECT_EQ(area, 0);
}

TEST(PhEdgeShape, SupportPicksTheFartherCorePoint) {
    const PhEdgeShape edge({0, 0}, {2, 0});
    EXPECT_EQ(edge.support(identity, 1, 0), edge.getCoreVertex2());
    EXPECT_EQ(edge.support(identity, -1, 0), edge.getCoreVertex1());
    // Both core vertices are at height 0.04 here; on a tie the second wins.
    EXPECT_EQ(edge.support(identity, 0, 1), edge.getCoreVertex2());
}

TEST(PhEdgeShape, CopyCarriesGhostVerticesAndFlags) {
    PhEdgeShape edge({0, 0}, {2, 0});
    edge.m_v0.set(-1, 1);
    edge.m_v3.set(3, 1);
    edge.m_hasVertex0 = true;
    edge.m_hasVertex3 = true;
    edge.m_radius = 0.01;
    PhEdgeShape other({5, 5}, {6, 6});
    // Besides storing the neighbour's address, the call overwrites this edge's second core vertex
    // with (1.9, 0.1).
    edge.setNextEdge(&other, {1.9, 0.1}, {0, 1}, true);

    auto copy = edge.copy();
    auto& copied = dynamic_cast<PhEdgeShape&>(*copy);
    EXPECT_EQ(copied.m_v1, edge.m_v1);
    EXPECT_EQ(copied.m_v2, edge.m_v2);
    EXPECT_EQ(copied.m_v0, PhVec2(-1, 1));
    EXPECT_EQ(copied.m_v3, PhVec2(3, 1));
    EXPECT_TRUE(copied.m_hasVertex0);
    EXPECT_TRUE(copied.m_hasVertex3);
    EXPECT_EQ(copied.m_radius, 0.01);
    // Links are not copied: the new edge has no neighbour and its corner flag is false.
    EXPECT_EQ(copied.getNextEdge(), nullptr);
    EXPECT_FALSE(copied.corner2IsConvex());
    EXPECT_EQ(edge.getNextEdge(), &other);
    EXPECT_EQ(edge.getCoreVertex2(), PhVec2(1.9, 0.1));
    copied.m_v0.set(0, 0);
    EXPECT_EQ(edge.m_v0, PhVec2(-1, 1));
}
