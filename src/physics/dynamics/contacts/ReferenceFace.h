#pragma once

#include "physics/common/math/PhVec2.h"

namespace physics::dynamics::contacts {

// The reference face of the edge-against-polygon collision, with the side planes that clip the incident face.
class ReferenceFace {
public:
    int i1 = 0; // feature indices of the face's two ends
    int i2 = 0;
    common::math::PhVec2 v1;
    common::math::PhVec2 v2;
    common::math::PhVec2 normal;
    common::math::PhVec2 sideNormal1;
    double sideOffset1 = 0;
    common::math::PhVec2 sideNormal2;
    double sideOffset2 = 0;
};

} // namespace physics::dynamics::contacts
