/*
 * Checks how ShapeReader turns pixel coordinates into physics shapes, calling its static functions
 * directly without data files. Ten pixels make one physics unit, and polygons and circles are
 * moved so that the centre of their image is the origin. The type name given to createPolygon
 * decides the result: a polygon, an edge table for wireframes, or neither. Most values are
 * compared exactly, so the order of the arithmetic matters as well as its outcome.
 */
#include "com/vantrel/io/ShapeReader.h"

#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "runtime/Error.h"

#include <cmath>
#include <gtest/gtest.h>

using com::vantrel::io::ShapeReader;
using physics::common::math::PhVec2;
using Points = std::vector<ShapeReader::Point>;

namespace {

// Turns the vertices into plain pairs, so a whole outline can be compared in one assertion, order
// included.
std::vector<std::pair<double, double>> coordinates(const std::vector<PhVec2>& vertices) {
    std::vector<std::pair<double, double>> out;
    for (const auto& v : vertices)
        out.emplace_back(v.x, v.y);
    return out;
}

} // namespace

// Each point loses half the image size, in whole pixels, and is then divided by 10. In a 10 x 10
// image x = 0 gives (0 - 5) / 10 = -0.5. For a width of 33 the half is 16, not 16.5, so x = 0
// gives -1.6 and x = 10 gives -0.6. The reversed square comes out back to front, starting from its
// last point.
TEST(ShapeReader, PolygonsAreCentredOnTheImageAndWoundOneWay) {
    using XY = std::vector<std::pair<double, double>>;
    const struct {
        const char* name;
        Points points;
        int w, h;
        XY expected;
    } cases[] = {
        {"square kept",
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
         10,
         10,
         {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}}},
        {"square reversed",
         {{0, 0}, {0, 10}, {10, 10}, {10, 0}},
         10,
         10,
         {{0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}, {-0.5, -0.5}}},
        {"odd width moves by whole pixels",
         {{0, 0}, {10, 0}, {10, 10}},
         33,
         10,
         {{-1.6, -0.5}, {-0.6, -0.5}, {-0.6, 0.5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = ShapeReader::createPolygon("JomPolygon", c.points, c.w, c.h);
        ASSERT_NE(result.polygon, nullptr);
        EXPECT_EQ(result.edgeTable, nullptr);
        EXPECT_EQ(coordinates(result.polygon->getVertices()), c.expected);
    }
    // Without an image size, and under the other type name, a polygon is still made.
    EXPECT_NE(ShapeReader::createPolygon("JomPolyRegion", {{0, 0}, {10, 0}, {10, 10}}).polygon, nullptr);
}

TEST(ShapeReader, VertexDirection) {
    // Collinear first triple: the second decides, and it winds the wrong way.
    ShapeReader::Vertices collinearFirst{{0, 0}, {1, 0}, {2, 0}, {2, -1}};
    // Remembers where the first vertex is stored, to show below that the order is turned within
    // the same storage.
    const PhVec2* slot0 = &collinearFirst[0];
    EXPECT_FALSE(ShapeReader::CheckVertexDirection(collinearFirst));
    // Returns how the list was found, so it says false even though the list is right afterwards.
    // It also shows that the check before it changed nothing.
    EXPECT_FALSE(ShapeReader::EnsureCorrectVertexDirection(collinearFirst));
    EXPECT_EQ(&collinearFirst[0], slot0);
    EXPECT_EQ(coordinates(collinearFirst),
              (std::vector<std::pair<double, double>>{{2, -1}, {2, 0}, {1, 0}, {0, 0}}));

    // Two points have no triple to judge, and three on a line never turn. Both count as correctly
    // wound and keep their order.
    ShapeReader::Vertices two{{1, 0}, {0, 0}};
    EXPECT_TRUE(ShapeReader::EnsureCorrectVertexDirection(two));
    EXPECT_EQ(two[0].x, 1);
    ShapeReader::Vertices straight{{0, 0}, {1, 1}, {2, 2}};
    EXPECT_TRUE(ShapeReader::EnsureCorrectVertexDirection(straight));
    EXPECT_EQ(straight[0].x, 0);
}

// The centre is (x - (w - 2r) * 0.5) / 10, and likewise for y. With radius 2 at x = 6 in a width
// of 10 that is (6 - 3) / 10 = 0.3. A size of -1 goes through the same formula and gives 5.5 / 10
// = 0.55. The expected values are spelled out as formulas so that they round as the code does.
TEST(ShapeReader, Circles) {
    const struct {
        const char* name;
        double radius, x, y, w, h;
        double cx, cy;
    } cases[] = {
        {"centred in its image", 5, 0, 0, 10, 10, 0, 0},
        {"no image size", 5, 0, 0, -1, -1, (0 + 5 + 0.5) / 10, (0 + 5 + 0.5) / 10},
        {"off centre", 2, 6, 1, 10, 10, (6 - (10 - 4) * 0.5) / 10, (1 - (10 - 4) * 0.5) / 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto circle = ShapeReader::createCircle(c.radius, c.x, c.y, c.w, c.h);
        EXPECT_EQ(circle->getRadius(), c.radius / 10);
        EXPECT_EQ(circle->getLocalPosition().x, c.cx);
        EXPECT_EQ(circle->getLocalPosition().y, c.cy);
    }
    // Leaving the size out equals passing -1, as in the second case.
    EXPECT_EQ(ShapeReader::createCircle(5, 0, 0)->getLocalPosition().x, 0.55);
}

// Edge i runs from vertex i to the next one, wrapping at the end, and its ghosts are the vertices
// before and after that pair.
TEST(ShapeReader, WireframesAreClosedOutlines) {
    auto result = ShapeReader::createPolygon("JomWireframe", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 99, 99);
    EXPECT_EQ(result.polygon, nullptr);
    ASSERT_NE(result.edgeTable, nullptr);
    const auto& table = *result.edgeTable;
    ASSERT_EQ(table.edges.size(), 4u);
    const auto& v = table.vertices;
    // Edge 3 closes the outline: vertex 3 to vertex 0, ghosts 2 and 1; edge 0 has ghosts 3 and 2.
    const auto& last = table.edges[3];
    EXPECT_EQ(last.m_v1, v[3]);
    EXPECT_EQ(last.m_v2, v[0]);
    EXPECT_EQ(last.m_v0, v[2]);
    EXPECT_EQ(last.m_v3, v[1]);
    EXPECT_TRUE(last.m_hasVertex0 && last.m_hasVertex3);
    EXPECT_EQ(table.edges[0].m_v0, v[3]);
    EXPECT_EQ(table.edges[0].m_v3, v[2]);
    // x = 10 becomes 1 with no shift; centring on a width of 99 would have made it negative.
    EXPECT_EQ(v[2].x, 1); // the image size is ignored

    auto triangle = ShapeReader::createPolygon("JomWireframe", {{0, 0}, {50, 0}, {50, 20}});
    EXPECT_EQ(triangle.edgeTable->width, 5);
    EXPECT_EQ(triangle.edgeTable->height, 2);

    // Unlike a polygon, a wireframe of no points is accepted. Its extents are then -10000000 and
    // not 0, which callers must expect.
    auto empty = ShapeReader::createPolygon("JomWireframe", {});
    EXPECT_TRUE(empty.edgeTable->edges.empty());
    EXPECT_EQ(empty.edgeTable->width, -10000000);
    EXPECT_EQ(empty.edgeTable->height, -10000000);
}

TEST(ShapeReader, ExtentsOtherNamesAndDegeneratePolygons) {
    // The smallest x is -5 and the largest counts as 0, so the width is 5 although the points are
    // 2 apart.
    EXPECT_EQ(ShapeReader::getWidth({{-5, 0}, {-3, 0}}), 5); // the largest stays at 0
    EXPECT_TRUE(std::isnan(ShapeReader::getWidth({{NAN, 0}, {1, 0}})));
    // The name must match exactly, case included. Other names give a result with both pointers
    // null and no exception, so callers have to test both.
    for (const char* name : {"JomCircle", "JomShape", "jompolygon"}) {
        SCOPED_TRACE(name);
        auto result = ShapeReader::createPolygon(name, {{0, 0}, {10, 0}, {10, 10}});
        EXPECT_EQ(result.polygon, nullptr);
        EXPECT_EQ(result.edgeTable, nullptr);
    }
    // The physics would refuse these with a bare assertion; the reader says what is wrong.
    const struct {
        std::vector<ShapeReader::Point> points;
        const char* refusal;
    } degenerate[] = {
        {{}, "a polygon of 0 points; it needs 2 or more"},
        {{{1, 1}}, "a polygon of 1 point; it needs 2 or more"},
        {{{0, 0}, {10, 0}, {10, 0}, {0, 10}},
         "a polygon of 4 points whose point 2 (10, 0) is also the next one"},
        {{{0, 0}, {10, 0}, {0, 0}}, "a polygon of 3 points whose point 3 (0, 0) is also the next one"},
    };
    for (const auto& c : degenerate) {
        SCOPED_TRACE(c.refusal);
        try {
            ShapeReader::createPolygon("JomPolygon", c.points);
            FAIL() << "a degenerate polygon was accepted";
        } catch (const runtime::TextError& error) {
            EXPECT_EQ(error.text(), c.refusal);
        }
    }
}
