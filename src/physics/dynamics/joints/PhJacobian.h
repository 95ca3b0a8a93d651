#pragma once

#include "physics/common/math/PhVec2.h"

namespace physics::dynamics::joints {

// One constraint row over two bodies: a linear and an angular part for each body.
class PhJacobian {
public:
    void setZero();
    // Copies the components of x1 and x2.
    void set(const common::math::PhVec2& x1, double a1, const common::math::PhVec2& x2, double a2);
    // The row applied to two bodies' linear and angular velocities: the velocity of the constraint.
    double compute(const common::math::PhVec2& x1, double a1, const common::math::PhVec2& x2,
                   double a2) const;

    common::math::PhVec2 linearA;
    double angularA = 0;
    common::math::PhVec2 linearB;
    double angularB = 0;
};

} // namespace physics::dynamics::joints
