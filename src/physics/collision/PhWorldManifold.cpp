/*
 * Reduces the contact to a single point by averaging its two stored world points.
 */
#include "physics/collision/PhWorldManifold.h"

namespace physics::collision {

using common::math::PhVec2;

PhVec2 PhWorldManifold::getPoint() const {
    return {(m_points[0].x + m_points[1].x) * 0.5, (m_points[0].y + m_points[1].y) * 0.5};
}

} // namespace physics::collision
