#pragma once

#include "physics/common/math/PhVec2.h"

namespace physics::collision {

// The hit of a ray cast: the surface normal and the hit position as a fraction of p1 to p2.
class PhRayCastOutput {
public:
    common::math::PhVec2 normal;
    double fraction = 0;
};

} // namespace physics::collision
