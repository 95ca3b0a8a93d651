#pragma once

#include "physics/common/math/PhVec2.h"

namespace physics::collision {

// A vertex of the distance simplex: support points on A and B, their difference and its weight.
class PhSimplexVertex {
public:
    void set(const PhSimplexVertex& other) { *this = other; }

    common::math::PhVec2 wA; // support point on A, world
    common::math::PhVec2 wB; // support point on B, world
    common::math::PhVec2 w;  // wB - wA
    double a = 0;            // barycentric coefficient in the closest point
    int indexA = 0;
    int indexB = 0;
};

} // namespace physics::collision
