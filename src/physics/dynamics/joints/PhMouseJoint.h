#pragma once

#include "physics/common/math/PhMat22.h"
#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/joints/PhJoint.h"

namespace physics::dynamics::joints {

class PhMouseJointDef;

// Pulls one point of body B towards a target in world coordinates through a soft spring with a force
// cap. It acts on body B alone.
class PhMouseJoint : public PhJoint {
public:
    explicit PhMouseJoint(const PhMouseJointDef& def);

    // The target.
    common::math::PhVec2 getAnchorA() override;
    common::math::PhVec2 getAnchorB() override;
    common::math::PhVec2 getReactionForce(double inv_dt) override;
    // Always 0.
    double getReactionTorque(double inv_dt) override;
    void initVelocityConstraints(const PhTimeStep& step) override;
    void solveVelocityConstraints(const PhTimeStep& step) override;
    // Does nothing: the spring feeds the position error back in the velocity iterations.
    bool solvePositionConstraints(double baumgarte) override;

    // The joint's own target: writing its components moves the target without another call.
    common::math::PhVec2& getTarget() { return m_target; }
    // Wakes body B when it sleeps, then takes the target's components.
    void setTarget(const common::math::PhVec2& target);
    double getMaxForce() const { return m_maxForce; }
    void setMaxForce(double maxForce) { m_maxForce = maxForce; }
    double getFrequency() const { return m_frequencyHz; }
    void setFrequency(double hz) { m_frequencyHz = hz; }
    double getDampingRatio() const { return m_dampingRatio; }
    void setDampingRatio(double ratio) { m_dampingRatio = ratio; }

    // Scratch of the velocity set-up.
    common::math::PhMat22 K;
    common::math::PhMat22 K1;
    common::math::PhMat22 K2;

    common::math::PhVec2 m_localAnchor; // the pulled point, in body B's frame
    common::math::PhVec2 m_target;      // world coordinates
    common::math::PhVec2 m_impulse;     // accumulated, kept for warm starting
    common::math::PhMat22 m_mass;       // effective mass, set every step
    common::math::PhVec2 m_C;           // pulled point minus target, at the step's start
    double m_maxForce = 0;
    double m_frequencyHz = 0;
    double m_dampingRatio = 0;
    double m_beta = 0;  // position feedback of the step
    double m_gamma = 0; // softness of the step
};

} // namespace physics::dynamics::joints
