#pragma once

#include "physics/common/math/PhMat22.h"
#include "physics/common/math/PhMat33.h"
#include "physics/common/math/PhVec2.h"
#include "physics/common/math/PhVec3.h"
#include "physics/dynamics/joints/PhJoint.h"

namespace physics::dynamics::joints {

class PhRevoluteJointDef;

// Pins two bodies together at one anchor and lets them turn about it; optionally keeps the joint angle
// between two limits and drives the joint speed with a motor of bounded torque. Angles in radians.
class PhRevoluteJoint : public PhJoint {
public:
    explicit PhRevoluteJoint(const PhRevoluteJointDef& def);

    common::math::PhVec2 getAnchorA() override;
    common::math::PhVec2 getAnchorB() override;
    common::math::PhVec2 getReactionForce(double inv_dt) override;
    double getReactionTorque(double inv_dt) override;
    void initVelocityConstraints(const PhTimeStep& step) override;
    void solveVelocityConstraints(const PhTimeStep& step) override;
    bool solvePositionConstraints(double baumgarte) override;

    // Body B's angle minus body A's minus the reference angle, not wrapped.
    double getJointAngle() const;
    double getJointSpeed() const;
    bool isLimitEnabled() const { return m_enableLimit; }
    void enableLimit(bool flag) { m_enableLimit = flag; }
    double getLowerLimit() const { return m_lowerAngle; }
    double getUpperLimit() const { return m_upperAngle; }
    // Unchecked: lower may exceed upper.
    void setLimits(double lower, double upper);
    // Wakes both bodies before it answers.
    bool isMotorEnabled();
    void enableMotor(bool flag) { m_enableMotor = flag; }
    // Wakes both bodies.
    void setMotorSpeed(double speed);
    double getMotorSpeed() const { return m_motorSpeed; }
    void setMaxMotorTorque(double torque) { m_maxMotorTorque = torque; }
    // The largest torque as set, not the torque applied.
    double getMotorTorque() const { return m_maxMotorTorque; }

    // The anchors' arms from the bodies' centres, as initVelocityConstraints found them.
    common::math::PhVec2 m_velocityArm1;
    common::math::PhVec2 m_velocityArm2;
    // Scratch of the limit's velocity step; their contents mean nothing between calls.
    common::math::PhVec3 impulse3;
    common::math::PhVec2 reduced;

    common::math::PhVec2 m_localAnchor1;
    common::math::PhVec2 m_localAnchor2;
    common::math::PhVec3 m_impulse; // x, y of the point constraint, z of the limit
    double m_motorImpulse = 0;
    common::math::PhMat33 m_mass; // of the point and angle constraints, set every step
    double m_pointInvDet = 0;     // m_mass.inverseDet22(), kept for the velocity iterations
    double m_motorMass = 0;
    bool m_enableMotor = false;
    double m_maxMotorTorque = 0;
    double m_motorSpeed = 0;
    bool m_enableLimit = false;
    double m_referenceAngle = 0;
    double m_lowerAngle = 0;
    double m_upperAngle = 0;
    int m_limitState = e_inactiveLimit;

private:
    void wakeBodies();
    // At a limit whose total impulse would change sign: solve the point alone and drop the limit impulse.
    void releaseLimitImpulse(double Cdot1X, double Cdot1Y);
};

} // namespace physics::dynamics::joints
