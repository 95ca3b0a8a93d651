/*
 * Holds two anchor points, one on each body, at a set distance, either rigidly or as a damped
 * spring when the frequency is above zero. Each step starts with initVelocityConstraints, which
 * stores the direction, effective mass and spring terms that the velocity iterations then reuse.
 * Position iterations correct the bodies' sweeps directly, and only for the rigid form. The
 * accumulated impulse is carried from step to step for warm starting.
 */
#include "physics/dynamics/joints/PhDistanceJoint.h"

#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhTimeStep.h"
#include "physics/dynamics/joints/PhDistanceJointDef.h"
#include "physics/dynamics/joints/detail/JointMath.h"

namespace physics::dynamics::joints {

using common::PhSettings;
using common::math::PhMath;
using common::math::PhVec2;
using detail::anchorArm;

namespace {

// Zero stands in for the reciprocal of zero: two bodies without inverse mass or inertia get a zero
// m_mass, and so no impulse, instead of an infinite one.
double safeReciprocal(double k) {
    return k != 0 ? 1 / k : 0;
}

} // namespace

PhDistanceJoint::PhDistanceJoint(const PhDistanceJointDef& def) : PhJoint(def) {
    m_localAnchor1.setV(def.localAnchorA);
    m_localAnchor2.setV(def.localAnchorB);
    m_length = def.length;
    m_frequencyHz = def.frequencyHz;
    m_dampingRatio = def.dampingRatio;
    m_impulse = 0;
    m_bias = 0;
    m_gamma = 0;
}

PhVec2 PhDistanceJoint::getAnchorA() {
    return m_bodyA->getWorldPoint(m_localAnchor1);
}

PhVec2 PhDistanceJoint::getAnchorB() {
    return m_bodyB->getWorldPoint(m_localAnchor2);
}

// Dividing the accumulated impulse by the time step gives a force; its sign is that of the push on
// body B.
PhVec2 PhDistanceJoint::getReactionForce(double inv_dt) {
    return {inv_dt * m_impulse * m_u.x, inv_dt * m_impulse * m_u.y};
}

double PhDistanceJoint::getReactionTorque(double) {
    return 0;
}

void PhDistanceJoint::initVelocityConstraints(const PhTimeStep& step) {
    PhBody& bA = *m_bodyA;
    PhBody& bB = *m_bodyB;
    const PhVec2 rA = anchorArm(bA, m_localAnchor1);
    const PhVec2 rB = anchorArm(bB, m_localAnchor2);

    m_u.x = bB.m_sweep.c.x + rB.x - bA.m_sweep.c.x - rA.x;
    m_u.y = bB.m_sweep.c.y + rB.y - bA.m_sweep.c.y - rA.y;
    const double length = m_u.length();
    // Anchors this close give no reliable direction. With m_u zero, every impulse vector built
    // from it is zero, so the joint does not push during the velocity phase.
    if (length > PhSettings::ph_linearSlop) {
        m_u.multiply(1 / length);
    } else {
        m_u.setZero();
    }

    const double crA = PhMath::crossVV(rA, m_u);
    const double crB = PhMath::crossVV(rB, m_u);
    // The inverse mass felt along m_u: the linear parts plus what each body yields by turning
    // about its lever arm.
    const double invMass = bA.m_invMass + bA.m_invI * (crA * crA) + bB.m_invMass + bB.m_invI * (crB * crB);
    m_mass = safeReciprocal(invMass);

    if (m_frequencyHz > 0) {
        const double C = length - m_length;
        const double omega = 2 * PhSettings::ph_pi * m_frequencyHz;
        const double d = 2 * m_mass * m_dampingRatio * omega;
        const double k = m_mass * (omega * omega);
        const double dt = step.dt;
        // Gamma softens the constraint and the bias pulls towards the rest length. With invMass 1,
        // no damping, omega 10 and dt 0.1, k is 100, gamma 1 / (0.1 * 10) = 1, the bias 10 * C and
        // the final m_mass 1 / (1 + 1) = 0.5.
        m_gamma = safeReciprocal(dt * (d + dt * k));
        m_bias = C * dt * k * m_gamma;
        m_mass = safeReciprocal(invMass + m_gamma);
    } else {
        m_gamma = 0;
        m_bias = 0;
    }

    if (step.warmStarting) {
        // Rescales the impulse kept from the last step before applying it, so the iterations start
        // near the earlier answer.
        m_impulse *= step.dtRatio;
        const PhVec2 P(m_impulse * m_u.x, m_impulse * m_u.y);
        bA.m_linearVelocity.x -= bA.m_invMass * P.x;
        bA.m_linearVelocity.y -= bA.m_invMass * P.y;
        bA.m_angularVelocity -= bA.m_invI * PhMath::crossVV(rA, P);
        bB.m_linearVelocity.x += bB.m_invMass * P.x;
        bB.m_linearVelocity.y += bB.m_invMass * P.y;
        bB.m_angularVelocity += bB.m_invI * PhMath::crossVV(rB, P);
    } else {
        m_impulse = 0;
    }
}

void PhDistanceJoint::solveVelocityConstraints(const PhTimeStep&) {
    PhBody& bA = *m_bodyA;
    PhBody& bB = *m_bodyB;
    const PhVec2 rA = anchorArm(bA, m_localAnchor1);
    const PhVec2 rB = anchorArm(bB, m_localAnchor2);

    const PhVec2 vpA = bA.m_linearVelocity + PhMath::crossFV(bA.m_angularVelocity, rA);
    const PhVec2 vpB = bB.m_linearVelocity + PhMath::crossFV(bB.m_angularVelocity, rB);
    const double Cdot = PhMath::dot(m_u, vpB - vpA);

    // Uses the impulse accumulated so far, so m_impulse may be updated only afterwards. Anchors
    // moving apart give a positive Cdot and a negative impulse, which draws the bodies together;
    // in the rigid form bias and gamma are zero and only Cdot counts.
    const double impulse = -m_mass * (Cdot + m_bias + m_gamma * m_impulse);
    m_impulse += impulse;

    const PhVec2 P(impulse * m_u.x, impulse * m_u.y);
    bA.m_linearVelocity.x -= bA.m_invMass * P.x;
    bA.m_linearVelocity.y -= bA.m_invMass * P.y;
    bA.m_angularVelocity -= bA.m_invI * PhMath::crossVV(rA, P);
    bB.m_linearVelocity.x += bB.m_invMass * P.x;
    bB.m_linearVelocity.y += bB.m_invMass * P.y;
    bB.m_angularVelocity += bB.m_invI * PhMath::crossVV(rB, P);
}

bool PhDistanceJoint::solvePositionConstraints(double) {
    // A spring makes no position correction.
    if (m_frequencyHz > 0) {
        return true;
    }
    PhBody& bA = *m_bodyA;
    PhBody& bB = *m_bodyB;
    const PhVec2 rA = anchorArm(bA, m_localAnchor1);
    const PhVec2 rB = anchorArm(bB, m_localAnchor2);

    PhVec2 d(bB.m_sweep.c.x + rB.x - bA.m_sweep.c.x - rA.x, bB.m_sweep.c.y + rB.y - bA.m_sweep.c.y - rA.y);
    const double length = d.length();
    // Anchors that coincide have no direction: this iteration then moves neither body.
    if (length > 0) {
        d.x = d.x / length;
        d.y = d.y / length;
    } else {
        d.setZero();
    }
    double C = length - m_length;
    // Limits how far one iteration can move the bodies; a larger error is worked off over several.
    C = PhMath::clamp(C, -PhSettings::ph_maxLinearCorrection, PhSettings::ph_maxLinearCorrection);

    // m_mass comes from initVelocityConstraints and is not recomputed here. For two bodies of
    // inverse mass 1 without lever arms it is 0.5, so an unclamped C of 0.1 gives -0.05 and each
    // body moves 0.05 towards the other.
    const double impulse = -m_mass * C;
    m_u = d;
    const PhVec2 P(impulse * m_u.x, impulse * m_u.y);
    bA.m_sweep.c.x -= bA.m_invMass * P.x;
    bA.m_sweep.c.y -= bA.m_invMass * P.y;
    bA.m_sweep.a -= bA.m_invI * PhMath::crossVV(rA, P);
    bB.m_sweep.c.x += bB.m_invMass * P.x;
    bB.m_sweep.c.y += bB.m_invMass * P.y;
    bB.m_sweep.a += bB.m_invI * PhMath::crossVV(rB, P);
    // The sweeps were changed directly, so the transforms must be brought into line before other
    // code reads them.
    bA.synchronizeTransform();
    bB.synchronizeTransform();

    // C was measured before this correction, so true means the error was already small on entry.
    return PhMath::abs(C) < PhSettings::ph_linearSlop;
}

} // namespace physics::dynamics::joints
