/*
 * Tags the definition with the gear type, by which PhJoint::create picks the class.
 */
#include "physics/dynamics/joints/PhGearJointDef.h"

#include "physics/dynamics/joints/PhJoint.h"

namespace physics::dynamics::joints {

PhGearJointDef::PhGearJointDef() {
    type = PhJoint::e_gearJoint;
}

} // namespace physics::dynamics::joints
