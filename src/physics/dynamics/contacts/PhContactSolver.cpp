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

// One lane of the velocity step, in a plain double: what PhLanes does per lane, for a constraint alone.
class Lane {
public:
    class Mask {
    public:
        explicit Mask(bool m) : m_m(m) {}
        bool all() const { return m_m; }
        bool none() const { return !m_m; }
        Mask operator&(Mask o) const { return Mask(m_m && o.m_m); }
        Mask operator|(Mask o) const { return Mask(m_m || o.m_m); }

    private:
        friend class Lane;
        bool m_m;
    };
    Lane() = default;
    explicit Lane(double v) : m_v(v) {}
    static Lane zero() { return Lane(0.0); }
    double value() const { return m_v; }
    Lane operator+(Lane o) const { return Lane(m_v + o.m_v); }
    Lane operator-(Lane o) const { return Lane(m_v - o.m_v); }
    Lane operator*(Lane o) const { return Lane(m_v * o.m_v); }
    Lane operator-() const { return Lane(-m_v); }
    static Lane min(Lane a, Lane b) { return Lane(a.m_v < b.m_v ? a.m_v : b.m_v); }
    static Lane max(Lane a, Lane b) { return Lane(a.m_v > b.m_v ? a.m_v : b.m_v); }
    Mask operator>=(Lane o) const { return Mask(m_v >= o.m_v); }
    static Lane select(Mask mask, Lane a, Lane b) { return mask.m_m ? a : b; }

private:
    double m_v;
};

// The constraints that one velocity step solves, one to a lane: a constraint alone, or two of as many
// points that share no body they change, side by side. read gathers a value of each constraint, write
// scatters a result back; field gives a reference to the value of one constraint.
class One {
public:
    using L = Lane;
    explicit One(PhContactConstraint& c) : m_c(c) {}
    template <class Field>
    L read(Field field) const {
        return L(field(m_c));
    }
    template <class Field>
    void write(Field field, L v) const {
        field(m_c) = v.value();
    }
    // A body's velocities; its velocity vector is written back whole.
    void loadVelocities(PhBody* PhContactConstraint::*body, L& vx, L& vy, L& w) const {
        const PhBody& b = *(m_c.*body);
        vx = L(b.m_linearVelocity.x);
        vy = L(b.m_linearVelocity.y);
        w = L(b.m_angularVelocity);
    }
    void storeVelocities(PhBody* PhContactConstraint::*body, L vx, L vy, L w) const {
        PhBody& b = *(m_c.*body);
        b.m_linearVelocity = PhVec2(vx.value(), vy.value());
        b.m_angularVelocity = w.value();
    }

private:
    PhContactConstraint& m_c;
};

class Two {
public:
    using L = PhLanes;
    Two(PhContactConstraint& c0, PhContactConstraint& c1) : m_c0(c0), m_c1(c1) {}
    template <class Field>
    L read(Field field) const {
        return L(field(m_c0), field(m_c1));
    }
    template <class Field>
    void write(Field field, L v) const {
        v.store(field(m_c0), field(m_c1));
    }
    // A body's velocity vector is read and written whole, as a lone constraint's step does: a whole load
    // over two half stores cannot take their values on the way and waits for them to retire.
    void loadVelocities(PhBody* PhContactConstraint::*body, L& vx, L& vy, L& w) const {
        const PhBody& b0 = *(m_c0.*body);
        const PhBody& b1 = *(m_c1.*body);
        const L v0 = L::load(b0.m_linearVelocity);
        const L v1 = L::load(b1.m_linearVelocity);
        vx = L::lows(v0, v1);
        vy = L::highs(v0, v1);
        w = L(b0.m_angularVelocity, b1.m_angularVelocity);
    }
    void storeVelocities(PhBody* PhContactConstraint::*body, L vx, L vy, L w) const {
        PhBody& b0 = *(m_c0.*body);
        PhBody& b1 = *(m_c1.*body);
        L::lows(vx, vy).store(b0.m_linearVelocity);
        L::highs(vx, vy).store(b1.m_linearVelocity);
        w.store(b0.m_angularVelocity, b1.m_angularVelocity);
    }

private:
    PhContactConstraint& m_c0;
    PhContactConstraint& m_c1;
};

