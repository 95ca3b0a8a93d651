/*
 * Exercises the distance routine between shapes and what it is built from: proxies that present a
 * shape as vertices plus a radius, the simplex, and the cache that lets a repeated query start
 * where the last one ended. A query goes from two shapes through two proxies into one input, and
 * the cache is handed to each run, which updates it when it is in use. The last part checks that
 * the shape overlap test, which answers some rectangle pairs from their boxes without the routine,
 * gives the same answer as the routine.
 */
#include "physics/collision/PhDistance.h"

#include "physics/collision/PhAABB.h"
#include "physics/collision/PhDistanceInput.h"
#include "physics/collision/PhDistanceOutput.h"
#include "physics/collision/PhDistanceProxy.h"
#include "physics/collision/PhSimplex.h"
#include "physics/collision/PhSimplexCache.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/math/PhMath.h"
#include "runtime/Error.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using physics::collision::PhAABB;
using physics::collision::PhDistance;
using physics::collision::PhDistanceInput;
using physics::collision::PhDistanceOutput;
using physics::collision::PhDistanceProxy;
using physics::collision::PhSimplex;
using physics::collision::PhSimplexCache;
using physics::collision::shapes::PhCircleShape;
using physics::collision::shapes::PhEdgeShape;
using physics::collision::shapes::PhPolygonShape;
using physics::collision::shapes::PhShape;
using physics::common::math::PhMath;
using physics::common::math::PhTransform;
using physics::common::math::PhVec2;

namespace {

PhTransform at(double x, double y) {
    PhTransform xf;
    xf.position.set(x, y);
    xf.R.setIdentity();
    return xf;
}

// One distance query between two placed shapes.
class DistanceQuery {
public:
    // The proxies borrow a polygon's vertices, so the shapes passed in must outlive the query.
    DistanceQuery(const PhShape& a, const PhTransform& xfA, const PhShape& b, const PhTransform& xfB,
                  bool useRadii) {
        proxyA.set(a);
        proxyB.set(b);
        // The input points into this very object, so a copied query would still read the proxies
        // of the one it came from.
        input.proxyA = &proxyA;
        input.proxyB = &proxyB;
        input.transformA = xfA;
        input.transformB = xfB;
        input.useRadii = useRadii;
    }
    PhDistanceOutput run(PhSimplexCache& cache) const {
        PhDistanceOutput output;
        PhDistance::distance(output, cache, input);
        return output;
    }

    PhDistanceProxy proxyA;
    PhDistanceProxy proxyB;
    PhDistanceInput input;
};

PhPolygonShape halfBox() {
    PhPolygonShape box;
    box.setAsBox(0.5, 0.5);
    return box;
}

} // namespace

TEST(PhDistance, CirclesApartAndOverlapping) {
    const PhCircleShape circle(1);
    PhSimplexCache cache;
    const PhDistanceOutput apart = DistanceQuery(circle, at(0, 0), circle, at(3, 0), true).run(cache);
    EXPECT_EQ(apart.iterations, 1);
    EXPECT_EQ(apart.distance, 1);
    EXPECT_EQ(apart.pointA, PhVec2(1, 0));
    EXPECT_EQ(apart.pointB, PhVec2(2, 0));

    const PhDistanceOutput close = DistanceQuery(circle, at(0, 0), circle, at(1.5, 0), true).run(cache);
    EXPECT_EQ(close.distance, 0);
    // The radii sum to 2 but the centres are only 1.5 apart, so the distance is held at 0 and both
    // points meet halfway, at 0.75.
    EXPECT_EQ(close.pointA, PhVec2(0.75, 0));
    EXPECT_EQ(close.pointB, PhVec2(0.75, 0));
    // A cache not in use is neither read nor written.
    EXPECT_EQ(cache.count, 0);
    EXPECT_EQ(cache.metric, 0);
}

TEST(PhDistance, BoxesWithAWarmCache) {
    const PhPolygonShape box = halfBox();
    const DistanceQuery query(box, at(0, 0), box, at(2, 0), false);
    PhSimplexCache cache;
    cache.useCache = true;
    const PhDistanceOutput first = query.run(cache);
    EXPECT_EQ(first.distance, 1);
    EXPECT_EQ(first.iterations, 2);
    // Any height along the facing sides is equally near; the search settles on A's vertex 1 and
    // B's vertex 0, and that single pair is what the cache keeps. One vertex has no length or
    // area, hence the metric of 0.
    EXPECT_EQ(first.pointA, PhVec2(0.5, -0.5));
    EXPECT_EQ(first.pointB, PhVec2(1.5, -0.5));
    EXPECT_EQ(cache.count, 1);
    EXPECT_EQ(cache.indexA[0], 1);
    EXPECT_EQ(cache.indexB[0], 0);
    EXPECT_EQ(cache.metric, 0);

    const PhDistanceOutput again = query.run(cache);
    // Starting from the cached pair, one round is enough to see that nothing is nearer.
    EXPECT_EQ(again.iterations, 1);
    EXPECT_EQ(again.distance, 1);

    const PhDistanceOutput withRadii = DistanceQuery(box, at(0, 0), box, at(2, 0), true).run(cache);
    // The two radii are summed first and then taken off the distance. The comparison is exact, so
    // another grouping, such as 1 - 0.005 - 0.005, could round differently and fail.
    EXPECT_EQ(withRadii.distance, 1 - (0.005 + 0.005));
    EXPECT_EQ(withRadii.pointA, PhVec2(0.5 + 0.005, -0.5));
    EXPECT_EQ(withRadii.pointB, PhVec2(1.5 - 0.005, -0.5));
}

