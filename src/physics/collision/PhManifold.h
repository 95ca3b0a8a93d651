#pragma once

#include "physics/collision/PhManifoldPoint.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhVec2.h"

#include <array>

namespace physics::collision {

// The result of colliding two shapes. e_circles: m_localPoint is A's point, each point's local point
// circle B's centre. e_faceA / e_faceB: m_localPoint and m_localPlaneNormal give the reference face in
// the frame of A / B, the points lie in the frame of the other shape.
class PhManifold {
public:
    static constexpr int e_circles = 1;
    static constexpr int e_faceA = 2;
    static constexpr int e_faceB = 4;

    void reset();
    // Copies every value of the other manifold, all points included.
    void set(const PhManifold& other);
    PhManifold copy() const;

    // The count and the face ahead of the points, which a one-point manifold, the most common, reads next.
    int m_type = 0;
    int m_pointCount = 0; // only the first m_pointCount points count
    common::math::PhVec2 m_localPlaneNormal;
    common::math::PhVec2 m_localPoint;
    std::array<PhManifoldPoint, common::PhSettings::ph_maxManifoldPoints> m_points;
};

} // namespace physics::collision
