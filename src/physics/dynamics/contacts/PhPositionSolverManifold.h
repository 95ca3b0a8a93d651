/*
 * Computes where two touching bodies stand relative to each other, from local anchors stored in a
 * contact constraint and the bodies' present poses. One call to initialize fills the normal,
 * points and separations together, so the results are a snapshot: once a body moves, they are
 * stale until the next call. Circles use the line between two points, while the face cases measure
 * points of one body against a plane fixed to the other.
 */
#pragma once

#include "physics/collision/PhManifold.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhTransform.h"
#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/contacts/PhContactConstraint.h"

#include <cmath>

namespace physics::dynamics::contacts {

// The world normal, points and separations of one contact constraint at the bodies' current poses.
// Defined here, inline: the position iterations make one for every constraint, and through a call
// the results went to memory and back.
class PhPositionSolverManifold {
public:
    void initialize(const PhContactConstraint& constraint);

    // Unit length for circles; in the face cases it is as long as the constraint's local plane
    // normal, since rotation keeps length.
    common::math::PhVec2 m_normal;
    common::math::PhVec2 m_points[common::PhSettings::ph_maxManifoldPoints];
    // Entry i belongs to m_points[i]; entries from the constraint's pointCount upward are not
    // written by initialize.
    double m_separations[common::PhSettings::ph_maxManifoldPoints] = {};
};

namespace detail {

// The pose applied to a point, and its rotation to a vector, in the operand order of these sums.

inline common::math::PhVec2 placedPoint(const common::math::PhTransform& xf, const common::math::PhVec2& p) {
    return {xf.R.col1.x * p.x + xf.R.col2.x * p.y + xf.position.x,
            xf.R.col1.y * p.x + xf.R.col2.y * p.y + xf.position.y};
}

inline common::math::PhVec2 rotatedVector(const common::math::PhTransform& xf,
                                          const common::math::PhVec2& v) {
    return {xf.R.col1.x * v.x + xf.R.col2.x * v.y, xf.R.col1.y * v.x + xf.R.col2.y * v.y};
}

} // namespace detail

// Needs at least one point, and reads both poses by reference without changing either body.
inline void PhPositionSolverManifold::initialize(const PhContactConstraint& cc) {
    using collision::PhManifold;
    using common::PhSettings;
    using common::math::PhTransform;
    using common::math::PhVec2;
    using detail::placedPoint;
    using detail::rotatedVector;
    PhSettings::phAssert(cc.pointCount > 0);
    const PhTransform& xfA = cc.bodyA->m_xf;
    const PhTransform& xfB = cc.bodyB->m_xf;

    switch (cc.type) {
    case PhManifold::e_circles: {
        const PhVec2 pointA = placedPoint(xfA, cc.localPoint);
        const PhVec2 pointB = placedPoint(xfB, cc.points[0].localPoint);
        const double dX = pointB.x - pointA.x;
        const double dY = pointB.y - pointA.y;
        const double d2 = dX * dX + dY * dY;
        // Coinciding centres give no direction, so a fixed unit normal stands in and avoids a
        // division by zero; the separation is then just minus the radius.
        if (d2 > 0) {
            const double d = std::sqrt(d2);
            m_normal.set(dX / d, dY / d);
        } else {
            m_normal.set(1, 0);
        }
        // The contact point is the midpoint of the two centres, whatever the radius.
        m_points[0].set(0.5 * (pointA.x + pointB.x), 0.5 * (pointA.y + pointB.y));
        m_separations[0] = dX * m_normal.x + dY * m_normal.y - cc.radius;
        break;
    }
    case PhManifold::e_faceA: {
        m_normal = rotatedVector(xfA, cc.localPlaneNormal);
        const PhVec2 planePoint = placedPoint(xfA, cc.localPoint);
        for (int i = 0; i < cc.pointCount; ++i) {
            const PhVec2 clipPoint = placedPoint(xfB, cc.points[i].localPoint);
            // The distance from the plane along the normal, less the radius: a point 0.5 above the
            // plane with a radius of 0.2 gives 0.3.
            m_separations[i] = (clipPoint.x - planePoint.x) * m_normal.x +
                               (clipPoint.y - planePoint.y) * m_normal.y - cc.radius;
            m_points[i] = clipPoint;
        }
        break;
    }
    case PhManifold::e_faceB: {
        m_normal = rotatedVector(xfB, cc.localPlaneNormal);
        const PhVec2 planePoint = placedPoint(xfB, cc.localPoint);
        for (int i = 0; i < cc.pointCount; ++i) {
            const PhVec2 clipPoint = placedPoint(xfA, cc.points[i].localPoint);
            m_separations[i] = (clipPoint.x - planePoint.x) * m_normal.x +
                               (clipPoint.y - planePoint.y) * m_normal.y - cc.radius;
            m_points[i] = clipPoint;
        }
        // Turns B's plane normal round, so that a face on B and a face on A give normals of the
        // same sense with respect to the two bodies.
        m_normal.set(-m_normal.x, -m_normal.y);
        break;
    }
    default:
        break;
    }
}

} // namespace physics::dynamics::contacts
