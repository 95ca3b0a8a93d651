/*
 * Finds the closest points of two convex shapes by walking a simplex over the difference of their
 * core vertices. The simplex starts from the cache, and each pass reduces it to what matters for
 * the origin, then adds the support vertex found along the new search direction. The loop ends on
 * overlap, on a repeated vertex or at the iteration limit. The witness points are then read off,
 * the cache is written back and the radii are applied if asked for.
 */
#include "physics/collision/PhDistance.h"

#include "physics/collision/PhDistanceInput.h"
#include "physics/collision/PhDistanceOutput.h"
#include "physics/collision/PhDistanceProxy.h"
#include "physics/collision/PhSimplex.h"
#include "physics/collision/PhSimplexCache.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"

#include <algorithm>
#include <array>

namespace physics::collision {

using common::PhSettings;
using common::math::PhMath;
using common::math::PhTransform;
using common::math::PhVec2;

namespace {

constexpr int k_maxIters = 20;

} // namespace

void PhDistance::distance(PhDistanceOutput& output, PhSimplexCache& cache, const PhDistanceInput& input) {
    ++ph_gjkCalls;
    PhSettings::phAssert(input.proxyA != nullptr && input.proxyB != nullptr);
    const PhDistanceProxy& proxyA = *input.proxyA;
    const PhDistanceProxy& proxyB = *input.proxyB;
    const PhTransform& transformA = input.transformA;
    const PhTransform& transformB = input.transformB;

    PhSimplex simplex;
    simplex.readCache(cache, proxyA, transformA, proxyB, transformB);

    std::array<int, 3> saveA{};
    std::array<int, 3> saveB{};
    int iter = 0;
    while (iter < k_maxIters) {
        // The index pairs are saved before solving because the solver may drop vertices, and a
        // dropped pair that comes back must still count as a repeat.
        const int saveCount = simplex.m_count;
        for (int i = 0; i < saveCount; ++i) {
            saveA[i] = simplex.m_vertices[i].indexA;
            saveB[i] = simplex.m_vertices[i].indexB;
        }
        switch (simplex.m_count) {
        case 1:
            break;
        case 2:
            simplex.solve2();
            break;
        case 3:
            simplex.solve3();
            break;
        default:
            PhSettings::phAssert(false);
        }
        // The origin lies inside the simplex: the cores overlap.
        if (simplex.m_count == 3) {
            break;
        }
        const PhVec2 d = simplex.getSearchDirection();

        PhSimplexVertex& vertex = simplex.m_vertices[simplex.m_count];
        // The direction is rotated into each shape's own frame, where the proxy's vertices live. A
        // is searched against d and B along d, which makes w = wB - wA reach furthest along d.
        vertex.indexA = proxyA.getSupport(PhMath::mulTMV(transformA.R, d.getNegative()));
        vertex.wA = PhMath::mulX(transformA, proxyA.getVertex(vertex.indexA));
        vertex.indexB = proxyB.getSupport(PhMath::mulTMV(transformB.R, d));
        vertex.wB = PhMath::mulX(transformB, proxyB.getVertex(vertex.indexB));
        vertex.w = vertex.wB - vertex.wA;

        ++iter;
        ++ph_gjkIters;

        // No new support point means no progress.
        bool duplicate = false;
        for (int i = 0; i < saveCount; ++i) {
            if (vertex.indexA == saveA[i] && vertex.indexB == saveB[i]) {
                duplicate = true;
                break;
            }
        }
        if (duplicate) {
            break;
        }
        // Only a new vertex is counted in. A repeated one stays in the slot past the end, where
        // m_count leaves it out.
        ++simplex.m_count;
    }
    ph_gjkMaxIters = std::max(ph_gjkMaxIters, iter);

    simplex.getWitnessPoints(output.pointA, output.pointB);
    output.distance = (output.pointA - output.pointB).length();
    output.iterations = iter;
    simplex.writeCache(cache);

    if (input.useRadii) {
        const double rA = proxyA.m_radius;
        const double rB = proxyB.m_radius;
        // With radii 1 and 0.5 and cores 4 apart, the distance becomes 2.5, pointA moves 1 towards
        // B and pointB 0.5 towards A. The MIN_VALUE test matters when both radii are 0, as it
        // keeps a vanishing vector from being normalized.
        if (output.distance > rA + rB && output.distance > PhMath::MIN_VALUE) {
            output.distance -= rA + rB;
            PhVec2 normal = output.pointB - output.pointA;
            normal.normalize();
            output.pointA.x += rA * normal.x;
            output.pointA.y += rA * normal.y;
            output.pointB.x -= rB * normal.x;
            output.pointB.y -= rB * normal.y;
        } else {
            // The rounded shapes touch or overlap, so both points meet halfway between the core
            // points and the distance is 0, not negative.
            const PhVec2 p(0.5 * (output.pointA.x + output.pointB.x),
                           0.5 * (output.pointA.y + output.pointB.y));
            output.pointA = p;
            output.pointB = p;
            output.distance = 0.0;
        }
    }
}

} // namespace physics::collision
