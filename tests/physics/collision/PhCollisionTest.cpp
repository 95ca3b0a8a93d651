/*
 * Checks clipping, the search for the face of greatest separation, and the contact manifolds of
 * circles, polygons and mixed pairs. The early tests trace small arrangements by hand and check
 * type, local points and contact keys. The later ones collide pairs of boxes twice, once with
 * m_axisBox set by setAsBox and once on copies with the mark cleared, and require the two
 * manifolds to match bit for bit, so a change to the results of one path must be made in the other
 * as well. Counters at the end of the sweeps make sure that enough poses really touched.
 */
#include "physics/collision/PhCollision.h"

#include "physics/collision/PhAABB.h"
#include "physics/collision/PhManifold.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/math/PhMath.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>

using physics::collision::ClipVertex;
using physics::collision::PhAABB;
using physics::collision::PhCollision;
using physics::collision::PhManifold;
using physics::collision::shapes::PhCircleShape;
using physics::collision::shapes::PhPolygonShape;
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

PhPolygonShape halfBox() {
    PhPolygonShape box;
    box.setAsBox(0.5, 0.5);
    return box;
}

} // namespace

TEST(PhCollision, TwoBoxesSideBySide) {
    const PhPolygonShape a = halfBox();
    const PhPolygonShape b = halfBox();
    const PhTransform xfA = at(0, 0);
    const PhTransform xfB = at(1.005, 0);

    int edgeA = -1;
    // The facing sides are 1.005 - 1 = 0.005 apart. Edges are numbered counter-clockwise from the
    // bottom, so A answers with its right side, 1, and B with its left side, 3.
    EXPECT_NEAR(PhCollision::findMaxSeparation(edgeA, a, xfA, b, xfB), 0.005, 1e-15);
    EXPECT_EQ(edgeA, 1);
    int edgeB = -1;
    EXPECT_NEAR(PhCollision::findMaxSeparation(edgeB, b, xfB, a, xfA), 0.005, 1e-15);
    EXPECT_EQ(edgeB, 3);

    PhManifold m;
    PhCollision::collidePolygons(m, a, xfA, b, xfB);
    // The gap is positive, yet the boxes collide, because each polygon carries a skin of 0.005 and
    // the gap is below their sum of 0.01. Both faces separate almost equally well here, and A
    // keeps the reference.
    EXPECT_EQ(m.m_type, PhManifold::e_faceA);
    EXPECT_EQ(m.m_localPlaneNormal, PhVec2(1, 0));
    EXPECT_EQ(m.m_localPoint, PhVec2(0.5, 0));
    ASSERT_EQ(m.m_pointCount, 2);
    EXPECT_NEAR(m.m_points[0].m_localPoint.x, -0.5, 1e-15);
    EXPECT_NEAR(m.m_points[0].m_localPoint.y, 0.5, 1e-15);
    // From the low byte up, the key holds reference edge, incident edge, incident vertex and flip.
    // 0x301 is A's edge 1 against B's edge 3, vertex 0; 0x10001 below is edge 1 against edge 0,
    // vertex 1.
    EXPECT_EQ(m.m_points[0].m_id.get_key(), 0x301u);
    EXPECT_NEAR(m.m_points[1].m_localPoint.x, -0.5, 1e-15);
    EXPECT_NEAR(m.m_points[1].m_localPoint.y, -0.5, 1e-15);
    EXPECT_EQ(m.m_points[1].m_id.get_key(), 0x10001u);
    EXPECT_EQ(m.m_points[0].m_normalImpulse, 0);

    // Too far apart: no points, and the type stays as it was.
    PhCollision::collidePolygons(m, a, xfA, b, at(1.02, 0));
    // The gap is now 0.02, more than the 0.01 of both skins. The manifold still held two points
    // from the call above, so the count has to be cleared; with a count of 0 the other fields are
    // left over and say nothing about this pair.
    EXPECT_EQ(m.m_pointCount, 0);
    EXPECT_EQ(m.m_type, PhManifold::e_faceA);
}