// The velocity step of the constraints of Lanes, each of Points points: friction first, limited by the
// normal impulse so far, then the normal impulse, by the block solver for two points. Every lane does
// the same IEEE operations in the same order, so a constraint ends the same, bit for bit, alone or beside
// another. The clamp of the friction is max(low, min(high, a)), a clamp while low <= high, as a friction
// limit always is; the block solver's cases are selects, taken in their order.
template <int Points, class Lanes>
void solveStep(const Lanes& lanes) {
    using L = typename Lanes::L;
    using C = PhContactConstraint;
    using P = PhContactConstraintPoint;
    // Held in locals and written back after the step: a constraint's two bodies are never the same one.
    L vAx, vAy, wA, vBx, vBy, wB;
    lanes.loadVelocities(&C::bodyA, vAx, vAy, wA);
    lanes.loadVelocities(&C::bodyB, vBx, vBy, wB);
    const L invMassA = lanes.read([](C& c) -> double& { return c.bodyA->m_invMass; });
    const L invIA = lanes.read([](C& c) -> double& { return c.bodyA->m_invI; });
    const L invMassB = lanes.read([](C& c) -> double& { return c.bodyB->m_invMass; });
    const L invIB = lanes.read([](C& c) -> double& { return c.bodyB->m_invI; });
    const L normalX = lanes.read([](C& c) -> double& { return c.normal.x; });
    const L normalY = lanes.read([](C& c) -> double& { return c.normal.y; });
    const L tangentX = normalY;
    const L tangentY = -normalX;
    const L friction = lanes.read([](C& c) -> double& { return c.friction; });
    const L zero = L::zero();

    // A value of point k of each constraint.
    const auto field = [](int k, double P::*value) {
        return [=](C& c) -> double& { return c.points[k].*value; };
    };
    const auto point = [&](int k, double P::*value) { return lanes.read(field(k, value)); };
    struct Arms {
        L rAx, rAy, rBx, rBy;
    };
    const auto arms = [&](int k) {
        return Arms{lanes.read([k](C& c) -> double& { return c.points[k].rA.x; }),
                    lanes.read([k](C& c) -> double& { return c.points[k].rA.y; }),
                    lanes.read([k](C& c) -> double& { return c.points[k].rB.x; }),
                    lanes.read([k](C& c) -> double& { return c.points[k].rB.y; })};
    };
    // The relative velocity at a point: vB + wB x rB - vA - wA x rA.
    const auto relative = [&](const Arms& r, L& dvX, L& dvY) {
        dvX = vBx - wB * r.rBy - vAx + wA * r.rAy;
        dvY = vBy + wB * r.rBx - vAy - wA * r.rAx;
    };
    const auto cross = [](L ax, L ay, L bx, L by) { return ax * by - ay * bx; };
    // The impulse P at a point with arms r, taken from A and given to B.
    const auto apply = [&](const Arms& r, L PX, L PY) {
        vAx = vAx - invMassA * PX;
        vAy = vAy - invMassA * PY;
        wA = wA - invIA * cross(r.rAx, r.rAy, PX, PY);
        vBx = vBx + invMassB * PX;
        vBy = vBy + invMassB * PY;
        wB = wB + invIB * cross(r.rBx, r.rBy, PX, PY);
    };
    const auto applyFriction = [&](int k, const Arms& r) {
        L dvX, dvY;
        relative(r, dvX, dvY);
        const L vt = dvX * tangentX + dvY * tangentY;
        const L tangentImpulse = point(k, &P::tangentImpulse);
        const L maxFriction = friction * point(k, &P::normalImpulse);
        const L unclamped = tangentImpulse - point(k, &P::tangentMass) * vt;
        const L newImpulse = L::max(-maxFriction, L::min(maxFriction, unclamped));
        const L lambda = newImpulse - tangentImpulse;
        apply(r, lambda * tangentX, lambda * tangentY);
        lanes.write(field(k, &P::tangentImpulse), newImpulse);
    };

    const Arms r1 = arms(0);
    applyFriction(0, r1);
    if constexpr (Points == 1) {
        L dvX, dvY;
        relative(r1, dvX, dvY);
        const L vn = dvX * normalX + dvY * normalY;
        const L normalImpulse = point(0, &P::normalImpulse);
        const L lambda = -point(0, &P::normalMass) * (vn - point(0, &P::velocityBias));
        const L newImpulse = L::max(normalImpulse + lambda, zero);
        const L applied = newImpulse - normalImpulse;
        apply(r1, applied * normalX, applied * normalY);
        lanes.write(field(0, &P::normalImpulse), newImpulse);
    } else {
        // Block solver: the first of the four cases of the linear complementarity problem that holds.
        const Arms r2 = arms(1);
        applyFriction(1, r2);
        const L aX = point(0, &P::normalImpulse);
        const L aY = point(1, &P::normalImpulse);
        L dv1X, dv1Y, dv2X, dv2Y;
        relative(r1, dv1X, dv1Y);
        relative(r2, dv2X, dv2Y);
        const L vn1 = dv1X * normalX + dv1Y * normalY;
        const L vn2 = dv2X * normalX + dv2Y * normalY;
        const L k11 = lanes.read([](C& c) -> double& { return c.K.col1.x; });
        const L k12 = lanes.read([](C& c) -> double& { return c.K.col1.y; });
        const L k21 = lanes.read([](C& c) -> double& { return c.K.col2.x; });
        const L k22 = lanes.read([](C& c) -> double& { return c.K.col2.y; });
        const L bX = vn1 - point(0, &P::velocityBias) - (k11 * aX + k21 * aY);
        const L bY = vn2 - point(1, &P::velocityBias) - (k12 * aX + k22 * aY);
        const L x1X = -(lanes.read([](C& c) -> double& { return c.normalMass.col1.x; }) * bX +
                        lanes.read([](C& c) -> double& { return c.normalMass.col2.x; }) * bY);
        const L x1Y = -(lanes.read([](C& c) -> double& { return c.normalMass.col1.y; }) * bX +
                        lanes.read([](C& c) -> double& { return c.normalMass.col2.y; }) * bY);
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
        const auto storeNormal = [&](L xX, L xY) {
            lanes.write(field(0, &P::normalImpulse), xX);
            lanes.write(field(1, &P::normalImpulse), xY);
        };
        const auto case1 = (x1X >= zero) & (x1Y >= zero);
        if (case1.all()) {
            // Every lane in the first case, as nearly always: nothing to select.
            applyBlock(x1X, x1Y);
            storeNormal(x1X, x1Y);
        } else {
            const L x2X = -point(0, &P::normalMass) * bX;
            const auto case2 = (x2X >= zero) & (k12 * x2X + bY >= zero);
            const L x3Y = -point(1, &P::normalMass) * bY;
            const auto case3 = (x3Y >= zero) & (k21 * x3Y + bX >= zero);
            const auto case4 = (bX >= zero) & (bY >= zero);
            const auto solved = (case1 | case2) | (case3 | case4);
            if (!solved.none()) {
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
                storeNormal(L::select(solved, xX, aX), L::select(solved, xY, aY));
            }
        }
    }

    lanes.storeVelocities(&C::bodyA, vAx, vAy, wA);
    lanes.storeVelocities(&C::bodyB, vBx, vBy, wB);
}

inline void solveOne(PhContactConstraint& c) {
    if (c.pointCount == 1) {
        solveStep<1>(One(c));
    } else {
        solveStep<2>(One(c));
    }
}

inline void solvePair(PhContactConstraint& first, PhContactConstraint& second) {
    if (first.pointCount == 1) {
        solveStep<1>(Two(first, second));
    } else {
        solveStep<2>(Two(first, second));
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
