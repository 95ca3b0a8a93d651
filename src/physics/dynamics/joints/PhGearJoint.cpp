/*
 * Ties the coordinates of two existing joints together by one constraint row over their second
 * bodies. The constructor takes bodies, anchors and the constant from those joints; each step's
 * set-up builds the row and its effective mass, which the velocity and the position iterations
 * both reuse through apply. Set-up and both solvers first ask holdsJoints, since a coupled joint
 * may be destroyed between steps and its pointers must not be followed after that.
 */
#include "physics/dynamics/joints/PhGearJoint.h"

#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhTimeStep.h"
#include "physics/dynamics/joints/PhGearJointDef.h"
#include "physics/dynamics/joints/PhPrismaticJoint.h"
#include "physics/dynamics/joints/PhRevoluteJoint.h"
#include "physics/dynamics/joints/detail/JointMath.h"
#include "runtime/Error.h"

namespace physics::dynamics::joints {

using common::PhSettings;
using common::math::PhMath;
using common::math::PhVec2;
using detail::anchorArm;

namespace {

template <typename T>
T* castJoint(PhJoint* joint) {
    // The cast gives null for a joint of another class, which is how a type that is neither
    // revolute nor prismatic ends in the error: the constructor tries it as prismatic.
    T* typed = dynamic_cast<T*>(joint);
    if (!typed) {
        throw runtime::TextError("Invalid Cast");
    }
    return typed;
}

} // namespace

PhGearJoint::PhGearJoint(const PhGearJointDef& def) : PhJoint(def) {
    PhJoint* joint1 = def.joint1;
    PhJoint* joint2 = def.joint2;
    // The world's factory refuses such a definition before it gets here.
    if (!joint1 || !joint2) {
        throw runtime::TextError("A gear joint needs two joints");
    }
    const int type1 = joint1->m_type;
    const int type2 = joint2->m_type;
    double coordinate1 = 0;
    double coordinate2 = 0;

    m_ground1 = joint1->getBodyA();
    // Replaces the bodies the base constructor took from the definition; the gear pushes on the
    // joints' second bodies.
    m_bodyA = joint1->getBodyB();
    if (type1 == e_revoluteJoint) {
        m_revolute1 = castJoint<PhRevoluteJoint>(joint1);
        m_localAnchor1.setV(m_revolute1->m_localAnchor2);
        coordinate1 = m_revolute1->getJointAngle();
    } else {
        m_prismatic1 = castJoint<PhPrismaticJoint>(joint1);
        m_localAnchor1.setV(m_prismatic1->m_localAnchor2);
        coordinate1 = m_prismatic1->getJointTranslation();
    }

    m_ground2 = joint2->getBodyA();
    m_bodyB = joint2->getBodyB();
    if (type2 == e_revoluteJoint) {
        m_revolute2 = castJoint<PhRevoluteJoint>(joint2);
        m_localAnchor2.setV(m_revolute2->m_localAnchor2);
        coordinate2 = m_revolute2->getJointAngle();
    } else {
        m_prismatic2 = castJoint<PhPrismaticJoint>(joint2);
        m_localAnchor2.setV(m_prismatic2->m_localAnchor2);
        coordinate2 = m_prismatic2->getJointTranslation();
    }

    m_ratio = def.ratio;
    // The value to keep: an angle of 0.5 and a translation of 2 at ratio 3 give 6.5.
    m_constant = coordinate1 + coordinate2 * m_ratio;
    m_impulse = 0;
    // Weak references to the joints' life tokens, so the gear notices their end without keeping
    // them alive.
    m_joint1Life = joint1->lifeToken();
    m_joint2Life = joint2->lifeToken();
}

bool PhGearJoint::holdsJoints() {
    if (isCoupled()) {
        return true;
    }
    // Both sides go, even if one joint still lives, because the row needs both coordinates. Zero
    // row, mass and impulse make the reaction getters report zero as well.
    m_revolute1 = nullptr;
    m_prismatic1 = nullptr;
    m_revolute2 = nullptr;
    m_prismatic2 = nullptr;
    m_ground1 = nullptr;
    m_ground2 = nullptr;
    m_J.setZero();
    m_mass = 0;
    m_impulse = 0;
    return false;
}

PhVec2 PhGearJoint::getAnchorA() {
    return m_bodyA->getWorldPoint(m_localAnchor1);
}

PhVec2 PhGearJoint::getAnchorB() {
    return m_bodyB->getWorldPoint(m_localAnchor2);
}

PhVec2 PhGearJoint::getReactionForce(double inv_dt) {
    return {inv_dt * m_impulse * m_J.linearB.x, inv_dt * m_impulse * m_J.linearB.y};
}

double PhGearJoint::getReactionTorque(double inv_dt) {
    const PhVec2 r = anchorArm(*m_bodyB, m_localAnchor2);
    const PhVec2 P(m_impulse * m_J.linearB.x, m_impulse * m_J.linearB.y);
    // The angular impulse about B's centre less the part the linear impulse makes through its arm,
    // leaving the torque at the anchor. With a revolute second joint P is zero and nothing is
    // taken off.
    return inv_dt * (m_impulse * m_J.angularB - (r.x * P.y - r.y * P.x));
}

double PhGearJoint::coordinate1() const {
    return m_revolute1 ? m_revolute1->getJointAngle() : m_prismatic1->getJointTranslation();
}

double PhGearJoint::coordinate2() const {
    return m_revolute2 ? m_revolute2->getJointAngle() : m_prismatic2->getJointTranslation();
}

// Adds the impulse, weighted by inverse mass and inertia, to whatever pair is passed in:
// velocities in the velocity phase, sweep centres and angles in the position phase.
void PhGearJoint::apply(double impulse, PhVec2& cA, double& aA, PhVec2& cB, double& aB) const {
    const PhBody& bA = *m_bodyA;
    const PhBody& bB = *m_bodyB;
    cA.x += bA.m_invMass * impulse * m_J.linearA.x;
    cA.y += bA.m_invMass * impulse * m_J.linearA.y;
    aA += bA.m_invI * impulse * m_J.angularA;
    cB.x += bB.m_invMass * impulse * m_J.linearB.x;
    cB.y += bB.m_invMass * impulse * m_J.linearB.y;
    aB += bB.m_invI * impulse * m_J.angularB;
}

void PhGearJoint::initVelocityConstraints(const PhTimeStep& step) {
    if (!holdsJoints()) {
        return;
    }
    PhBody& bA = *m_bodyA;
    PhBody& bB = *m_bodyB;
    m_J.setZero();
    double K = 0;

    if (m_revolute1) {
        m_J.angularA = -1;
        K += bA.m_invI;
    } else {
        // The sliding axis is fixed in the ground body, so that body's rotation brings it into the
        // world; crug is what body A's spin adds to motion along it.
        const PhVec2 ug = PhMath::mulMV(m_ground1->m_xf.R, m_prismatic1->m_localXAxis1);
        const PhVec2 r = anchorArm(bA, m_localAnchor1);
        const double crug = r.x * ug.y - r.y * ug.x;
        m_J.linearA = -ug;
        m_J.angularA = -crug;
        K += bA.m_invMass + bA.m_invI * (crug * crug);
    }

    if (m_revolute2) {
        m_J.angularB = -m_ratio;
        // The ratio enters squared, once from the row and once from the impulse. Two revolute
        // joints with inverse inertias 1 and ratio 2 give K = 1 + 4 = 5 and a mass of 0.2.
        K += m_ratio * m_ratio * bB.m_invI;
    } else {
        const PhVec2 ug = PhMath::mulMV(m_ground2->m_xf.R, m_prismatic2->m_localXAxis1);
        const PhVec2 r = anchorArm(bB, m_localAnchor2);
        const double crug = r.x * ug.y - r.y * ug.x;
        m_J.linearB = -m_ratio * ug;
        m_J.angularB = -m_ratio * crug;
        K += m_ratio * m_ratio * (bB.m_invMass + bB.m_invI * (crug * crug));
    }

    // K is 0 when neither body can move along the row; a mass of 0 then makes every correction 0.
    m_mass = K > 0 ? 1 / K : 0;

    // The gear applies its impulse unscaled: the step's dtRatio plays no part here.
    if (step.warmStarting) {
        apply(m_impulse, bA.m_linearVelocity, bA.m_angularVelocity, bB.m_linearVelocity,
              bB.m_angularVelocity);
    } else {
        m_impulse = 0;
    }
}

void PhGearJoint::solveVelocityConstraints(const PhTimeStep&) {
    if (!holdsJoints()) {
        return;
    }
    PhBody& bA = *m_bodyA;
    PhBody& bB = *m_bodyB;
    const double Cdot =
        m_J.compute(bA.m_linearVelocity, bA.m_angularVelocity, bB.m_linearVelocity, bB.m_angularVelocity);
    const double impulse = -m_mass * Cdot;
    // The total is not clamped, as the gear may push either way.
    m_impulse += impulse;
    apply(impulse, bA.m_linearVelocity, bA.m_angularVelocity, bB.m_linearVelocity, bB.m_angularVelocity);
}

bool PhGearJoint::solvePositionConstraints(double) {
    if (!holdsJoints()) {
        return true;
    }
    PhBody& bA = *m_bodyA;
    PhBody& bB = *m_bodyB;
    // The coordinates are read afresh, so the error reflects where the bodies are now: a constant
    // of 6.5 against 0.7 + 3 * 2 gives -0.2.
    const double C = m_constant - (coordinate1() + m_ratio * coordinate2());
    // The Jacobian and mass of this step's set-up, not rebuilt for the moved bodies.
    const double impulse = -m_mass * C;
    apply(impulse, bA.m_sweep.c, bA.m_sweep.a, bB.m_sweep.c, bB.m_sweep.a);
    // The impulse moved only the sweeps; the transforms have to follow before a rotation or world
    // point is read from them.
    bA.synchronizeTransform();
    bB.synchronizeTransform();
    const double linearError = 0;
    return linearError < PhSettings::ph_linearSlop;
}

} // namespace physics::dynamics::joints