TEST(PhCollision, KeysStayTheSameFromStepToStep) {
    const PhPolygonShape a = halfBox();
    const PhPolygonShape b = halfBox();
    PhManifold first;
    PhManifold second;
    PhCollision::collidePolygons(first, a, at(0, 0), b, at(0.99, 0.1));
    PhCollision::collidePolygons(second, a, at(0, 0), b, at(0.985, 0.11));
    ASSERT_EQ(first.m_pointCount, 2);
    ASSERT_EQ(second.m_pointCount, 2);
    // Keys are made of edge and vertex numbers, not positions, so a small shift of B leaves them
    // alone and a contact can be recognised from one step to the next.
    EXPECT_EQ(first.m_points[0].m_id.get_key(), second.m_points[0].m_id.get_key());
    EXPECT_EQ(first.m_points[1].m_id.get_key(), second.m_points[1].m_id.get_key());
}

TEST(PhCollision, ReferenceOnBCarriesTheFlipByte) {
    // A small box resting on the face of a wide one that is shape B: B's face separates more.
    PhPolygonShape small;
    small.setAsBox(0.25, 0.25);
    PhPolygonShape wide;
    wide.setAsBox(2, 0.5);
    PhManifold m;
    // Turned by 0.3, the small box reaches 0.25 * (cos 0.3 + sin 0.3), about 0.313, below its
    // centre. Its lowest corner is at about y = 0.432, some 0.068 under B's top face.
    PhCollision::collidePolygons(m, small, at(0.3, 0.745, 0.3), wide, at(0, 0));
    ASSERT_GT(m.m_pointCount, 0);
    EXPECT_EQ(m.m_type, PhManifold::e_faceB);
    for (int i = 0; i < m.m_pointCount; ++i) {
        // The shift leaves the top byte, the flip, which is 1 when the reference face belongs to
        // B.
        EXPECT_EQ(m.m_points[i].m_id.get_key() >> 24, 1u);
    }
    EXPECT_EQ(m.m_localPlaneNormal, PhVec2(0, 1));
}

TEST(PhCollision, ClipSegmentToLine) {
    PhCollision::ClipVertexPair in = PhCollision::makeClipPointVector();
    in[0].v.set(-1, 0);
    in[0].id.set_key(11);
    in[1].v.set(1, 0);
    in[1].id.set_key(22);
    PhCollision::ClipVertexPair out;
    // The kept side is x <= 0. The ends lie at -1 and 1 from the line, so the crossing is halfway,
    // at 0, and takes key 22 from the end that was cut off.
    EXPECT_EQ(PhCollision::clipSegmentToLine(out, in, {1, 0}, 0), 2);
    EXPECT_EQ(out[0].v, PhVec2(-1, 0));
    EXPECT_EQ(out[0].id.get_key(), 11u);
    EXPECT_EQ(out[1].v, PhVec2(0, 0));
    EXPECT_EQ(out[1].id.get_key(), 22u);

    // An end exactly on the line is kept but adds no crossing, so one point comes out, not two
    // equal ones.
    in[0].v.set(0, 0);
    EXPECT_EQ(PhCollision::clipSegmentToLine(out, in, {1, 0}, 0), 1);
    EXPECT_EQ(out[0].v, PhVec2(0, 0));
    in[0].v.set(0.5, 0);
    EXPECT_EQ(PhCollision::clipSegmentToLine(out, in, {1, 0}, 0), 0);
}

// Every arrangement of the two ends against the line x <= 0, written into a fresh pair and in place: the
// kept ends in their order, then the crossing, which takes the key of the end outside.
TEST(PhCollision, ClipSegmentToLineKeepsEndsInOrderAndKeysTheCrossing) {
    struct Case {
        double x0, x1;
        int count;
        PhVec2 first, second;
        std::uint32_t firstKey, secondKey;
    };
    const std::uint32_t key0 = 0x01020304u;
    const std::uint32_t key1 = 0x0a0b0c0du;
    const Case cases[] = {
        {-1, -2, 2, {-1, 0}, {-2, 0}, key0, key1}, // both inside
        {-1, 3, 2, {-1, 0}, {0, 0}, key0, key1},   // the second end outside
        {3, -1, 2, {-1, 0}, {0, 0}, key1, key0},   // the first end outside
        {0, 2, 1, {0, 0}, {}, key0, 0},            // on the line counts as inside, and does not cross
        {1, 2, 0, {}, {}, 0, 0},                   // both outside
    };
    for (const bool inPlace : {false, true}) {
        for (const Case& c : cases) {
            PhCollision::ClipVertexPair in = PhCollision::makeClipPointVector();
            in[0].v.set(c.x0, 0);
            in[0].id.set_key(key0);
            in[1].v.set(c.x1, 0);
            in[1].id.set_key(key1);
            PhCollision::ClipVertexPair out = PhCollision::makeClipPointVector();
            // In place, input and output are one pair. With ends 3 and -1 the kept second end goes
            // to slot 0, over the first end, whose position and key are still needed for the
            // crossing, so they must be read before slot 0 is written.
            PhCollision::ClipVertexPair& target = inPlace ? in : out;
            SCOPED_TRACE(testing::Message() << c.x0 << " to " << c.x1 << (inPlace ? ", in place" : ""));
            ASSERT_EQ(PhCollision::clipSegmentToLine(target, in, {1, 0}, 0), c.count);
            const PhVec2 expected[] = {c.first, c.second};
            const std::uint32_t keys[] = {c.firstKey, c.secondKey};
            for (int i = 0; i < c.count; ++i) {
                EXPECT_EQ(target[i].v, expected[i]);
                EXPECT_EQ(target[i].id.get_key(), keys[i]);
                // The features follow the key.
                EXPECT_EQ(target[i].id.features.get_referenceEdge(), static_cast<int>(keys[i] & 0xFFu));
                EXPECT_EQ(target[i].id.features.get_flip(), static_cast<int>(keys[i] >> 24));
            }
        }
    }
}

