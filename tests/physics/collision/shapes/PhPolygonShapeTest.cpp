/*
 * Puts the polygon shape through set-up, copying, bounds, mass, ray, point and submersion queries.
 * Set-up fills m_vertices and m_normals, where normal i belongs to the edge from vertex i to the
 * next, and m_vertexCount says how many entries are in use. computeAABB has a quicker way for
 * boxes marked by m_axisBox, and two tests compare bounds bit for bit with a walk over the
 * vertices. Code that edits m_vertices by hand must call changed() before asking for bounds. The
 * last test holds testPoint against a separate cross product calculation on random polygons.
 */
#include "physics/collision/shapes/PhPolygonShape.h"

#include "physics/collision/PhAABB.h"
#include "physics/collision/PhOBB.h"
#include "physics/collision/PhRayCastInput.h"
#include "physics/collision/PhRayCastOutput.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhMassData.h"
#include "physics/common/math/PhMath.h"
#include "runtime/Error.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

using physics::collision::PhAABB;
using physics::collision::PhOBB;
using physics::collision::PhRayCastInput;
using physics::collision::PhRayCastOutput;
using physics::collision::shapes::PhCircleShape;
using physics::collision::shapes::PhMassData;
using physics::collision::shapes::PhPolygonShape;
using physics::collision::shapes::PhShape;
using physics::common::math::PhMat22;
using physics::common::math::PhMath;
using physics::common::math::PhTransform;
using physics::common::math::PhVec2;

namespace {

const PhTransform identity = PhMath::phTransform_identity;

// The arguments are half extents, so this box is 2 wide and spans -1 to 1 on both axes.
PhPolygonShape unitBox() {
    PhPolygonShape box;
    box.setAsBox(1, 1);
    return box;
}

void expectPolygon(const PhPolygonShape& p, const std::vector<PhVec2>& vertices,
                   const std::vector<PhVec2>& normals) {
    // ASSERT leaves this helper at once when the counts differ, which keeps the loop from reading
    // past an array; the calling test goes on.
    ASSERT_EQ(p.getVertexCount(), static_cast<int>(vertices.size()));
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p.m_vertices[i], vertices[i]);
        EXPECT_EQ(p.m_normals[i], normals[i]);
    }
}

} // namespace

