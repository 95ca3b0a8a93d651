#pragma once

#include "physics/common/math/PhTransform.h"

namespace physics::collision {

class PhDistanceProxy;

// A distance query: two proxies placed by two transforms. With useRadii the result is moved from
// the cores to the shapes' outer surfaces.
class PhDistanceInput {
public:
    const PhDistanceProxy* proxyA = nullptr; // non-owning
    const PhDistanceProxy* proxyB = nullptr;
    common::math::PhTransform transformA;
    common::math::PhTransform transformB;
    bool useRadii = false;
};

} // namespace physics::collision