TEST(PhCollision, Circles) {
    const PhCircleShape c1(1);
    PhCircleShape c2(1);
    c2.m_p.set(0.25, 0);
    PhManifold m;
    // A stale key: a circle has no edges or corners to name, so the collider must write 0 over it.
    m.m_points[0].m_id.set_key(5);
    // The offset of c2's centre counts: 1.75 + 0.25 = 2 equals the sum of the radii and still
    // touches, while 1.751 below gives 2.001 and does not.
    PhCollision::collideCircles(m, c1, at(0, 0), c2, at(1.75, 0));
    EXPECT_EQ(m.m_type, PhManifold::e_circles);
    ASSERT_EQ(m.m_pointCount, 1);
    EXPECT_EQ(m.m_localPoint, PhVec2(0, 0));
    EXPECT_EQ(m.m_localPlaneNormal, PhVec2(0, 0));
    EXPECT_EQ(m.m_points[0].m_localPoint, PhVec2(0.25, 0));
    EXPECT_EQ(m.m_points[0].m_id.get_key(), 0u);

    PhCollision::collideCircles(m, c1, at(0, 0), c2, at(1.751, 0));
    EXPECT_EQ(m.m_pointCount, 0);
}

TEST(PhCollision, PolygonAndCircle) {
    PhPolygonShape box;
    box.setAsBox(0.5, 0.5);
    struct Case {
        const char* name;
        PhVec2 centre;
        bool hit;
        PhVec2 normal;
        PhVec2 point;
    };
    // The reach is 0.25 plus the polygon's skin of 0.005. At 0.7 the centre is 0.2 from the face
    // and hits; at 0.76 it is 0.26 away and misses. Past the corner the straight distance counts:
    // (0.1, 0.1) is 0.141 long, (0.2, 0.2) is 0.283.
    const Case cases[] = {
        {"face region", {0.7, 0}, true, {1, 0}, {0.5, 0}},
        {"beyond the face", {0.76, 0}, false, {}, {}},
        {"vertex region", {0.6, 0.6}, true, {0.7071067811865475, 0.7071067811865475}, {0.5, 0.5}},
        {"centre inside", {0.1, 0}, true, {1, 0}, {0.5, 0}},
        {"beyond the vertex", {0.7, 0.7}, false, {}, {}},
    };
    const PhCircleShape circle(0.25);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhManifold m;
        PhCollision::collidePolygonAndCircle(m, box, at(0, 0), circle, at(c.centre.x, c.centre.y));
        EXPECT_EQ(m.m_pointCount, c.hit ? 1 : 0);
        if (!c.hit) {
            continue;
        }
        EXPECT_EQ(m.m_type, PhManifold::e_faceA);
        EXPECT_NEAR(m.m_localPlaneNormal.x, c.normal.x, 1e-15);
        EXPECT_NEAR(m.m_localPlaneNormal.y, c.normal.y, 1e-15);
        EXPECT_EQ(m.m_localPoint, c.point);
        // The point is the circle's own centre, never a world point.
        EXPECT_EQ(m.m_points[0].m_localPoint, PhVec2(0, 0));
        EXPECT_EQ(m.m_points[0].m_id.get_key(), 0u);
    }
}

