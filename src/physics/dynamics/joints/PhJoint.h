#pragma once

#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/joints/PhJointEdge.h"

#include <any>
#include <memory>

namespace physics::dynamics {
class PhBody;
class PhTimeStep;
} // namespace physics::dynamics

namespace physics::dynamics::joints {

class PhJointDef;

// A constraint between two bodies. The world keeps its joints in a list and drives every joint of an
// island through the virtual solver steps.
class PhJoint {
public:
    static constexpr int e_unknownJoint = 0;
    static constexpr int e_revoluteJoint = 1;
    static constexpr int e_prismaticJoint = 2;
    static constexpr int e_distanceJoint = 3;
    static constexpr int e_pulleyJoint = 4;
    static constexpr int e_mouseJoint = 5;
    static constexpr int e_gearJoint = 6;
    static constexpr int e_lineJoint = 7;
    static constexpr int e_weldJoint = 8;
    static constexpr int e_frictionJoint = 9;

    static constexpr int e_inactiveLimit = 0;
    static constexpr int e_atLowerLimit = 1;
    static constexpr int e_atUpperLimit = 2;
    static constexpr int e_equalLimits = 3;

    // The joint of the type that def.type names. Throws "Assertion Failed" when the two bodies are the same
    // (both missing included) and "Invalid Cast" when the definition is not of its type's class. Traces
    // and makes none for an unlisted type, a missing body, a pulley without two bodies with mass or
    // without a positive ratio, and a gear without two live joints on two different bodies.
    static std::unique_ptr<PhJoint> create(const PhJointDef& def);
    // The world's destroyJoint calls it: the joint stays a valid object, but counts as destroyed from now
    // on and a gear coupled to it lets go.
    static void destroy(PhJoint* joint);

    // Throws "Assertion Failed" when the definition's two bodies are the same.
    explicit PhJoint(const PhJointDef& def);
    virtual ~PhJoint() = default;
    PhJoint(const PhJoint&) = delete;
    PhJoint& operator=(const PhJoint&) = delete;

    // World anchor points on body A and body B; the base has none and answers (0, 0).
    virtual common::math::PhVec2 getAnchorA();
    virtual common::math::PhVec2 getAnchorB();
    // The force and torque applied to body B in the last step.
    virtual common::math::PhVec2 getReactionForce(double inv_dt);
    virtual double getReactionTorque(double inv_dt);
    virtual void initVelocityConstraints(const PhTimeStep& step);
    virtual void solveVelocityConstraints(const PhTimeStep& step);
    // True when the joint's position error is within its tolerance.
    virtual bool solvePositionConstraints(double baumgarte);
    void finalizeVelocityConstraints() {}

    int getType() const { return m_type; }
    PhBody* getBodyA() const { return m_bodyA; }
    PhBody* getBodyB() const { return m_bodyB; }
    PhJoint* getNext() const { return m_next; }
    const std::any& getUserData() const { return m_userData; }
    void setUserData(std::any data) { m_userData = std::move(data); }
    bool isActive() const;
    bool isDestroyed() const { return !m_alive; }
    // Expires when the joint is destroyed or freed, so a joint that refers to this one can tell.
    std::weak_ptr<const int> lifeToken() const { return m_alive; }

    int m_type = 0;
    PhJoint* m_prev = nullptr;
    PhJoint* m_next = nullptr;
    PhJointEdge m_edgeA;
    PhJointEdge m_edgeB;
    PhBody* m_bodyA = nullptr;
    PhBody* m_bodyB = nullptr;
    bool m_islandFlag = false;
    bool m_collideConnected = false;
    std::any m_userData;
    // Per-step copies of the bodies' mass data, kept by the joint types that cache them.
    common::math::PhVec2 m_localCenterA;
    common::math::PhVec2 m_localCenterB;
    double m_invMassA = 0;
    double m_invMassB = 0;
    double m_invIA = 0;
    double m_invIB = 0;
    int ID = 0; // the engine's joint ID, written after creation

private:
    std::shared_ptr<const int> m_alive;
};

} // namespace physics::dynamics::joints
