/*
 * Fills a line joint definition from two bodies, a world anchor and a world axis; both bodies must
 * exist, as they are dereferenced at once.
 */
#include "physics/dynamics/joints/PhLineJointDef.h"

#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "physics/dynamics/joints/detail/JointMath.h"

namespace physics::dynamics::joints {

using common::math::PhVec2;

PhLineJointDef::PhLineJointDef() {
    type = PhJoint::e_lineJoint;
}

void PhLineJointDef::initialize(PhBody* bA, PhBody* bB, const PhVec2& anchor, const PhVec2& axis) {
    bodyA = bA;
    bodyB = bB;
    localAnchorA.setV(bodyA->getLocalPoint(anchor));
    localAnchorB.setV(bodyB->getLocalPoint(anchor));
    // Only body A's rotation matters for a direction: with A turned by 90 degrees, world (0, 1)
    // becomes (1, 0).
    localAxisA = detail::localVector(*bodyA, axis);
}

} // namespace physics::dynamics::joints
