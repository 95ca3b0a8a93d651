#pragma once

#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/joints/PhJointDef.h"

namespace physics::dynamics::joints {

// Defines a friction joint: the relative motion of two bodies at an anchor resisted up to a largest
// force and torque.
class PhFrictionJointDef : public PhJointDef {
public:
    PhFrictionJointDef();

    // Both anchors from one world point, copied out of the pool temporaries of getLocalPoint.
    void initialize(PhBody* bA, PhBody* bB, const common::math::PhVec2& anchor);

    common::math::PhVec2 localAnchorA; // in bodyA's frame
    common::math::PhVec2 localAnchorB; // in bodyB's frame
    double maxForce = 0.0;
    double maxTorque = 0.0;
};

} // namespace physics::dynamics::joints
