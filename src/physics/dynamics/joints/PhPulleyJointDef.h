#pragma once

#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/joints/PhJointDef.h"

namespace physics::dynamics::joints {

// Defines a pulley joint: two bodies hanging from one rope over two ground anchors fixed in the world.
// Both bodies must be dynamic and the ratio positive; the world refuses any other pulley.
class PhPulleyJointDef : public PhJointDef {
public:
    PhPulleyJointDef();

    // All points in world coordinates; the lengths from the anchors' distances to their ground anchors
    // and the maximum lengths that leave the other side its shortest length. The anchors are copied out
    // of the pool temporaries of getLocalPoint.
    void initialize(PhBody* bA, PhBody* bB, const common::math::PhVec2& groundA,
                    const common::math::PhVec2& groundB, const common::math::PhVec2& anchorA,
                    const common::math::PhVec2& anchorB, double r);

    common::math::PhVec2 groundAnchorA{-1, 1}; // world coordinates
    common::math::PhVec2 groundAnchorB{1, 1};  // world coordinates
    common::math::PhVec2 localAnchorA{-1, 0};  // in bodyA's frame
    common::math::PhVec2 localAnchorB{1, 0};   // in bodyB's frame
    double lengthA = 0;                        // side 1 in the reference pose, metres
    double maxLengthA = 0;
    double lengthB = 0; // side 2 in the reference pose, metres
    double maxLengthB = 0;
    double ratio = 1.0; // side 2 counts ratio times
};

} // namespace physics::dynamics::joints
