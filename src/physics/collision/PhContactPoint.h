/*
 * Holds the data of a single contact as a plain record that starts out null and zero.
 */
#pragma once

#include "physics/collision/PhContactID.h"
#include "physics/common/math/PhVec2.h"

namespace physics::collision {

namespace shapes {
class PhShape;
}

// One contact point in world terms.
class PhContactPoint {
public:
    // Both shapes are borrowed, so they must outlive any use of these pointers.
    const shapes::PhShape* shape1 = nullptr;
    const shapes::PhShape* shape2 = nullptr;
    common::math::PhVec2 position;
    common::math::PhVec2 velocity;
    common::math::PhVec2 normal;
    double separation = 0;
    double friction = 0;
    double restitution = 0;
    PhContactID id;
};

} // namespace physics::collision
