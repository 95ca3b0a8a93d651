/*
 * Connects a polygon and a circle to the shared collision routine: reset fixes which fixture holds
 * which shape, and each evaluation relies on that order when it fetches the shapes.
 */
#include "physics/dynamics/contacts/PhPolyAndCircleContact.h"

#include "physics/collision/PhCollision.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/PhSettings.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/contacts/ShapeCast.h"

namespace physics::dynamics::contacts {

using collision::shapes::PhCircleShape;
using collision::shapes::PhPolygonShape;
using collision::shapes::PhShape;
using common::PhSettings;

std::unique_ptr<PhContact> PhPolyAndCircleContact::create() {
    return std::make_unique<PhPolyAndCircleContact>();
}

void PhPolyAndCircleContact::destroy(PhContact*) {}

// The kinds are checked after the base reset, so the contact already holds the new fixtures when a
// check throws.
void PhPolyAndCircleContact::reset(PhFixture* fixtureA, PhFixture* fixtureB) {
    PhContact::reset(fixtureA, fixtureB);
    PhSettings::phAssert(fixtureA->getType() == PhShape::e_polygonShape);
    PhSettings::phAssert(fixtureB->getType() == PhShape::e_circleShape);
}

// Recomputes the contact's manifold from the bodies' current transforms, so it has to run again
// after they move.
void PhPolyAndCircleContact::evaluate() {
    const PhBody* bodyA = m_fixtureA->getBody();
    const PhBody* bodyB = m_fixtureB->getBody();
    const auto& shapeA = detail::shapeAs<PhPolygonShape>(m_fixtureA->getShape(), PhShape::e_polygonShape);
    const auto& shapeB = detail::shapeAs<PhCircleShape>(m_fixtureB->getShape(), PhShape::e_circleShape);
    collision::PhCollision::collidePolygonAndCircle(*m_manifold, shapeA, bodyA->m_xf, shapeB, bodyB->m_xf);
}

} // namespace physics::dynamics::contacts
