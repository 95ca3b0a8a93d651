#pragma once

#include "physics/common/math/PhTransform.h"
#include "physics/common/math/PhVec2.h"

namespace physics::collision {

class PhDistanceProxy;
class PhSimplexCache;

// The separation of two shapes' cores along a fixed axis, built from the closest features that a
// distance query left in its cache, as a function of the two shapes' transforms.
class PhSeparationFunction {
public:
    static constexpr int e_points = 1;
    static constexpr int e_faceA = 2;
    static constexpr int e_faceB = 4;

    // Throws "Assertion Failed" unless the cache holds one or two vertices.
    void initialize(const PhSimplexCache& cache, const PhDistanceProxy& proxyA,
                    const common::math::PhTransform& transformA, const PhDistanceProxy& proxyB,
                    const common::math::PhTransform& transformB);
    // Positive while the cores are apart along the axis.
    double evaluate(const common::math::PhTransform& transformA,
                    const common::math::PhTransform& transformB) const;

    const PhDistanceProxy* m_proxyA = nullptr; // non-owning, those of the last initialize
    const PhDistanceProxy* m_proxyB = nullptr;
    int m_type = 0;
    common::math::PhVec2 m_localPoint; // the face's midpoint, in the frame of the face's shape
    common::math::PhVec2 m_axis;       // e_points: unit world direction; faces: the face normal, local
};

} // namespace physics::collision
