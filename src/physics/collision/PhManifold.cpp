/*
 * Clears and copies manifolds over the whole point array, whatever the point count, so no slot
 * keeps values from an earlier collision.
 */
#include "physics/collision/PhManifold.h"

namespace physics::collision {

void PhManifold::reset() {
    for (PhManifoldPoint& point : m_points) {
        point.reset();
    }
    m_localPlaneNormal.setZero();
    m_localPoint.setZero();
    // 0 is none of e_circles, e_faceA and e_faceB: a reset manifold has no kind.
    m_type = 0;
    m_pointCount = 0;
}

void PhManifold::set(const PhManifold& other) {
    m_pointCount = other.m_pointCount;
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        m_points[i].set(other.m_points[i]);
    }
    m_localPlaneNormal = other.m_localPlaneNormal;
    m_localPoint = other.m_localPoint;
    m_type = other.m_type;
}

PhManifold PhManifold::copy() const {
    PhManifold manifold;
    manifold.set(*this);
    return manifold;
}

} // namespace physics::collision
