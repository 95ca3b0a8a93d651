/*
 * Turns the contacts of an island into constraints and solves them one after another, first for
 * velocity and then for position. initialize has to run first, since the other passes loop over
 * the constraints it fills; initVelocityConstraints then applies the starting impulses, and the
 * velocity iterations refine them. The accumulated impulses live in the constraint points until
 * the finalizing pass copies them to the manifolds. Position correction works on the bodies'
 * sweeps and transforms and leaves velocities alone. The constraints hold plain pointers to bodies
 * and manifolds, so both must stay in place through the whole sequence.
 */
#include "physics/dynamics/contacts/PhContactSolver.h"

#include "physics/collision/PhManifold.h"
#include "physics/collision/shapes/PhShape.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/contacts/PhContact.h"

namespace physics::dynamics::contacts {

using collision::PhManifold;
using common::PhSettings;
using common::math::PhMath;
using common::math::PhVec2;

namespace {

// A two-point manifold whose block matrix is worse conditioned than this is solved as one point.
constexpr double k_maxConditionNumber = 100.0;

// The z part of the cross product. Arm against impulse gives the angular impulse: an arm of (1, 0)
// and an impulse of (0, 1) give 1, a counterclockwise turn.
double cross(double ax, double ay, double bx, double by) {
    return ax * by - ay * bx;
}

} // namespace

// Reads each manifold and its two bodies once and precomputes what the iterations need. Call it
// before initVelocityConstraints: the restitution bias comes from the body velocities as they
// stand here, and the warm start changes them.
void PhContactSolver::initialize(const PhTimeStep& step, PhContact* const* contacts, int contactCount) {
    m_step.set(step);
    m_constraintCount = contactCount;
    // Entries past contactCount may still hold constraints of an earlier, larger island, so loops
    // must stop at m_constraintCount and not at the vector's size.
    if (static_cast<int>(m_constraints.size()) < m_constraintCount) {
        m_constraints.resize(static_cast<size_t>(m_constraintCount));
    }

    for (int i = 0; i < contactCount; ++i) {
        PhContact* contact = contacts[i];
        PhFixture* fixtureA = contact->m_fixtureA;
        PhFixture* fixtureB = contact->m_fixtureB;
        const double radiusA = fixtureA->m_shape->m_radius;
        const double radiusB = fixtureB->m_shape->m_radius;
        PhBody* bodyA = fixtureA->m_body;
        PhBody* bodyB = fixtureB->m_body;
        PhManifold& manifold = contact->getManifold();

        const double friction = PhSettings::phMixFriction(fixtureA->getFriction(), fixtureB->getFriction());
        const double restitution =
            PhSettings::phMixRestitution(fixtureA->getRestitution(), fixtureB->getRestitution());

        const PhVec2& vA = bodyA->m_linearVelocity;
        const PhVec2& vB = bodyB->m_linearVelocity;
        const double wA = bodyA->m_angularVelocity;
        const double wB = bodyB->m_angularVelocity;

        PhSettings::phAssert(manifold.m_pointCount > 0);
        collision::PhWorldManifold worldManifold;
        worldManifold.initialize(manifold, bodyA->m_xf, radiusA, bodyB->m_xf, radiusB);
        const PhVec2 normal = worldManifold.m_normal;

        PhContactConstraint& cc = m_constraints[static_cast<size_t>(i)];
        cc.bodyA = bodyA;
        cc.bodyB = bodyB;
        // Points into the contact itself, so that storeImpulses can write the results back.
        cc.manifold = &manifold;
        cc.normal = normal;
        cc.pointCount = manifold.m_pointCount;
        cc.friction = friction;
        cc.restitution = restitution;
        // The local geometry is kept next to the world normal because position correction moves
        // the bodies: the velocity passes use the fixed cc.normal, while correctPositions works
        // the geometry out anew from the constraint.
        cc.localPlaneNormal = manifold.m_localPlaneNormal;
        cc.localPoint = manifold.m_localPoint;
        cc.radius = radiusA + radiusB;
        cc.type = manifold.m_type;

        const double invMassA = bodyA->m_invMass;
        const double invMassB = bodyB->m_invMass;
        const double invIA = bodyA->m_invI;
        const double invIB = bodyB->m_invI;
        const double mA = bodyA->m_mass;
        const double mB = bodyB->m_mass;
        const PhVec2& cA = bodyA->m_sweep.c;
        const PhVec2& cB = bodyB->m_sweep.c;
        // The normal turned a quarter clockwise: (0, 1) gives (1, 0). The velocity passes derive
        // their tangent in the same way and must keep doing so, as tangentMass and the sign of
        // tangentImpulse depend on it.
        const double tx = normal.y;
        const double ty = -normal.x;

        // Each point's arm crosses and normal stiffness, for the block matrix below: its diagonal is
        // the points' kNormal, summed in the same order.
        double rnAs[common::PhSettings::ph_maxManifoldPoints];
        double rnBs[common::PhSettings::ph_maxManifoldPoints];
        double kNormals[common::PhSettings::ph_maxManifoldPoints];
        for (int k = 0; k < cc.pointCount; ++k) {
            const collision::PhManifoldPoint& cp = manifold.m_points[k];
            PhContactConstraintPoint& ccp = cc.points[k];
            // Starts from the totals left in the manifold; initVelocityConstraints either scales
            // and applies them or sets them to zero.
            ccp.normalImpulse = cp.m_normalImpulse;
            ccp.tangentImpulse = cp.m_tangentImpulse;
            ccp.localPoint = cp.m_localPoint;

            const PhVec2& p = worldManifold.m_points[k];
            // The arms run from the centres of mass, not from the body origins, and stay fixed
            // during the velocity iterations.
            ccp.rA.set(p.x - cA.x, p.y - cA.y);
            ccp.rB.set(p.x - cB.x, p.y - cB.y);
            const PhVec2& rA = ccp.rA;
            const PhVec2& rB = ccp.rB;

            const double rnA = cross(rA.x, rA.y, normal.x, normal.y);
            const double rnB = cross(rB.x, rB.y, normal.x, normal.y);
            const double rnA2 = rnA * rnA;
            const double rnB2 = rnB * rnB;
            // The change of normal velocity at the point per unit of normal impulse. Two bodies of
            // inverse mass 1 with the normal through both centres give 1 + 1 = 2, so normalMass is
            // 0.5.
            const double kNormal = invMassA + invMassB + invIA * rnA2 + invIB * rnB2;
            ccp.normalMass = 1 / kNormal;
            rnAs[k] = rnA;
            rnBs[k] = rnB;
            kNormals[k] = kNormal;

            // The same sum with each body's terms multiplied by its mass, to match the weights in
            // correctPositions. A body with mass contributes 1 in its linear term and one without
            // contributes 0.
            const double kEqualized = mA * invMassA + mB * invMassB + mA * invIA * rnA2 + mB * invIB * rnB2;
            ccp.equalizedMass = 1 / kEqualized;

            const double rtA = cross(rA.x, rA.y, tx, ty);
            const double rtB = cross(rB.x, rB.y, tx, ty);
            const double kTangent = invMassA + invMassB + invIA * (rtA * rtA) + invIB * (rtB * rtB);
            ccp.tangentMass = 1 / kTangent;

            ccp.velocityBias = 0;
            // Velocity of B's point less that of A's point; the spin w adds (-w * r.y, w * r.x) to
            // a point at arm r. A negative vRel means that the bodies approach.
            const double dvx = vB.x - wB * rB.y - vA.x + wA * rA.y;
            const double dvy = vB.y + wB * rB.x - vA.y - wA * rA.x;
            const double vRel = normal.x * dvx + normal.y * dvy;
            // Slow approaches get no bounce, so that resting contacts can settle. Past the
            // threshold, restitution 0.5 and vRel = -4 give a bias of 2, and the solver then
            // drives the normal velocity to 2 instead of 0.
            if (vRel < -PhSettings::ph_velocityThreshold) {
                ccp.velocityBias = -restitution * vRel;
            }
        }

        if (cc.pointCount == 2) {
            const double k11 = kNormals[0];
            const double k22 = kNormals[1];
            // The coupling term: how much a normal impulse at one point changes the normal
            // velocity at the other.
            const double k12 = invMassA + invMassB + invIA * rnAs[0] * rnAs[1] + invIB * rnBs[0] * rnBs[1];
            // Compares the determinant with k11 squared to reject a nearly singular matrix. With
            // k11 = k22 = 2, k12 = 1.98 gives 100 * 0.0796 = 7.96 > 4 and passes, while k12 = 1.99
            // gives 3.99 and fails.
            if (k_maxConditionNumber * (k11 * k22 - k12 * k12) > k11 * k11) {
                cc.K.col1.set(k11, k12);
                cc.K.col2.set(k12, k22);
                // Both the matrix and its inverse are kept: solveOne needs K to take out the
                // impulse accumulated so far, and the inverse to solve for both points at once.
                cc.K.getInverse(cc.normalMass);
            } else {
                // The two points are redundant: solve one of them for this step.
                cc.pointCount = 1;
            }
        }
    }
}

// Runs once between initialize and the first velocity iteration. Starting near the last solution
// lets the iterations converge in fewer rounds.
void PhContactSolver::initVelocityConstraints(const PhTimeStep& step) {
    for (int i = 0; i < m_constraintCount; ++i) {
        PhContactConstraint& c = m_constraints[static_cast<size_t>(i)];
        PhBody* bodyA = c.bodyA;
        PhBody* bodyB = c.bodyB;
        const double invMassA = bodyA->m_invMass;
        const double invIA = bodyA->m_invI;
        const double invMassB = bodyB->m_invMass;
        const double invIB = bodyB->m_invI;
        const double normalX = c.normal.x;
        const double normalY = c.normal.y;
        const double tangentX = normalY;
        const double tangentY = -normalX;

        if (step.warmStarting) {
            // Held in locals and written back whole, as the velocity iterations read them: the two bodies
            // are never the same one.
            PhVec2 vA = bodyA->m_linearVelocity;
            PhVec2 vB = bodyB->m_linearVelocity;
            double wA = bodyA->m_angularVelocity;
            double wB = bodyB->m_angularVelocity;
            for (int j = 0; j < c.pointCount; ++j) {
                PhContactConstraintPoint& ccp = c.points[j];
                // An impulse is force over time, so the old totals are scaled to the new step:
                // with dtRatio 0.5, an impulse of 4 starts as 2. The scaled value stays in the
                // point as the accumulator that the iterations clamp.
                ccp.normalImpulse *= step.dtRatio;
                ccp.tangentImpulse *= step.dtRatio;
                const double PX = ccp.normalImpulse * normalX + ccp.tangentImpulse * tangentX;
                const double PY = ccp.normalImpulse * normalY + ccp.tangentImpulse * tangentY;
                // A takes the impulse with a minus sign and B with a plus sign, so the pair's
                // total momentum does not change.
                wA -= invIA * cross(ccp.rA.x, ccp.rA.y, PX, PY);
                vA.x -= invMassA * PX;
                vA.y -= invMassA * PY;
                wB += invIB * cross(ccp.rB.x, ccp.rB.y, PX, PY);
                vB.x += invMassB * PX;
                vB.y += invMassB * PY;
            }
            bodyA->m_linearVelocity = vA;
            bodyB->m_linearVelocity = vB;
            bodyA->m_angularVelocity = wA;
            bodyB->m_angularVelocity = wB;
        } else {
            for (int j = 0; j < c.pointCount; ++j) {
                // initialize loaded the old totals, which were not applied to the bodies here.
                // Left in place, they would let friction and the normal clamp count impulses the
                // bodies never received.
                c.points[j].normalImpulse = 0;
                c.points[j].tangentImpulse = 0;
            }
        }
    }
}

namespace {

// One constraint's velocity step: friction first, limited by the normal impulse so far, then the normal
// impulse, by the block solver for two points.
inline void solveOne(PhContactConstraint& c) {
    PhBody* bodyA = c.bodyA;
    PhBody* bodyB = c.bodyB;
    // Held in locals and written back after the constraint: the two bodies are never the same one.
    double wA = bodyA->m_angularVelocity;
    double wB = bodyB->m_angularVelocity;
    PhVec2 vA = bodyA->m_linearVelocity;
    PhVec2 vB = bodyB->m_linearVelocity;
    const double invMassA = bodyA->m_invMass;
    const double invIA = bodyA->m_invI;
    const double invMassB = bodyB->m_invMass;
    const double invIB = bodyB->m_invI;
    const double normalX = c.normal.x;
    const double normalY = c.normal.y;
    const double tangentX = normalY;
    const double tangentY = -normalX;
    const double friction = c.friction;

    // The impulse (PX, PY) at the point, taken from A and given to B.
    const auto apply = [&](const PhContactConstraintPoint& ccp, double PX, double PY) {
        vA.x -= invMassA * PX;
        vA.y -= invMassA * PY;
        wA -= invIA * cross(ccp.rA.x, ccp.rA.y, PX, PY);
        vB.x += invMassB * PX;
        vB.y += invMassB * PY;
        wB += invIB * cross(ccp.rB.x, ccp.rB.y, PX, PY);
    };
    // Friction first, limited by the normal impulse accumulated so far.
    const auto applyFriction = [&](PhContactConstraintPoint& ccp) {
        const double dvX = vB.x - wB * ccp.rB.y - vA.x + wA * ccp.rA.y;
        const double dvY = vB.y + wB * ccp.rB.x - vA.y - wA * ccp.rA.x;
        const double vt = dvX * tangentX + dvY * tangentY;
        // Without a warm start the normal impulse is still 0 in the first iteration, so friction
        // does nothing until the second.
        const double maxFriction = friction * ccp.normalImpulse;
        // The running total is clamped, not the increment, so a later iteration can take back what
        // an earlier one gave. With friction 0.5 and normal impulse 4 the limit is 2: a total of
        // 1.5 that wants 1 more ends at 2, and only 0.5 is applied.
        const double newImpulse =
            PhMath::clamp(ccp.tangentImpulse - ccp.tangentMass * vt, -maxFriction, maxFriction);
        const double lambda = newImpulse - ccp.tangentImpulse;
        apply(ccp, lambda * tangentX, lambda * tangentY);
        ccp.tangentImpulse = newImpulse;
    };

    if (c.pointCount == 1) {
        PhContactConstraintPoint& ccp = c.points[0];
        applyFriction(ccp);
        // Measured again because friction has just changed the velocities.
        const double dvX = vB.x - wB * ccp.rB.y - vA.x + wA * ccp.rA.y;
        const double dvY = vB.y + wB * ccp.rB.x - vA.y - wA * ccp.rA.x;
        const double vn = dvX * normalX + dvY * normalY;
        double lambda = -ccp.normalMass * (vn - ccp.velocityBias);
        // Contacts push and do not pull, so the total may not fall below 0. A total of 3 with
        // lambda = -5 becomes 0, and -3 is what gets applied.
        const double newImpulse = PhMath::max(ccp.normalImpulse + lambda, 0);
        lambda = newImpulse - ccp.normalImpulse;
        apply(ccp, lambda * normalX, lambda * normalY);
        ccp.normalImpulse = newImpulse;
    } else {
        // Block solver: the first of the four cases of the linear complementarity problem that holds.
        PhContactConstraintPoint& cp1 = c.points[0];
        PhContactConstraintPoint& cp2 = c.points[1];
        // Both frictions come before either normal velocity is measured, because the block solve
        // needs the two velocities from the same state.
        applyFriction(cp1);
        applyFriction(cp2);
        const double aX = cp1.normalImpulse;
        const double aY = cp2.normalImpulse;
        const double dv1X = vB.x - wB * cp1.rB.y - vA.x + wA * cp1.rA.y;
        const double dv1Y = vB.y + wB * cp1.rB.x - vA.y - wA * cp1.rA.x;
        const double dv2X = vB.x - wB * cp2.rB.y - vA.x + wA * cp2.rA.y;
        const double dv2Y = vB.y + wB * cp2.rB.x - vA.y - wA * cp2.rA.x;
        const double vn1 = dv1X * normalX + dv1Y * normalY;
        const double vn2 = dv2X * normalX + dv2Y * normalY;
        // The normal velocity, less its bias, that would remain with the accumulated impulses (aX,
        // aY) taken out. The unknowns x are therefore new totals, not increments: the velocity
        // after the solve is K * x + b, and at each point either that or the impulse must be 0,
        // with neither negative.
        const double bX = vn1 - cp1.velocityBias - (c.K.col1.x * aX + c.K.col2.x * aY);
        const double bY = vn2 - cp2.velocityBias - (c.K.col1.y * aX + c.K.col2.y * aY);

        // Case one: both points press, and both resulting velocities become 0. With K = [2 1; 1 2]
        // and b = (-4, 1) this gives x = (3, -2), which is refused because the second point would
        // have to pull.
        double xX = -(c.normalMass.col1.x * bX + c.normalMass.col2.x * bY);
        double xY = -(c.normalMass.col1.y * bX + c.normalMass.col2.y * bY);
        bool solved = xX >= 0 && xY >= 0;
        if (!solved) {
            // Case two: only the first point presses, and the second must not approach. The same
            // numbers give xX = 4 / 2 = 2 and a second velocity of 1 * 2 + 1 = 3, so this case is
            // taken.
            xX = -cp1.normalMass * bX;
            xY = 0;
            solved = xX >= 0 && c.K.col1.y * xX + bY >= 0;
        }
        if (!solved) {
            // Case three mirrors case two, with only the second point pressing.
            xX = 0;
            xY = -cp2.normalMass * bY;
            solved = xY >= 0 && c.K.col2.x * xY + bX >= 0;
        }
        if (!solved) {
            // Case four: no impulse at all, valid when both points already separate without one.
            xX = 0;
            xY = 0;
            solved = bX >= 0 && bY >= 0;
        }
        // When rounding leaves no case valid, the normal impulses and their effect on the
        // velocities stay as they were; the friction applied above still counts.
        if (solved) {
            // The bodies already carry the old totals, so only the difference is applied.
            const double dX = xX - aX;
            const double dY = xY - aY;
            const double P1X = dX * normalX;
            const double P1Y = dX * normalY;
            const double P2X = dY * normalX;
            const double P2Y = dY * normalY;
            vA.x -= invMassA * (P1X + P2X);
            vA.y -= invMassA * (P1Y + P2Y);
            wA -= invIA * (cross(cp1.rA.x, cp1.rA.y, P1X, P1Y) + cross(cp2.rA.x, cp2.rA.y, P2X, P2Y));
            vB.x += invMassB * (P1X + P2X);
            vB.y += invMassB * (P1Y + P2Y);
            wB += invIB * (cross(cp1.rB.x, cp1.rB.y, P1X, P1Y) + cross(cp2.rB.x, cp2.rB.y, P2X, P2Y));
            cp1.normalImpulse = xX;
            cp2.normalImpulse = xY;
        }
    }

    // Written back before the next constraint is solved, which may share one of these bodies and
    // must see the new velocities.
    bodyA->m_linearVelocity = vA;
    bodyB->m_linearVelocity = vB;
    bodyA->m_angularVelocity = wA;
    bodyB->m_angularVelocity = wB;
}

// Into the contact's manifold for the next step's warm start.
inline void storeImpulses(const PhContactConstraint& c) {
    PhManifold& m = *c.manifold;
    for (int j = 0; j < c.pointCount; ++j) {
        m.m_points[j].m_normalImpulse = c.points[j].normalImpulse;
        m.m_points[j].m_tangentImpulse = c.points[j].tangentImpulse;
    }
}

} // namespace

void PhContactSolver::solveConstraint(PhContactConstraint& c) {
    solveOne(c);
}

// Each constraint starts from the velocities the earlier ones left, so the order of the contacts
// affects the result and several calls are needed to converge.
void PhContactSolver::solveVelocityConstraints(bool finalize) {
    for (int i = 0; i < m_constraintCount; ++i) {
        solveOne(m_constraints[static_cast<size_t>(i)]);
    }
    if (finalize) {
        finalizeVelocityConstraints();
    }
}

void PhContactSolver::finalizeVelocityConstraints() {
    for (int i = 0; i < m_constraintCount; ++i) {
        storeImpulses(m_constraints[static_cast<size_t>(i)]);
    }
}

namespace {

// One constraint's position correction, into its bodies' sweeps; their transforms are left to the caller.
inline void correctPositions(const PhContactConstraint& c, double baumgarte, double& minSeparation) {
    PhBody* bodyA = c.bodyA;
    PhBody* bodyB = c.bodyB;
    // Mass-weighted: static and kinematic bodies have no mass and are never moved.
    const double invMassA = bodyA->m_mass * bodyA->m_invMass;
    // The weights have to match those in equalizedMass, or the impulse below would not produce the
    // intended correction.
    const double invIA = bodyA->m_mass * bodyA->m_invI;
    const double invMassB = bodyB->m_mass * bodyB->m_invMass;
    const double invIB = bodyB->m_mass * bodyB->m_invI;

    // A local, so that its points and separations stay in registers across the bodies' writes.
    PhPositionSolverManifold psm;
    // Works from the bodies' present placement, which is why solvePositionConstraints rebuilds the
    // transforms after each constraint.
    psm.initialize(c);
    const PhVec2 normal = psm.m_normal;
    // Held in locals and written back whole: the transforms' rebuild reads each centre at once,
    // and a vector stored in halves cannot be forwarded to a whole load.
    PhVec2 cA = bodyA->m_sweep.c;
    PhVec2 cB = bodyB->m_sweep.c;
    double aA = bodyA->m_sweep.a;
    double aB = bodyB->m_sweep.a;

    for (int j = 0; j < c.pointCount; ++j) {
        const PhContactConstraintPoint& ccp = c.points[j];
        const PhVec2& point = psm.m_points[j];
        const double separation = psm.m_separations[j];
        // The arms use the centres as moved by the previous point, while the separations stay
        // those found before either point was corrected.
        const double rAX = point.x - cA.x;
        const double rAY = point.y - cA.y;
        const double rBX = point.x - cB.x;
        const double rBY = point.y - cB.y;
        minSeparation = PhMath::min(minSeparation, separation);

        // Penetration up to the slop gives C = 0 and is left alone, so that touching bodies stay
        // in contact. If the slop were 0.005 and baumgarte 0.2, a separation of -0.105 would give
        // 0.2 * -0.1 = -0.02, before the cap on a single correction.
        const double C = PhMath::clamp(baumgarte * (separation + PhSettings::ph_linearSlop),
                                       -PhSettings::ph_maxLinearCorrection, 0);
        // C is 0 or negative, so the impulse can only push the bodies apart.
        const double impulse = -ccp.equalizedMass * C;
        const double PX = impulse * normal.x;
        const double PY = impulse * normal.y;

        cA.x -= invMassA * PX;
        cA.y -= invMassA * PY;
        aA -= invIA * cross(rAX, rAY, PX, PY);
        cB.x += invMassB * PX;
        cB.y += invMassB * PY;
        aB += invIB * cross(rBX, rBY, PX, PY);
    }
    bodyA->m_sweep.c = cA;
    bodyA->m_sweep.a = aA;
    bodyB->m_sweep.c = cB;
    bodyB->m_sweep.a = aB;
}

} // namespace

// One pass over the constraints. The verdict rests on separations measured before each
// constraint's own correction, so it tells how things stood on the way in. With no constraints the
// minimum stays 0 and the result is true.
bool PhContactSolver::solvePositionConstraints(double baumgarte) {
    double minSeparation = 0;
    // The points read the sweeps only; the transforms are next read by a later constraint, so rebuilding
    // them once after the last point gives what rebuilding after every point would.
    for (int i = 0; i < m_constraintCount; ++i) {
        const PhContactConstraint& c = m_constraints[static_cast<size_t>(i)];
        correctPositions(c, baumgarte, minSeparation);
        c.bodyA->synchronizeTransform();
        c.bodyB->synchronizeTransform();
    }
    // The limit is looser than the slop at which correction stops; with the slop itself as the
    // limit, contacts resting right at it could keep the iterations going.
    return minSeparation > -1.5 * PhSettings::ph_linearSlop;
}

} // namespace physics::dynamics::contacts
