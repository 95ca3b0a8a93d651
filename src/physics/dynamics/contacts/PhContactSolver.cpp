#include "physics/dynamics/contacts/PhContactSolver.h"

#include "physics/collision/PhManifold.h"
#include "physics/collision/shapes/PhShape.h"
#include "physics/common/PhLanes.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/contacts/PhContact.h"

#include <algorithm>
#include <cstdint>

namespace physics::dynamics::contacts {

using collision::PhManifold;
using common::PhLaneMask;
using common::PhLanes;
using common::PhSettings;
using common::math::PhMath;
using common::math::PhVec2;

namespace {

// A two-point manifold whose block matrix is worse conditioned than this is solved as one point.
constexpr double k_maxConditionNumber = 100.0;

// A body's solve round while the constraints are ordered when the solvers never change it.
constexpr int k_fixedBody = -1;

double cross(double ax, double ay, double bx, double by) {
    return ax * by - ay * bx;
}

// At least n entries; a vector that runs out grows by half as many again, so that the islands' sizes
// settle their entries' room within a few steps.
template <class T>
void growTo(std::vector<T>& v, std::size_t n) {
    if (v.size() < n) {
        if (v.capacity() < n) {
            v.reserve(std::max(n, v.capacity() + v.capacity() / 2));
        }
        v.resize(n);
    }
}

} // namespace

void PhContactSolver::initialize(const PhTimeStep& step, PhContact* const* contacts, int contactCount) {
    m_step.set(step);
    m_constraintCount = contactCount;
    for (int& last : m_lastWithPointCount) {
        last = -1;
    }
    if (static_cast<int>(m_constraints.size()) < m_constraintCount) {
        m_constraints.resize(static_cast<size_t>(m_constraintCount));
    }
    const bool ordered = contactCount > 1;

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
        cc.manifold = &manifold;
        cc.normal = normal;
        cc.pointCount = manifold.m_pointCount;
        cc.friction = friction;
        cc.restitution = restitution;
        cc.localPlaneNormal = manifold.m_localPlaneNormal;
        cc.localPoint = manifold.m_localPoint;
        cc.radius = radiusA + radiusB;
        cc.type = manifold.m_type;

        const double invMassA = bodyA->m_invMass;
        const double invMassB = bodyB->m_invMass;
        const double invIA = bodyA->m_invI;
        const double invIB = bodyB->m_invI;
        // Each body's place in the solve order starts here; see order(). A lone contact has none to take.
        if (ordered) {
            const bool fixedA = invMassA == 0 && invIA == 0 && bodyA->isFixedForSolvers();
            const bool fixedB = invMassB == 0 && invIB == 0 && bodyB->isFixedForSolvers();
            bodyA->m_solveRound = fixedA ? k_fixedBody : 0;
            bodyB->m_solveRound = fixedB ? k_fixedBody : 0;
        }
        const double mA = bodyA->m_mass;
        const double mB = bodyB->m_mass;
        const PhVec2& cA = bodyA->m_sweep.c;
        const PhVec2& cB = bodyB->m_sweep.c;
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
            ccp.normalImpulse = cp.m_normalImpulse;
            ccp.tangentImpulse = cp.m_tangentImpulse;
            ccp.localPoint = cp.m_localPoint;

            const PhVec2& p = worldManifold.m_points[k];
            ccp.rA.set(p.x - cA.x, p.y - cA.y);
            ccp.rB.set(p.x - cB.x, p.y - cB.y);
            const PhVec2& rA = ccp.rA;
            const PhVec2& rB = ccp.rB;

            const double rnA = cross(rA.x, rA.y, normal.x, normal.y);
            const double rnB = cross(rB.x, rB.y, normal.x, normal.y);
            const double rnA2 = rnA * rnA;
            const double rnB2 = rnB * rnB;
            const double kNormal = invMassA + invMassB + invIA * rnA2 + invIB * rnB2;
            ccp.normalMass = 1 / kNormal;
            rnAs[k] = rnA;
            rnBs[k] = rnB;
            kNormals[k] = kNormal;

            const double kEqualized = mA * invMassA + mB * invMassB + mA * invIA * rnA2 + mB * invIB * rnB2;
            ccp.equalizedMass = 1 / kEqualized;

            const double rtA = cross(rA.x, rA.y, tx, ty);
            const double rtB = cross(rB.x, rB.y, tx, ty);
            const double kTangent = invMassA + invMassB + invIA * (rtA * rtA) + invIB * (rtB * rtB);
            ccp.tangentMass = 1 / kTangent;

            ccp.velocityBias = 0;
            const double dvx = vB.x - wB * rB.y - vA.x + wA * rA.y;
            const double dvy = vB.y + wB * rB.x - vA.y - wA * rA.x;
            const double vRel = normal.x * dvx + normal.y * dvy;
            if (vRel < -PhSettings::ph_velocityThreshold) {
                ccp.velocityBias = -restitution * vRel;
            }
        }

