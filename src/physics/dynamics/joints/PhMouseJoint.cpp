/*
 * Drags a point of body B to a target with a damped spring solved as a soft velocity constraint.
 * initVelocityConstraints turns frequency and damping into m_gamma and m_beta, inverts the
 * effective mass and reapplies the last impulse. solveVelocityConstraints then refines that
 * impulse under the force cap, using these values.
 */
#include "physics/dynamics/joints/PhMouseJoint.h"

#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhTimeStep.h"
#include "physics/dynamics/joints/PhMouseJointDef.h"
#include "physics/dynamics/joints/detail/JointMath.h"

namespace physics::dynamics::joints {

using common::PhSettings;
using common::math::PhMath;
using common::math::PhVec2;
using detail::anchorArm;

PhMouseJoint::PhMouseJoint(const PhMouseJointDef& def) : PhJoint(def) {
    // The target must be stored first, since the anchor is derived from it. With B unrotated at
    // (1, 1) and a target of (3, 2), the anchor is (2, 1).
    m_target.setV(def.target);
    // Hold body B at the point that lies under the target now.
    m_localAnchor = PhMath::mulTMV(m_bodyB->m_xf.R, m_target - m_bodyB->m_xf.position);
    m_maxForce = def.maxForce;
    m_frequencyHz = def.frequencyHz;
    m_dampingRatio = def.dampingRatio;
    m_impulse.setZero();
    m_beta = 0;
    m_gamma = 0;
}

PhVec2 PhMouseJoint::getAnchorA() {
    return m_target;
}

PhVec2 PhMouseJoint::getAnchorB() {
    return m_bodyB->getWorldPoint(m_localAnchor);
}

PhVec2 PhMouseJoint::getReactionForce(double inv_dt) {
    return {inv_dt * m_impulse.x, inv_dt * m_impulse.y};
}

double PhMouseJoint::getReactionTorque(double) {
    return 0;
}

void PhMouseJoint::setTarget(const PhVec2& target) {
    if (!m_bodyB->isAwake()) {
        m_bodyB->setAwake(true);
    }
    m_target.setV(target);
}

void PhMouseJoint::initVelocityConstraints(const PhTimeStep& step) {
    PhBody& b = *m_bodyB;
    const double mass = b.getMass();
    // Hertz become radians per second, from which damping d and stiffness k follow. Both scale
    // with the mass, so heavy and light bodies swing alike.
    const double omega = 2 * PhSettings::ph_pi * m_frequencyHz;
    const double d = 2 * mass * m_dampingRatio * omega;
    const double k = mass * (omega * omega);

    const double dt = step.dt;
    const double g = dt * (d + dt * k);
    // For mass 1, 5 Hz, damping 0.7 and a step of 1/60, d is about 44 and k about 987, giving a
    // gamma near 0.99 and a beta near 16.3. If g is 0, as with zero frequency, both stay 0 and the
    // position error has no effect.
    m_gamma = g != 0 ? 1 / g : 0;
    m_beta = dt * k * m_gamma;

    const PhVec2 r = anchorArm(b, m_localAnchor);
    const double invMass = b.m_invMass;
    const double invI = b.m_invI;
    // K1 holds the linear response and K2 the rotational one. Adding gamma to the diagonal of
    // their sum makes the constraint yield like a spring.
    K1.col1.set(invMass, 0);
    K1.col2.set(0, invMass);
    K2.col1.set(invI * (r.y * r.y), -invI * r.x * r.y);
    K2.col2.set(-invI * r.x * r.y, invI * (r.x * r.x));
    K.setM(K1);
    K.addM(K2);
    K.col1.x += m_gamma;
    K.col2.y += m_gamma;
    K.getInverse(m_mass);

    // Measured once per step; the velocity iterations all work against this same offset.
    m_C.x = b.m_sweep.c.x + r.x - m_target.x;
    m_C.y = b.m_sweep.c.y + r.y - m_target.y;

    // A fixed damping of the spin, once per step.
    b.m_angularVelocity *= 0.98;

    // Warm starting whatever the step says.
    m_impulse.multiply(step.dtRatio);
    b.m_linearVelocity.x += invMass * m_impulse.x;
    b.m_linearVelocity.y += invMass * m_impulse.y;
    b.m_angularVelocity += invI * PhMath::crossVV(r, m_impulse);
}

void PhMouseJoint::solveVelocityConstraints(const PhTimeStep& step) {
    PhBody& b = *m_bodyB;
    const PhVec2 r = anchorArm(b, m_localAnchor);
    const double w = b.m_angularVelocity;
    const PhVec2 Cdot(b.m_linearVelocity.x + -w * r.y, b.m_linearVelocity.y + w * r.x);
    // The remaining error of the soft constraint. The gamma term uses the whole accumulated
    // impulse, so the spring's give does not depend on the number of iterations.
    const PhVec2 t(Cdot.x + m_beta * m_C.x + m_gamma * m_impulse.x,
                   Cdot.y + m_beta * m_C.y + m_gamma * m_impulse.y);

    const PhVec2 oldImpulse = m_impulse;
    m_impulse.subtract(PhMath::mulMV(m_mass, t));
    const double maxImpulse = step.dt * m_maxForce;
    // Capping the length keeps the direction: with a maximum of 10, (12, 16) of length 20 becomes
    // (6, 8). Only the difference from the old total is then applied.
    if (m_impulse.lengthSquared() > maxImpulse * maxImpulse) {
        m_impulse.multiply(maxImpulse / m_impulse.length());
    }
    const PhVec2 impulse = m_impulse - oldImpulse;

    b.m_linearVelocity.x += b.m_invMass * impulse.x;
    b.m_linearVelocity.y += b.m_invMass * impulse.y;
    b.m_angularVelocity += b.m_invI * PhMath::crossVV(r, impulse);
}

bool PhMouseJoint::solvePositionConstraints(double) {
    return true;
}

} // namespace physics::dynamics::joints
