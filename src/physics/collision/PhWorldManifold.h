#pragma once

#include "physics/common/PhSettings.h"
#include "physics/common/math/PhTransform.h"
#include "physics/common/math/PhVec2.h"

#include <array>

namespace physics::collision {

class PhManifold;

// A manifold in world terms: the normal from A to B and one point per manifold point, midway between
// the two surfaces. Entries from the point count upwards are zero vectors.
class PhWorldManifold {
public:
    void reset();
    void initialize(const PhManifold& manifold, const common::math::PhTransform& xfA, double radiusA,
                    const common::math::PhTransform& xfB, double radiusB);
    // One point for the whole contact: the midpoint of the two entries.
    common::math::PhVec2 getPoint() const;

    common::math::PhVec2 m_normal;
    std::array<common::math::PhVec2, common::PhSettings::ph_maxManifoldPoints> m_points;
};

} // namespace physics::collision
