/*
 * Measures how far apart two proxies are along an axis derived from a simplex cache. initialize
 * fixes the axis from the cached vertices at one pair of transforms; evaluate then measures along
 * it at other transforms, searching for the deepest vertices anew. initialize has to run first,
 * and the proxies must outlive the use, since only their addresses are kept. Their radii are not
 * subtracted from the result.
 */
#include "physics/collision/PhSeparationFunction.h"

#include "physics/collision/PhDistanceProxy.h"
#include "physics/collision/PhSimplexCache.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"

namespace physics::collision {

using common::PhSettings;
using common::math::PhMath;
using common::math::PhTransform;
using common::math::PhVec2;

void PhSeparationFunction::initialize(const PhSimplexCache& cache, const PhDistanceProxy& proxyA,
                                      const PhTransform& transformA, const PhDistanceProxy& proxyB,
                                      const PhTransform& transformB) {
    m_proxyA = &proxyA;
    m_proxyB = &proxyB;
    const int count = cache.count;
    // The branches below read one or two cached vertex pairs, so other counts are refused.
    PhSettings::phAssert(0 < count && count < 3);

    if (count == 1) {
        m_type = e_points;
        const PhVec2 pointA = PhMath::mulX(transformA, proxyA.getVertex(cache.indexA[0]));
        const PhVec2 pointB = PhMath::mulX(transformB, proxyB.getVertex(cache.indexB[0]));
        // This axis is in world space and does not turn with either shape: A at (0, 0) and B at
        // (3, 4) give (0.6, 0.8).
        m_axis = pointB - pointA;
        m_axis.normalize();
    } else if (cache.indexB[0] == cache.indexB[1]) {
        m_type = e_faceA;
        const PhVec2& localPointA1 = proxyA.getVertex(cache.indexA[0]);
        const PhVec2& localPointA2 = proxyA.getVertex(cache.indexA[1]);
        const PhVec2& localPointB = proxyB.getVertex(cache.indexB[0]);
        m_localPoint.set(0.5 * (localPointA1.x + localPointA2.x), 0.5 * (localPointA1.y + localPointA2.y));
        // The edge's perpendicular in A's own frame, so that evaluate can turn it with A.
        m_axis = PhMath::crossVF(PhMath::subtractVV(localPointA2, localPointA1), 1.0);
        m_axis.normalize();
        const PhVec2 normal = PhMath::mulMV(transformA.R, m_axis);
        const PhVec2 pointA = PhMath::mulX(transformA, m_localPoint);
        const PhVec2 pointB = PhMath::mulX(transformB, localPointB);
        // Points the normal from A's edge towards B, whatever the vertex order, so a gap counts as
        // positive. An offset of (0, 3) against normal (0, -1) gives -3, and the axis is flipped.
        if (PhMath::dot(pointB - pointA, normal) < 0.0) {
            m_axis.negativeSelf();
        }
    } else {
        m_type = e_faceB;
        const PhVec2& localPointB1 = proxyB.getVertex(cache.indexB[0]);
        const PhVec2& localPointB2 = proxyB.getVertex(cache.indexB[1]);
        const PhVec2& localPointA = proxyA.getVertex(cache.indexA[0]);
        m_localPoint.set(0.5 * (localPointB1.x + localPointB2.x), 0.5 * (localPointB1.y + localPointB2.y));
        m_axis = PhMath::crossVF(PhMath::subtractVV(localPointB2, localPointB1), 1.0);
        m_axis.normalize();
        const PhVec2 normal = PhMath::mulMV(transformB.R, m_axis);
        const PhVec2 pointB = PhMath::mulX(transformB, m_localPoint);
        const PhVec2 pointA = PhMath::mulX(transformA, localPointA);
        // The mirrored rule: the normal points from B's edge towards A.
        if (PhMath::dot(pointA - pointB, normal) < 0.0) {
            m_axis.negativeSelf();
        }
    }
}

// The result is signed: positive for a gap along the axis, negative for an overlap.
double PhSeparationFunction::evaluate(const PhTransform& transformA, const PhTransform& transformB) const {
    switch (m_type) {
    case e_points: {
        // The transposed rotations bring the world axis into each shape's frame. A is searched
        // along it and B against it, which finds the vertices that reach farthest towards each
        // other.
        const PhVec2 axisA = PhMath::mulTMV(transformA.R, m_axis);
        const PhVec2 axisB = PhMath::mulTMV(transformB.R, m_axis.getNegative());
        const PhVec2 pointA = PhMath::mulX(transformA, m_proxyA->getSupportVertex(axisA));
        const PhVec2 pointB = PhMath::mulX(transformB, m_proxyB->getSupportVertex(axisB));
        return PhMath::dot(pointB - pointA, m_axis);
    }
    case e_faceA: {
        // The normal and the edge's midpoint move with A, so only B needs a vertex search, against
        // the normal.
        const PhVec2 normal = PhMath::mulMV(transformA.R, m_axis);
        const PhVec2 pointA = PhMath::mulX(transformA, m_localPoint);
        const PhVec2 axisB = PhMath::mulTMV(transformB.R, normal.getNegative());
        const PhVec2 pointB = PhMath::mulX(transformB, m_proxyB->getSupportVertex(axisB));
        return PhMath::dot(pointB - pointA, normal);
    }
    case e_faceB: {
        const PhVec2 normal = PhMath::mulMV(transformB.R, m_axis);
        const PhVec2 pointB = PhMath::mulX(transformB, m_localPoint);
        const PhVec2 axisA = PhMath::mulTMV(transformA.R, normal.getNegative());
        const PhVec2 pointA = PhMath::mulX(transformA, m_proxyA->getSupportVertex(axisA));
        return PhMath::dot(pointA - pointB, normal);
    }
    default:
        PhSettings::phAssert(false);
        return 0.0;
    }
}

} // namespace physics::collision
