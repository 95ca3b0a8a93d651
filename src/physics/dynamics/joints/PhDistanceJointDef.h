#pragma once

#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/joints/PhJointDef.h"

namespace physics::dynamics::joints {

// Defines a distance joint: two local anchors held at a rest length, rigid or as a damped spring.
class PhDistanceJointDef : public PhJointDef {
public:
    PhDistanceJointDef();

    // Anchors from two world points, the rest length their distance; rigid again (frequency and damping
    // ratio 0).
    void initialize(PhBody* bA, PhBody* bB, const common::math::PhVec2& anchorA,
                    const common::math::PhVec2& anchorB);

    common::math::PhVec2 localAnchorA; // in bodyA's frame
    common::math::PhVec2 localAnchorB; // in bodyB's frame
    double length = 1.0;               // metres
    double frequencyHz = 0;            // 0 means rigid
    double dampingRatio = 0;           // 0 none, 1 critical
};

} // namespace physics::dynamics::joints