TEST(PhPolygonShape, BoxAndTheSameVerticesAsAList) {
    PhPolygonShape box;
    box.setAsBox(1, 2);
    EXPECT_EQ(box.getType(), PhShape::e_polygonShape);
    EXPECT_EQ(box.m_radius, 0.005);
    // Counter-clockwise from the lower left corner. Edge 0 runs along the bottom from (-1, -2) to
    // (1, -2), so normal 0 points down.
    const std::vector<PhVec2> vertices{{-1, -2}, {1, -2}, {1, 2}, {-1, 2}};
    const std::vector<PhVec2> normals{{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    expectPolygon(box, vertices, normals);
    EXPECT_EQ(box.m_centroid, PhVec2(0, 0));

    PhPolygonShape general;
    general.setAsVector(vertices);
    expectPolygon(general, vertices, normals);
    EXPECT_EQ(general.m_centroid, PhVec2(0, 0));
    const auto viaArray = PhPolygonShape::asArray(vertices, 4);
    expectPolygon(*viaArray, vertices, normals);
}

TEST(PhPolygonShape, SetUpFailures) {
    struct Case {
        const char* name;
        std::vector<PhVec2> vertices;
        int count;
    };
    // Neighbours are compared around the end of the list too, so a closing vertex equal to the
    // first is refused. So is a count that is negative, one, or beyond the list.
    const Case cases[] = {
        {"one vertex", {{0, 0}}, 0},
        {"no vertex", {}, 0},
        {"equal neighbours", {{0, 0}, {1, 0}, {1, 0}, {0, 1}}, 0},
        {"last equals first", {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, 0},
        {"count beyond the list", {{0, 0}, {1, 0}, {1, 1}}, 4},
        {"negative count", {{0, 0}, {1, 0}, {1, 1}}, -3},
        {"count of one", {{0, 0}, {1, 0}, {1, 1}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhPolygonShape polygon;
        // EXPECT_THROW could not look at the error's text, so the catch block checks it and
        // ADD_FAILURE covers a set-up that succeeds.
        try {
            polygon.setAsVector(c.vertices, c.count);
            ADD_FAILURE() << "no error";
        } catch (const runtime::TextError& error) {
            EXPECT_EQ(error.text(), "Assertion Failed");
        }
    }
}

TEST(PhPolygonShape, TwoVerticesAreASegmentWithNoArea) {
    PhPolygonShape segment;
    segment.setAsVector(std::vector<PhVec2>{{0, 0}, {2, 0}});
    EXPECT_EQ(segment.getVertexCount(), 2);
    // Set-up from a list leaves the centroid as NaN here, as a segment has no area to weigh by.
    // isnan is needed because NaN equals nothing, itself included.
    EXPECT_TRUE(std::isnan(segment.m_centroid.x));
    EXPECT_TRUE(std::isnan(segment.m_centroid.y));

    PhPolygonShape edge;
    edge.setAsEdge({0, 0}, {2, 0});
    expectPolygon(edge, {{0, 0}, {2, 0}}, {{0, -1}, {0, 1}});
    EXPECT_EQ(edge.m_centroid, PhVec2(1, 0));
    PhMassData md;
    edge.computeMass(md, 5);
    EXPECT_EQ(md.mass, 0);
    EXPECT_EQ(md.I, 0);
    EXPECT_EQ(md.center, PhVec2(1, 0));
}

TEST(PhPolygonShape, ArraysKeepTheirLengthButNotTheirCount) {
    PhPolygonShape polygon;
    std::vector<PhVec2> hexagon;
    for (int i = 0; i < 6; ++i) {
        const double a = i * std::numbers::pi / 3;
        hexagon.emplace_back(std::cos(a), std::sin(a));
    }
    polygon.setAsVector(hexagon);
    // The box uses 4 entries and leaves the arrays at 6, so loops must stop at getVertexCount(),
    // not at the array's size.
    polygon.setAsBox(1, 1);
    EXPECT_EQ(polygon.getVertexCount(), 4);
    EXPECT_EQ(polygon.getVertices().size(), 6u);
    EXPECT_EQ(polygon.getNormals().size(), 6u);

    // The polygon's own array as input: the first three vertices of the box make a triangle.
    polygon.setAsVector(polygon.getVertices(), 3);
    // The third edge runs from (1, 1) back to (-1, -1), so its normal is (-2, 2) / sqrt(8), about
    // (-0.707, 0.707). As the input is the array being filled, set-up must not empty it before
    // reading.
    expectPolygon(polygon, {{-1, -1}, {1, -1}, {1, 1}},
                  {{0, -1}, {1, 0}, {-1 * (1 / std::sqrt(8.0)) * 2, 1 * (1 / std::sqrt(8.0)) * 2}});

    // A copy takes only the vertices in use and shares nothing.
    auto copy = polygon.copy();
    auto& copied = dynamic_cast<PhPolygonShape&>(*copy);
    EXPECT_EQ(copied.getVertices().size(), 3u);
    copied.m_vertices[0].set(50, 50);
    EXPECT_EQ(polygon.m_vertices[0], PhVec2(-1, -1));
}

TEST(PhPolygonShape, MassPointAndBox) {
    const PhPolygonShape box = unitBox();
    PhMassData md;
    box.computeMass(md, 1);
    EXPECT_EQ(md.mass, 4);
    EXPECT_EQ(md.center, PhVec2(0, 0));
    // A 2 by 2 box of mass 4: 4 * (2 * 2 + 2 * 2) / 12 = 8 / 3.
    EXPECT_DOUBLE_EQ(md.I, 8.0 / 3);

    EXPECT_TRUE(box.testPoint(identity, {1, 0}));
    // Point tests use the bare polygon without the skin, while the bounds below add 0.005 on each
    // side.
    EXPECT_FALSE(box.testPoint(identity, {1.0001, 0}));
    EXPECT_TRUE(box.testPoint(identity, {-1, -1}));

    PhAABB aabb;
    box.computeAABB(aabb, identity);
    EXPECT_EQ(aabb, PhAABB({-1 - 0.005, -1 - 0.005}, {1 + 0.005, 1 + 0.005}));

    PhTransform xf;
    xf.position.set(3, 0);
    xf.R.set(std::numbers::pi / 4);
    box.computeAABB(aabb, xf);
    EXPECT_NEAR(aabb.lowerBound.x, 3 - std::sqrt(2.0) - 0.005, 1e-15);
    EXPECT_NEAR(aabb.upperBound.y, std::sqrt(2.0) + 0.005, 1e-15);
    // Turned by 45 degrees, the box reaches sqrt(2), about 1.414, along the axes, so 1.4 is
    // inside. An offset of (0.8, 0.8) is outside, as 0.8 + 0.8 exceeds 1.414, though it would fit
    // the unturned box.
    EXPECT_TRUE(box.testPoint(xf, {3 + 1.4, 0}));
    EXPECT_FALSE(box.testPoint(xf, {3 + 0.8, 0.8}));

    // Not set up yet: a point at the body's origin, widened by the skin.
    const PhPolygonShape empty;
    empty.computeAABB(aabb, xf);
    EXPECT_EQ(aabb, PhAABB({3 - 0.005, 0 - 0.005}, {3 + 0.005, 0 + 0.005}));
}

namespace {

// Comparing bits tells 0.0 from -0.0 and lets a NaN match an identical NaN; == would do neither.
bool sameBits(const PhAABB& a, const PhAABB& b) {
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    return bits(a.lowerBound.x) == bits(b.lowerBound.x) && bits(a.lowerBound.y) == bits(b.lowerBound.y) &&
           bits(a.upperBound.x) == bits(b.upperBound.x) && bits(a.upperBound.y) == bits(b.upperBound.y);
}

} // namespace

// A box as setAsBox leaves it finds its box from its extreme corners alone; the same polygon with the
// box mark cleared walks all four. Both give the same bits at every pose and skin tried, zero skin and
// an overflowing pose included.
TEST(PhPolygonShape, ABoxFindsTheBoxOfTheSamePolygonWalkedCornerByCorner) {
    const PhVec2 sizes[] = {{0.5, 0.5}, {0.25, 2}, {0.7, 0.3}, {1e-9, 3}, {-0.4, 0.6}};
    const double angles[] = {
        0, -0.0, 0.3, -1.2, 0.7853981633974483, 1.5707963267948966, 2.5, -3.141592653589793};
    const PhVec2 positions[] = {{0, 0}, {-0.0, -0.0}, {3.25, -7.5}, {-1e6, 0.1}, {0.35355339059327373, 0}};
    const double skins[] = {0.005, 0, 1e-300};
    int compared = 0;
    for (const PhVec2& size : sizes) {
        for (const double skin : skins) {
            PhPolygonShape box;
            box.setAsBox(size.x, size.y);
            box.m_radius = skin;
            PhPolygonShape polygon = box;
            // The copy takes the mark along, and changed() clears it. Setting m_radius by hand
            // leaves the mark standing, as the skin does not move the corners.
            polygon.changed();
            // Without these two the loops could compare one way of working with itself and prove
            // nothing.
            ASSERT_TRUE(box.m_axisBox);
            ASSERT_FALSE(polygon.m_axisBox);
            for (const double angle : angles) {
                for (const PhVec2& position : positions) {
                    PhTransform xf;
                    xf.position = position;
                    xf.R.set(angle);
                    PhAABB fast;
                    PhAABB general;
                    box.computeAABB(fast, xf);
                    polygon.computeAABB(general, xf);
                    EXPECT_TRUE(sameBits(fast, general))
                        << "size " << size.x << " " << size.y << " angle " << angle << " skin " << skin;
                    ++compared;
                }
            }
        }
    }
    // 5 sizes * 3 skins * 8 angles * 5 positions = 600; a loop that skipped poses would show here.
    EXPECT_EQ(compared, 600);
    // Corners whose sums overflow, and an infinite box, which walks its corners as any polygon.
    for (const double half : {1.5e308, std::numeric_limits<double>::infinity()}) {
        PhPolygonShape box;
        // Turned by 0.5, a corner reaches 1.5e308 * (0.878 + 0.479), about 2.04e308, which is
        // above the largest double and becomes infinite. With infinite halves some coordinates are
        // infinity minus infinity, so NaN.
        box.setAsBox(half, half);
        PhPolygonShape polygon = box;
        polygon.changed();
        PhTransform xf;
        xf.position.set(0, 0);
        xf.R.set(0.5);
        PhAABB fast;
        PhAABB general;
        box.computeAABB(fast, xf);
        polygon.computeAABB(general, xf);
        EXPECT_TRUE(sameBits(fast, general)) << half;
    }
}

namespace {

// The placed vertices' box, every vertex placed by the whole transform, widened by the skin.
PhAABB walkedBox(const PhPolygonShape& polygon, const PhTransform& xf) {
    const PhMat22& R = xf.R;
    // A polygon without vertices would keep these zeros and ignore the position, so callers must
    // pass one that has vertices.
    double lower[2] = {};
    double upper[2] = {};
    for (int i = 0; i < polygon.m_vertexCount; ++i) {
        const PhVec2& v = polygon.m_vertices[static_cast<std::size_t>(i)];
        // The turned vertex is summed first and the position added last. Another order could round
        // differently and break the comparison of bits.
        const double p[2] = {xf.position.x + (R.col1.x * v.x + R.col2.x * v.y),
                             xf.position.y + (R.col1.y * v.x + R.col2.y * v.y)};
        for (int k = 0; k < 2; ++k) {
            if (i == 0) {
                lower[k] = p[k];
                upper[k] = p[k];
            } else {
                // On a tie, or when either side is NaN, the new value is taken. This decides the
                // sign of a zero bound, and a NaN survives only if the last vertex gives it;
                // std::min would settle both differently.
                lower[k] = lower[k] < p[k] ? lower[k] : p[k];
                upper[k] = upper[k] > p[k] ? upper[k] : p[k];
            }
        }
    }
    const double r = polygon.m_radius;
    return PhAABB(PhVec2(lower[0] - r, lower[1] - r), PhVec2(upper[0] + r, upper[1] + r));
}

} // namespace

// An unturned polygon's box has the bits of placing every vertex, for every pose and skin, and follows
// every change of the vertices: a box kept from an earlier shape would show here.
TEST(PhPolygonShape, AnUnturnedPolygonHasThePlacedVerticesBox) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::vector<PhVec2>> shapes = {
        {{-0.3, 0.1}, {0.9, 0.1}, {0.9, 0.6}, {-0.3, 0.6}},
        {{-0.0, -0.0}, {0.5, -0.0}, {0.25, 0.5}},
        {{-0.0, 0.25}, {0.5, 0}, {0.5, 0.5}},
        {{0, -1}, {1, -0.25}, {0.75, 1}, {-0.75, 1}, {-1, -0.25}},
        {{1e-9, 2e-9}, {3e-9, 2e-9}, {3e-9, 5e-9}},
        {{-1e300, -1}, {1e300, -1}, {1e300, 1}},
    };
    const PhVec2 positions[] = {{0, 0},     {-0.0, -0.0}, {0.3, -0.9}, {-0.25, 0.6},   {-1e6, 0.1},
                                {1e15, -3}, {nan, 1},     {inf, -inf}, {-1e308, 1e308}};
    // A negative skin shrinks the box, and a NaN skin turns all four bounds into NaN.
    const double skins[] = {0.005, 0, 1e-300, -0.25, nan, inf};
    PhTransform unturned;
    unturned.R.setIdentity();
    PhTransform nearlyUnturned;
    // At this angle the cosine rounds to 1 and only the sines, 1e-12, are left, so looking at the
    // diagonal alone would mistake the pose for an unturned one.
    nearlyUnturned.R.set(1e-12);
    // Unturned too: zeros of either sign off the diagonal.
    PhTransform unturnedNegativeZeros;
    unturnedNegativeZeros.R.col1.set(1, -0.0);
    unturnedNegativeZeros.R.col2.set(-0.0, 1);
    for (const auto& vertices : shapes) {
        for (const double skin : skins) {
            PhPolygonShape polygon;
            polygon.setAsVector(vertices);
            polygon.m_radius = skin;
            for (const PhVec2& position : positions) {
                for (PhTransform xf : {unturned, nearlyUnturned, unturnedNegativeZeros}) {
                    SCOPED_TRACE(testing::Message() << "first vertex " << vertices[0].x << ", skin " << skin
                                                    << ", at " << position.x << ", " << position.y);
                    xf.position = position;
                    PhAABB box;
                    polygon.computeAABB(box, xf);
                    EXPECT_TRUE(sameBits(box, walkedBox(polygon, xf)));
                }
            }
        }
    }

    // Vertices changed in place, by set-up, from another polygon, or to a value that is not finite.
    PhPolygonShape polygon;
    polygon.setAsVector(shapes[0]);
    unturned.position.set(2, -1);
    PhAABB box;
    // This result is not checked. The call is here so that any bounds kept from the first shape
    // exist before the vertices change.
    polygon.computeAABB(box, unturned);
    // Moves a right-hand corner from 0.9 to 1.5; with the body at x = 2 the upper bound must
    // become 3.5 plus the skin of 0.005.
    polygon.m_vertices[1].x = 1.5;
    polygon.changed();
    polygon.computeAABB(box, unturned);
    EXPECT_TRUE(sameBits(box, walkedBox(polygon, unturned)));
    // set and setAsVector bring the bounds up to date themselves, so no changed() follows them.
    polygon.set(PhPolygonShape(*PhPolygonShape::asVector(shapes[2])));
    polygon.computeAABB(box, unturned);
    EXPECT_TRUE(sameBits(box, walkedBox(polygon, unturned)));
    polygon.setAsVector(shapes[1]);
    polygon.computeAABB(box, unturned);
    EXPECT_TRUE(sameBits(box, walkedBox(polygon, unturned)));
    // Even unturned, 0 * infinity gives NaN for this vertex's x. It is the last vertex, so both x
    // bounds end as NaN.
    polygon.m_vertices[2].y = inf;
    polygon.changed();
    polygon.computeAABB(box, unturned);
    EXPECT_TRUE(sameBits(box, walkedBox(polygon, unturned)));
}

TEST(PhPolygonShape, RayCast) {
    struct Case {
        const char* name;
        PhVec2 p1, p2;
        bool hit;
        double fraction;
        PhVec2 normal;
    };
    const Case cases[] = {
        {"through the middle", {-2, 0}, {2, 0}, true, 0.25, {-1, 0}},
        {"starts inside", {0, 0}, {2, 0}, false, 0, {}},
        {"parallel outside the top", {-2, 2}, {2, 2}, false, 0, {}},
        {"from above", {0.5, 3}, {0.5, -3}, true, 1.0 / 3, {0, 1}},
        {"ends short", {-3, 0}, {-2, 0}, false, 0, {}},
    };
    const PhPolygonShape box = unitBox();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhRayCastOutput output;
        EXPECT_EQ(box.rayCast(output, PhRayCastInput(c.p1, c.p2, 1), identity), c.hit);
        if (c.hit) {
            EXPECT_EQ(output.fraction, c.fraction);
            EXPECT_EQ(output.normal, c.normal);
        }
    }
    PhTransform xf;
    xf.position.set(10, 0);
    xf.R.set(std::numbers::pi);
    PhRayCastOutput output;
    // The side facing the ray is at x = 9, 3 of 4 units along. Its normal comes back in world
    // axes; the sine of pi is not exactly 0 in doubles, hence the tolerance.
    ASSERT_TRUE(box.rayCast(output, PhRayCastInput({6, 0}, {10, 0}), xf));
    EXPECT_NEAR(output.fraction, 0.75, 1e-15);
    EXPECT_NEAR(output.normal.x, -1, 1e-15);
    EXPECT_NEAR(output.normal.y, 0, 1e-15);
}

TEST(PhPolygonShape, SubmergedArea) {
    const PhPolygonShape box = unitBox();
    const PhVec2 up(0, 1);
    PhVec2 c(9, 9);
    EXPECT_EQ(box.computeSubmergedArea(up, -2, identity, c), 0);
    EXPECT_EQ(c, PhVec2(9, 9));
    // The surface at height 0 cuts the box in half: area 2, with the centroid midway down the wet
    // part.
    EXPECT_EQ(box.computeSubmergedArea(up, 0, identity, c), 2);
    EXPECT_EQ(c, PhVec2(0, -0.5));
    EXPECT_EQ(box.computeSubmergedArea(up, 2, identity, c), 4);
    EXPECT_EQ(c, PhVec2(0, 0));

    // Moved: the centroid comes back in world coordinates.
    PhTransform xf;
    xf.position.set(5, 1);
    xf.R.setIdentity();
    EXPECT_EQ(box.computeSubmergedArea(up, 1, xf, c), 2);
    EXPECT_EQ(c, PhVec2(5, 0.5));
}

TEST(PhPolygonShape, SupportAndOrientedBox) {
    const PhPolygonShape box = unitBox();
    // Vertices 1 and 2 are equally far along (1, 0); the lower index wins.
    EXPECT_EQ(box.getSupport({1, 0}), 1);
    EXPECT_EQ(box.getSupport({1, 1}), 2);
    EXPECT_EQ(&box.getSupportVertex({-1, 1}), &box.m_vertices[3]);
    EXPECT_FALSE(box.validate());

    PhOBB obb;
    PhPolygonShape::computeOBB(obb, box.m_vertices, box.getVertexCount());
    EXPECT_EQ(obb.R, PhMat22({1, 0}, {0, 1}));
    EXPECT_EQ(obb.center, PhVec2(0, 0));
    EXPECT_EQ(obb.extents, PhVec2(1, 1));
}

TEST(PhPolygonShape, OrientedBox) {
    PhVec2 centre(1, 2);
    PhPolygonShape box;
    box.setAsOrientedBox(2, 1, centre, std::numbers::pi / 2);
    EXPECT_EQ(box.m_centroid, centre);
    // The centroid is the polygon's own value: changing the caller's vector changes nothing.
    centre.set(100, 100);
    EXPECT_EQ(box.m_centroid, PhVec2(1, 2));
    // Corner 0 starts at (-2, -1), turns a quarter to (1, -2) and moves by (1, 2) to (2, 0).
    const PhVec2 expected[] = {{1 + 1, 2 - 2}, {1 + 1, 2 + 2}, {1 - 1, 2 + 2}, {1 - 1, 2 - 2}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(box.m_vertices[i].x, expected[i].x, 1e-15);
        EXPECT_NEAR(box.m_vertices[i].y, expected[i].y, 1e-15);
    }
    EXPECT_NEAR(box.m_normals[0].x, 1, 1e-15);
    EXPECT_NEAR(box.m_normals[0].y, 0, 1e-15);
}

TEST(PhPolygonShape, SetFromAnotherKindTakesOnlyTheRadius) {
    PhPolygonShape box = unitBox();
    PhCircleShape circle(3);
    box.set(circle);
    EXPECT_EQ(box.m_radius, 3);
    EXPECT_EQ(box.getVertexCount(), 4);
}

// Random convex polygons (points on a circle, sorted by angle) answer the point test as the sign of
// every edge's cross product says, under a random placement.
TEST(PhPolygonShape, RandomConvexPolygonsAnswerPointTestsByTheirGeometry) {
    // The fixed seed repeats the same polygons from run to run, so a round named in a failure can
    // be run again.
    std::mt19937 rng(77);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        const int n = 3 + static_cast<int>(rng() % 8);
        std::vector<double> angles;
        for (int i = 0; i < n; ++i) {
            angles.push_back(unit(rng) * 2 * std::numbers::pi);
        }
        // Rising angles put the vertices in counter-clockwise order, which the side test below
        // relies on.
        std::sort(angles.begin(), angles.end());
        // Angles less than 0.05 above the last one kept are dropped, which avoids very short
        // edges; b - a relies on the sorting.
        angles.erase(
            std::unique(angles.begin(), angles.end(), [](double a, double b) { return b - a < 0.05; }),
            angles.end());
        if (angles.size() < 3) {
            continue;
        }
        const double radius = 0.5 + 3 * unit(rng);
        std::vector<PhVec2> vertices;
        for (double a : angles) {
            vertices.emplace_back(radius * std::cos(a), radius * std::sin(a));
        }
        PhPolygonShape polygon;
        polygon.setAsVector(vertices);

        const double angle = unit(rng) * 6.28;
        PhTransform xf;
        xf.position.set(10 * unit(rng) - 5, 10 * unit(rng) - 5);
        xf.R.set(angle);
        for (int k = 0; k < 50; ++k) {
            const PhVec2 local((unit(rng) * 2 - 1) * radius * 1.2, (unit(rng) * 2 - 1) * radius * 1.2);
            bool inside = true;
            double closest = 1e9;
            for (std::size_t i = 0; i < vertices.size(); ++i) {
                const PhVec2& a = vertices[i];
                const PhVec2& b = vertices[(i + 1) % vertices.size()];
                const PhVec2 e = b - a;
                // The cross product over the edge's length is the signed distance from the edge's
                // line, positive on the inner side.
                const double side = (e.x * (local.y - a.y) - e.y * (local.x - a.x)) / e.length();
                inside = inside && side >= 0;
                closest = std::min(closest, std::abs(side));
            }
            // So close to a line, rounding on the way to world coordinates and back could flip the
            // answer, so the point is skipped.
            if (closest < 1e-9) {
                continue;
            }
            const PhVec2 world = xf.multiply(local);
            EXPECT_EQ(polygon.testPoint(xf, world), inside) << local.toString();
        }
    }
}
