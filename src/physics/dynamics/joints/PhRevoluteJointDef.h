#pragma once

#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/joints/PhJointDef.h"

namespace physics::dynamics::joints {

// Defines a revolute joint: one point shared by two bodies, with an optional angle limit and motor.
class PhRevoluteJointDef : public PhJointDef {
public:
    PhRevoluteJointDef();

    // Both anchors from one world point, the reference angle from the bodies' angles now. The anchors are
    // copied out of the pool temporaries of getLocalPoint, so later draws from the pool leave them alone.
    void initialize(PhBody* bA, PhBody* bB, const common::math::PhVec2& anchor);

    common::math::PhVec2 localAnchorA; // in bodyA's frame, metres
    common::math::PhVec2 localAnchorB; // the same point in bodyB's frame
    double referenceAngle = 0;         // bodyB's angle minus bodyA's at joint angle 0, radians
    bool enableLimit = false;
    double lowerAngle = 0; // radians
    double upperAngle = 0; // radians
    bool enableMotor = false;
    double motorSpeed = 0; // radians per second
    double maxMotorTorque = 0;
};

} // namespace physics::dynamics::joints
