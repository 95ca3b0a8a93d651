/*
 * Stores one constraint row and applies it to two bodies' motion as a sum of products.
 */
#include "physics/dynamics/joints/PhJacobian.h"

#include "physics/common/math/PhMath.h"

namespace physics::dynamics::joints {

using common::math::PhMath;
using common::math::PhVec2;

void PhJacobian::setZero() {
    linearA.setZero();
    angularA = 0;
    linearB.setZero();
    angularB = 0;
}

void PhJacobian::set(const PhVec2& x1, double a1, const PhVec2& x2, double a2) {
    linearA.setV(x1);
    angularA = a1;
    linearB.setV(x2);
    angularB = a2;
}

double PhJacobian::compute(const PhVec2& x1, double a1, const PhVec2& x2, double a2) const {
    // With no linear parts and angular parts -1 and -2, spins of 3 and 1 give -5.
    return PhMath::dot(linearA, x1) + angularA * a1 + PhMath::dot(linearB, x2) + angularB * a2;
}

} // namespace physics::dynamics::joints
