#include "physics/dynamics/joints/PhJoint.h"

#include "physics/common/PhSettings.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/joints/PhJointDef.h"

namespace physics::dynamics::joints {

using common::PhSettings;
using common::math::PhVec2;

std::unique_ptr<PhJoint> PhJoint::create(const PhJointDef& def) {
    // The joint types join this switch as they are built; until then no type has a class.
    switch (def.type) {
    default:
        return nullptr;
    }
}

void PhJoint::destroy(PhJoint*) {}

PhJoint::PhJoint(const PhJointDef& def) {
    PhSettings::phAssert(def.bodyA != def.bodyB);
    m_type = def.type;
    m_bodyA = def.bodyA;
    m_bodyB = def.bodyB;
    m_collideConnected = def.collideConnected;
    m_userData = def.userData;
}

PhVec2 PhJoint::getAnchorA() {
    return PhVec2();
}

PhVec2 PhJoint::getAnchorB() {
    return PhVec2();
}

PhVec2 PhJoint::getReactionForce(double) {
    return PhVec2();
}

double PhJoint::getReactionTorque(double) {
    return 0;
}

void PhJoint::initVelocityConstraints(const PhTimeStep&) {}

void PhJoint::solveVelocityConstraints(const PhTimeStep&) {}

bool PhJoint::solvePositionConstraints(double) {
    return false;
}

bool PhJoint::isActive() const {
    return m_bodyA->isActive() && m_bodyB->isActive();
}

} // namespace physics::dynamics::joints
