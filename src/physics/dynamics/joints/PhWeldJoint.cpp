/*
 * Holds two bodies rigidly together by solving the anchor point and the relative angle as one
 * three-row system. In each step initVelocityConstraints builds the matrix and applies the stored
 * impulse, the velocity iterations add to that impulse, and the position iterations then move the
 * sweeps directly. All of them share m_mass and push the bodies through applyImpulse. The position
 * steps overwrite m_mass, so the velocity iterations depend on initVelocityConstraints having run
 * again in each new step.
 */
#include "physics/dynamics/joints/PhWeldJoint.h"

#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhTimeStep.h"
#include "physics/dynamics/joints/PhWeldJointDef.h"
#include "physics/dynamics/joints/detail/JointMath.h"

namespace physics::dynamics::joints {

using common::PhSettings;
using common::math::PhMat33;
using common::math::PhMath;
using common::math::PhVec2;
using common::math::PhVec3;
using detail::anchorArm;

namespace {

// Applies the 3-vector impulse to a pair of linear and angular quantities of both bodies: velocities in
// the velocity steps, sweep centres and angles in the position steps.
void applyImpulse(const PhBody& bA, const PhBody& bB, const PhVec2& rA, const PhVec2& rB,
                  const PhVec3& impulse, PhVec2& linearA, double& angularA, PhVec2& linearB,
                  double& angularB) {
    // A gets the impulse negated and B gets it as it is. The z part is a pure turning impulse that
    // leaves the linear quantities alone.
    const PhVec2 P(impulse.x, impulse.y);
    linearA.x -= bA.m_invMass * P.x;
    linearA.y -= bA.m_invMass * P.y;
    angularA -= bA.m_invI * (PhMath::crossVV(rA, P) + impulse.z);
    linearB.x += bB.m_invMass * P.x;
    linearB.y += bB.m_invMass * P.y;
    angularB += bB.m_invI * (PhMath::crossVV(rB, P) + impulse.z);
}

} // namespace

PhWeldJoint::PhWeldJoint(const PhWeldJointDef& def) : PhJoint(def) {
    m_localAnchorA.setV(def.localAnchorA);
    m_localAnchorB.setV(def.localAnchorB);
    m_referenceAngle = def.referenceAngle;
    m_impulse.setZero();
    m_mass = PhMat33();
}

PhVec2 PhWeldJoint::getAnchorA() {
    return m_bodyA->getWorldPoint(m_localAnchorA);
}

PhVec2 PhWeldJoint::getAnchorB() {
    return m_bodyB->getWorldPoint(m_localAnchorB);
}

PhVec2 PhWeldJoint::getReactionForce(double inv_dt) {
    return {inv_dt * m_impulse.x, inv_dt * m_impulse.y};
}

double PhWeldJoint::getReactionTorque(double inv_dt) {
    return inv_dt * m_impulse.z;
}

// Fills the symmetric matrix for the given arms, with x and y for the point and z for the angle.
// With inverse masses and inertias of 1, rA = (1, 0) and rB = (0, 0), the diagonal is 2, 3, 2 and
// the y-z coupling is 1: pushing A off its centre also turns it. The matrix is only right for
// these arms, so it is rebuilt when the bodies have moved.
void PhWeldJoint::buildK(const PhVec2& rA, const PhVec2& rB) {
    const double mA = m_bodyA->m_invMass;
    const double mB = m_bodyB->m_invMass;
    const double iA = m_bodyA->m_invI;
    const double iB = m_bodyB->m_invI;
    m_mass.col1.x = mA + mB + rA.y * rA.y * iA + rB.y * rB.y * iB;
    m_mass.col2.x = -rA.y * rA.x * iA - rB.y * rB.x * iB;
    m_mass.col3.x = -rA.y * iA - rB.y * iB;
    m_mass.col1.y = m_mass.col2.x;
    m_mass.col2.y = mA + mB + rA.x * rA.x * iA + rB.x * rB.x * iB;
    m_mass.col3.y = rA.x * iA + rB.x * iB;
    m_mass.col1.z = m_mass.col3.x;
    m_mass.col2.z = m_mass.col3.y;
    m_mass.col3.z = iA + iB;
}

void PhWeldJoint::initVelocityConstraints(const PhTimeStep& step) {
    PhBody& bA = *m_bodyA;
    PhBody& bB = *m_bodyB;
    const PhVec2 rA = anchorArm(bA, m_localAnchorA);
    const PhVec2 rB = anchorArm(bB, m_localAnchorB);
    buildK(rA, rB);

    if (step.warmStarting) {
        // Scaled in place before it is applied, so the stored total matches what the bodies
        // receive.
        m_impulse.multiply(step.dtRatio);
        applyImpulse(bA, bB, rA, rB, m_impulse, bA.m_linearVelocity, bA.m_angularVelocity,
                     bB.m_linearVelocity, bB.m_angularVelocity);
    } else {
        m_impulse.setZero();
    }
}

void PhWeldJoint::solveVelocityConstraints(const PhTimeStep&) {
    PhBody& bA = *m_bodyA;
    PhBody& bB = *m_bodyB;
    const PhVec2 rA = anchorArm(bA, m_localAnchorA);
    const PhVec2 rB = anchorArm(bB, m_localAnchorB);
    const PhVec2& vA = bA.m_linearVelocity;
    const PhVec2& vB = bB.m_linearVelocity;
    const double wA = bA.m_angularVelocity;
    const double wB = bB.m_angularVelocity;

    // The relative velocity at the anchors. vA and vB refer to the live velocities, so this must
    // be worked out before applyImpulse changes them.
    const PhVec2 Cdot1 = vB + PhMath::crossFV(wB, rB) - vA - PhMath::crossFV(wA, rA);
    const double Cdot2 = wB - wA;
    PhVec3 impulse;
    m_mass.solve33(impulse, -Cdot1.x, -Cdot1.y, -Cdot2);

    // A weld resists in both directions, so the total is added up without a clamp or a limit
    // state.
    m_impulse.add(impulse);
    applyImpulse(bA, bB, rA, rB, impulse, bA.m_linearVelocity, bA.m_angularVelocity, bB.m_linearVelocity,
                 bB.m_angularVelocity);
}

bool PhWeldJoint::solvePositionConstraints(double) {
    PhBody& bA = *m_bodyA;
    PhBody& bB = *m_bodyB;
    const PhVec2 rA = anchorArm(bA, m_localAnchorA);
    const PhVec2 rB = anchorArm(bB, m_localAnchorB);

    // The anchor gap and the angle error, both B minus A, matching the signs applyImpulse uses.
    // The angle is not wrapped: a full turn away from the reference counts as an error of 2 pi.
    const PhVec2 C1 = bB.m_sweep.c + rB - bA.m_sweep.c - rA;
    const double C2 = bB.m_sweep.a - bA.m_sweep.a - m_referenceAngle;
    const double positionError = C1.length();
    const double angularError = PhMath::abs(C2);

    buildK(rA, rB);
    // The whole error is corrected at once: no clamp, no Baumgarte factor.
    PhVec3 impulse;
    m_mass.solve33(impulse, -C1.x, -C1.y, -C2);

    applyImpulse(bA, bB, rA, rB, impulse, bA.m_sweep.c, bA.m_sweep.a, bB.m_sweep.c, bB.m_sweep.a);
    // The transforms must follow the moved sweeps, or the next iteration would take its arms from
    // the old angles.
    bA.synchronizeTransform();
    bB.synchronizeTransform();

    // Judges the errors found on entry, so a call that has just corrected a large error still
    // returns false and the next one confirms the result.
    return positionError <= PhSettings::ph_linearSlop && angularError <= PhSettings::ph_angularSlop;
}

} // namespace physics::dynamics::joints
