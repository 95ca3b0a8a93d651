#pragma once

#include "physics/collision/PhContactID.h"
#include "physics/common/math/PhVec2.h"

namespace physics::collision {

// One contact point of a manifold, with the impulses the contact solver accumulates on it.
class PhManifoldPoint {
public:
    // Local point (0, 0), both impulses 0, key 0.
    void reset();
    // Copies the local point and impulses and takes the other's key.
    void set(const PhManifoldPoint& other);

    common::math::PhVec2 m_localPoint; // in the frame named by the manifold's type
    double m_normalImpulse = 0;
    double m_tangentImpulse = 0;
    PhContactID m_id;
};

} // namespace physics::collision
