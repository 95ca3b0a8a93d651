#pragma once

#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/joints/PhJointDef.h"

namespace physics::dynamics::joints {

// Defines a line joint: an anchor of body B kept on a line fixed in body A, with an optional translation
// limit and motor along the line.
class PhLineJointDef : public PhJointDef {
public:
    PhLineJointDef();

    // Both anchors from one world point and the axis turned into bodyA's frame. The axis is not
    // normalised: pass a unit axis. The anchors are copied out of the pool temporaries of getLocalPoint.
    void initialize(PhBody* bA, PhBody* bB, const common::math::PhVec2& anchor,
                    const common::math::PhVec2& axis);

    common::math::PhVec2 localAnchorA;     // in bodyA's frame, metres
    common::math::PhVec2 localAnchorB;     // the same point in bodyB's frame
    common::math::PhVec2 localAxisA{1, 0}; // the line's direction in bodyA's frame, of unit length
    bool enableLimit = false;
    double lowerTranslation = 0; // metres
    double upperTranslation = 0; // metres
    bool enableMotor = false;
    double maxMotorForce = 0;
    double motorSpeed = 0; // metres per second
};

} // namespace physics::dynamics::joints
