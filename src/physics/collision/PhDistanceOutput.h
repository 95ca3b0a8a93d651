#pragma once

#include "physics/common/math/PhVec2.h"

namespace physics::collision {

// The answer of a distance query: the closest points, their distance and the iterations it took.
class PhDistanceOutput {
public:
    common::math::PhVec2 pointA; // on shape A, world
    common::math::PhVec2 pointB; // on shape B, world
    double distance = 0;
    int iterations = 0;
};

} // namespace physics::collision
