/*
 * Turns the body-local data of a contact constraint into a world normal, world points and
 * separations, using the poses the two bodies have at the time of the call. The constraint's type
 * picks which body supplies the reference point or plane. One helper rotates and translates
 * points; the other leaves out the translation, because a direction has no position.
 */
#include "physics/dynamics/contacts/PhPositionSolverManifold.h"

#include "physics/collision/PhManifold.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/contacts/PhContactConstraint.h"

#include <cmath>

namespace physics::dynamics::contacts {

using collision::PhManifold;
using common::PhSettings;
using common::math::PhTransform;
using common::math::PhVec2;

namespace {

PhVec2 apply(const PhTransform& xf, const PhVec2& p) {
    return {xf.R.col1.x * p.x + xf.R.col2.x * p.y + xf.position.x,
            xf.R.col1.y * p.x + xf.R.col2.y * p.y + xf.position.y};
}

PhVec2 rotate(const PhTransform& xf, const PhVec2& v) {
    return {xf.R.col1.x * v.x + xf.R.col2.x * v.y, xf.R.col1.y * v.x + xf.R.col2.y * v.y};
}

} // namespace

void PhPositionSolverManifold::initialize(const PhContactConstraint& cc) {
    PhSettings::phAssert(cc.pointCount > 0);
    const PhTransform& xfA = cc.bodyA->m_xf;
    const PhTransform& xfB = cc.bodyB->m_xf;

    switch (cc.type) {
    case PhManifold::e_circles: {
        const PhVec2 pointA = apply(xfA, cc.localPoint);
        const PhVec2 pointB = apply(xfB, cc.points[0].localPoint);
        const double dX = pointB.x - pointA.x;
        const double dY = pointB.y - pointA.y;
        const double d2 = dX * dX + dY * dY;
        if (d2 > 0) {
            const double d = std::sqrt(d2);
            m_normal.set(dX / d, dY / d);
        } else {
            m_normal.set(1, 0);
        }
        m_points[0].set(0.5 * (pointA.x + pointB.x), 0.5 * (pointA.y + pointB.y));
        // With centres at (0, 0) and (3, 4) and a radius of 6, the normal is (0.6, 0.8), the
        // distance along it 5 and the separation -1, an overlap.
        m_separations[0] = dX * m_normal.x + dY * m_normal.y - cc.radius;
        break;
    }
    case PhManifold::e_faceA: {
        m_normal = rotate(xfA, cc.localPlaneNormal);
        const PhVec2 planePoint = apply(xfA, cc.localPoint);
        for (int i = 0; i < cc.pointCount; ++i) {
            const PhVec2 clipPoint = apply(xfB, cc.points[i].localPoint);
            m_separations[i] = (clipPoint.x - planePoint.x) * m_normal.x +
                               (clipPoint.y - planePoint.y) * m_normal.y - cc.radius;
            m_points[i] = clipPoint;
        }
        break;
    }
    case PhManifold::e_faceB: {
        m_normal = rotate(xfB, cc.localPlaneNormal);
        const PhVec2 planePoint = apply(xfB, cc.localPoint);
        for (int i = 0; i < cc.pointCount; ++i) {
            const PhVec2 clipPoint = apply(xfA, cc.points[i].localPoint);
            m_separations[i] = (clipPoint.x - planePoint.x) * m_normal.x +
                               (clipPoint.y - planePoint.y) * m_normal.y - cc.radius;
            m_points[i] = clipPoint;
        }
        // The flip has to follow the loop: the separations are measured along B's own plane
        // normal, and an earlier flip would negate the distances.
        m_normal.set(-m_normal.x, -m_normal.y);
        break;
    }
    default:
        break;
    }
}

} // namespace physics::dynamics::contacts
