#pragma once

#include "physics/common/math/PhMat33.h"
#include "physics/common/math/PhVec2.h"
#include "physics/common/math/PhVec3.h"
#include "physics/dynamics/joints/PhJoint.h"

namespace physics::dynamics::joints {

class PhWeldJointDef;

// Glues two bodies together: an anchor of body A held on an anchor of body B and the relative angle at a
// reference angle, solved together as one 3-by-3 block.
class PhWeldJoint : public PhJoint {
public:
    explicit PhWeldJoint(const PhWeldJointDef& def);

    common::math::PhVec2 getAnchorA() override;
    common::math::PhVec2 getAnchorB() override;
    common::math::PhVec2 getReactionForce(double inv_dt) override;
    double getReactionTorque(double inv_dt) override;
    void initVelocityConstraints(const PhTimeStep& step) override;
    void solveVelocityConstraints(const PhTimeStep& step) override;
    bool solvePositionConstraints(double baumgarte) override;

    common::math::PhVec2 m_localAnchorA;
    common::math::PhVec2 m_localAnchorB;
    double m_referenceAngle = 0;
    common::math::PhVec3 m_impulse; // x, y linear, z angular; kept for warm starting
    common::math::PhMat33 m_mass;   // the block's effective-mass matrix K, not inverted

private:
    // K from the arms rA and rB into m_mass.
    void buildK(const common::math::PhVec2& rA, const common::math::PhVec2& rB);
};

} // namespace physics::dynamics::joints
