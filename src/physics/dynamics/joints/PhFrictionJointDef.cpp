/*
 * Fills a friction joint's definition from one world point, stored as a local anchor on each body;
 * initialize leaves the force and torque limits as they are.
 */
#include "physics/dynamics/joints/PhFrictionJointDef.h"

#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/joints/PhJoint.h"

namespace physics::dynamics::joints {

using common::math::PhVec2;

PhFrictionJointDef::PhFrictionJointDef() {
    type = PhJoint::e_frictionJoint;
}

void PhFrictionJointDef::initialize(PhBody* bA, PhBody* bB, const PhVec2& anchor) {
    bodyA = bA;
    bodyB = bB;
    localAnchorA.setV(bodyA->getLocalPoint(anchor));
    localAnchorB.setV(bodyB->getLocalPoint(anchor));
}

} // namespace physics::dynamics::joints
