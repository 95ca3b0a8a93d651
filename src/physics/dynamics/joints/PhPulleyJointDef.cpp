/*
 * Fills in a pulley definition, either with defaults or from a pose of two bodies whose current
 * rope lengths become the reference lengths.
 */
#include "physics/dynamics/joints/PhPulleyJointDef.h"

#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "physics/dynamics/joints/PhPulleyJoint.h"

namespace physics::dynamics::joints {

using common::math::PhVec2;

PhPulleyJointDef::PhPulleyJointDef() {
    type = PhJoint::e_pulleyJoint;
    // Bodies hanging from one rope usually may touch each other.
    collideConnected = true;
}

void PhPulleyJointDef::initialize(PhBody* bA, PhBody* bB, const PhVec2& groundA, const PhVec2& groundB,
                                  const PhVec2& anchorA, const PhVec2& anchorB, double r) {
    bodyA = bA;
    bodyB = bB;
    groundAnchorA.setV(groundA);
    groundAnchorB.setV(groundB);
    localAnchorA.setV(bodyA->getLocalPoint(anchorA));
    localAnchorB.setV(bodyB->getLocalPoint(anchorB));
    lengthA = (anchorA - groundA).length();
    lengthB = (anchorB - groundB).length();
    ratio = r;
    const double C = lengthA + ratio * lengthB;
    // Each maximum is the length at which a taut rope leaves the other side its minimum. Sides of
    // 5 and 4 with ratio 2 give C = 13, maxLengthA = 9 and maxLengthB = 5.5.
    maxLengthA = C - ratio * PhPulleyJoint::ph_minPulleyLength;
    maxLengthB = (C - PhPulleyJoint::ph_minPulleyLength) / ratio;
}

} // namespace physics::dynamics::joints
