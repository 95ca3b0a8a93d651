/*
 * Maintains one to three points of the difference B - A and finds which part of their hull lies
 * nearest the origin. readCache rebuilds the vertices from remembered indices under the current
 * transforms. solve2 and solve3 then drop vertices that do not support the closest point and
 * weight the rest. getClosestPoint and getWitnessPoints blend with those weights, so with two or
 * three vertices a solver must run first. The live vertices fill the front of m_vertices up to
 * m_count, and writeCache keeps their indices and size for a later query.
 */
#include "physics/collision/PhSimplex.h"

#include "physics/collision/PhDistanceProxy.h"
#include "physics/collision/PhSimplexCache.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"

namespace physics::collision {

using common::PhSettings;
using common::math::PhMath;
using common::math::PhTransform;
using common::math::PhVec2;

namespace {

double cross(const PhVec2& a, const PhVec2& b) {
    return a.x * b.y - a.y * b.x;
}

void loadVertex(PhSimplexVertex& v, const PhDistanceProxy& proxyA, const PhTransform& transformA,
                const PhDistanceProxy& proxyB, const PhTransform& transformB) {
    v.wA = PhMath::mulX(transformA, proxyA.getVertex(v.indexA));
    v.wB = PhMath::mulX(transformB, proxyB.getVertex(v.indexB));
    v.w = v.wB - v.wA;
}

} // namespace

void PhSimplex::readCache(const PhSimplexCache& cache, const PhDistanceProxy& proxyA,
                          const PhTransform& transformA, const PhDistanceProxy& proxyB,
                          const PhTransform& transformB) {
    PhSettings::phAssert(0 <= cache.count && cache.count <= 3);
    // A cache not in use holds no simplex, whatever its count says.
    m_count = cache.useCache ? cache.count : 0;
    if (m_count > 0) {
        for (int i = 0; i < m_count; ++i) {
            PhSimplexVertex& v = m_vertices[i];
            v.indexA = cache.indexA[i];
            v.indexB = cache.indexB[i];
            loadVertex(v, proxyA, transformA, proxyB, transformB);
            v.a = 0.0;
        }
        if (m_count > 1) {
            const double metric1 = cache.metric;
            const double metric2 = getMetric();
            // The old indices are dropped when the size they span now differs from the stored one
            // by more than a factor of two, as they are then a poor starting point. With metric1 =
            // 2, values from 1 to 4 pass. One vertex skips this test because its metric is 0.
            if (metric2 < PhMath::MIN_VALUE || metric2 < 0.5 * metric1 || metric2 > 2.0 * metric1) {
                m_count = 0;
            }
        }
    }
    // Vertex 0 of each shape is the fallback, so the simplex leaves here with at least one vertex.
    // Its weight needs no value: the one-vertex cases read w, wA and wB directly.
    if (m_count == 0) {
        m_v1.indexA = 0;
        m_v1.indexB = 0;
        loadVertex(m_v1, proxyA, transformA, proxyB, transformB);
        m_count = 1;
    }
}

void PhSimplex::writeCache(PhSimplexCache& cache) const {
    if (!cache.useCache) {
        return;
    }
    cache.metric = getMetric();
    cache.count = m_count;
    for (int i = 0; i < m_count; ++i) {
        cache.indexA[i] = m_vertices[i].indexA;
        cache.indexB[i] = m_vertices[i].indexB;
    }
}

PhVec2 PhSimplex::getSearchDirection() const {
    switch (m_count) {
    case 1:
        return m_v1.w.getNegative();
    case 2: {
        const PhVec2 e12 = m_v2.w - m_v1.w;
        // The sign tells on which side of e12 the origin lies, and the perpendicular on that side
        // is returned. For w1 = (-1, -1) and w2 = (1, -1) it is 2 * 1 - 0 * 1 = 2, so the origin
        // is to the left.
        const double sgn = cross(e12, m_v1.w.getNegative());
        if (sgn > 0.0) {
            return PhMath::crossFV(1.0, e12);
        }
        return PhMath::crossVF(e12, 1.0);
    }
    default:
        PhSettings::phAssert(false);
        return {};
    }
}

PhVec2 PhSimplex::getClosestPoint() const {
    switch (m_count) {
    case 1:
        return m_v1.w;
    case 2:
        return {m_v1.a * m_v1.w.x + m_v2.a * m_v2.w.x, m_v1.a * m_v1.w.y + m_v2.a * m_v2.w.y};
    default:
        PhSettings::phAssert(false);
        return {};
    }
}

void PhSimplex::getWitnessPoints(PhVec2& pA, PhVec2& pB) const {
    switch (m_count) {
    case 1:
        pA = m_v1.wA;
        pB = m_v1.wB;
        break;
    case 2:
        pA.set(m_v1.a * m_v1.wA.x + m_v2.a * m_v2.wA.x, m_v1.a * m_v1.wA.y + m_v2.a * m_v2.wA.y);
        pB.set(m_v1.a * m_v1.wB.x + m_v2.a * m_v2.wB.x, m_v1.a * m_v1.wB.y + m_v2.a * m_v2.wB.y);
        break;
    case 3:
        pA.set(m_v1.a * m_v1.wA.x + m_v2.a * m_v2.wA.x + m_v3.a * m_v3.wA.x,
               m_v1.a * m_v1.wA.y + m_v2.a * m_v2.wA.y + m_v3.a * m_v3.wA.y);
        // Three vertices remain only when the origin is inside the triangle. The blended points on
        // A and B then differ by a blended w of zero, so one sum serves both.
        pB = pA;
        break;
    default:
        PhSettings::phAssert(false);
    }
}

double PhSimplex::getMetric() const {
    switch (m_count) {
    case 1:
        return 0.0;
    case 2:
        return (m_v1.w - m_v2.w).length();
    case 3:
        // The cross product is twice the triangle's area, negative when the vertices run
        // clockwise.
        return cross(m_v2.w - m_v1.w, m_v3.w - m_v1.w);
    default:
        PhSettings::phAssert(false);
        return 0.0;
    }
}

void PhSimplex::solve2() {
    const PhVec2 w1 = m_v1.w;
    const PhVec2 w2 = m_v2.w;
    const PhVec2 e12 = w2 - w1;

    const double d12_2 = -PhMath::dot(w1, e12);
    // The origin projects onto the line at or before w1, so w1 alone is closest.
    if (d12_2 <= 0.0) {
        m_v1.a = 1.0;
        m_count = 1;
        return;
    }
    const double d12_1 = PhMath::dot(w2, e12);
    if (d12_1 <= 0.0) {
        m_v2.a = 1.0;
        m_count = 1;
        // The survivor moves to the first slot, because the one-vertex cases read only m_v1.
        m_v1.set(m_v2);
        return;
    }
    // For w1 = (-1, 1) and w2 = (3, 1), d12_1 = 12 and d12_2 = 4 give weights 0.75 and 0.25, hence
    // the closest point (0, 1).
    const double inv_d12 = 1.0 / (d12_1 + d12_2);
    m_v1.a = d12_1 * inv_d12;
    m_v2.a = d12_2 * inv_d12;
    m_count = 2;
}

void PhSimplex::solve3() {
    const PhVec2 w1 = m_v1.w;
    const PhVec2 w2 = m_v2.w;
    const PhVec2 w3 = m_v3.w;

    const PhVec2 e12 = w2 - w1;
    const double d12_1 = PhMath::dot(w2, e12);
    const double d12_2 = -PhMath::dot(w1, e12);

    const PhVec2 e13 = w3 - w1;
    const double d13_1 = PhMath::dot(w3, e13);
    const double d13_2 = -PhMath::dot(w1, e13);

    const PhVec2 e23 = w3 - w2;
    const double d23_1 = PhMath::dot(w3, e23);
    const double d23_2 = -PhMath::dot(w2, e23);

    // The factor n123 cancels the winding, so for either vertex order d123_3 <= 0 means that the
    // origin is not on w3's side of edge 12; the other two work alike.
    const double n123 = cross(e12, e13);
    const double d123_1 = n123 * cross(w2, w3);
    const double d123_2 = n123 * cross(w3, w1);
    const double d123_3 = n123 * cross(w1, w2);

    if (d12_2 <= 0.0 && d13_2 <= 0.0) {
        m_v1.a = 1.0;
        m_count = 1;
        return;
    }
    if (d12_1 > 0.0 && d12_2 > 0.0 && d123_3 <= 0.0) {
        const double inv_d12 = 1.0 / (d12_1 + d12_2);
        m_v1.a = d12_1 * inv_d12;
        m_v2.a = d12_2 * inv_d12;
        m_count = 2;
        return;
    }
    if (d13_1 > 0.0 && d13_2 > 0.0 && d123_2 <= 0.0) {
        const double inv_d13 = 1.0 / (d13_1 + d13_2);
        m_v1.a = d13_1 * inv_d13;
        m_v3.a = d13_2 * inv_d13;
        m_count = 2;
        // The solved pair must sit in the first two slots, so w3 overwrites the dropped w2.
        m_v2.set(m_v3);
        return;
    }
    if (d12_1 <= 0.0 && d23_2 <= 0.0) {
        m_v2.a = 1.0;
        m_count = 1;
        m_v1.set(m_v2);
        return;
    }
    if (d13_1 <= 0.0 && d23_1 <= 0.0) {
        m_v3.a = 1.0;
        m_count = 1;
        m_v1.set(m_v3);
        return;
    }
    if (d23_1 > 0.0 && d23_2 > 0.0 && d123_1 <= 0.0) {
        const double inv_d23 = 1.0 / (d23_1 + d23_2);
        m_v2.a = d23_1 * inv_d23;
        m_v3.a = d23_2 * inv_d23;
        m_count = 2;
        m_v1.set(m_v3);
        return;
    }
    // The origin is inside. For (-1, -1), (1, -1), (0, 1) the terms are 4, 4 and 8, giving weights
    // 0.25, 0.25 and 0.5.
    const double inv_d123 = 1.0 / (d123_1 + d123_2 + d123_3);
    m_v1.a = d123_1 * inv_d123;
    m_v2.a = d123_2 * inv_d123;
    m_v3.a = d123_3 * inv_d123;
    m_count = 3;
}

} // namespace physics::collision
