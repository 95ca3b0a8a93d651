#pragma once

#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/joints/PhJacobian.h"
#include "physics/dynamics/joints/PhJoint.h"

#include <memory>

namespace physics::dynamics::joints {

class PhGearJointDef;
class PhPrismaticJoint;
class PhRevoluteJoint;

// Couples two revolute or prismatic joints so that coordinate1 + ratio * coordinate2 keeps its value at
// construction; a coordinate is a joint angle or a translation. It acts on the second body of each
// joint; the first bodies are the joints' grounds. A gear whose joint is destroyed goes slack: it applies
// nothing from then on.
class PhGearJoint : public PhJoint {
public:
    // Throws "Invalid Cast" for a joint that is neither a revolute nor a prismatic joint.
    explicit PhGearJoint(const PhGearJointDef& def);

    common::math::PhVec2 getAnchorA() override;
    common::math::PhVec2 getAnchorB() override;
    common::math::PhVec2 getReactionForce(double inv_dt) override;
    double getReactionTorque(double inv_dt) override;
    void initVelocityConstraints(const PhTimeStep& step) override;
    void solveVelocityConstraints(const PhTimeStep& step) override;
    // Always true: the gear never holds the position iterations back.
    bool solvePositionConstraints(double baumgarte) override;

    double getRatio() const { return m_ratio; }
    // Changes the ratio only: the constant keeps its value from construction.
    void setRatio(double ratio) { m_ratio = ratio; }
    // False once one of the two coupled joints was destroyed; the gear then reads neither joint nor their
    // grounds again.
    bool isCoupled() const { return !m_joint1Life.expired() && !m_joint2Life.expired(); }

    PhBody* m_ground1 = nullptr; // first body of joint1
    PhBody* m_ground2 = nullptr; // first body of joint2
    PhRevoluteJoint* m_revolute1 = nullptr;
    PhPrismaticJoint* m_prismatic1 = nullptr;
    PhRevoluteJoint* m_revolute2 = nullptr;
    PhPrismaticJoint* m_prismatic2 = nullptr;
    common::math::PhVec2 m_localAnchor1; // on body A, from joint1's second anchor
    common::math::PhVec2 m_localAnchor2; // on body B, from joint2's second anchor
    PhJacobian m_J;
    double m_constant = 0;
    double m_ratio = 0;
    double m_mass = 0;
    double m_impulse = 0;

private:
    // True while both joints live; the first call after one of them is gone lets go of both for good.
    bool holdsJoints();
    double coordinate1() const;
    double coordinate2() const;
    void apply(double impulse, common::math::PhVec2& cA, double& aA, common::math::PhVec2& cB,
               double& aB) const;

    std::weak_ptr<const int> m_joint1Life;
    std::weak_ptr<const int> m_joint2Life;
};

} // namespace physics::dynamics::joints
