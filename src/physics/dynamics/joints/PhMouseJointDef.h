#pragma once

#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/joints/PhJointDef.h"

namespace physics::dynamics::joints {

// Defines a mouse joint: bodyB is pulled towards a target point by a soft spring of bounded force.
// bodyA may be any other body: it takes part only in the joint graph.
class PhMouseJointDef : public PhJointDef {
public:
    PhMouseJointDef();

    common::math::PhVec2 target; // world coordinates
    double maxForce = 0.0;
    double frequencyHz = 5.0;
    double dampingRatio = 0.7; // 1 is critical damping
};

} // namespace physics::dynamics::joints