TEST(PhCollision, BoxOverlapCountsTouching) {
    EXPECT_TRUE(PhCollision::testOverlap(PhAABB({0, 0}, {1, 1}), PhAABB({1, 0}, {2, 1})));
    EXPECT_FALSE(PhCollision::testOverlap(PhAABB({0, 0}, {1, 1}), PhAABB({1.5, 0}, {2, 1})));
}

TEST(PhCollision, PolygonsThatWereNeverSetUpDoNotCollide) {
    const PhPolygonShape empty;
    const PhPolygonShape box = halfBox();
    PhManifold m;
    PhCollision::collidePolygons(m, empty, at(0, 0), box, at(0, 0));
    EXPECT_EQ(m.m_pointCount, 0);
    PhCollision::collidePolygonAndCircle(m, empty, at(0, 0), PhCircleShape(1), at(0, 0));
    EXPECT_EQ(m.m_pointCount, 0);
}

namespace {

bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool sameBits(const PhVec2& a, const PhVec2& b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y);
}

// The fast path's manifold equals the general one, bit for bit.
void expectSameManifold(const PhManifold& fast, const PhManifold& general) {
    // ASSERT leaves only this helper, not the calling test, but it stops the loop below from
    // pairing points that do not match in number.
    ASSERT_EQ(fast.m_pointCount, general.m_pointCount);
    if (general.m_pointCount == 0) {
        return;
    }
    EXPECT_EQ(fast.m_type, general.m_type);
    EXPECT_TRUE(sameBits(fast.m_localPlaneNormal, general.m_localPlaneNormal));
    EXPECT_TRUE(sameBits(fast.m_localPoint, general.m_localPoint));
    for (int i = 0; i < general.m_pointCount; ++i) {
        EXPECT_TRUE(sameBits(fast.m_points[i].m_localPoint, general.m_points[i].m_localPoint));
        EXPECT_EQ(fast.m_points[i].m_id.get_key(), general.m_points[i].m_id.get_key());
    }
}

// A polygon with a box's vertices, normals and centroid that takes the general path.
PhPolygonShape generalCopy(const PhPolygonShape& box) {
    PhPolygonShape polygon = box;
    polygon.changed();
    return polygon;
}

} // namespace

// Boxes as setAsBox leaves them take a shorter path through the collider; the same polygons with the
// box mark cleared take the general one. Both give the same manifold, bit for bit, at every pose tried:
// turned, upside down, at a negative zero, with either box holding the reference face.
TEST(PhCollision, BoxesCollideAsTheSamePolygonsOnTheGeneralPath) {
    const struct {
        double ax, ay, bx, by;
    } sizes[] = {{0.5, 0.5, 0.5, 0.5}, {0.25, 0.25, 2, 0.5}, {0.7, 0.3, 0.4, 0.9}};
    const double angles[] = {0, -0.0, 0.3, -1.2, 0.7853981633974483, 2.5, 3.141592653589793};
    const double offsets[] = {-0.0, 0.2, -0.45};
    int touching = 0;
    int faceB = 0;
    for (const auto& size : sizes) {
        PhPolygonShape boxA;
        boxA.setAsBox(size.ax, size.ay);
        PhPolygonShape boxB;
        boxB.setAsBox(size.bx, size.by);
        // Without these two checks a lost or stuck mark would send both calls down one path and
        // the comparison would prove nothing.
        ASSERT_TRUE(boxA.m_axisBox && boxB.m_axisBox);
        const PhPolygonShape polygonA = generalCopy(boxA);
        const PhPolygonShape polygonB = generalCopy(boxB);
        ASSERT_FALSE(polygonA.m_axisBox || polygonB.m_axisBox);
        for (const double angleA : angles) {
            for (const double angleB : angles) {
                for (const double offset : offsets) {
                    const PhTransform xfA = at(-0.0, offset, angleA);
                    // Unturned, the boxes overlap in y by 0.05 + offset: that is 0.05, then 0.25,
                    // and for -0.45 a gap of 0.4, so the sweep has misses too.
                    const PhTransform xfB = at(offset, size.ay + size.by - 0.05, angleB);
                    PhManifold fast;
                    PhManifold general;
                    PhCollision::collidePolygons(fast, boxA, xfA, boxB, xfB);
                    PhCollision::collidePolygons(general, polygonA, xfA, polygonB, xfB);
                    expectSameManifold(fast, general);
                    touching += general.m_pointCount > 0 ? 1 : 0;
                    faceB += general.m_pointCount > 0 && general.m_type == PhManifold::e_faceB ? 1 : 0;
                }
            }
        }
    }
    // The poses reach both kinds of reference face.
    EXPECT_GT(touching, 100);
    EXPECT_GT(faceB, 10);
    EXPECT_LT(faceB, touching);
}

