/*
 * Clears or copies one contact point; a copy takes the impulses too, so it carries on from what
 * the other had accumulated.
 */
#include "physics/collision/PhManifoldPoint.h"

namespace physics::collision {

void PhManifoldPoint::reset() {
    m_localPoint.setZero();
    m_normalImpulse = 0;
    m_tangentImpulse = 0;
    m_id.set_key(0);
}

void PhManifoldPoint::set(const PhManifoldPoint& other) {
    m_localPoint = other.m_localPoint;
    m_normalImpulse = other.m_normalImpulse;
    m_tangentImpulse = other.m_tangentImpulse;
    m_id.set(other.m_id);
}

} // namespace physics::collision
