/*
 * Fills a prismatic joint definition from the current pose of two bodies, which must both exist,
 * so that the joint starts with zero translation.
 */
#include "physics/dynamics/joints/PhPrismaticJointDef.h"

#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "physics/dynamics/joints/detail/JointMath.h"

namespace physics::dynamics::joints {

using common::math::PhVec2;

PhPrismaticJointDef::PhPrismaticJointDef() {
    type = PhJoint::e_prismaticJoint;
}

void PhPrismaticJointDef::initialize(PhBody* bA, PhBody* bB, const PhVec2& anchor, const PhVec2& axis) {
    bodyA = bA;
    bodyB = bB;
    localAnchorA.setV(bodyA->getLocalPoint(anchor));
    localAnchorB.setV(bodyB->getLocalPoint(anchor));
    localAxisA = detail::localVector(*bodyA, axis);
    // A plain difference, not wrapped to one turn: angles of 0.5 and 0.2 give 0.3.
    referenceAngle = bodyB->getAngle() - bodyA->getAngle();
}

} // namespace physics::dynamics::joints
