/*
 * Solves a joint that holds an anchor of body B on a line fixed in body A and leaves the relative
 * angle free, with an optional limit and motor along the line. Each step must start with
 * initVelocityConstraints, which stores masses, world axes, lever arms, the 2x2 matrix and the
 * limit state. solveVelocityConstraints then refines the accumulated impulses from those values.
 * solvePositionConstraints reuses the stored masses and local centres but rebuilds the axes and
 * arms from the corrected poses, overwriting the velocity data, so the next step has to prepare it
 * again.
 */
#include "physics/dynamics/joints/PhLineJoint.h"

#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhTimeStep.h"
#include "physics/dynamics/joints/PhLineJointDef.h"
#include "physics/dynamics/joints/detail/JointMath.h"

namespace physics::dynamics::joints {

using common::PhSettings;
using common::math::PhMat22;
using common::math::PhMath;
using common::math::PhVec2;
using detail::anchorArm;

PhLineJoint::PhLineJoint(const PhLineJointDef& def) : PhJoint(def) {
    m_localAnchor1.setV(def.localAnchorA);
    m_localAnchor2.setV(def.localAnchorB);
    m_localXAxis1.setV(def.localAxisA);
    // A quarter turn counterclockwise, so (1, 0) gives (0, 1). It keeps the axis's length, and
    // neither vector is normalised here, so the solver depends on a unit axis in the definition.
    m_localYAxis1.set(-m_localXAxis1.y, m_localXAxis1.x);
    m_impulse.setZero();
    m_motorMass = 0;
    m_motorImpulse = 0;
    m_lowerTranslation = def.lowerTranslation;
    m_upperTranslation = def.upperTranslation;
    m_maxMotorForce = def.maxMotorForce;
    m_motorSpeed = def.motorSpeed;
    m_enableLimit = def.enableLimit;
    m_enableMotor = def.enableMotor;
    m_limitState = e_inactiveLimit;
    m_axis.setZero();
    m_perp.setZero();
}

PhVec2 PhLineJoint::getAnchorA() {
    return m_bodyA->getWorldPoint(m_localAnchor1);
}

PhVec2 PhLineJoint::getAnchorB() {
    return m_bodyB->getWorldPoint(m_localAnchor2);
}

PhVec2 PhLineJoint::getReactionForce(double inv_dt) {
    // Motor and limit act along the same axis, so their impulses add up. Multiplying by the
    // inverse step turns an impulse into a force: 0.5 at 60 steps per second gives 30.
    const double axial = m_motorImpulse + m_impulse.y;
    return {inv_dt * (m_impulse.x * m_perp.x + axial * m_axis.x),
            inv_dt * (m_impulse.x * m_perp.y + axial * m_axis.y)};
}

// The relative angle is unconstrained, so there is no angular impulse to report.
double PhLineJoint::getReactionTorque(double) {
    return 0;
}

double PhLineJoint::getJointTranslation() const {
    const PhVec2 p1 = m_bodyA->getWorldPoint(m_localAnchor1);
    const PhVec2 p2 = m_bodyB->getWorldPoint(m_localAnchor2);
    // The line turns with body A, so its direction comes from A's current rotation. The result is
    // signed: negative when anchor B lies behind anchor A.
    const PhVec2 axis = detail::worldVector(*m_bodyA, m_localXAxis1);
    return PhMath::dot(p2 - p1, axis);
}

double PhLineJoint::getJointSpeed() const {
    const PhBody& bA = *m_bodyA;
    const PhBody& bB = *m_bodyB;
    const PhVec2 r1 = anchorArm(bA, m_localAnchor1);
    const PhVec2 r2 = anchorArm(bB, m_localAnchor2);
    const PhVec2 p1 = bA.m_sweep.c + r1;
    const PhVec2 p2 = bB.m_sweep.c + r2;
    const PhVec2 d = p2 - p1;
    const PhVec2 axis = detail::worldVector(bA, m_localXAxis1);
    const PhVec2& v1 = bA.m_linearVelocity;
    const PhVec2& v2 = bB.m_linearVelocity;
    const double w1 = bA.m_angularVelocity;
    const double w2 = bB.m_angularVelocity;
    // The product rule applied to dot(d, axis). The first two terms come from the axis turning
    // with body A, the others from the relative velocity of the two anchor points.
    return d.x * (-w1 * axis.y) + d.y * (w1 * axis.x) + axis.x * (v2.x - w2 * r2.y - v1.x + w1 * r1.y) +
           axis.y * (v2.y + w2 * r2.x - v1.y - w1 * r1.x);
}

void PhLineJoint::enableLimit(bool flag) {
    wakeBodies();
    m_enableLimit = flag;
}

// The limits are stored unchecked. With lower 2 and upper 1, a translation of 1.5 counts as being
// at the lower limit, because that test comes first.
void PhLineJoint::setLimits(double lower, double upper) {
    wakeBodies();
    m_lowerTranslation = lower;
    m_upperTranslation = upper;
}

void PhLineJoint::enableMotor(bool flag) {
    wakeBodies();
    m_enableMotor = flag;
}

void PhLineJoint::setMotorSpeed(double speed) {
    wakeBodies();
    m_motorSpeed = speed;
}

void PhLineJoint::setMaxMotorForce(double force) {
    wakeBodies();
    m_maxMotorForce = force;
}

// A changed limit or motor has to act on bodies at rest too, hence both are woken before the new
// value is stored.
void PhLineJoint::wakeBodies() {
    m_bodyA->setAwake(true);
    m_bodyB->setAwake(true);
}

// Body A receives the opposite of what body B receives, which conserves momentum. Linear
// velocities are written straight to the bodies, while w1 and w2 may be the caller's local copies,
// which the caller must then store itself.
void PhLineJoint::applyImpulse(const PhVec2& P, double L1, double L2, double& w1, double& w2) {
    PhVec2& v1 = m_bodyA->m_linearVelocity;
    PhVec2& v2 = m_bodyB->m_linearVelocity;
    v1.x -= m_invMassA * P.x;
    v1.y -= m_invMassA * P.y;
    w1 -= m_invIA * L1;
    v2.x += m_invMassB * P.x;
    v2.y += m_invMassB * P.y;
    w2 += m_invIB * L2;
}

void PhLineJoint::initVelocityConstraints(const PhTimeStep& step) {
    PhBody& bA = *m_bodyA;
    PhBody& bB = *m_bodyB;
    m_localCenterA.setV(bA.getLocalCenter());
    m_localCenterB.setV(bB.getLocalCenter());

    const PhVec2 r1 = anchorArm(bA, m_localAnchor1);
    const PhVec2 r2 = anchorArm(bB, m_localAnchor2);
    const PhVec2 d(bB.m_sweep.c.x + r2.x - bA.m_sweep.c.x - r1.x,
                   bB.m_sweep.c.y + r2.y - bA.m_sweep.c.y - r1.y);

    m_invMassA = bA.m_invMass;
    m_invMassB = bB.m_invMass;
    m_invIA = bA.m_invI;
    m_invIB = bB.m_invI;
    const double mA = m_invMassA;
    const double mB = m_invMassB;
    const double iA = m_invIA;
    const double iB = m_invIB;

    // The axial row: motor and limit.
    m_axis = PhMath::mulMV(bA.m_xf.R, m_localXAxis1);
    // The arm on body A reaches to anchor B (d + r1), not just to A's own anchor, because the axis
    // rotates with A. That makes the speed along the axis dot(axis, v2 - v1) + a2 * w2 - a1 * w1.
    m_a1 = PhMath::crossVV(d + r1, m_axis);
    m_a2 = PhMath::crossVV(r2, m_axis);
    m_motorMass = mA + mB + iA * (m_a1 * m_a1) + iB * (m_a2 * m_a2);
    // Inverts the sum into an effective mass. It stays 0 when neither body can respond, so the
    // motor then produces no impulse and nothing is divided by zero.
    m_motorMass = m_motorMass > PhMath::MIN_VALUE ? 1 / m_motorMass : 0;

    // The perpendicular row.
    m_perp = PhMath::mulMV(bA.m_xf.R, m_localYAxis1);
    m_s1 = PhMath::crossVV(d + r1, m_perp);
    m_s2 = PhMath::crossVV(r2, m_perp);

    // Row and column 1 stand for the perpendicular direction, 2 for the axis. The off-diagonal
    // terms are equal and purely rotational, since the two directions are perpendicular and the
    // linear parts cancel.
    m_K.col1.x = mA + mB + iA * (m_s1 * m_s1) + iB * (m_s2 * m_s2);
    m_K.col1.y = iA * m_s1 * m_a1 + iB * m_s2 * m_a2;
    m_K.col2.x = m_K.col1.y;
    m_K.col2.y = mA + mB + iA * (m_a1 * m_a1) + iB * (m_a2 * m_a2);

    if (m_enableLimit) {
        const double translation = PhMath::dot(m_axis, d);
        // Limits closer than twice the slop act as one fixed position: with a slop of 0.005,
        // limits of 1.000 and 1.004 count as equal. This is tested first, as both one-sided tests
        // could otherwise apply.
        if (PhMath::abs(m_upperTranslation - m_lowerTranslation) < 2 * PhSettings::ph_linearSlop) {
            m_limitState = e_equalLimits;
        } else if (translation <= m_lowerTranslation) {
            // The stored impulse is dropped only on arrival at the limit. While the joint rests
            // there it is kept for warm starting; one left from the upper limit would have the
            // wrong sign.
            if (m_limitState != e_atLowerLimit) {
                m_limitState = e_atLowerLimit;
                m_impulse.y = 0;
            }
        } else if (translation >= m_upperTranslation) {
            if (m_limitState != e_atUpperLimit) {
                m_limitState = e_atUpperLimit;
                m_impulse.y = 0;
            }
        } else {
            m_limitState = e_inactiveLimit;
            m_impulse.y = 0;
        }
    } else {
        m_limitState = e_inactiveLimit;
        m_impulse.y = 0;
    }

    if (!m_enableMotor) {
        // Otherwise a switched-off motor would still push through the warm start below.
        m_motorImpulse = 0;
    }

    if (step.warmStarting) {
        // An impulse is force times time, so last step's values are scaled to the new step length:
        // for a step half as long, dtRatio is 0.5 and they are halved.
        m_impulse.x *= step.dtRatio;
        m_impulse.y *= step.dtRatio;
        m_motorImpulse *= step.dtRatio;
        const double s = m_motorImpulse + m_impulse.y;
        const PhVec2 P(m_impulse.x * m_perp.x + s * m_axis.x, m_impulse.x * m_perp.y + s * m_axis.y);
        const double L1 = m_impulse.x * m_s1 + s * m_a1;
        const double L2 = m_impulse.x * m_s2 + s * m_a2;
        applyImpulse(P, L1, L2, bA.m_angularVelocity, bB.m_angularVelocity);
    } else {
        // Without warm starting the accumulated values must start from zero, as the solver clamps
        // and applies changes relative to them.
        m_impulse.setZero();
        m_motorImpulse = 0;
    }
}

void PhLineJoint::solveVelocityConstraints(const PhTimeStep& step) {
    // v1 and v2 are references and show each applied impulse at once. w1 and w2 are copies that
    // applyImpulse updates, so they must be written back at the end.
    const PhVec2& v1 = m_bodyA->m_linearVelocity;
    const PhVec2& v2 = m_bodyB->m_linearVelocity;
    double w1 = m_bodyA->m_angularVelocity;
    double w2 = m_bodyB->m_angularVelocity;

    // The motor goes first so that the line and the limit, solved after it, have the last word.
    // Equal limits allow no motion for it to drive.
    if (m_enableMotor && m_limitState != e_equalLimits) {
        const double Cdot = PhMath::dot(m_axis, v2 - v1) + m_a2 * w2 - m_a1 * w1;
        double impulse = m_motorMass * (m_motorSpeed - Cdot);
        const double oldImpulse = m_motorImpulse;
        const double maxImpulse = step.dt * m_maxMotorForce;
        // The total is clamped, not the increment, so later iterations can take back earlier
        // impulse. With a maximum of 10, a total of 8 and a wanted 5, the total becomes 10 and
        // only 2 is applied.
        m_motorImpulse = PhMath::clamp(m_motorImpulse + impulse, -maxImpulse, maxImpulse);
        impulse = m_motorImpulse - oldImpulse;
        applyImpulse(impulse * m_axis, impulse * m_a1, impulse * m_a2, w1, w2);
    }

    const double Cdot1 = PhMath::dot(m_perp, v2 - v1) + m_s2 * w2 - m_s1 * w1;

    if (m_enableLimit && m_limitState != e_inactiveLimit) {
        const double Cdot2 = PhMath::dot(m_axis, v2 - v1) + m_a2 * w2 - m_a1 * w1;
        const PhVec2 f1 = m_impulse;
        PhVec2 df;
        // Solves both rows together for the change that brings both speeds to zero.
        m_K.solve(df, -Cdot1, -Cdot2);
        m_impulse.add(df);

        // A limit may only push back into the range: along the axis at the lower limit, against it
        // at the upper. At the lower limit a total of 3 with a change of -5 would be -2 and
        // becomes 0, so -3 is applied.
        if (m_limitState == e_atLowerLimit) {
            m_impulse.y = PhMath::max(m_impulse.y, 0);
        } else if (m_limitState == e_atUpperLimit) {
            m_impulse.y = PhMath::min(m_impulse.y, 0);
        }

        // Solve the perpendicular row again for the clamped axial impulse.
        const double b = -Cdot1 - (m_impulse.y - f1.y) * m_K.col2.x;
        // With no clamping this repeats the block result. Otherwise the perpendicular impulse
        // adapts: for Cdot1 = 1, an axial change of -3, col2.x = 0.5 and col1.x = 2, b is 0.5 and
        // x grows by 0.25.
        m_impulse.x = m_K.col1.x != 0 ? b / m_K.col1.x + f1.x : f1.x;

        df = m_impulse - f1;
        const PhVec2 P(df.x * m_perp.x + df.y * m_axis.x, df.x * m_perp.y + df.y * m_axis.y);
        const double L1 = df.x * m_s1 + df.y * m_a1;
        const double L2 = df.x * m_s2 + df.y * m_a2;
        applyImpulse(P, L1, L2, w1, w2);
    } else {
        // No active limit: the perpendicular row stands alone and is a plain division, skipped
        // when neither body can respond.
        const double df = m_K.col1.x != 0 ? -Cdot1 / m_K.col1.x : 0;
        m_impulse.x += df;
        applyImpulse(df * m_perp, df * m_s1, df * m_s2, w1, w2);
    }

    m_bodyA->m_angularVelocity = w1;
    m_bodyB->m_angularVelocity = w2;
}

bool PhLineJoint::solvePositionConstraints(double) {
    PhBody& bA = *m_bodyA;
    PhBody& bB = *m_bodyB;
    const double mA = m_invMassA;
    const double mB = m_invMassB;
    const double iA = m_invIA;
    const double iB = m_invIB;

    // The rotations come from the sweep angles, which this method itself corrects, so each
    // iteration starts from the latest pose.
    const PhMat22 R1 = PhMat22::fromAngle(bA.m_sweep.a);
    const PhMat22 R2 = PhMat22::fromAngle(bB.m_sweep.a);
    const PhVec2 r1 = PhMath::mulMV(R1, m_localAnchor1 - m_localCenterA);
    const PhVec2 r2 = PhMath::mulMV(R2, m_localAnchor2 - m_localCenterB);
    const PhVec2 d(bB.m_sweep.c.x + r2.x - bA.m_sweep.c.x - r1.x,
                   bB.m_sweep.c.y + r2.y - bA.m_sweep.c.y - r1.y);

    double linearError = 0;
    bool active = false;
    double C2 = 0;

    if (m_enableLimit) {
        m_axis = PhMath::mulMV(R1, m_localXAxis1);
        m_a1 = PhMath::crossVV(d + r1, m_axis);
        m_a2 = PhMath::crossVV(r2, m_axis);
        const double translation = PhMath::dot(m_axis, d);
        if (PhMath::abs(m_upperTranslation - m_lowerTranslation) < 2 * PhSettings::ph_linearSlop) {
            // Equal limits pull the translation itself towards 0.
            C2 = PhMath::clamp(translation, -PhSettings::ph_maxLinearCorrection,
                               PhSettings::ph_maxLinearCorrection);
            linearError = PhMath::abs(translation);
            active = true;
        } else if (translation <= m_lowerTranslation) {
            // The correction aims one slop short of the limit, so contact persists. With a slop of
            // 0.005 and a translation 0.02 below the limit, C2 is -0.015, while the reported error
            // stays 0.02.
            C2 = PhMath::clamp(translation - m_lowerTranslation + PhSettings::ph_linearSlop,
                               -PhSettings::ph_maxLinearCorrection, 0);
            linearError = m_lowerTranslation - translation;
            active = true;
        } else if (translation >= m_upperTranslation) {
            // The mirror of the lower limit: the translation may lie up to the slop beyond the limit, so
            // that the next step still finds the limit active and stops the speed along the axis.
            C2 = PhMath::clamp(translation - m_upperTranslation - PhSettings::ph_linearSlop, 0,
                               PhSettings::ph_maxLinearCorrection);
            linearError = translation - m_upperTranslation;
            active = true;
        }
    }

    m_perp = PhMath::mulMV(R1, m_localYAxis1);
    m_s1 = PhMath::crossVV(d + r1, m_perp);
    m_s2 = PhMath::crossVV(r2, m_perp);
    const double C1 = PhMath::dot(m_perp, d);
    linearError = PhMath::max(linearError, PhMath::abs(C1));

    PhVec2 impulse;
    if (active) {
        m_K.col1.x = mA + mB + iA * (m_s1 * m_s1) + iB * (m_s2 * m_s2);
        m_K.col1.y = iA * m_s1 * m_a1 + iB * m_s2 * m_a2;
        m_K.col2.x = m_K.col1.y;
        m_K.col2.y = mA + mB + iA * (m_a1 * m_a1) + iB * (m_a2 * m_a2);
        m_K.solve(impulse, -C1, -C2);
    } else {
        // With no active limit m_axis may be stale, which is harmless because impulse.y is 0.
        const double k11 = mA + mB + iA * (m_s1 * m_s1) + iB * (m_s2 * m_s2);
        impulse.x = k11 != 0 ? -C1 / k11 : 0;
        impulse.y = 0;
    }

    const PhVec2 P(impulse.x * m_perp.x + impulse.y * m_axis.x, impulse.x * m_perp.y + impulse.y * m_axis.y);
    const double L1 = impulse.x * m_s1 + impulse.y * m_a1;
    const double L2 = impulse.x * m_s2 + impulse.y * m_a2;
    bA.m_sweep.c.x -= mA * P.x;
    bA.m_sweep.c.y -= mA * P.y;
    bA.m_sweep.a -= iA * L1;
    bB.m_sweep.c.x += mB * P.x;
    bB.m_sweep.c.y += mB * P.y;
    bB.m_sweep.a += iB * L2;
    // The transforms must follow the changed sweeps, or anchors read through them would lag
    // behind.
    bA.synchronizeTransform();
    bB.synchronizeTransform();

    // The error was measured before this correction, so success is reported one iteration after it
    // is reached.
    return linearError <= PhSettings::ph_linearSlop;
}

} // namespace physics::dynamics::joints
