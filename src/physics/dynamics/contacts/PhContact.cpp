/*
 * Drives one fixture pair from reset through repeated updates. An update swaps the two manifolds,
 * fills the current one by evaluating or by copying last time's geometry, then matches points
 * between the two to carry impulses on. Touching state is derived last and compared with the
 * previous state, which decides the begin and end reports. Flags hold the state between updates,
 * so reset must run before a contact serves another pair. Time of impact is computed separately,
 * from sweeps given by the caller.
 */
#include "physics/dynamics/contacts/PhContact.h"

#include "physics/collision/PhTOIInput.h"
#include "physics/collision/PhTimeOfImpact.h"
#include "physics/collision/PhWorldManifold.h"
#include "physics/collision/shapes/PhShape.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhSweep.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhContactListener.h"
#include "physics/dynamics/PhFixture.h"

#include <cstring>
#include <utility>

namespace physics::dynamics::contacts {

using collision::PhManifold;
using collision::PhManifoldPoint;
using collision::shapes::PhShape;
using common::PhSettings;

namespace {

// The one input record of every time-of-impact computation.
collision::PhTOIInput& toiInput() {
    static collision::PhTOIInput input;
    return input;
}

// Compares bits, not values: 0.0 and -0.0 count as different. Such a mismatch merely costs another
// evaluation, whereas a tolerance would let slow movement reuse a stale manifold.
bool sameBits(const common::math::PhTransform& a, const common::math::PhTransform& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The geometry of from into to: everything evaluate writes, not the solver's impulses.
void copyGeometry(PhManifold& to, const PhManifold& from) {
    to.m_pointCount = from.m_pointCount;
    to.m_type = from.m_type;
    to.m_localPlaneNormal = from.m_localPlaneNormal;
    to.m_localPoint = from.m_localPoint;
    // Points beyond the count keep whatever an earlier update left in them, so readers must stop
    // at m_pointCount.
    for (int i = 0; i < from.m_pointCount; ++i) {
        to.m_points[i].m_localPoint = from.m_points[i].m_localPoint;
        to.m_points[i].m_id = from.m_points[i].m_id;
    }
}

// True as soon as one body is not dynamic or is a bullet; two ordinary dynamic bodies give false.
bool continuousPair(const PhBody* bodyA, const PhBody* bodyB) {
    return bodyA->getType() != PhBody::ph_dynamicBody || bodyA->isBullet() ||
           bodyB->getType() != PhBody::ph_dynamicBody || bodyB->isBullet();
}

} // namespace

PhContact::PhContact() : m_manifold(&m_manifolds[0]), m_oldManifold(&m_manifolds[1]) {}

PhContact::PhContact(bool evaluatesShapesOnly) : PhContact() {
    m_evaluatesShapesOnly = evaluatesShapesOnly;
}

void PhContact::getWorldManifold(collision::PhWorldManifold& worldManifold) const {
    const PhBody* bodyA = m_fixtureA->getBody();
    const PhBody* bodyB = m_fixtureB->getBody();
    worldManifold.initialize(*m_manifold, bodyA->getTransform(), m_fixtureA->getShape()->m_radius,
                             bodyB->getTransform(), m_fixtureB->getShape()->m_radius);
}

void PhContact::setSensor(bool flag) {
    if (flag) {
        m_flags |= e_sensorFlag;
    } else {
        m_flags &= ~e_sensorFlag;
    }
}

void PhContact::setEnabled(bool flag) {
    if (flag) {
        m_flags |= e_enabledFlag;
    } else {
        m_flags &= ~e_enabledFlag;
    }
}

void PhContact::reset(PhFixture* fixtureA, PhFixture* fixtureB) {
    // Assigning rather than or-ing drops the touching and kept flags of the previous pair, so the
    // first touch is reported as a begin and no foreign manifold is taken as still valid.
    m_flags = e_enabledFlag;
    m_evaluationsInRow = 0;
    // With a fixture missing, the contact just lets go of its pair; its links, edges and manifold
    // stay as they were.
    if (!fixtureA || !fixtureB) {
        m_fixtureA = nullptr;
        m_fixtureB = nullptr;
        return;
    }
    if (fixtureA->isSensor() || fixtureB->isSensor()) {
        m_flags |= e_sensorFlag;
    }
    if (continuousPair(fixtureA->getBody(), fixtureB->getBody())) {
        m_flags |= e_continuousFlag;
    }
    m_fixtureA = fixtureA;
    m_fixtureB = fixtureB;
    // The first update swaps this manifold into the old place, where a zero count means there are
    // no impulses to inherit.
    m_manifold->m_pointCount = 0;
    m_prev = nullptr;
    m_next = nullptr;
    m_nodeA = PhContactEdge();
    m_nodeB = PhContactEdge();
}

void PhContact::evaluate() {}

bool PhContact::keptManifoldHolds() const {
    return (m_flags & e_keptFlag) != 0 && sameBits(m_fixtureA->getBody()->getTransform(), m_keptXfA) &&
           sameBits(m_fixtureB->getBody()->getTransform(), m_keptXfB) &&
           m_fixtureA->getShape()->revision() == m_keptRevisionA &&
           m_fixtureB->getShape()->revision() == m_keptRevisionB;
}

void PhContact::keepManifold() {
    // Must follow evaluate within the same update, before a body moves or a shape changes, since
    // these values are the proof that the manifold still fits.
    m_keptXfA = m_fixtureA->getBody()->getTransform();
    m_keptXfB = m_fixtureB->getBody()->getTransform();
    m_keptRevisionA = m_fixtureA->getShape()->revision();
    m_keptRevisionB = m_fixtureB->getShape()->revision();
    m_flags |= e_keptFlag;
}

void PhContact::update(PhContactListener& listener) {
    // From here m_oldManifold is the last update's result and m_manifold holds data from the
    // update before it, so each branch below must set the point count anew.
    std::swap(m_manifold, m_oldManifold);
    m_flags |= e_enabledFlag;
    const bool wasTouching = (m_flags & e_touchingFlag) != 0;
    PhBody* bodyA = m_fixtureA->getBody();
    PhBody* bodyB = m_fixtureB->getBody();
    const bool boxesOverlap = m_fixtureA->m_aabb.testOverlap(m_fixtureB->m_aabb);
    bool touching = false;

    if (m_flags & e_sensorFlag) {
        touching = boxesOverlap && PhShape::testOverlap(*m_fixtureA->getShape(), bodyA->getTransform(),
                                                        *m_fixtureB->getShape(), bodyB->getTransform());
        // A sensor reports touching but has no points, so its touching state comes from the
        // overlap test and not from the count. Dropping the kept flag stops a later update from
        // reusing this empty manifold.
        m_manifold->m_pointCount = 0;
        m_flags &= ~e_keptFlag;
    } else {
        // Worked out again on each non-sensor update, because a body's type or bullet setting may
        // have changed since reset.
        if (continuousPair(bodyA, bodyB)) {
            m_flags |= e_continuousFlag;
        } else {
            m_flags &= ~e_continuousFlag;
        }
        if (boxesOverlap) {
            // Resting bodies: the same shapes at the same transforms give the same manifold again.
            // BM_resting: 25 % fewer instructions.
            if (keptManifoldHolds()) {
                // The kept transforms describe the last update's manifold, which the swap has just
                // made the old one. The kept flag stays set, so an unmoved pair can go on copying
                // update after update.
                copyGeometry(*m_manifold, *m_oldManifold);
                m_evaluationsInRow = 0;
            } else {
                evaluate();
                if (m_evaluatesShapesOnly) {
                    // Kept after the first two evaluations in a row, then after every eighth; any manifold
                    // kept is the one evaluate would compute, so when to keep changes nothing else.
                    const unsigned inRow = m_evaluationsInRow;
                    // Counts 0 and 1 keep, 2 to 7 do not, 8 keeps again, then 16, 24 and so on. A
                    // pair that comes to rest is therefore recognised after a few updates at most.
                    if (inRow < 2 || (inRow & 7u) == 0) {
                        keepManifold();
                    } else {
                        // Without this, the flag would vouch for transforms older than the
                        // manifold that the next update finds in the old place.
                        m_flags &= ~e_keptFlag;
                    }
                    // After 255 the count falls back to 248, a multiple of eight, so the rhythm
                    // goes on unbroken and never returns to the first two counts.
                    m_evaluationsInRow = static_cast<std::uint8_t>(inRow < 255 ? inRow + 1 : 248);
                }
            }
            touching = m_manifold->m_pointCount > 0;
            // Carry the solver's impulses over to the points that persist, matched by their feature key.
            for (int i = 0; i < m_manifold->m_pointCount; ++i) {
                PhManifoldPoint& mp2 = m_manifold->m_points[i];
                // A point without a match starts from zero; otherwise it would show impulses left
                // in this slot two updates ago.
                mp2.m_normalImpulse = 0;
                mp2.m_tangentImpulse = 0;
                const auto key2 = mp2.m_id.get_key();
                for (int j = 0; j < m_oldManifold->m_pointCount; ++j) {
                    const PhManifoldPoint& mp1 = m_oldManifold->m_points[j];
                    if (mp1.m_id.get_key() == key2) {
                        mp2.m_normalImpulse = mp1.m_normalImpulse;
                        mp2.m_tangentImpulse = mp1.m_tangentImpulse;
                        break;
                    }
                }
            }
        } else {
            m_manifold->m_pointCount = 0;
            m_flags &= ~e_keptFlag;
            touching = false;
        }
        // Both a new touch and a lost one change what holds the bodies, so both wake. Sensors
        // never reach this and leave sleeping bodies asleep.
        if (touching != wasTouching) {
            bodyA->setAwake(true);
            bodyB->setAwake(true);
        }
    }

    if (touching) {
        m_flags |= e_touchingFlag;
    } else {
        m_flags &= ~e_touchingFlag;
    }
    if (touching && !wasTouching) {
        listener.beginContact(this);
    } else if (wasTouching && !touching) {
        listener.endContact(this);
    }
    // Called even when the pair does not touch, and after any begin or end report. A listener that
    // disables the contact here does so until the next update, which sets the enabled flag again
    // at its start.
    if (!(m_flags & e_sensorFlag)) {
        listener.preSolve(this, *m_oldManifold);
    }
}

double PhContact::computeTOI(const common::math::PhSweep& sweepA, const common::math::PhSweep& sweepB) {
    collision::PhTOIInput& input = toiInput();
    input.proxyA.set(*m_fixtureA->getShape());
    input.proxyB.set(*m_fixtureB->getShape());
    // The record outlives the call and keeps these addresses, so both must be set again before
    // each computation.
    input.sweepA = &sweepA;
    input.sweepB = &sweepB;
    input.tolerance = PhSettings::ph_linearSlop;
    return collision::PhTimeOfImpact::timeOfImpact(input);
}

} // namespace physics::dynamics::contacts
