#pragma once

#include "physics/common/math/PhMat22.h"
#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/joints/PhJoint.h"

namespace physics::dynamics::joints {

class PhFrictionJointDef;

// Resists the relative translation of two bodies at an anchor up to a largest force and their relative
// rotation up to a largest torque, with no position correction: below the limits it holds, beyond them
// the bodies slide and turn against the largest force and torque.
class PhFrictionJoint : public PhJoint {
public:
    explicit PhFrictionJoint(const PhFrictionJointDef& def);

    common::math::PhVec2 getAnchorA() override;
    common::math::PhVec2 getAnchorB() override;
    common::math::PhVec2 getReactionForce(double inv_dt) override;
    double getReactionTorque(double inv_dt) override;
    void initVelocityConstraints(const PhTimeStep& step) override;
    void solveVelocityConstraints(const PhTimeStep& step) override;
    // Does nothing.
    bool solvePositionConstraints(double baumgarte) override;

    // Stored unchecked; they count from the next velocity iteration.
    void setMaxForce(double force) { m_maxForce = force; }
    double getMaxForce() const { return m_maxForce; }
    void setMaxTorque(double torque) { m_maxTorque = torque; }
    double getMaxTorque() const { return m_maxTorque; }

    common::math::PhVec2 m_localAnchorA;
    common::math::PhVec2 m_localAnchorB;
    common::math::PhMat22 m_linearMass; // of the point constraint, set every step
    double m_angularMass = 0;
    common::math::PhVec2 m_linearImpulse; // accumulated, kept for warm starting
    double m_angularImpulse = 0;
    double m_maxForce = 0;
    double m_maxTorque = 0;
};

} // namespace physics::dynamics::joints