TEST(PhDistance, OverlappingBoxesEndWithThreeVertices) {
    const PhPolygonShape box = halfBox();
    PhSimplexCache cache;
    cache.useCache = true;
    const PhDistanceOutput output = DistanceQuery(box, at(0, 0), box, at(0.5, 0.2), false).run(cache);
    // Three vertices mean that the triangle of vertex differences encloses the origin, so the
    // shapes share a point and no direction separates them.
    EXPECT_EQ(cache.count, 3);
    EXPECT_EQ(output.iterations, 2);
    EXPECT_EQ(output.pointA, output.pointB);
    EXPECT_EQ(output.distance, 0);
}

TEST(PhSimplex, ACachedSimplexIsKeptOnlyWhileItsSizeHolds) {
    // Cached vertices (A0, B0) and (A1, B0): w = (3, 0) and (3, -1), one apart.
    PhDistanceProxy proxy;
    proxy.set(PhEdgeShape({0, 0}, {0, 1}));
    PhSimplexCache cache;
    cache.useCache = true;
    cache.count = 2;
    cache.indexA = {0, 1, 0};
    cache.indexB = {0, 0, 0};
    // The cached pair's size is now 1. The cases fit a band from half to twice the stored size:
    // 0.6 allows 0.3 to 1.2 and 1.9 allows 0.95 to 3.8, while 0.25 stops at 0.5 and 5 begins at
    // 2.5. Outside it the simplex falls back to the single pair of vertices 0 and 0.
    const struct {
        double metric;
        int count;
    } cases[] = {{1, 2}, {0.6, 2}, {1.9, 2}, {0.25, 1}, {5, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.metric);
        cache.metric = c.metric;
        PhSimplex simplex;
        simplex.readCache(cache, proxy, at(0, 0), proxy, at(3, 0));
        EXPECT_EQ(simplex.m_count, c.count);
        EXPECT_EQ(simplex.m_v1.indexA, 0);
        EXPECT_EQ(simplex.m_v1.w, PhVec2(3, 0));
        if (c.count == 2) {
            EXPECT_EQ(simplex.m_v2.w, PhVec2(3, -1));
            EXPECT_EQ(simplex.getMetric(), 1);
        }
    }
    // Not in use: whatever the count says, the query starts from points 0 and 0.
    cache.useCache = false;
    // This metric would pass the size check, so only useCache can be what drops the second vertex.
    cache.metric = 1;
    PhSimplex simplex;
    simplex.readCache(cache, proxy, at(0, 0), proxy, at(3, 0));
    EXPECT_EQ(simplex.m_count, 1);
}

TEST(PhDistance, CountersOnlyRise) {
    const PhCircleShape circle(1);
    // The counters belong to the class, not to a query, and earlier tests have raised them, so the
    // rise is checked and not the value.
    const int calls = PhDistance::ph_gjkCalls;
    const int iters = PhDistance::ph_gjkIters;
    PhSimplexCache cache;
    const PhDistanceOutput output = DistanceQuery(circle, at(0, 0), circle, at(5, 0), true).run(cache);
    EXPECT_EQ(PhDistance::ph_gjkCalls, calls + 1);
    EXPECT_EQ(PhDistance::ph_gjkIters, iters + output.iterations);
    EXPECT_GE(PhDistance::ph_gjkMaxIters, output.iterations);
}

