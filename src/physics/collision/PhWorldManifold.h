/*
 * Turns a manifold stored in the shapes' local frames into a world normal and contact points.
 * initialize clears the old result, then branches on the manifold type, which decides whose frame
 * holds the reference point and whose holds the contact points. Each branch finds the two surfaces
 * along the normal, using the radii, and stores the midpoint between them. Whichever shape owns
 * the reference face, the stored normal points from A to B.
 */
#pragma once

#include "physics/collision/PhManifold.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhTransform.h"
#include "physics/common/math/PhVec2.h"

#include <array>
#include <cmath>

namespace physics::collision {

// A manifold in world terms: the normal from A to B and one point per manifold point, midway between
// the two surfaces. Entries from the point count upwards are zero vectors.
// Defined here, inline: the contact solver makes one for every constraint of every step, and through a
// call the results went to memory and back.
class PhWorldManifold {
public:
    void reset() {
        m_normal.setZero();
        for (common::math::PhVec2& point : m_points) {
            point.setZero();
        }
    }
    void initialize(const PhManifold& manifold, const common::math::PhTransform& xfA, double radiusA,
                    const common::math::PhTransform& xfB, double radiusB);
    // One point for the whole contact: the midpoint of the two entries.
    common::math::PhVec2 getPoint() const;

    common::math::PhVec2 m_normal;
    std::array<common::math::PhVec2, common::PhSettings::ph_maxManifoldPoints> m_points;

private:
    // xf.position + R * p
    static common::math::PhVec2 place(const common::math::PhTransform& xf, const common::math::PhVec2& p) {
        const common::math::PhMat22& R = xf.R;
        return {xf.position.x + (R.col1.x * p.x + R.col2.x * p.y),
                xf.position.y + (R.col1.y * p.x + R.col2.y * p.y)};
    }
    // Directions take the rotation only; adding the position would corrupt a normal.
    static common::math::PhVec2 rotate(const common::math::PhMat22& R, const common::math::PhVec2& n) {
        return {R.col1.x * n.x + R.col2.x * n.y, R.col1.y * n.x + R.col2.y * n.y};
    }
};

inline void PhWorldManifold::initialize(const PhManifold& manifold, const common::math::PhTransform& xfA,
                                        double radiusA, const common::math::PhTransform& xfB,
                                        double radiusB) {
    using common::math::PhVec2;
    // An empty manifold returns before reset, so whatever the object held earlier stays in place.
    if (manifold.m_pointCount == 0) {
        return;
    }
    reset();
    switch (manifold.m_type) {
    case PhManifold::e_circles: {
        const PhVec2 pointA = place(xfA, manifold.m_localPoint);
        const PhVec2 pointB = place(xfB, manifold.m_points[0].m_localPoint);
        const PhVec2 d(pointB.x - pointA.x, pointB.y - pointA.y);
        // Coincident centres give no direction, so the normal stays at (1, 0) and no division by
        // zero occurs.
        PhVec2 normal(1, 0);
        const double lengthSquared = d.x * d.x + d.y * d.y;
        if (lengthSquared > 0) {
            const double length = std::sqrt(lengthSquared);
            normal.set(d.x / length, d.y / length);
        }
        m_normal = normal;
        const PhVec2 cA(pointA.x + radiusA * normal.x, pointA.y + radiusA * normal.y);
        const PhVec2 cB(pointB.x - radiusB * normal.x, pointB.y - radiusB * normal.y);
        // With centres at (0, 0) and (1.5, 0) and both radii 1, the surface points are (1, 0) and
        // (0.5, 0), so the contact point is (0.75, 0).
        m_points[0].set(0.5 * (cA.x + cB.x), 0.5 * (cA.y + cB.y));
        break;
    }
    case PhManifold::e_faceA: {
        const PhVec2 normal = rotate(xfA.R, manifold.m_localPlaneNormal);
        const PhVec2 planePoint = place(xfA, manifold.m_localPoint);
        m_normal = normal;
        for (int i = 0; i < manifold.m_pointCount; ++i) {
            const PhVec2 clipPoint = place(xfB, manifold.m_points[i].m_localPoint);
            const double dot =
                (clipPoint.x - planePoint.x) * normal.x + (clipPoint.y - planePoint.y) * normal.y;
            // Measured from the clip point along the normal, A's surface is at radiusA - dot and
            // B's at -radiusB; s is their mean. With radiusA = 0.2, radiusB = 0.1 and dot = 0.5, s
            // = -0.2 puts the point 0.3 from the plane, midway between surfaces at 0.2 and 0.4.
            const double s = 0.5 * (radiusA - dot - radiusB);
            m_points[i].set(clipPoint.x + s * normal.x, clipPoint.y + s * normal.y);
        }
        break;
    }
    case PhManifold::e_faceB: {
        const PhVec2 normal = rotate(xfB.R, manifold.m_localPlaneNormal);
        const PhVec2 planePoint = place(xfB, manifold.m_localPoint);
        // The face normal points out of B towards A, so the stored one is negated. The offsets
        // below keep using the unnegated normal, because dot is measured along it.
        m_normal.set(-normal.x, -normal.y);
        for (int i = 0; i < manifold.m_pointCount; ++i) {
            const PhVec2 clipPoint = place(xfA, manifold.m_points[i].m_localPoint);
            const double dot =
                (clipPoint.x - planePoint.x) * normal.x + (clipPoint.y - planePoint.y) * normal.y;
            const double s = 0.5 * (radiusB - dot - radiusA);
            m_points[i].set(clipPoint.x + s * normal.x, clipPoint.y + s * normal.y);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace physics::collision
