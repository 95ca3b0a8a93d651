/*
 * Fills a distance joint's definition from two bodies and two world anchor points, storing each
 * anchor in its own body's frame.
 */
#include "physics/dynamics/joints/PhDistanceJointDef.h"

#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/joints/PhJoint.h"

#include <cmath>

namespace physics::dynamics::joints {

using common::math::PhVec2;

PhDistanceJointDef::PhDistanceJointDef() {
    type = PhJoint::e_distanceJoint;
}

void PhDistanceJointDef::initialize(PhBody* bA, PhBody* bB, const PhVec2& anchorA, const PhVec2& anchorB) {
    bodyA = bA;
    bodyB = bB;
    // getLocalPoint hands out pool temporaries: copy each before the next draw.
    localAnchorA.setV(bodyA->getLocalPoint(anchorA));
    localAnchorB.setV(bodyB->getLocalPoint(anchorB));
    const double dX = anchorB.x - anchorA.x;
    const double dY = anchorB.y - anchorA.y;
    // The offset's Pythagorean length: anchors at (1, 2) and (4, 6) differ by (3, 4) and give 5.
    length = std::sqrt(dX * dX + dY * dY);
    frequencyHz = 0;
    dampingRatio = 0;
}

} // namespace physics::dynamics::joints
