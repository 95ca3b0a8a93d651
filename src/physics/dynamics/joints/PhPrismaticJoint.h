#pragma once

#include "physics/common/math/PhMat33.h"
#include "physics/common/math/PhVec2.h"
#include "physics/common/math/PhVec3.h"
#include "physics/dynamics/joints/PhJoint.h"

namespace physics::dynamics::joints {

class PhPrismaticJointDef;

// Lets body B slide along an axis fixed in body A and forbids every other relative motion: B's anchor
// stays on the line through A's anchor and the relative angle stays at the reference angle. Optionally
// limits the translation and drives it with a motor of bounded force. Lengths in metres.
class PhPrismaticJoint : public PhJoint {
public:
    explicit PhPrismaticJoint(const PhPrismaticJointDef& def);

    common::math::PhVec2 getAnchorA() override;
    common::math::PhVec2 getAnchorB() override;
    common::math::PhVec2 getReactionForce(double inv_dt) override;
    double getReactionTorque(double inv_dt) override;
    void initVelocityConstraints(const PhTimeStep& step) override;
    void solveVelocityConstraints(const PhTimeStep& step) override;
    bool solvePositionConstraints(double baumgarte) override;

    // The distance of anchor B from anchor A along the axis.
    double getJointTranslation() const;
    // The rate of change of the translation.
    double getJointSpeed() const;
    bool isLimitEnabled() const { return m_enableLimit; }
    double getLowerLimit() const { return m_lowerTranslation; }
    double getUpperLimit() const { return m_upperTranslation; }
    bool isMotorEnabled() const { return m_enableMotor; }
    double getMotorSpeed() const { return m_motorSpeed; }
    // The accumulated motor impulse of the last step, not divided by the step time.
    double getMotorForce() const { return m_motorImpulse; }
    // Each setter wakes both bodies first.
    void enableLimit(bool flag);
    // Unchecked: lower may exceed upper.
    void setLimits(double lower, double upper);
    void enableMotor(bool flag);
    void setMotorSpeed(double speed);
    void setMaxMotorForce(double force);

    common::math::PhVec2 m_localAnchor1;
    common::math::PhVec2 m_localAnchor2;
    common::math::PhVec2 m_localXAxis1; // the axis in body A's frame
    common::math::PhVec2 m_localYAxis1; // its perpendicular in body A's frame
    double m_refAngle = 0;
    common::math::PhVec2 m_axis; // the axis in world coordinates, recomputed by the solver
    common::math::PhVec2 m_perp; // the perpendicular in world coordinates
    double m_s1 = 0;
    double m_s2 = 0;
    double m_a1 = 0;
    double m_a2 = 0;
    common::math::PhMat33 m_K;
    common::math::PhVec3 m_impulse; // x perpendicular, y angular, z limit
    double m_motorMass = 0;
    double m_motorImpulse = 0;
    double m_lowerTranslation = 0;
    double m_upperTranslation = 0;
    double m_maxMotorForce = 0;
    double m_motorSpeed = 0;
    bool m_enableLimit = false;
    bool m_enableMotor = false;
    int m_limitState = e_inactiveLimit;

private:
    void wakeBodies();
    // Applies a linear impulse P with the angular impulses L1 on body A and L2 on body B to the
    // velocities; w1 and w2 stand for the bodies' angular velocities.
    void applyImpulse(const common::math::PhVec2& P, double L1, double L2, double& w1, double& w2);
    // The block matrix from the current s1, s2, a1 and a2.
    void fillK();
};

} // namespace physics::dynamics::joints