        if (cc.pointCount == 2) {
            const double k11 = kNormals[0];
            const double k22 = kNormals[1];
            const double k12 = invMassA + invMassB + invIA * rnAs[0] * rnAs[1] + invIB * rnBs[0] * rnBs[1];
            if (k_maxConditionNumber * (k11 * k22 - k12 * k12) > k11 * k11) {
                cc.K.col1.set(k11, k12);
                cc.K.col2.set(k12, k22);
                cc.K.getInverse(cc.normalMass);
            } else {
                // The two points are redundant: solve one of them for this step.
                cc.pointCount = 1;
            }
        }
        m_lastWithPointCount[cc.pointCount - 1] = i;
    }
    m_ordered = ordered;
    if (ordered) {
        order();
    }
}

// A constraint reads and writes its own two bodies alone, so any order that keeps each body's
// constraints in their island order solves them to the same result, bit for bit. Consecutive island
// constraints nearly always share a body, and each then waits for the last. This order takes them in
// rounds instead, each constraint in the first round after every earlier constraint of its bodies:
// constraints of one round share no body and overlap, and the velocity iterations solve two of them of
// as many points side by side. A body the solvers never change (see PhBody::isFixedForSolvers), such
// as the ground, orders nothing: its constraints all read and write back the same values.
void PhContactSolver::order() {
    const int count = m_constraintCount;
    Ordering& entry = m_ordering;
    const auto n = static_cast<std::size_t>(count) + 1;
    growTo(entry.order, n);
    growTo(entry.roundStarts, n);
    growTo(entry.slots, n);
    growTo(m_roundOf, n);
    PhContactConstraint* const constraints = m_constraints.data();
    int* const roundOf = m_roundOf.data();
    int* const starts = entry.roundStarts.data();
    std::fill(starts, starts + count + 1, 0);
    int rounds = 0;
    for (int i = 0; i < count; ++i) {
        PhBody* a = constraints[i].bodyA;
        PhBody* b = constraints[i].bodyB;
        const int roundA = a->m_solveRound;
        const int roundB = b->m_solveRound;
        const int round = std::max(std::max(roundA, roundB), 0);
        a->m_solveRound = roundA == k_fixedBody ? k_fixedBody : round + 1;
        b->m_solveRound = roundB == k_fixedBody ? k_fixedBody : round + 1;
        roundOf[i] = round;
        ++starts[round];
        rounds = std::max(rounds, round + 1);
    }
    int start = 0;
    for (int r = 0; r < rounds; ++r) {
        const int n = starts[r];
        starts[r] = start;
        start += n;
    }
    int* const order = entry.order.data();
    for (int i = 0; i < count; ++i) {
        order[starts[roundOf[i]]++] = i;
    }
    entry.roundCount = rounds;
    pairSlots();
}

// The slots, round by round: each constraint waits for the next of its round with as many points.
void PhContactSolver::pairSlots() {
    Ordering& entry = m_ordering;
    const PhContactConstraint* const constraints = m_constraints.data();
    const int* const order = entry.order.data();
    const int* const starts = entry.roundStarts.data();
    Slot* const slots = entry.slots.data();
    int slotCount = 0;
    int begin = 0;
    for (int r = 0; r < entry.roundCount; ++r) {
        const int end = starts[r];
        int waiting[common::PhSettings::ph_maxManifoldPoints] = {-1, -1};
        for (int k = begin; k < end; ++k) {
            const int i = order[k];
            int& partner = waiting[constraints[i].pointCount - 1];
            if (partner >= 0) {
                slots[slotCount++] = {partner, i};
                partner = -1;
            } else {
                partner = i;
            }
        }
        for (const int i : waiting) {
            if (i >= 0) {
                slots[slotCount++] = {i, -1};
            }
        }
        begin = end;
    }
    entry.slotCount = slotCount;
}