TEST(PhDistanceProxy, SetFromEachKind) {
    PhDistanceProxy proxy;
    EXPECT_THROW(proxy.getVertex(0), runtime::TextError);

    PhCircleShape circle(0.5);
    circle.m_p.set(1, 2);
    proxy.set(circle);
    EXPECT_EQ(proxy.getVertexCount(), 1);
    EXPECT_EQ(proxy.getVertex(0), PhVec2(1, 2));
    EXPECT_EQ(proxy.m_radius, 0.5);
    // The edge is a temporary and gone by the next line, so its two ends have to be held by the
    // proxy itself, unlike a polygon's.
    proxy.set(PhEdgeShape({0, 0}, {2, 0}));
    EXPECT_EQ(proxy.getVertexCount(), 2);
    EXPECT_EQ(proxy.getVertex(1), PhVec2(2, 0));
    EXPECT_THROW(proxy.getVertex(2), runtime::TextError);
    proxy.set(circle);
    EXPECT_EQ(proxy.getVertexCount(), 1);

    // A polygon lends its own vertices.
    const PhPolygonShape box = halfBox();
    proxy.set(box);
    // The addresses are compared, not just the values: the polygon must stay alive and in place
    // while the proxy is used.
    EXPECT_EQ(&proxy.getVertex(2), &box.m_vertices[2]);
    // Vertices 1 and 2 are equally far along x; the lower index wins.
    EXPECT_EQ(proxy.getSupport({1, 0}), 1);
    EXPECT_EQ(&proxy.getSupportVertex({-1, -1}), &box.m_vertices[0]);

    const PhShape bare;
    const PhDistanceProxy before = proxy;
    try {
        proxy.set(bare);
        FAIL() << "no error";
    } catch (const runtime::TextError& error) {
        EXPECT_EQ(error.text(), "Assertion Failed");
    }
    // A refused shape leaves the proxy as it was, still on the box with its 4 vertices.
    EXPECT_EQ(proxy.m_vertices, before.m_vertices);
    EXPECT_EQ(proxy.getVertexCount(), 4);

    // A shape whose type names another class is refused.
    PhCircleShape impostor(1);
    // The tag says polygon while the object is a circle, so the cast has to be checked against the
    // real class and not against the tag.
    impostor.m_type = PhShape::e_polygonShape;
    try {
        proxy.set(impostor);
        FAIL() << "no error";
    } catch (const runtime::TextError& error) {
        EXPECT_EQ(error.text(), "Invalid Cast");
    }
}

TEST(PhDistanceProxy, SupportOfOnePointIgnoresTheDirection) {
    PhDistanceProxy proxy;
    proxy.set(PhCircleShape(1));
    EXPECT_EQ(proxy.getSupport({-5, 3}), 0);
}

TEST(PhSimplex, CountsOutsideTheirRangeFail) {
    PhSimplex simplex;
    simplex.m_count = 0;
    PhVec2 a;
    PhVec2 b;
    EXPECT_THROW(simplex.getWitnessPoints(a, b), runtime::TextError);
    EXPECT_THROW(simplex.getMetric(), runtime::TextError);
    EXPECT_THROW(simplex.getSearchDirection(), runtime::TextError);
    EXPECT_THROW(simplex.getClosestPoint(), runtime::TextError);

    PhSimplexCache cache;
    // A simplex holds three vertices at most. The cache is not switched on here, and its count is
    // checked all the same.
    cache.count = 4;
    PhDistanceProxy proxy;
    proxy.set(PhCircleShape(1));
    EXPECT_THROW(simplex.readCache(cache, proxy, at(0, 0), proxy, at(1, 0)), runtime::TextError);
}

TEST(PhShape, OverlapTestUsesTheRadii) {
    const PhCircleShape circle(1);
    EXPECT_TRUE(PhShape::testOverlap(circle, at(0, 0), circle, at(2, 0)));
    EXPECT_FALSE(PhShape::testOverlap(circle, at(0, 0), circle, at(2.01, 0)));

    const PhPolygonShape box = halfBox();
    // The gap of 0.009 is inside the two skins of 0.005 each, and 0.011 is not.
    EXPECT_TRUE(PhShape::testOverlap(box, at(0, 0), box, at(1.009, 0)));
    EXPECT_FALSE(PhShape::testOverlap(box, at(0, 0), box, at(1.011, 0)));
    EXPECT_TRUE(PhShape::testOverlap(box, at(0, 0), PhEdgeShape({0.5, -1}, {0.5, 1}), at(-0.2, 0)));
    EXPECT_FALSE(PhShape::testOverlap(box, at(0, 0), PhEdgeShape({0.5, -1}, {0.5, 1}), at(0.2, 0)));
    EXPECT_THROW(PhShape::testOverlap(PhShape(), at(0, 0), box, at(0, 0)), runtime::TextError);
}

namespace {

// The overlap answer of the distance routine itself, as the overlap test gives it.
bool routineOverlap(const PhShape& a, const PhTransform& xfA, const PhShape& b, const PhTransform& xfB) {
    PhSimplexCache cache;
    // With the radii counted, skins that meet give a distance of 0, which this limit accepts. The
    // cache is new on each call, so no earlier answer affects this one.
    return DistanceQuery(a, xfA, b, xfB, true).run(cache).distance < 10.0 * PhMath::MIN_VALUE;
}

PhPolygonShape polygonOf(std::vector<PhVec2> vertices) {
    PhPolygonShape polygon;
    polygon.setAsVector(vertices);
    return polygon;
}

PhTransform turned(double x, double y, double angle) {
    PhTransform xf = at(x, y);
    xf.R.set(angle);
    return xf;
}

} // namespace

