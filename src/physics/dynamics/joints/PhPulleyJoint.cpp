/*
 * Treats the rope as one inequality, and the maximum length of each side as another, and solves
 * all three with impulses that can only pull towards the ground anchors. A step begins in
 * initVelocityConstraints, which measures both sides, decides which constraints are active and
 * computes their effective masses. solveVelocityConstraints and solvePositionConstraints rely on
 * those states and masses, so they must run after it. The impulse totals live on in the joint
 * between steps, for warm starting and for the reaction force.
 */
#include "physics/dynamics/joints/PhPulleyJoint.h"

#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhTimeStep.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/joints/PhPulleyJointDef.h"
#include "physics/dynamics/joints/detail/JointMath.h"

namespace physics::dynamics::joints {

using common::PhSettings;
using common::math::PhMath;
using common::math::PhVec2;
using detail::anchorArm;

namespace {

// The world refuses pulleys whose rows have no mass; the guard keeps a body turned static later from
// filling the solver with infinities.
double safeReciprocal(double k) {
    return k != 0 ? 1 / k : 0;
}

// The velocity steps pass the linear and angular velocity as c and a; the position steps pass the
// sweep centre and angle instead, so the same formula moves the body directly. In that case the
// caller must synchronize the transform afterwards.
void applyLinear(PhBody& body, const PhVec2& r, const PhVec2& P, PhVec2& c, double& a) {
    c.x += body.m_invMass * P.x;
    c.y += body.m_invMass * P.y;
    a += body.m_invI * PhMath::crossVV(r, P);
}

} // namespace

PhPulleyJoint::PhPulleyJoint(const PhPulleyJointDef& def) : PhJoint(def) {
    m_ground = m_bodyA->m_world->getGroundBody();
    const PhVec2& g = m_ground->m_xf.position;
    // Only the ground body's position is taken off here and added back in groundPosition's
    // callers; its rotation plays no part.
    m_groundAnchor1 = def.groundAnchorA - g;
    m_groundAnchor2 = def.groundAnchorB - g;
    m_localAnchor1.setV(def.localAnchorA);
    m_localAnchor2.setV(def.localAnchorB);
    m_ratio = def.ratio;
    m_constant = def.lengthA + m_ratio * def.lengthB;
    // The definition's maximum is kept only if it leaves the other side ph_minPulleyLength on a
    // taut rope. With lengths 5 and 4 and ratio 2 the constant is 13, so side 1 is capped at 13 -
    // 2 * 2 = 9: a requested 20 becomes 9, a requested 8 stays. The ratio must not be 0, as the
    // next line divides by it.
    m_maxLength1 = PhMath::min(def.maxLengthA, m_constant - m_ratio * ph_minPulleyLength);
    m_maxLength2 = PhMath::min(def.maxLengthB, (m_constant - ph_minPulleyLength) / m_ratio);
    m_impulse = 0;
    m_limitImpulse1 = 0;
    m_limitImpulse2 = 0;
}

PhVec2 PhPulleyJoint::getAnchorA() {
    return m_bodyA->getWorldPoint(m_localAnchor1);
}

PhVec2 PhPulleyJoint::getAnchorB() {
    return m_bodyB->getWorldPoint(m_localAnchor2);
}

PhVec2 PhPulleyJoint::getReactionForce(double inv_dt) {
    // m_u2 is the direction last measured, which a position step may have refreshed since the
    // impulse was found.
    return {inv_dt * m_impulse * m_u2.x, inv_dt * m_impulse * m_u2.y};
}

double PhPulleyJoint::getReactionTorque(double) {
    return 0;
}

PhVec2 PhPulleyJoint::groundPosition() const {
    return m_ground->m_xf.position;
}

PhVec2 PhPulleyJoint::getGroundAnchorA() const {
    return groundPosition() + m_groundAnchor1;
}

PhVec2 PhPulleyJoint::getGroundAnchorB() const {
    return groundPosition() + m_groundAnchor2;
}

double PhPulleyJoint::getLength1() const {
    return (m_bodyA->getWorldPoint(m_localAnchor1) - (groundPosition() + m_groundAnchor1)).length();
}

double PhPulleyJoint::getLength2() const {
    return (m_bodyB->getWorldPoint(m_localAnchor2) - (groundPosition() + m_groundAnchor2)).length();
}

double PhPulleyJoint::measureSide(const PhBody& body, const PhVec2& localAnchor, const PhVec2& groundAnchor,
                                  PhVec2& u, PhVec2& r) const {
    r = anchorArm(body, localAnchor);
    // Uses the sweep centre, which the position steps move, so each measurement sees the
    // corrections made before it.
    const PhVec2 p = body.m_sweep.c + r;
    u = p - groundAnchor;
    const double length = u.length();
    // A side no longer than the slop has no usable direction. A zero u avoids dividing by a tiny
    // length and makes the impulse along this side zero.
    if (length > PhSettings::ph_linearSlop) {
        u.multiply(1 / length);
    } else {
        u.setZero();
    }
    return length;
}

void PhPulleyJoint::initVelocityConstraints(const PhTimeStep& step) {
    PhBody& bA = *m_bodyA;
    PhBody& bB = *m_bodyB;
    const PhVec2 g = groundPosition();
    PhVec2 r1;
    PhVec2 r2;
    const double length1 = measureSide(bA, m_localAnchor1, g + m_groundAnchor1, m_u1, r1);
    const double length2 = measureSide(bB, m_localAnchor2, g + m_groundAnchor2, m_u2, r2);

    // C is the slack left in the rope. With constant 13, ratio 2 and sides of 6 and 4, C = 13 - 6
    // - 8 = -1, so the rope is taut; exactly 0 counts as taut too. A slack rope drops its impulse,
    // or warm starting would pull with a force that no longer exists.
    const double C = m_constant - length1 - m_ratio * length2;
    if (C > 0) {
        m_state = e_inactiveLimit;
        m_impulse = 0;
    } else {
        m_state = e_atUpperLimit;
    }
    // The side limits follow the same pattern, independently of the rope: a side that has reached
    // its maximum is active, and a shorter one loses its stored impulse.
    if (length1 < m_maxLength1) {
        m_limitState1 = e_inactiveLimit;
        m_limitImpulse1 = 0;
    } else {
        m_limitState1 = e_atUpperLimit;
    }
    if (length2 < m_maxLength2) {
        m_limitState2 = e_inactiveLimit;
        m_limitImpulse2 = 0;
    } else {
        m_limitState2 = e_atUpperLimit;
    }

    const double cr1 = PhMath::crossVV(r1, m_u1);
    const double cr2 = PhMath::crossVV(r2, m_u2);
    // k1 and k2 say how readily each anchor moves along its side, by translation and by rotation.
    // Side 2 enters the rope's sum with the ratio squared: once because its speed counts ratio
    // times, once because its pull is ratio times as strong.
    const double k1 = bA.m_invMass + bA.m_invI * (cr1 * cr1);
    const double k2 = bB.m_invMass + bB.m_invI * (cr2 * cr2);
    m_limitMass1 = safeReciprocal(k1);
    m_limitMass2 = safeReciprocal(k2);
    m_pulleyMass = safeReciprocal(k1 + m_ratio * m_ratio * k2);

    if (step.warmStarting) {
        // The totals are rescaled before use, so that what the joint stores equals what the bodies
        // receive here. The velocity iterations then clamp against these same totals.
        m_impulse *= step.dtRatio;
        m_limitImpulse1 *= step.dtRatio;
        m_limitImpulse2 *= step.dtRatio;
        const PhVec2 P1 = (-m_impulse - m_limitImpulse1) * m_u1;
        const PhVec2 P2 = (-m_ratio * m_impulse - m_limitImpulse2) * m_u2;
        applyLinear(bA, r1, P1, bA.m_linearVelocity, bA.m_angularVelocity);
        applyLinear(bB, r2, P2, bB.m_linearVelocity, bB.m_angularVelocity);
    } else {
        m_impulse = 0;
        m_limitImpulse1 = 0;
        m_limitImpulse2 = 0;
    }
}

void PhPulleyJoint::solveVelocityConstraints(const PhTimeStep&) {
    PhBody& bA = *m_bodyA;
    PhBody& bB = *m_bodyB;
    const PhVec2 r1 = anchorArm(bA, m_localAnchor1);
    const PhVec2 r2 = anchorArm(bB, m_localAnchor2);

    if (m_state == e_atUpperLimit) {
        const PhVec2 vel1 = bA.m_linearVelocity + PhMath::crossFV(bA.m_angularVelocity, r1);
        const PhVec2 vel2 = bB.m_linearVelocity + PhMath::crossFV(bB.m_angularVelocity, r2);
        // Cdot is the rate at which slack grows, negative while the rope is being stretched. For
        // unit inverse masses, no rotation and ratio 2, the mass is 1 / (1 + 4) = 0.2. If A moves
        // away at 1 and B rests, Cdot is -1 and the impulse 0.2; A slows to 0.8, B is pulled in at
        // 0.4, and Cdot becomes -0.8 + 0.8 = 0.
        const double Cdot = -PhMath::dot(m_u1, vel1) - m_ratio * PhMath::dot(m_u2, vel2);
        double impulse = m_pulleyMass * -Cdot;
        const double oldImpulse = m_impulse;
        // The running total is clamped, not the increment: a later iteration may take back part of
        // an earlier pull, but the sum never turns into a push.
        m_impulse = PhMath::max(0, oldImpulse + impulse);
        impulse = m_impulse - oldImpulse;
        const PhVec2 P1 = -impulse * m_u1;
        const PhVec2 P2 = -m_ratio * impulse * m_u2;
        applyLinear(bA, r1, P1, bA.m_linearVelocity, bA.m_angularVelocity);
        applyLinear(bB, r2, P2, bB.m_linearVelocity, bB.m_angularVelocity);
    }

    if (m_limitState1 == e_atUpperLimit) {
        // The velocity is read again because the rope's impulse above may have changed it.
        const PhVec2 vel1 = bA.m_linearVelocity + PhMath::crossFV(bA.m_angularVelocity, r1);
        const double Cdot = -PhMath::dot(m_u1, vel1);
        double impulse = -m_limitMass1 * Cdot;
        const double oldImpulse = m_limitImpulse1;
        m_limitImpulse1 = PhMath::max(0, oldImpulse + impulse);
        impulse = m_limitImpulse1 - oldImpulse;
        applyLinear(bA, r1, -impulse * m_u1, bA.m_linearVelocity, bA.m_angularVelocity);
    }

    if (m_limitState2 == e_atUpperLimit) {
        const PhVec2 vel2 = bB.m_linearVelocity + PhMath::crossFV(bB.m_angularVelocity, r2);
        const double Cdot = -PhMath::dot(m_u2, vel2);
        double impulse = -m_limitMass2 * Cdot;
        const double oldImpulse = m_limitImpulse2;
        m_limitImpulse2 = PhMath::max(0, oldImpulse + impulse);
        impulse = m_limitImpulse2 - oldImpulse;
        applyLinear(bB, r2, -impulse * m_u2, bB.m_linearVelocity, bB.m_angularVelocity);
    }
}

bool PhPulleyJoint::solvePositionConstraints(double) {
    PhBody& bA = *m_bodyA;
    PhBody& bB = *m_bodyB;
    const PhVec2 g = groundPosition();
    const PhVec2 s1 = g + m_groundAnchor1;
    const PhVec2 s2 = g + m_groundAnchor2;
    double linearError = 0;
    PhVec2 r1;
    PhVec2 r2;

    // The states come from initVelocityConstraints and are not decided again here. If the rope has
    // gone slack since, the clamp below turns C into 0 and nothing moves.
    if (m_state == e_atUpperLimit) {
        const double length1 = measureSide(bA, m_localAnchor1, s1, m_u1, r1);
        const double length2 = measureSide(bB, m_localAnchor2, s2, m_u2, r2);
        double C = m_constant - length1 - m_ratio * length2;
        // The error is recorded before the slop and the clamp change C, so the return value judges
        // the real overrun. The correction itself leaves one slop uncorrected and is bounded per
        // iteration.
        linearError = PhMath::max(linearError, -C);
        C = PhMath::clamp(C + PhSettings::ph_linearSlop, -PhSettings::ph_maxLinearCorrection, 0);
        const double impulse = -m_pulleyMass * C;
        const PhVec2 P1 = -impulse * m_u1;
        const PhVec2 P2 = -m_ratio * impulse * m_u2;
        applyLinear(bA, r1, P1, bA.m_sweep.c, bA.m_sweep.a);
        applyLinear(bB, r2, P2, bB.m_sweep.c, bB.m_sweep.a);
        // Both transforms must follow the sweeps before the limits below measure their arms again.
        bA.synchronizeTransform();
        bB.synchronizeTransform();
    }

    if (m_limitState1 == e_atUpperLimit) {
        const double length1 = measureSide(bA, m_localAnchor1, s1, m_u1, r1);
        double C = m_maxLength1 - length1;
        linearError = PhMath::max(linearError, -C);
        C = PhMath::clamp(C + PhSettings::ph_linearSlop, -PhSettings::ph_maxLinearCorrection, 0);
        const double impulse = -m_limitMass1 * C;
        applyLinear(bA, r1, -impulse * m_u1, bA.m_sweep.c, bA.m_sweep.a);
        bA.synchronizeTransform();
    }

    if (m_limitState2 == e_atUpperLimit) {
        const double length2 = measureSide(bB, m_localAnchor2, s2, m_u2, r2);
        double C = m_maxLength2 - length2;
        linearError = PhMath::max(linearError, -C);
        C = PhMath::clamp(C + PhSettings::ph_linearSlop, -PhSettings::ph_maxLinearCorrection, 0);
        const double impulse = -m_limitMass2 * C;
        applyLinear(bB, r2, -impulse * m_u2, bB.m_sweep.c, bB.m_sweep.a);
        bB.synchronizeTransform();
    }

    // Inactive constraints add nothing, so a joint with no active constraint reports an error of
    // 0. The error was measured before each correction, not after it.
    return linearError < PhSettings::ph_linearSlop;
}

} // namespace physics::dynamics::joints
