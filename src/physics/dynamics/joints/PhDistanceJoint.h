#pragma once

#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/joints/PhJoint.h"

namespace physics::dynamics::joints {

class PhDistanceJointDef;

// Holds an anchor of body A and an anchor of body B at a rest length, like a massless rod with a ball
// joint at each end. With a positive frequency it is a damped spring instead and makes no position
// correction.
class PhDistanceJoint : public PhJoint {
public:
    explicit PhDistanceJoint(const PhDistanceJointDef& def);

    common::math::PhVec2 getAnchorA() override;
    common::math::PhVec2 getAnchorB() override;
    common::math::PhVec2 getReactionForce(double inv_dt) override;
    double getReactionTorque(double inv_dt) override;
    void initVelocityConstraints(const PhTimeStep& step) override;
    void solveVelocityConstraints(const PhTimeStep& step) override;
    bool solvePositionConstraints(double baumgarte) override;

    // The setters only store the value; it counts from the next step's set-up and wakes no body.
    double getLength() const { return m_length; }
    void setLength(double length) { m_length = length; }
    double getFrequency() const { return m_frequencyHz; }
    void setFrequency(double hz) { m_frequencyHz = hz; }
    double getDampingRatio() const { return m_dampingRatio; }
    void setDampingRatio(double ratio) { m_dampingRatio = ratio; }

    common::math::PhVec2 m_localAnchor1;
    common::math::PhVec2 m_localAnchor2;
    common::math::PhVec2 m_u; // unit direction from anchor A to anchor B, as last measured
    double m_frequencyHz = 0;
    double m_dampingRatio = 0;
    double m_gamma = 0;
    double m_bias = 0;
    double m_impulse = 0; // accumulated along m_u, kept for warm starting
    double m_mass = 0;    // effective mass along m_u, softened when the joint is soft
    double m_length = 0;
};

} // namespace physics::dynamics::joints
