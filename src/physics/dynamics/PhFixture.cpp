/*
 * Fills a fixture from its definition, keeps its box in the broad phase and answers point, ray and
 * mass questions through its shape. create comes first and takes the shape; createProxy then
 * registers the box, synchronize moves it after a step, and destroyProxy must run before destroy
 * gives the shape up. The point and ray tests use the transform of the owning body. A change of
 * the sensor flag or the filter is carried to the contacts the body already has.
 */
#include "physics/dynamics/PhFixture.h"

#include "physics/collision/IBroadPhase.h"
#include "physics/collision/PhRayCastInput.h"
#include "physics/collision/PhRayCastOutput.h"
#include "physics/collision/shapes/PhMassData.h"
#include "physics/collision/shapes/PhShape.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/dynamics/contacts/PhContact.h"

#include <bit>
#include <cstdint>

namespace physics::dynamics {

using common::math::PhTransform;
using common::math::PhVec2;

PhFixture::PhFixture() = default;

PhFixture::~PhFixture() = default;

void PhFixture::create(PhBody* body, const PhTransform&, const PhFixtureDef& def,
                       std::unique_ptr<collision::shapes::PhShape> spare) {
    m_userData = def.userData;
    m_friction = def.friction;
    m_restitution = def.restitution;
    m_body = body;
    m_next = nullptr;
    m_filter = def.filter.copy();
    m_isSensor = def.isSensor;
    // Reuse needs the same kind, because set writes the definition's values into an existing
    // object; with no spare or another kind the definition's shape is copied, and the spare is
    // freed on return.
    if (spare && spare->getType() == def.shape->getType()) {
        spare->set(*def.shape);
        m_shape = std::move(spare);
    } else {
        m_shape = def.shape->copy();
    }
    m_density = def.density;
    groupID = def.groupID;
    // A reused fixture may still hold the end box of its former shape, so the first synchronize
    // has to compute afresh.
    m_endKnown = false;
}

std::unique_ptr<collision::shapes::PhShape> PhFixture::destroy() {
    return std::move(m_shape);
}

void PhFixture::createProxy(collision::IBroadPhase& broadPhase, const PhTransform& xf) {
    m_shape->computeAABB(m_aabb, xf);
    m_proxy = broadPhase.createProxy(m_aabb, this);
}

// Nulling the proxy makes a second call do nothing, and synchronize skips a fixture without one.
void PhFixture::destroyProxy(collision::IBroadPhase& broadPhase) {
    if (!m_proxy) {
        return;
    }
    broadPhase.destroyProxy(m_proxy);
    m_proxy = nullptr;
}

namespace {

// Compares bits, not values: 0.0 and -0.0 differ and a NaN equals the same NaN, so a box is reused
// only for exactly the same input.
bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool sameTransform(const PhTransform& a, const PhTransform& b) {
    return sameBits(a.position.x, b.position.x) && sameBits(a.position.y, b.position.y) &&
           sameBits(a.R.col1.x, b.R.col1.x) && sameBits(a.R.col1.y, b.R.col1.y) &&
           sameBits(a.R.col2.x, b.R.col2.x) && sameBits(a.R.col2.y, b.R.col2.y);
}

} // namespace

void PhFixture::synchronize(collision::IBroadPhase& broadPhase, const PhTransform& transform1,
                            const PhTransform& transform2) {
    if (!m_proxy) {
        return;
    }
    // The start box goes into m_aabb and the end box where the next step reads it, then m_aabb becomes
    // the union of the two: no box is copied through a local. A shape of no kind writes no box, so each
    // starts out zero as a new box would. Both reuses: BM_resting, 3 % fewer instructions.
    const std::uint64_t revision = m_shape->revision();
    // A step from P to Q leaves the box at Q; if the next goes from Q to R, that box is its start
    // and only the one at R is computed.
    if (m_endKnown && m_endRevision == revision && sameTransform(transform1, m_endTransform)) {
        m_aabb.setTo(m_endAABB);
    } else {
        m_aabb.reset();
        m_shape->computeAABB(m_aabb, transform1);
    }
    // A body that did not move has the same box at both ends of the step; most resting bodies are so.
    if (sameTransform(transform1, transform2)) {
        m_endAABB.setTo(m_aabb);
    } else {
        m_endAABB.reset();
        m_shape->computeAABB(m_endAABB, transform2);
    }
    m_aabb.combine(m_aabb, m_endAABB);
    m_endTransform = transform2;
    m_endRevision = revision;
    m_endKnown = true;
    const PhVec2 displacement = transform2.position - transform1.position;
    broadPhase.moveProxy(m_proxy, m_aabb, displacement);
}

int PhFixture::getType() const {
    return m_shape ? m_shape->getType() : collision::shapes::PhShape::e_unknownShape;
}

void PhFixture::setSensor(bool sensor) {
    if (sensor == m_isSensor) {
        return;
    }
    m_isSensor = sensor;
    if (!m_body) {
        return;
    }
    for (contacts::PhContactEdge* edge = m_body->getContactList(); edge; edge = edge->next) {
        contacts::PhContact* contact = edge->contact;
        if (contact->getFixtureA() == this || contact->getFixtureB() == this) {
            // A contact is a sensor when either fixture is one, so turning this flag off leaves
            // the contact a sensor if the other fixture's is still on.
            contact->setSensor(contact->getFixtureA()->isSensor() || contact->getFixtureB()->isSensor());
        }
    }
}

void PhFixture::setFilterData(const PhFilterData& filter) {
    m_filter = filter.copy();
    if (!m_body) {
        return;
    }
    for (contacts::PhContactEdge* edge = m_body->getContactList(); edge; edge = edge->next) {
        contacts::PhContact* contact = edge->contact;
        if (contact->getFixtureA() == this || contact->getFixtureB() == this) {
            contact->flagForFiltering();
        }
    }
}

bool PhFixture::testPoint(const PhVec2& p) const {
    return m_shape->testPoint(m_body->getTransform(), p);
}

bool PhFixture::rayCast(collision::PhRayCastOutput& output, const collision::PhRayCastInput& input) const {
    return m_shape->rayCast(output, input, m_body->getTransform());
}

collision::shapes::PhMassData& PhFixture::getMassData(collision::shapes::PhMassData& massData) const {
    m_shape->computeMass(massData, m_density);
    return massData;
}

} // namespace physics::dynamics
