/*
 * Collides a line segment with a circle by finding the part of the segment nearest to the circle's
 * centre: an end or the inside. The evaluation fetches both shapes and body transforms and passes
 * them to the collision routine, which brings the centre into the edge's frame and writes at most
 * one manifold point. Where a neighbouring edge is known, an end yields no contact if the centre
 * lies over that neighbour.
 */
#include "physics/dynamics/contacts/PhEdgeAndCircleContact.h"

#include "physics/collision/PhManifold.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/contacts/PhPolyAndEdgeContact.h"
#include "physics/dynamics/contacts/ShapeCast.h"

namespace physics::dynamics::contacts {

using collision::PhContactID;
using collision::PhManifold;
using collision::shapes::PhCircleShape;
using collision::shapes::PhEdgeShape;
using collision::shapes::PhShape;
using common::PhSettings;
using common::math::PhMat22;
using common::math::PhMath;
using common::math::PhTransform;
using common::math::PhVec2;

namespace {

double dot(const PhVec2& a, const PhVec2& b) {
    return a.x * b.x + a.y * b.y;
}

// Writes the one point of the manifold: the circle's centre in its own frame, id key 0 and the features.
void writePoint(PhManifold& manifold, const PhCircleShape& circle, int indexA, int typeA) {
    collision::PhManifoldPoint& cp = manifold.m_points[0];
    cp.m_id.set_key(0);
    cp.m_id.indexA = indexA;
    cp.m_id.indexB = 0;
    cp.m_id.typeA = typeA;
    cp.m_id.typeB = PhContactID::VERTEX;
    cp.m_localPoint = circle.m_p;
}

} // namespace

std::unique_ptr<PhContact> PhEdgeAndCircleContact::create() {
    return std::make_unique<PhEdgeAndCircleContact>();
}

void PhEdgeAndCircleContact::destroy(PhContact*) {}

void PhEdgeAndCircleContact::reset(PhFixture* fixtureA, PhFixture* fixtureB) {
    PhContact::reset(fixtureA, fixtureB);
}

// Rewrites the contact's own manifold from the bodies' current transforms. Fixture A has to hold
// the edge and fixture B the circle.
void PhEdgeAndCircleContact::evaluate() {
    const PhBody* bodyA = m_fixtureA->getBody();
    const PhBody* bodyB = m_fixtureB->getBody();
    const auto& edge = detail::shapeAs<PhEdgeShape>(m_fixtureA->getShape(), PhShape::e_edgeShape);
    const auto& circle = detail::shapeAs<PhCircleShape>(m_fixtureB->getShape(), PhShape::e_circleShape);
    phCollideEdgeAndCircle(*m_manifold, edge, bodyA->m_xf, circle, bodyB->m_xf);
}

void PhEdgeAndCircleContact::phCollideEdgeAndCircle(PhManifold& manifold, const PhEdgeShape& edgeA,
                                                    const PhTransform& xfA, const PhCircleShape& circleB,
                                                    const PhTransform& xfB) {
    // Cleared first, so that each early return below means no contact.
    manifold.m_pointCount = 0;
    PhVec2 temp1;
    PhPolyAndEdgeContact::multiplyTransformVector(xfB, circleB.m_p, temp1);
    // The centre goes from the circle's frame to the world and then into the edge's frame, where A
    // and B can be used as they are.
    const PhVec2 q = PhMath::mulXT(xfA, temp1);

    m_v0 = &edgeA.m_v0;
    m_v1 = &edgeA.m_v1;
    m_v2 = &edgeA.m_v2;
    m_v3 = &edgeA.m_v3;
    const PhVec2& A = *m_v1;
    const PhVec2& B = *m_v2;

    const PhVec2 e = B - A;
    // u and v weigh the ends and add up to dot(e, e). For A = (0, 0), B = (4, 0) and q = (1, 1), u
    // is 12 and v is 4, so the nearest point lies inside the edge.
    const double u = dot(e, B - q);
    const double v = dot(e, q - A);
    const double radius = edgeA.m_radius + circleB.m_radius;

    if (v <= 0) {
        const PhVec2 p = A;
        const PhVec2 d = q - p;
        // Squared lengths avoid a square root. A distance equal to the radius still counts as
        // contact.
        if (dot(d, d) > radius * radius) {
            return;
        }
        if (edgeA.m_hasVertex0) {
            // No corner contact when the centre lies on the previous edge's side of A.
            const PhVec2 e1 = A - *m_v0;
            // With v0 = (-2, 0), A = (0, 0) and q = (-0.5, 0.5), u1 is 2 * 0.5 = 1, so the
            // previous edge handles the circle.
            const double u1 = dot(e1, A - q);
            if (u1 > 0) {
                return;
            }
        }
        manifold.m_type = PhManifold::e_circles;
        manifold.m_pointCount = 1;
        // The reused manifold may still hold the plane normal of an earlier face contact.
        manifold.m_localPlaneNormal.setZero();
        manifold.m_localPoint = p;
        writePoint(manifold, circleB, 0, PhContactID::VERTEX);
        return;
    }

    if (u <= 0) {
        const PhVec2 p = B;
        const PhVec2 d = q - p;
        if (dot(d, d) > radius * radius) {
            return;
        }
        if (edgeA.m_hasVertex3) {
            const PhVec2 e2 = *m_v3 - B;
            // The mirror of the test at A: a centre past B along the next edge belongs to that
            // edge.
            const double w2 = dot(e2, q - B);
            if (w2 > 0) {
                return;
            }
        }
        manifold.m_type = PhManifold::e_circles;
        manifold.m_pointCount = 1;
        manifold.m_localPlaneNormal.setZero();
        manifold.m_localPoint = p;
        writePoint(manifold, circleB, 1, PhContactID::VERTEX);
        return;
    }

    const double den = dot(e, e);
    // Holds here because den equals u + v and both are above 0; an edge of zero length gives v = 0
    // and ends in the branch for A.
    PhSettings::phAssert(den > 0);
    const double f = 1 / den;
    // The nearest point as a weighted mean of the ends: with u = 12, v = 4 and the ends above, x
    // is 4 * 4 / 16 = 1.
    const PhVec2 p(f * (u * A.x + v * B.x), f * (u * A.y + v * B.y));
    const PhVec2 d = q - p;
    if (dot(d, d) > radius * radius) {
        return;
    }
    PhVec2 n(-e.y, e.x);
    // The edge is solid from both sides, so the normal is flipped towards the side on which the
    // centre lies.
    if (dot(n, q - A) < 0) {
        n.set(-n.x, -n.y);
    }
    n.normalize();
    manifold.m_type = PhManifold::e_faceA;
    manifold.m_pointCount = 1;
    manifold.m_localPlaneNormal = n;
    manifold.m_localPoint = A;
    writePoint(manifold, circleB, 0, PhContactID::FACE);
}

} // namespace physics::dynamics::contacts
