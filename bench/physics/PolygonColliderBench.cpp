#include "AllocationCounter.h"
#include "FixedIterations.h"
#include "physics/collision/PhCollision.h"
#include "physics/collision/PhManifold.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <vector>

using physics::collision::PhCollision;
using physics::collision::PhManifold;
using physics::collision::shapes::PhCircleShape;
using physics::collision::shapes::PhPolygonShape;
using physics::common::math::PhTransform;
using physics::common::math::PhVec2;

namespace {

PhPolygonShape regularPolygon(int sides, double radius) {
    std::vector<PhVec2> vertices;
    for (int i = 0; i < sides; ++i) {
        const double a = 2 * std::numbers::pi * i / sides;
        vertices.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    PhPolygonShape polygon;
    polygon.setAsVector(vertices);
    return polygon;
}

PhTransform at(double x, double y, double angle) {
    PhTransform xf;
    xf.position.set(x, y);
    xf.R.set(angle);
    return xf;
}

// Each scene: polygon sides, and B's offset and angle against A at the origin; axisBox: both made by
// setAsBox, as the engine makes an actor's box, rather than from their vertices.
struct Scene {
    int sides;
    double x, y, angle;
    bool axisBox = false;
};
const Scene scenes[] = {
    {4, 0.99, 0.1, 0.0},       // boxes touching face to face: two clipped points
    {4, 1.5, 0.2, 0.3},        // boxes apart: out after the first separation search
    {8, 0.9, 0.1, 0.2},        // octagons overlapping
    {16, 0.97, -0.1, 0.7},     // many-sided polygons overlapping
    {4, 0.99, 0.1, 0.0, true}, // the first scene's boxes made by setAsBox
};

PhPolygonShape polygonOf(const Scene& scene, double radius) {
    if (scene.axisBox) {
        PhPolygonShape box;
        box.setAsBox(0.5, 0.5);
        return box;
    }
    return regularPolygon(scene.sides, radius);
}

void BM_CollidePolygons(benchmark::State& state) {
    const Scene& scene = scenes[state.range(0)];
    const double radius = scene.sides == 4 ? std::sqrt(0.5) : 0.5;
    const PhPolygonShape a = polygonOf(scene, radius);
    const PhPolygonShape b = polygonOf(scene, radius);
    // A square from its vertices has its corners on the axes: turned by a quarter, it is a box.
    const double turn = scene.sides == 4 && !scene.axisBox ? std::numbers::pi / 4 : 0;
    const PhTransform xfA = at(0, 0, turn);
    const PhTransform xfB = at(scene.x, scene.y, scene.angle + turn);
    PhManifold manifold;
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        PhCollision::collidePolygons(manifold, a, xfA, b, xfB);
        benchmark::DoNotOptimize(manifold.m_pointCount);
    }
    state.counters["allocs_per_iter"] = benchmark::Counter(
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations()));
    state.counters["points"] = manifold.m_pointCount;
}

void BM_CollideCirclesReference(benchmark::State& state) {
    const PhCircleShape a(0.5);
    const PhCircleShape b(0.5);
    const PhTransform xfA = at(0, 0, 0);
    const PhTransform xfB = at(0.9, 0.1, 0);
    PhManifold manifold;
    for (auto _ : state) {
        PhCollision::collideCircles(manifold, a, xfA, b, xfB);
        benchmark::DoNotOptimize(manifold.m_pointCount);
    }
}

} // namespace

BENCHMARK(BM_CollidePolygons)->DenseRange(0, 4)->Apply(bench::fixedIterations);
BENCHMARK(BM_CollideCirclesReference);
