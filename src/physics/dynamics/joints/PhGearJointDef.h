#pragma once

#include "physics/dynamics/joints/PhJointDef.h"

namespace physics::dynamics::joints {

class PhJoint;

// Defines a gear joint: two existing revolute or prismatic joints coupled by a ratio. Set bodyA and
// bodyB as well, to two different bodies; the gear joint itself acts on the second bodies of its joints.
class PhGearJointDef : public PhJointDef {
public:
    PhGearJointDef();

    PhJoint* joint1 = nullptr; // a revolute or prismatic joint, not owned
    PhJoint* joint2 = nullptr; // a revolute or prismatic joint, not owned
    double ratio = 1.0;
};

} // namespace physics::dynamics::joints
