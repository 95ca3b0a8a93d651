#pragma once

#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/joints/PhJointDef.h"

namespace physics::dynamics::joints {

// Defines a weld joint: two bodies glued at an anchor and held at a reference angle.
class PhWeldJointDef : public PhJointDef {
public:
    PhWeldJointDef();

    // Both anchors from one world point (copied out of the pool temporaries of getLocalPoint), the
    // reference angle from the bodies' angles now.
    void initialize(PhBody* bA, PhBody* bB, const common::math::PhVec2& anchor);

    common::math::PhVec2 localAnchorA; // in bodyA's frame
    common::math::PhVec2 localAnchorB; // in bodyB's frame
    double referenceAngle = 0;         // bodyB's angle minus bodyA's, radians
};

} // namespace physics::dynamics::joints
