#include "physics/collision/PhWorldManifold.h"

#include "physics/collision/PhManifold.h"

#include <cmath>

namespace physics::collision {

using common::math::PhMat22;
using common::math::PhTransform;
using common::math::PhVec2;

namespace {

// xf.position + R * p
PhVec2 place(const PhTransform& xf, const PhVec2& p) {
    const PhMat22& R = xf.R;
    return {xf.position.x + (R.col1.x * p.x + R.col2.x * p.y),
            xf.position.y + (R.col1.y * p.x + R.col2.y * p.y)};
}

PhVec2 rotate(const PhMat22& R, const PhVec2& n) {
    return {R.col1.x * n.x + R.col2.x * n.y, R.col1.y * n.x + R.col2.y * n.y};
}

} // namespace

void PhWorldManifold::reset() {
    m_normal.setZero();
    for (PhVec2& point : m_points) {
        point.setZero();
    }
}

void PhWorldManifold::initialize(const PhManifold& manifold, const PhTransform& xfA, double radiusA,
                                 const PhTransform& xfB, double radiusB) {
    if (manifold.m_pointCount == 0) {
        return;
    }
    reset();
    switch (manifold.m_type) {
    case PhManifold::e_circles: {
        const PhVec2 pointA = place(xfA, manifold.m_localPoint);
        const PhVec2 pointB = place(xfB, manifold.m_points[0].m_localPoint);
        const PhVec2 d = pointB - pointA;
        PhVec2 normal(1, 0);
        const double lengthSquared = d.x * d.x + d.y * d.y;
        if (lengthSquared > 0) {
            const double length = std::sqrt(lengthSquared);
            normal.set(d.x / length, d.y / length);
        }
        m_normal = normal;
        const PhVec2 cA(pointA.x + radiusA * normal.x, pointA.y + radiusA * normal.y);
        const PhVec2 cB(pointB.x - radiusB * normal.x, pointB.y - radiusB * normal.y);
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
            const double s = 0.5 * (radiusA - dot - radiusB);
            m_points[i].set(clipPoint.x + s * normal.x, clipPoint.y + s * normal.y);
        }
        break;
    }
    case PhManifold::e_faceB: {
        const PhVec2 normal = rotate(xfB.R, manifold.m_localPlaneNormal);
        const PhVec2 planePoint = place(xfB, manifold.m_localPoint);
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

PhVec2 PhWorldManifold::getPoint() const {
    return {(m_points[0].x + m_points[1].x) * 0.5, (m_points[0].y + m_points[1].y) * 0.5};
}

} // namespace physics::collision
