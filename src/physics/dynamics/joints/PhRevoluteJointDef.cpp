/*
 * Sets up a revolute definition from one world anchor, converting it into both bodies' frames so
 * that the current pose has joint angle 0; limit and motor stay as they were.
 */
#include "physics/dynamics/joints/PhRevoluteJointDef.h"

#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/joints/PhJoint.h"

namespace physics::dynamics::joints {

using common::math::PhVec2;

PhRevoluteJointDef::PhRevoluteJointDef() {
    type = PhJoint::e_revoluteJoint;
}

void PhRevoluteJointDef::initialize(PhBody* bA, PhBody* bB, const PhVec2& anchor) {
    bodyA = bA;
    bodyB = bB;
    localAnchorA.setV(bodyA->getLocalPoint(anchor));
    localAnchorB.setV(bodyB->getLocalPoint(anchor));
    referenceAngle = bodyB->getAngle() - bodyA->getAngle();
}

} // namespace physics::dynamics::joints
