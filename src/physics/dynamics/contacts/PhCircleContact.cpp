/*
 * Supplies the circle-against-circle pair: evaluate fills the current manifold from the two
 * fixtures' circles at their bodies' transforms, so both fixtures must carry circle shapes.
 */
#include "physics/dynamics/contacts/PhCircleContact.h"

#include "physics/collision/PhCollision.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/contacts/ShapeCast.h"

namespace physics::dynamics::contacts {

using collision::shapes::PhCircleShape;
using collision::shapes::PhShape;

std::unique_ptr<PhContact> PhCircleContact::create() {
    return std::make_unique<PhCircleContact>();
}

// Nothing to release here: create hands ownership out as a unique_ptr, and a contact given back to
// the factory stays alive in its pool.
void PhCircleContact::destroy(PhContact*) {}

void PhCircleContact::evaluate() {
    const PhBody* bodyA = m_fixtureA->getBody();
    const PhBody* bodyB = m_fixtureB->getBody();
    const auto& shapeA = detail::shapeAs<PhCircleShape>(m_fixtureA->getShape(), PhShape::e_circleShape);
    const auto& shapeB = detail::shapeAs<PhCircleShape>(m_fixtureB->getShape(), PhShape::e_circleShape);
    collision::PhCollision::collideCircles(*m_manifold, shapeA, bodyA->m_xf, shapeB, bodyB->m_xf);
}

} // namespace physics::dynamics::contacts
