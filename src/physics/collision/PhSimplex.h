#pragma once

#include "physics/collision/PhSimplexVertex.h"
#include "physics/common/math/PhTransform.h"
#include "physics/common/math/PhVec2.h"

#include <array>

namespace physics::collision {

class PhDistanceProxy;
class PhSimplexCache;

// The simplex of the distance routine: up to three points of the Minkowski difference B - A.
class PhSimplex {
public:
    PhSimplex() = default;
    PhSimplex(const PhSimplex&) = delete;
    PhSimplex& operator=(const PhSimplex&) = delete;

    void readCache(const PhSimplexCache& cache, const PhDistanceProxy& proxyA,
                   const common::math::PhTransform& transformA, const PhDistanceProxy& proxyB,
                   const common::math::PhTransform& transformB);
    void writeCache(PhSimplexCache& cache) const;
    common::math::PhVec2 getSearchDirection() const;
    common::math::PhVec2 getClosestPoint() const;
    void getWitnessPoints(common::math::PhVec2& pA, common::math::PhVec2& pB) const;
    double getMetric() const;
    // Closest point of the segment to the origin; may drop to one vertex.
    void solve2();
    // Closest point of the triangle to the origin; may drop to one or two vertices.
    void solve3();

    std::array<PhSimplexVertex, 3> m_vertices;
    PhSimplexVertex& m_v1 = m_vertices[0];
    PhSimplexVertex& m_v2 = m_vertices[1];
    PhSimplexVertex& m_v3 = m_vertices[2];
    int m_count = 0;
};

} // namespace physics::collision
