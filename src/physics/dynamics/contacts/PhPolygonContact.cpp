/*
 * Feeds a pair of polygon fixtures to the polygon collision routine, which receives the contact's
 * own manifold and the current pose of each fixture's body. Both shapes pass a kind check first,
 * so a missing shape or one of another kind throws "Invalid Cast" before the collision call.
 */
#include "physics/dynamics/contacts/PhPolygonContact.h"

#include "physics/collision/PhCollision.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/contacts/ShapeCast.h"

namespace physics::dynamics::contacts {

using collision::shapes::PhPolygonShape;
using collision::shapes::PhShape;

std::unique_ptr<PhContact> PhPolygonContact::create() {
    return std::make_unique<PhPolygonContact>();
}

void PhPolygonContact::destroy(PhContact*) {}

void PhPolygonContact::evaluate() {
    const PhBody* bodyA = m_fixtureA->getBody();
    const PhBody* bodyB = m_fixtureB->getBody();
    const auto& shapeA = detail::shapeAs<PhPolygonShape>(m_fixtureA->getShape(), PhShape::e_polygonShape);
    const auto& shapeB = detail::shapeAs<PhPolygonShape>(m_fixtureB->getShape(), PhShape::e_polygonShape);
    // Each shape is paired with its own body's pose, and fixture A's pair goes first.
    collision::PhCollision::collidePolygons(*m_manifold, shapeA, bodyA->m_xf, shapeB, bodyB->m_xf);
}

} // namespace physics::dynamics::contacts