void PhContactSolver::initVelocityConstraints(const PhTimeStep& step) {
    const int* const order = m_ordered ? m_ordering.order.data() : nullptr;
    for (int k = 0; k < m_constraintCount; ++k) {
        PhContactConstraint& c = m_constraints[static_cast<size_t>(order ? order[k] : k)];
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
                ccp.normalImpulse *= step.dtRatio;
                ccp.tangentImpulse *= step.dtRatio;
                const double PX = ccp.normalImpulse * normalX + ccp.tangentImpulse * tangentX;
                const double PY = ccp.normalImpulse * normalY + ccp.tangentImpulse * tangentY;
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
        const double maxFriction = friction * ccp.normalImpulse;
        const double newImpulse =
            PhMath::clamp(ccp.tangentImpulse - ccp.tangentMass * vt, -maxFriction, maxFriction);
        const double lambda = newImpulse - ccp.tangentImpulse;
        apply(ccp, lambda * tangentX, lambda * tangentY);
        ccp.tangentImpulse = newImpulse;
    };

    if (c.pointCount == 1) {
        PhContactConstraintPoint& ccp = c.points[0];
        applyFriction(ccp);
        const double dvX = vB.x - wB * ccp.rB.y - vA.x + wA * ccp.rA.y;
        const double dvY = vB.y + wB * ccp.rB.x - vA.y - wA * ccp.rA.x;
        const double vn = dvX * normalX + dvY * normalY;
        double lambda = -ccp.normalMass * (vn - ccp.velocityBias);
        const double newImpulse = PhMath::max(ccp.normalImpulse + lambda, 0);
        lambda = newImpulse - ccp.normalImpulse;
        apply(ccp, lambda * normalX, lambda * normalY);
        ccp.normalImpulse = newImpulse;
    } else {
        // Block solver: the first of the four cases of the linear complementarity problem that holds.
        PhContactConstraintPoint& cp1 = c.points[0];
        PhContactConstraintPoint& cp2 = c.points[1];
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
        const double bX = vn1 - cp1.velocityBias - (c.K.col1.x * aX + c.K.col2.x * aY);
        const double bY = vn2 - cp2.velocityBias - (c.K.col1.y * aX + c.K.col2.y * aY);

        double xX = -(c.normalMass.col1.x * bX + c.normalMass.col2.x * bY);
        double xY = -(c.normalMass.col1.y * bX + c.normalMass.col2.y * bY);
        bool solved = xX >= 0 && xY >= 0;
        if (!solved) {
            xX = -cp1.normalMass * bX;
            xY = 0;
            solved = xX >= 0 && c.K.col1.y * xX + bY >= 0;
        }
        if (!solved) {
            xX = 0;
            xY = -cp2.normalMass * bY;
            solved = xY >= 0 && c.K.col2.x * xY + bX >= 0;
        }
        if (!solved) {
            xX = 0;
            xY = 0;
            solved = bX >= 0 && bY >= 0;
        }
        if (solved) {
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

    bodyA->m_linearVelocity = vA;
    bodyB->m_linearVelocity = vB;
    bodyA->m_angularVelocity = wA;
    bodyB->m_angularVelocity = wB;
}

// Two constraints of Points points each, sharing no body that they change, solved side by side: lane 0
// holds the first, lane 1 the second, and every lane does the arithmetic of solveOne in its order, so
// each constraint ends as solveOne leaves it, bit for bit. The branches of solveOne become selects; the
// clamp max(low, min(high, a)) is solveOne's clamp while low <= high, as a friction limit always is.
template <int Points>
inline void solvePair(PhContactConstraint& c0, PhContactConstraint& c1) {
    using L = PhLanes;
    PhBody& a0 = *c0.bodyA;
    PhBody& b0 = *c0.bodyB;
    PhBody& a1 = *c1.bodyA;
    PhBody& b1 = *c1.bodyB;
    // A body's velocity vector is read and written whole, as solveOne does: a whole load over two half
    // stores cannot take their values on the way and waits for them to retire.
    const auto loadVectors = [](const PhVec2& v0, const PhVec2& v1, L& x, L& y) {
        x = L::lows(L::load(v0), L::load(v1));
        y = L::highs(L::load(v0), L::load(v1));
    };
    const auto storeVectors = [](PhVec2& v0, PhVec2& v1, L x, L y) {
        L::lows(x, y).store(v0);
        L::highs(x, y).store(v1);
    };
    L vAx, vAy, vBx, vBy;
    loadVectors(a0.m_linearVelocity, a1.m_linearVelocity, vAx, vAy);
    loadVectors(b0.m_linearVelocity, b1.m_linearVelocity, vBx, vBy);
    L wA(a0.m_angularVelocity, a1.m_angularVelocity);
    L wB(b0.m_angularVelocity, b1.m_angularVelocity);
    const L invMassA(a0.m_invMass, a1.m_invMass);
    const L invIA(a0.m_invI, a1.m_invI);
    const L invMassB(b0.m_invMass, b1.m_invMass);
    const L invIB(b0.m_invI, b1.m_invI);
    const L normalX(c0.normal.x, c1.normal.x);
    const L normalY(c0.normal.y, c1.normal.y);
    const L tangentX = normalY;
    const L tangentY = -normalX;
    const L friction(c0.friction, c1.friction);
    const L zero = L::zero();

    struct Arms {
        L rAx, rAy, rBx, rBy;
    };
    const auto arms = [&](int k) {
        const PhContactConstraintPoint& p0 = c0.points[k];
        const PhContactConstraintPoint& p1 = c1.points[k];
        return Arms{L(p0.rA.x, p1.rA.x), L(p0.rA.y, p1.rA.y), L(p0.rB.x, p1.rB.x), L(p0.rB.y, p1.rB.y)};
    };
    // The relative velocity at a point: vB + wB x rB - vA - wA x rA.
    const auto relative = [&](const Arms& r, L& dvX, L& dvY) {
        dvX = vBx - wB * r.rBy - vAx + wA * r.rAy;
        dvY = vBy + wB * r.rBx - vAy - wA * r.rAx;
    };
    const auto cross = [](L ax, L ay, L bx, L by) { return ax * by - ay * bx; };
    // The impulse P at a point with arms r, to both bodies.
    const auto apply = [&](const Arms& r, L PX, L PY) {
        vAx = vAx - invMassA * PX;
        vAy = vAy - invMassA * PY;
        wA = wA - invIA * cross(r.rAx, r.rAy, PX, PY);
        vBx = vBx + invMassB * PX;
        vBy = vBy + invMassB * PY;
        wB = wB + invIB * cross(r.rBx, r.rBy, PX, PY);
    };
    const auto applyFriction = [&](int k, const Arms& r) {
        PhContactConstraintPoint& p0 = c0.points[k];
        PhContactConstraintPoint& p1 = c1.points[k];
        L dvX, dvY;
        relative(r, dvX, dvY);
        const L vt = dvX * tangentX + dvY * tangentY;
        const L tangentImpulse(p0.tangentImpulse, p1.tangentImpulse);
        const L maxFriction = friction * L(p0.normalImpulse, p1.normalImpulse);
        const L unclamped = tangentImpulse - L(p0.tangentMass, p1.tangentMass) * vt;
        const L newImpulse = L::max(-maxFriction, L::min(maxFriction, unclamped));
        const L lambda = newImpulse - tangentImpulse;
        apply(r, lambda * tangentX, lambda * tangentY);
        newImpulse.store(p0.tangentImpulse, p1.tangentImpulse);
    };

    const Arms r1 = arms(0);
    applyFriction(0, r1);
    if constexpr (Points == 1) {
        PhContactConstraintPoint& p0 = c0.points[0];
        PhContactConstraintPoint& p1 = c1.points[0];
        L dvX, dvY;
        relative(r1, dvX, dvY);
        const L vn = dvX * normalX + dvY * normalY;
        const L normalImpulse(p0.normalImpulse, p1.normalImpulse);
        const L lambda = -L(p0.normalMass, p1.normalMass) * (vn - L(p0.velocityBias, p1.velocityBias));
        const L newImpulse = L::max(normalImpulse + lambda, zero);
        const L applied = newImpulse - normalImpulse;
        apply(r1, applied * normalX, applied * normalY);
        newImpulse.store(p0.normalImpulse, p1.normalImpulse);
    } else {
        const Arms r2 = arms(1);
        applyFriction(1, r2);
        PhContactConstraintPoint& p10 = c0.points[0];
        PhContactConstraintPoint& p11 = c1.points[0];
        PhContactConstraintPoint& p20 = c0.points[1];
        PhContactConstraintPoint& p21 = c1.points[1];
        const L aX(p10.normalImpulse, p11.normalImpulse);
        const L aY(p20.normalImpulse, p21.normalImpulse);
        L dv1X, dv1Y, dv2X, dv2Y;
        relative(r1, dv1X, dv1Y);
        relative(r2, dv2X, dv2Y);
        const L vn1 = dv1X * normalX + dv1Y * normalY;
        const L vn2 = dv2X * normalX + dv2Y * normalY;
        const L k11(c0.K.col1.x, c1.K.col1.x);
        const L k12(c0.K.col1.y, c1.K.col1.y);
        const L k21(c0.K.col2.x, c1.K.col2.x);
        const L k22(c0.K.col2.y, c1.K.col2.y);
        const L bX = vn1 - L(p10.velocityBias, p11.velocityBias) - (k11 * aX + k21 * aY);
        const L bY = vn2 - L(p20.velocityBias, p21.velocityBias) - (k12 * aX + k22 * aY);
        // The four cases in solveOne's order; the first that holds is taken, none leaves all as it is.
        const L x1X = -(L(c0.normalMass.col1.x, c1.normalMass.col1.x) * bX +
                        L(c0.normalMass.col2.x, c1.normalMass.col2.x) * bY);
        const L x1Y = -(L(c0.normalMass.col1.y, c1.normalMass.col1.y) * bX +
                        L(c0.normalMass.col2.y, c1.normalMass.col2.y) * bY);
        // The new impulses x to both bodies.
        const auto applyBlock = [&](L xX, L xY) {
            const L dX = xX - aX;
            const L dY = xY - aY;
            const L P1X = dX * normalX;
            const L P1Y = dX * normalY;
            const L P2X = dY * normalX;
            const L P2Y = dY * normalY;
            const L sumX = P1X + P2X;
            const L sumY = P1Y + P2Y;
            vAx = vAx - invMassA * sumX;
            vAy = vAy - invMassA * sumY;
            wA = wA - invIA * (cross(r1.rAx, r1.rAy, P1X, P1Y) + cross(r2.rAx, r2.rAy, P2X, P2Y));
            vBx = vBx + invMassB * sumX;
            vBy = vBy + invMassB * sumY;
            wB = wB + invIB * (cross(r1.rBx, r1.rBy, P1X, P1Y) + cross(r2.rBx, r2.rBy, P2X, P2Y));
        };
        const PhLaneMask case1 = (x1X >= zero) & (x1Y >= zero);
        if (case1.all()) {
            // Both lanes in the first case, as nearly always: nothing to select.
            applyBlock(x1X, x1Y);
            x1X.store(p10.normalImpulse, p11.normalImpulse);
            x1Y.store(p20.normalImpulse, p21.normalImpulse);
        } else {
            const L x2X = -L(p10.normalMass, p11.normalMass) * bX;
            const PhLaneMask case2 = (x2X >= zero) & (k12 * x2X + bY >= zero);
            const L x3Y = -L(p20.normalMass, p21.normalMass) * bY;
            const PhLaneMask case3 = (x3Y >= zero) & (k21 * x3Y + bX >= zero);
            const PhLaneMask case4 = (bX >= zero) & (bY >= zero);
            const PhLaneMask solved = (case1 | case2) | (case3 | case4);
            const L xX = L::select(case1, x1X, L::select(case2, x2X, zero));
            const L xY = L::select(case1, x1Y, L::select(case2, zero, L::select(case3, x3Y, zero)));
            // A lane that solves no case keeps its velocities and impulses as they are.
            const L oldAx = vAx, oldAy = vAy, oldWA = wA, oldBx = vBx, oldBy = vBy, oldWB = wB;
            applyBlock(xX, xY);
            vAx = L::select(solved, vAx, oldAx);
            vAy = L::select(solved, vAy, oldAy);
            wA = L::select(solved, wA, oldWA);
            vBx = L::select(solved, vBx, oldBx);
            vBy = L::select(solved, vBy, oldBy);
            wB = L::select(solved, wB, oldWB);
            L::select(solved, xX, aX).store(p10.normalImpulse, p11.normalImpulse);
            L::select(solved, xY, aY).store(p20.normalImpulse, p21.normalImpulse);
        }
    }

    storeVectors(a0.m_linearVelocity, a1.m_linearVelocity, vAx, vAy);
    storeVectors(b0.m_linearVelocity, b1.m_linearVelocity, vBx, vBy);
    wA.store(a0.m_angularVelocity, a1.m_angularVelocity);
    wB.store(b0.m_angularVelocity, b1.m_angularVelocity);
}

inline void solvePair(PhContactConstraint& first, PhContactConstraint& second) {
    if (first.pointCount == 1) {
        solvePair<1>(first, second);
    } else {
        solvePair<2>(first, second);
    }
}

} // namespace

namespace {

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

void PhContactSolver::solveConstraintPair(PhContactConstraint& first, PhContactConstraint& second) {
    solvePair(first, second);
}

void PhContactSolver::solveVelocityConstraints(bool finalize) {
    if (finalize) {
        solveVelocityConstraintsIn<true>();
    } else {
        solveVelocityConstraintsIn<false>();
    }
}

// With Finalize, each slot's impulses go to the manifolds as soon as it is solved: the iterations wait on
// one constraint after another and leave room for the stores, which a pass of their own would not.
template <bool Finalize>
void PhContactSolver::solveVelocityConstraintsIn() {
    PhContactConstraint* const constraints = m_constraints.data();
    if (!m_ordered) {
        for (int i = 0; i < m_constraintCount; ++i) {
            solveOne(constraints[i]);
            if constexpr (Finalize) {
                storeImpulses(constraints[i]);
            }
        }
        return;
    }
    const Slot* const slots = m_ordering.slots.data();
    const int slotCount = m_ordering.slotCount;
    for (int k = 0; k < slotCount; ++k) {
        const Slot slot = slots[k];
        PhContactConstraint& first = constraints[slot.first];
        if (slot.second < 0) {
            solveOne(first);
            if constexpr (Finalize) {
                storeImpulses(first);
            }
            continue;
        }
        PhContactConstraint& second = constraints[slot.second];
        solvePair(first, second);
        if constexpr (Finalize) {
            storeImpulses(first);
            storeImpulses(second);
        }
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
    const double invIA = bodyA->m_mass * bodyA->m_invI;
    const double invMassB = bodyB->m_mass * bodyB->m_invMass;
    const double invIB = bodyB->m_mass * bodyB->m_invI;

    // A local, so that its points and separations stay in registers across the bodies' writes.
    PhPositionSolverManifold psm;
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
        const double rAX = point.x - cA.x;
        const double rAY = point.y - cA.y;
        const double rBX = point.x - cB.x;
        const double rBY = point.y - cB.y;
        minSeparation = PhMath::min(minSeparation, separation);

        const double C = PhMath::clamp(baumgarte * (separation + PhSettings::ph_linearSlop),
                                       -PhSettings::ph_maxLinearCorrection, 0);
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

bool PhContactSolver::solvePositionConstraints(double baumgarte) {
    double minSeparation = 0;
    PhContactConstraint* const constraints = m_constraints.data();
    // The points read the sweeps only; the transforms are next read by a later constraint, so rebuilding
    // them once after the last point gives what rebuilding after every point would.
    if (!m_ordered) {
        for (int i = 0; i < m_constraintCount; ++i) {
            const PhContactConstraint& c = constraints[i];
            correctPositions(c, baumgarte, minSeparation);
            c.bodyA->synchronizeTransform();
            c.bodyB->synchronizeTransform();
        }
        return minSeparation > -1.5 * PhSettings::ph_linearSlop;
    }
    // Two constraints of a slot share no body they change: both are corrected before any of the four
    // transforms is rebuilt, so that the rebuilds' rotations are worked out side by side.
    const Slot* const slots = m_ordering.slots.data();
    const int slotCount = m_ordering.slotCount;
    for (int k = 0; k < slotCount; ++k) {
        const Slot slot = slots[k];
        const PhContactConstraint& first = constraints[slot.first];
        correctPositions(first, baumgarte, minSeparation);
        if (slot.second < 0) {
            first.bodyA->synchronizeTransform();
            first.bodyB->synchronizeTransform();
            continue;
        }
        const PhContactConstraint& second = constraints[slot.second];
        correctPositions(second, baumgarte, minSeparation);
        first.bodyA->synchronizeTransform();
        first.bodyB->synchronizeTransform();
        second.bodyA->synchronizeTransform();
        second.bodyB->synchronizeTransform();
    }
    return minSeparation > -1.5 * PhSettings::ph_linearSlop;
}

} // namespace physics::dynamics::contacts
