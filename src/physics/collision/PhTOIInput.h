#pragma once

#include "physics/collision/PhDistanceProxy.h"
#include "physics/common/math/PhSweep.h"

namespace physics::collision {

// A time-of-impact query: two shapes and their motion over the step. The contact loads the proxies
// from its fixtures' shapes and points the sweeps at the bodies' own sweeps before each query.
class PhTOIInput {
public:
    PhDistanceProxy proxyA;
    PhDistanceProxy proxyB;
    const common::math::PhSweep* sweepA = nullptr; // non-owning; the query asserts both are set
    const common::math::PhSweep* sweepB = nullptr;
    double tolerance = 0; // how close the cores come, and how precisely the root is found
};

} // namespace physics::collision
