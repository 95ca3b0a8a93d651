#pragma once

#include "physics/common/math/PhVec2.h"

namespace physics::collision {

// A ray segment from p1 towards p2; maxFraction is the part of it that counts (1 = all of it).
class PhRayCastInput {
public:
    common::math::PhVec2 p1;
    common::math::PhVec2 p2;
    double maxFraction = 1;

    PhRayCastInput() = default;
    PhRayCastInput(const common::math::PhVec2& start, const common::math::PhVec2& end, double fraction = 1)
        : p1(start), p2(end), maxFraction(fraction) {}
};

} // namespace physics::collision