// Unturned rectangles are mostly answered from their boxes; every answer, at every distance from
// touching, must be the routine's.
TEST(PhShape, OverlapOfRectanglesIsTheDistanceRoutines) {
    const std::vector<PhPolygonShape> shapes = {
        halfBox(),
        polygonOf({{-0.3, 0.1}, {0.9, 0.1}, {0.9, 0.6}, {-0.3, 0.6}}),
        polygonOf({{0.9, 0.6}, {-0.3, 0.6}, {-0.3, 0.1}, {0.9, 0.1}}),
        polygonOf({{0.25, -0.5}, {0.25, 0.75}, {-1, 0.75}, {-1, -0.5}}), // clockwise
        polygonOf({{0, 0}, {0, 0.5}, {0.5, 0.5}, {0.5, 0}}),             // clockwise, from the other edge
        polygonOf({{-0.5, -0.5}, {0.5, -0.5}, {0.6, 0.5}, {-0.5, 0.5}}), // not a rectangle
        polygonOf({{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}}),              // a triangle
    };
    // Offsets of B along each axis from the touching of the cores (0) and of the skins (0.01).
    const double skins = 0.01;
    // A positive offset is a gap between the cores: up to 0.01 the skins still meet, and past it
    // the shapes are apart. The doubles right beside 0.01 test the limit itself.
    const double near[] = {-0.7,         -0.25,
                           -1e-6,        -1e-9,
                           -1e-12,       0,
                           1e-12,        1e-9,
                           1e-6,         std::nextafter(skins, 0.0),
                           skins,        std::nextafter(skins, 1.0),
                           skins + 1e-9, skins + 2e-9,
                           skins + 1e-6, 0.3};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const PhPolygonShape& a : shapes) {
        for (const PhPolygonShape& b : shapes) {
            // B's right edge against A's left edge, offset along x, and B's top against A's bottom.
            PhAABB boxA;
            PhAABB boxB;
            a.computeAABB(boxA, at(0, 0));
            b.computeAABB(boxB, at(0, 0));
            // The boxes from computeAABB include the skin, so the radius is taken off again to
            // reach the core's edge. For two half boxes this gives -0.5 - 0.5 = -1: B's centre one
            // unit left of A's.
            const double touchX = boxA.lowerBound.x + a.m_radius - (boxB.upperBound.x - b.m_radius);
            const double touchY = boxA.lowerBound.y + a.m_radius - (boxB.upperBound.y - b.m_radius);
            for (double dx : near) {
                for (double dy : near) {
                    const PhTransform xfA = at(3.5, -2);
                    // Side 0 puts B left of A, side 1 below it. The other axis moves by only a
                    // tenth of the offset, so the shapes keep facing each other and the wanted gap
                    // decides.
                    const double bx[] = {3.5 + touchX - dx, 3.5 + 0.1 * dy};
                    const double by[] = {-2 + 0.1 * dx, -2 + touchY - dy};
                    for (int side = 0; side < 2; ++side) {
                        // Besides the plain pose, B is turned by a thousandth and placed at a NaN
                        // height, where the box answer must not differ from the routine's either.
                        const PhTransform poses[] = {at(bx[side], by[side]), turned(bx[side], by[side], 1e-3),
                                                     at(bx[side], nan)};
                        for (const PhTransform& xfB : poses) {
                            SCOPED_TRACE(testing::Message()
                                         << "shapes " << (&a - shapes.data()) << " and "
                                         << (&b - shapes.data()) << ", B at " << xfB.position.x << ", "
                                         << xfB.position.y << ", offsets " << dx << ", " << dy);
                            ASSERT_EQ(PhShape::testOverlap(a, xfA, b, xfB), routineOverlap(a, xfA, b, xfB));
                            ASSERT_EQ(PhShape::testOverlap(b, xfB, a, xfA), routineOverlap(b, xfB, a, xfA));
                        }
                    }
                }
            }
        }
    }

    // Far apart and deep inside, the boxes answer alone; at the boundary the routine is asked.
    const PhPolygonShape box = halfBox();
    const int calls = PhDistance::ph_gjkCalls;
    EXPECT_TRUE(PhShape::testOverlap(box, at(0, 0), box, at(0.5, 0.25)));
    EXPECT_FALSE(PhShape::testOverlap(box, at(0, 0), box, at(5, 0.25)));
    EXPECT_EQ(PhDistance::ph_gjkCalls, calls);
    EXPECT_TRUE(PhShape::testOverlap(box, at(0, 0), box, at(1, 0.25)));
    EXPECT_EQ(PhDistance::ph_gjkCalls, calls + 1);
}