// As above at random sizes, positions and angles. Half the sizes and positions lie on a grid of eighths
// and half the angles are quarter turns, so that faces and corners often meet exactly and the searches
// meet ties; the rest fall anywhere.
TEST(PhCollision, RandomBoxesCollideAsTheSamePolygonsOnTheGeneralPath) {
    std::mt19937_64 random(51);
    const auto uniform = [&](double low, double high) {
        // The top 53 bits scaled by 2^-53 give a value from 0 up to but not including 1, in even
        // steps that a double holds exactly.
        return low + (high - low) * (static_cast<double>(random() >> 11) * 0x1p-53);
    };
    // On the grid 0.37 becomes round(2.96) / 8 = 0.375. The smallest size, 0.1, rounds up to
    // 0.125, so no box collapses to zero width.
    const auto maybeOnGrid = [&](double v) { return random() % 2 == 0 ? std::round(v * 8) / 8 : v; };
    const auto angle = [&]() {
        return random() % 2 == 0 ? static_cast<double>(random() % 4) * (3.141592653589793 / 2)
                                 : uniform(-4, 4);
    };
    int counts[3] = {}; // manifolds of 0, 1 and 2 points
    int faceB = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        SCOPED_TRACE(trial);
        PhPolygonShape boxA;
        boxA.setAsBox(maybeOnGrid(uniform(0.1, 2)), maybeOnGrid(uniform(0.1, 2)));
        PhPolygonShape boxB;
        boxB.setAsBox(maybeOnGrid(uniform(0.1, 2)), maybeOnGrid(uniform(0.1, 2)));
        const double reach = 2.5;
        const PhTransform xfA =
            at(maybeOnGrid(uniform(-reach, reach)), maybeOnGrid(uniform(-reach, reach)), angle());
        const PhTransform xfB =
            at(maybeOnGrid(uniform(-reach, reach)), maybeOnGrid(uniform(-reach, reach)), angle());
        PhManifold fast;
        PhManifold general;
        PhCollision::collidePolygons(fast, boxA, xfA, boxB, xfB);
        PhCollision::collidePolygons(general, generalCopy(boxA), xfA, generalCopy(boxB), xfB);
        expectSameManifold(fast, general);
        ++counts[general.m_pointCount];
        faceB += general.m_pointCount > 0 && general.m_type == PhManifold::e_faceB ? 1 : 0;
    }
    // If a change of the ranges made one outcome rare, the comparison would still pass while
    // testing little; these floors catch that.
    EXPECT_GT(counts[0], 1000);
    EXPECT_GT(counts[1], 1000);
    EXPECT_GT(counts[2], 1000);
    EXPECT_GT(faceB, 1000);
}

// The box mark follows the geometry: set by setAsBox, kept by copies, cleared by any change.
TEST(PhCollision, TheBoxMarkFollowsTheGeometry) {
    PhPolygonShape box;
    box.setAsBox(0.5, 0.25);
    EXPECT_TRUE(box.m_axisBox);
    PhPolygonShape copied;
    copied.set(box);
    EXPECT_TRUE(copied.m_axisBox);
    copied.changed();
    EXPECT_FALSE(copied.m_axisBox);
    PhPolygonShape turned;
    // Even at angle 0 an oriented box is not marked, and neither is a vertex list with a box's
    // corners: the mark comes from setAsBox or from a marked source, not from looking at the
    // coordinates.
    turned.setAsOrientedBox(0.5, 0.25, PhVec2(0, 0), 0);
    EXPECT_FALSE(turned.m_axisBox);
    const PhVec2 vertices[] = {{-0.5, -0.25}, {0.5, -0.25}, {0.5, 0.25}, {-0.5, 0.25}};
    PhPolygonShape listed;
    listed.setAsVector(vertices);
    EXPECT_FALSE(listed.m_axisBox);
    // Copying overwrites the mark as well, so a former box does not keep it over vertices that
    // came from elsewhere.
    box.set(listed);
    EXPECT_FALSE(box.m_axisBox);
}
