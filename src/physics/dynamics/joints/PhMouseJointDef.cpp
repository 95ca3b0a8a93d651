/*
 * Sets the type by which PhJoint::create picks the joint to build.
 */
#include "physics/dynamics/joints/PhMouseJointDef.h"

#include "physics/dynamics/joints/PhJoint.h"

namespace physics::dynamics::joints {

PhMouseJointDef::PhMouseJointDef() {
    type = PhJoint::e_mouseJoint;
}

} // namespace physics::dynamics::joints
