/*
 * Solves a shared anchor point together with an optional angle limit, and a motor as a separate
 * step. initVelocityConstraints must come first in a step: it stores the arms, the mass matrix and
 * the limit state that the velocity iterations reuse. The position iterations reuse the limit
 * state and m_motorMass, but measure the arms again because they move the bodies. m_impulse and
 * m_motorImpulse collect what has been applied, feed the next warm start and, for m_impulse, give
 * the reaction values.
 */
#include "physics/dynamics/joints/PhRevoluteJoint.h"

#include "physics/common/PhScalarLoads.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhTimeStep.h"
#include "physics/dynamics/joints/PhRevoluteJointDef.h"
#include "physics/dynamics/joints/detail/JointMath.h"

namespace physics::dynamics::joints {

using common::PhSettings;
using common::math::PhMat22;
using common::math::PhMath;
using common::math::PhVec2;
using detail::anchorArm;

PhRevoluteJoint::PhRevoluteJoint(const PhRevoluteJointDef& def) : PhJoint(def) {
    m_localAnchor1.setV(def.localAnchorA);
    m_localAnchor2.setV(def.localAnchorB);
    m_referenceAngle = def.referenceAngle;
    m_impulse.setZero();
    m_motorImpulse = 0;
    m_lowerAngle = def.lowerAngle;
    m_upperAngle = def.upperAngle;
    m_maxMotorTorque = def.maxMotorTorque;
    m_motorSpeed = def.motorSpeed;
    m_enableLimit = def.enableLimit;
    m_enableMotor = def.enableMotor;
    m_limitState = e_inactiveLimit;
}

PhVec2 PhRevoluteJoint::getAnchorA() {
    return m_bodyA->getWorldPoint(m_localAnchor1);
}

PhVec2 PhRevoluteJoint::getAnchorB() {
    return m_bodyB->getWorldPoint(m_localAnchor2);
}

PhVec2 PhRevoluteJoint::getReactionForce(double inv_dt) {
    return {inv_dt * m_impulse.x, inv_dt * m_impulse.y};
}

double PhRevoluteJoint::getReactionTorque(double inv_dt) {
    // The limit's share only; the motor's impulse is kept apart in m_motorImpulse and is not
    // included.
    return inv_dt * m_impulse.z;
}

double PhRevoluteJoint::getJointAngle() const {
    return m_bodyB->m_sweep.a - m_bodyA->m_sweep.a - m_referenceAngle;
}

double PhRevoluteJoint::getJointSpeed() const {
    return m_bodyB->m_angularVelocity - m_bodyA->m_angularVelocity;
}

// Leaves the bodies' sleep state and m_limitState alone. The position steps read the new angles
// directly, while the state is chosen from them at the next initVelocityConstraints.
void PhRevoluteJoint::setLimits(double lower, double upper) {
    m_lowerAngle = lower;
    m_upperAngle = upper;
}

bool PhRevoluteJoint::isMotorEnabled() {
    wakeBodies();
    return m_enableMotor;
}

void PhRevoluteJoint::setMotorSpeed(double speed) {
    wakeBodies();
    m_motorSpeed = speed;
}

void PhRevoluteJoint::wakeBodies() {
    m_bodyA->setAwake(true);
    m_bodyB->setAwake(true);
}

void PhRevoluteJoint::initVelocityConstraints(const PhTimeStep& step) {
    PhBody& bA = *m_bodyA;
    PhBody& bB = *m_bodyB;
    const PhVec2 r1 = anchorArm(bA, m_localAnchor1);
    const PhVec2 r2 = anchorArm(bB, m_localAnchor2);
    m_velocityArm1 = r1;
    m_velocityArm2 = r2;
    const double mA = bA.m_invMass;
    const double mB = bB.m_invMass;
    const double iA = bA.m_invI;
    const double iB = bB.m_invI;

    // The symmetric matrix that turns an impulse into a change of relative velocity: x and y for
    // the point, z for the angle. With all inverse masses and inertias 1, r1 = (1, 0) and r2 =
    // (-1, 0), the diagonal is 2, 4, 2 and the y-z coupling is 1 - 1 = 0, as equal and opposite
    // arms cancel.
    m_mass.col1.x = mA + mB + r1.y * r1.y * iA + r2.y * r2.y * iB;
    m_mass.col2.x = -r1.y * r1.x * iA - r2.y * r2.x * iB;
    m_mass.col3.x = -r1.y * iA - r2.y * iB;
    m_mass.col1.y = m_mass.col2.x;
    m_mass.col2.y = mA + mB + r1.x * r1.x * iA + r2.x * r2.x * iB;
    m_mass.col3.y = r1.x * iA + r2.x * iB;
    m_mass.col1.z = m_mass.col3.x;
    m_mass.col2.z = m_mass.col3.y;
    m_mass.col3.z = iA + iB;
    // Must follow the filling of m_mass. It covers the point's 2x2 block alone, which is solved
    // when no limit acts or when a limit lets go.
    m_pointInvDet = m_mass.inverseDet22();

    // Serves the motor in the velocity iterations and the angle limit in the position steps. If
    // neither body can turn it is 0, and both then produce no impulse.
    m_motorMass = iA + iB > PhMath::MIN_VALUE ? 1 / (iA + iB) : 0;

    if (!m_enableMotor) {
        m_motorImpulse = 0;
    }

    if (m_enableLimit) {
        const double jointAngle = bB.m_sweep.a - bA.m_sweep.a - m_referenceAngle;
        // Tested before the single limits, because a range this narrow acts as a fixed angle that
        // may be pushed either way. The stored z impulse is therefore kept whatever its sign.
        if (PhMath::abs(m_upperAngle - m_lowerAngle) < 2 * PhSettings::ph_angularSlop) {
            m_limitState = e_equalLimits;
        } else if (jointAngle <= m_lowerAngle) {
            // The lower limit holds a total of zero or more, the upper one of zero or less. A
            // total left from another state could have the wrong sign, so it is kept for warm
            // starting only if the joint was already at this limit.
            if (m_limitState != e_atLowerLimit) {
                m_impulse.z = 0;
            }
            m_limitState = e_atLowerLimit;
        } else if (jointAngle >= m_upperAngle) {
            if (m_limitState != e_atUpperLimit) {
                m_impulse.z = 0;
            }
            m_limitState = e_atUpperLimit;
        } else {
            m_limitState = e_inactiveLimit;
            m_impulse.z = 0;
        }
    } else {
        m_limitState = e_inactiveLimit;
        m_impulse.z = 0;
    }

    if (step.warmStarting) {
        m_impulse.x *= step.dtRatio;
        m_impulse.y *= step.dtRatio;
        m_impulse.z *= step.dtRatio;
        m_motorImpulse *= step.dtRatio;
        const PhVec2 P(m_impulse.x, m_impulse.y);
        bA.m_linearVelocity.x -= mA * P.x;
        bA.m_linearVelocity.y -= mA * P.y;
        // The motor and limit impulses turn the bodies in opposite directions, as the point
        // impulse moves them, so the joint adds no net momentum.
        bA.m_angularVelocity -= iA * (PhMath::crossVV(r1, P) + m_motorImpulse + m_impulse.z);
        bB.m_linearVelocity.x += mB * P.x;
        bB.m_linearVelocity.y += mB * P.y;
        bB.m_angularVelocity += iB * (PhMath::crossVV(r2, P) + m_motorImpulse + m_impulse.z);
    } else {
        m_impulse.setZero();
        m_motorImpulse = 0;
    }
}

// BM_chain: 4 % fewer instructions.
PH_SCALAR_LOADS void PhRevoluteJoint::solveVelocityConstraints(const PhTimeStep& step) {
    PhBody& bA = *m_bodyA;
    PhBody& bB = *m_bodyB;
    // Held in locals and written back whole at the end: the next joint reads them back at once, and a
    // vector stored in halves cannot be forwarded to a whole load.
    PhVec2 v1 = bA.m_linearVelocity;
    PhVec2 v2 = bB.m_linearVelocity;
    double w1 = bA.m_angularVelocity;
    double w2 = bB.m_angularVelocity;
    const double mA = bA.m_invMass;
    const double mB = bB.m_invMass;
    const double iA = bA.m_invI;
    const double iB = bB.m_invI;

    // The motor runs first, so the point and limit solved below have the last word in each
    // iteration. At equal limits the angle is fixed and the motor is left out.
    if (m_enableMotor && m_limitState != e_equalLimits) {
        const double Cdot = w2 - w1 - m_motorSpeed;
        const double oldImpulse = m_motorImpulse;
        const double maxImpulse = step.dt * m_maxMotorTorque;
        // The bound applies to the step's total. With dt 0.02 and a torque of 50 the maximum is 1;
        // from a total of 0.8, a wish for 0.5 more stops at 1 and only 0.2 is applied.
        m_motorImpulse = PhMath::clamp(oldImpulse - m_motorMass * Cdot, -maxImpulse, maxImpulse);
        const double impulse = m_motorImpulse - oldImpulse;
        w1 -= iA * impulse;
        w2 += iB * impulse;
    }

    // The transforms do not change during the velocity iterations: the arms are those of the set-up.
    const PhVec2 r1 = m_velocityArm1;
    const PhVec2 r2 = m_velocityArm2;
    // The velocity of B's anchor relative to A's, taken from the locals so that the motor's change
    // to w1 and w2 counts.
    const double Cdot1X = v2.x - w2 * r2.y - v1.x + w1 * r1.y;
    const double Cdot1Y = v2.y + w2 * r2.x - v1.y - w1 * r1.x;

    if (m_enableLimit && m_limitState != e_inactiveLimit) {
        const double Cdot2 = w2 - w1;
        // Point and angle are solved as one system, since an impulse at the arms also turns the
        // bodies. The result is an increment, still to be checked against the limit's sign.
        m_mass.solve33(impulse3, -Cdot1X, -Cdot1Y, -Cdot2);
        if (m_limitState == e_equalLimits) {
            m_impulse.add(impulse3);
        } else if (m_limitState == e_atLowerLimit) {
            // A lower limit may only push the angle up. With a total of 0.3 and an increment of
            // -0.5 the sum would be -0.2, a pull towards the limit, so the limit is released
            // instead.
            const double newImpulse = m_impulse.z + impulse3.z;
            if (newImpulse < 0) {
                releaseLimitImpulse(Cdot1X, Cdot1Y);
            } else {
                m_impulse.add(impulse3);
            }
        } else if (m_limitState == e_atUpperLimit) {
            // The mirror case: an upper limit may only push the angle down, so a positive total
            // releases it.
            const double newImpulse = m_impulse.z + impulse3.z;
            if (newImpulse > 0) {
                releaseLimitImpulse(Cdot1X, Cdot1Y);
            } else {
                m_impulse.add(impulse3);
            }
        }
        // impulse3 holds the increment to apply on either path, as releaseLimitImpulse rewrites it
        // before returning.
        const PhVec2 P(impulse3.x, impulse3.y);
        v1.x -= mA * P.x;
        v1.y -= mA * P.y;
        w1 -= iA * (PhMath::crossVV(r1, P) + impulse3.z);
        v2.x += mB * P.x;
        v2.y += mB * P.y;
        w2 += iB * (PhMath::crossVV(r2, P) + impulse3.z);
    } else {
        PhVec2 impulse2;
        m_mass.solve22(impulse2, m_pointInvDet, -Cdot1X, -Cdot1Y);
        m_impulse.x += impulse2.x;
        m_impulse.y += impulse2.y;
        v1.x -= mA * impulse2.x;
        v1.y -= mA * impulse2.y;
        w1 -= iA * PhMath::crossVV(r1, impulse2);
        v2.x += mB * impulse2.x;
        v2.y += mB * impulse2.y;
        w2 += iB * PhMath::crossVV(r2, impulse2);
    }

    bA.m_linearVelocity = v1;
    bB.m_linearVelocity = v2;
    bA.m_angularVelocity = w1;
    bB.m_angularVelocity = w2;
}

void PhRevoluteJoint::releaseLimitImpulse(double Cdot1X, double Cdot1Y) {
    m_mass.solve22(reduced, m_pointInvDet, -Cdot1X, -Cdot1Y);
    impulse3.x = reduced.x;
    impulse3.y = reduced.y;
    // Takes back exactly what the limit had given so far: a total of 0.3 yields an increment of
    // -0.3. It must be read before m_impulse.z is cleared below.
    impulse3.z = -m_impulse.z;
    m_impulse.x += reduced.x;
    m_impulse.y += reduced.y;
    m_impulse.z = 0;
}

bool PhRevoluteJoint::solvePositionConstraints(double) {
    PhBody& bA = *m_bodyA;
    PhBody& bB = *m_bodyB;
    const double mA = bA.m_invMass;
    const double mB = bB.m_invMass;
    const double iA = bA.m_invI;
    const double iB = bB.m_invI;
    double angularError = 0;
    double positionError = 0;

    if (m_enableLimit && m_limitState != e_inactiveLimit) {
        // The angle is corrected before the point, since turning the bodies moves their anchors.
        // The limit state is the one found at the start of the step.
        const double angle = bB.m_sweep.a - bA.m_sweep.a - m_referenceAngle;
        double limitImpulse = 0;
        if (m_limitState == e_equalLimits) {
            const double C = PhMath::clamp(angle - m_lowerAngle, -PhSettings::ph_maxAngularCorrection,
                                           PhSettings::ph_maxAngularCorrection);
            limitImpulse = -m_motorMass * C;
            angularError = PhMath::abs(C);
        } else if (m_limitState == e_atLowerLimit) {
            double C = angle - m_lowerAngle;
            // Recorded before slop and clamp. An angle back inside the limit gives a negative
            // error, which passes the final test, and a C clamped to 0, so nothing is pushed
            // outwards. The upper limit does the same with signs reversed.
            angularError = -C;
            C = PhMath::clamp(C + PhSettings::ph_angularSlop, -PhSettings::ph_maxAngularCorrection, 0);
            limitImpulse = -m_motorMass * C;
        } else if (m_limitState == e_atUpperLimit) {
            double C = angle - m_upperAngle;
            angularError = C;
            C = PhMath::clamp(C - PhSettings::ph_angularSlop, 0, PhSettings::ph_maxAngularCorrection);
            limitImpulse = -m_motorMass * C;
        }
        bA.m_sweep.a -= iA * limitImpulse;
        bB.m_sweep.a += iB * limitImpulse;
        // The arms measured next depend on the transforms, so these must take up the new angles
        // first.
        bA.synchronizeTransform();
        bB.synchronizeTransform();
    }

    const PhVec2 r1 = anchorArm(bA, m_localAnchor1);
    const PhVec2 r2 = anchorArm(bB, m_localAnchor2);
    // The centres in locals, written back whole for the transforms' rebuild to read at once.
    PhVec2 cA = bA.m_sweep.c;
    PhVec2 cB = bB.m_sweep.c;
    PhVec2 C(cB.x + r2.x - cA.x - r1.x, cB.y + r2.y - cA.y - r1.y);
    // Measured before the corrections below, so the result tells how far apart the anchors were on
    // entry.
    positionError = C.length();

    // Far apart: first pull the bodies together as particles, without turning them.
    const double k_allowedStretch = 10 * PhSettings::ph_linearSlop;
    if (C.lengthSquared() > k_allowedStretch * k_allowedStretch && mA + mB > 0) {
        // Half the gap is closed, shared by inverse mass. With C = (1, 0) and both inverse masses
        // 1, m is 0.5 and the impulse -0.5 in x; each centre moves 0.25 and C.x drops to 0.5. The
        // arms stay valid because nothing turns. The test of mA + mB above keeps the division from
        // meeting zero.
        const double m = 1 / (mA + mB);
        const PhVec2 impulse(-m * C.x, -m * C.y);
        const double k_beta = 0.5;
        cA.x -= k_beta * mA * impulse.x;
        cA.y -= k_beta * mA * impulse.y;
        cB.x += k_beta * mB * impulse.x;
        cB.y += k_beta * mB * impulse.y;
        C.x = cB.x + r2.x - cA.x - r1.x;
        C.y = cB.y + r2.y - cA.y - r1.y;
    }

    // K = K1 + K2 + K3 (the masses, then each arm's share), summed element by element in that order;
    // the zero elements of K1 stay in the sums, as they decide the sign of a zero result.
    const double zero = 0;
    PhMat22 K;
    K.col1.x = (mA + mB) + iA * (r1.y * r1.y) + iB * (r2.y * r2.y);
    K.col2.x = (zero + -iA * r1.x * r1.y) + -iB * r2.x * r2.y;
    K.col1.y = (zero + -iA * r1.x * r1.y) + -iB * r2.x * r2.y;
    K.col2.y = (mA + mB) + iA * (r1.x * r1.x) + iB * (r2.x * r2.x);
    PhVec2 tImpulse;
    // Solves for the impulse that cancels the remaining gap to first order; the rotation it causes
    // leaves a small rest for later iterations.
    K.solve(tImpulse, -C.x, -C.y);

    cA.x -= mA * tImpulse.x;
    cA.y -= mA * tImpulse.y;
    bA.m_sweep.c = cA;
    bA.m_sweep.a -= iA * PhMath::crossVV(r1, tImpulse);
    cB.x += mB * tImpulse.x;
    cB.y += mB * tImpulse.y;
    bB.m_sweep.c = cB;
    bB.m_sweep.a += iB * PhMath::crossVV(r2, tImpulse);
    // Body B first: along a chain the next joint starts from it, while body A is not read again before
    // the next iteration.
    bB.synchronizeTransform();
    bA.synchronizeTransform();

    // True only if both errors were already within tolerance before this call's corrections, so a
    // call that repairs a large error still asks for another iteration.
    return positionError <= PhSettings::ph_linearSlop && angularError <= PhSettings::ph_angularSlop;
}

} // namespace physics::dynamics::joints
