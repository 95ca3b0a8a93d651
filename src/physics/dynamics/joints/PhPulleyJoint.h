#pragma once

#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/joints/PhJoint.h"

namespace physics::dynamics::joints {

class PhPulleyJointDef;

// Two bodies hanging from one ideal rope over two pulleys fixed in the world: side 1 from ground anchor A
// to body A's anchor, side 2 from ground anchor B to body B's anchor. The rope only pulls: side 1 plus
// ratio times side 2 stays at most the length fixed at construction, and each side at most its own
// maximum. Lengths in metres.
class PhPulleyJoint : public PhJoint {
public:
    // With one side at its maximum and the rope taut, the other side keeps at least this length.
    static constexpr double ph_minPulleyLength = 2.0;

    explicit PhPulleyJoint(const PhPulleyJointDef& def);

    common::math::PhVec2 getAnchorA() override;
    common::math::PhVec2 getAnchorB() override;
    // Along side 2; the limit impulses do not enter it.
    common::math::PhVec2 getReactionForce(double inv_dt) override;
    // Always 0.
    double getReactionTorque(double inv_dt) override;
    void initVelocityConstraints(const PhTimeStep& step) override;
    void solveVelocityConstraints(const PhTimeStep& step) override;
    bool solvePositionConstraints(double baumgarte) override;

    // The ground anchors in world coordinates.
    common::math::PhVec2 getGroundAnchorA() const;
    common::math::PhVec2 getGroundAnchorB() const;
    // The current lengths of side 1 and side 2.
    double getLength1() const;
    double getLength2() const;
    double getRatio() const { return m_ratio; }

    PhBody* m_ground = nullptr;           // the world's ground body
    common::math::PhVec2 m_groundAnchor1; // relative to the ground body's position
    common::math::PhVec2 m_groundAnchor2;
    common::math::PhVec2 m_localAnchor1;
    common::math::PhVec2 m_localAnchor2;
    common::math::PhVec2 m_u1; // unit direction of side 1, from its ground anchor towards anchor A
    common::math::PhVec2 m_u2; // unit direction of side 2
    double m_constant = 0;     // the longest total the rope allows
    double m_ratio = 0;
    double m_maxLength1 = 0;
    double m_maxLength2 = 0;
    double m_pulleyMass = 0;
    double m_limitMass1 = 0;
    double m_limitMass2 = 0;
    double m_impulse = 0; // the rope's, never negative
    double m_limitImpulse1 = 0;
    double m_limitImpulse2 = 0;
    int m_state = e_inactiveLimit; // slack (inactive) or taut (at upper limit)
    int m_limitState1 = e_inactiveLimit;
    int m_limitState2 = e_inactiveLimit;

private:
    // The rope geometry of one side: writes the unit direction into u and returns the side's length;
    // r receives the anchor's arm.
    double measureSide(const PhBody& body, const common::math::PhVec2& localAnchor,
                       const common::math::PhVec2& groundAnchor, common::math::PhVec2& u,
                       common::math::PhVec2& r) const;
    common::math::PhVec2 groundPosition() const;
};

} // namespace physics::dynamics::joints
