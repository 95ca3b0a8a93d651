/*
 * Solves friction between two bodies at an anchor as two velocity constraints, one on the relative
 * spin and one on the relative anchor velocity. Each step's set-up builds the effective masses and
 * applies the impulses kept from the step before; the velocity iterations then add to those
 * impulses and limit the totals. Set-up has to run before the iterations, which read its masses
 * and its starting impulses. The bodies' velocities are changed in place, A against the impulse
 * and B along it.
 */
#include "physics/dynamics/joints/PhFrictionJoint.h"

#include "physics/common/math/PhMath.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhTimeStep.h"
#include "physics/dynamics/joints/PhFrictionJointDef.h"
#include "physics/dynamics/joints/detail/JointMath.h"

namespace physics::dynamics::joints {

using common::math::PhMat22;
using common::math::PhMath;
using common::math::PhVec2;
using detail::anchorArm;

PhFrictionJoint::PhFrictionJoint(const PhFrictionJointDef& def) : PhJoint(def) {
    m_localAnchorA.setV(def.localAnchorA);
    m_localAnchorB.setV(def.localAnchorB);
    m_linearMass.setZero();
    m_angularMass = 0;
    m_linearImpulse.setZero();
    m_angularImpulse = 0;
    m_maxForce = def.maxForce;
    m_maxTorque = def.maxTorque;
}

PhVec2 PhFrictionJoint::getAnchorA() {
    return m_bodyA->getWorldPoint(m_localAnchorA);
}

PhVec2 PhFrictionJoint::getAnchorB() {
    return m_bodyB->getWorldPoint(m_localAnchorB);
}

// An impulse times the inverse step is a force: 0.5 at inv_dt 60 reports 30, in the direction that
// acts on body B.
PhVec2 PhFrictionJoint::getReactionForce(double inv_dt) {
    return {inv_dt * m_linearImpulse.x, inv_dt * m_linearImpulse.y};
}

double PhFrictionJoint::getReactionTorque(double inv_dt) {
    return inv_dt * m_angularImpulse;
}

void PhFrictionJoint::initVelocityConstraints(const PhTimeStep& step) {
    PhBody& bA = *m_bodyA;
    PhBody& bB = *m_bodyB;
    const PhVec2 rA = anchorArm(bA, m_localAnchorA);
    const PhVec2 rB = anchorArm(bB, m_localAnchorB);
    const double mA = bA.m_invMass;
    const double mB = bB.m_invMass;
    const double iA = bA.m_invI;
    const double iB = bB.m_invI;

    // K maps an impulse at the anchor to the change of relative anchor velocity, and its inverse
    // gives the impulse that stops a slide. With both inverse masses 1 and no inverse inertia, K
    // is 2 on the diagonal and the mass 0.5.
    PhMat22 K;
    K.col1.set(mA + mB, 0);
    K.col2.set(0, mA + mB);
    K.col1.x += iA * (rA.y * rA.y);
    K.col2.x -= iA * rA.x * rA.y;
    K.col1.y -= iA * rA.x * rA.y;
    K.col2.y += iA * (rA.x * rA.x);
    K.col1.x += iB * (rB.y * rB.y);
    K.col2.x -= iB * rB.x * rB.y;
    K.col1.y -= iB * rB.x * rB.y;
    K.col2.y += iB * (rB.x * rB.x);
    K.getInverse(m_linearMass);

    m_angularMass = iA + iB;
    // When neither body can turn, the sum is 0 and stays 0, which avoids the division and yields
    // no angular correction.
    if (m_angularMass > 0) {
        m_angularMass = 1 / m_angularMass;
    }

    if (step.warmStarting) {
        // Scaled before use: an impulse is force times time, so a changed step length has to
        // change it in proportion to keep the same force.
        m_linearImpulse.multiply(step.dtRatio);
        m_angularImpulse *= step.dtRatio;
        const PhVec2& P = m_linearImpulse;
        bA.m_linearVelocity.x -= mA * P.x;
        bA.m_linearVelocity.y -= mA * P.y;
        bA.m_angularVelocity -= iA * (PhMath::crossVV(rA, P) + m_angularImpulse);
        bB.m_linearVelocity.x += mB * P.x;
        bB.m_linearVelocity.y += mB * P.y;
        bB.m_angularVelocity += iB * (PhMath::crossVV(rB, P) + m_angularImpulse);
    } else {
        m_linearImpulse.setZero();
        m_angularImpulse = 0;
    }
}

void PhFrictionJoint::solveVelocityConstraints(const PhTimeStep& step) {
    PhBody& bA = *m_bodyA;
    PhBody& bB = *m_bodyB;
    PhVec2& vA = bA.m_linearVelocity;
    PhVec2& vB = bB.m_linearVelocity;
    const double mA = bA.m_invMass;
    const double mB = bB.m_invMass;
    const double iA = bA.m_invI;
    const double iB = bB.m_invI;
    const PhVec2 rA = anchorArm(bA, m_localAnchorA);
    const PhVec2 rB = anchorArm(bB, m_localAnchorB);

    // Angular friction first; the linear friction sees the spin it leaves.
    {
        const double Cdot = bB.m_angularVelocity - bA.m_angularVelocity;
        const double oldImpulse = m_angularImpulse;
        const double maxImpulse = step.dt * m_maxTorque;
        // The limit is on the accumulated impulse, not on the increment, so a later iteration can
        // take back what an earlier one gave. With limit 1, a total of 0.9 and a correction of
        // 0.3, the total becomes 1 and only 0.1 is applied.
        m_angularImpulse = PhMath::clamp(oldImpulse - m_angularMass * Cdot, -maxImpulse, maxImpulse);
        const double impulse = m_angularImpulse - oldImpulse;
        bA.m_angularVelocity -= iA * impulse;
        bB.m_angularVelocity += iB * impulse;
    }

    {
        const double wA = bA.m_angularVelocity;
        const double wB = bB.m_angularVelocity;
        // Velocity of B's anchor point less that of A's, each the linear velocity plus spin times
        // the arm turned by a quarter.
        const PhVec2 Cdot(vB.x + -wB * rB.y - vA.x - -wA * rA.y, vB.y + wB * rB.x - vA.y - wA * rA.x);
        PhVec2 impulseV = PhMath::mulMV(m_linearMass, -Cdot);
        const PhVec2 oldImpulse = m_linearImpulse;
        m_linearImpulse.add(impulseV);
        const double maxImpulse = step.dt * m_maxForce;
        // The limit is a circle, not a box: an excess total is shortened to the largest impulse
        // and keeps its direction, so friction is equal in all directions.
        if (m_linearImpulse.lengthSquared() > maxImpulse * maxImpulse) {
            m_linearImpulse.normalize();
            m_linearImpulse.multiply(maxImpulse);
        }
        // Only the change of the total goes to the bodies, as they already carry the old one.
        impulseV = m_linearImpulse - oldImpulse;

        vA.x -= mA * impulseV.x;
        vA.y -= mA * impulseV.y;
        bA.m_angularVelocity -= iA * PhMath::crossVV(rA, impulseV);
        vB.x += mB * impulseV.x;
        vB.y += mB * impulseV.y;
        bB.m_angularVelocity += iB * PhMath::crossVV(rB, impulseV);
    }
}

bool PhFrictionJoint::solvePositionConstraints(double) {
    return true;
}

} // namespace physics::dynamics::joints
