#pragma once

#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/joints/PhJointDef.h"

namespace physics::dynamics::joints {

// Defines a prismatic joint: body B slides along an axis fixed in body A at a fixed relative angle, with
// an optional translation limit and motor along the axis.
class PhPrismaticJointDef : public PhJointDef {
public:
    PhPrismaticJointDef();

    // Both anchors from one world point, the axis turned into bodyA's frame (not normalised) and the
    // reference angle from the bodies' angles now. The anchors are copied out of the pool temporaries of
    // getLocalPoint.
    void initialize(PhBody* bA, PhBody* bB, const common::math::PhVec2& anchor,
                    const common::math::PhVec2& axis);

    common::math::PhVec2 localAnchorA;     // in bodyA's frame
    common::math::PhVec2 localAnchorB;     // in bodyB's frame
    common::math::PhVec2 localAxisA{1, 0}; // in bodyA's frame; expected of unit length, never normalised
    double referenceAngle = 0;             // bodyB's angle minus bodyA's that the joint holds, radians
    bool enableLimit = false;
    double lowerTranslation = 0; // metres
    double upperTranslation = 0; // metres
    bool enableMotor = false;
    double maxMotorForce = 0;
    double motorSpeed = 0; // metres per second
};

} // namespace physics::dynamics::joints
