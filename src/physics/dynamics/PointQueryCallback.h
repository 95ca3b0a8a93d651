#pragma once

#include "physics/collision/QueryCallback.h"
#include "physics/common/math/PhVec2.h"

#include <functional>

namespace physics::collision {
class IBroadPhase;
}

namespace physics::dynamics {

class PhFixture;

// The world's reusable callback of point queries: reports the fixtures whose shapes contain the point.
class PointQueryCallback : public collision::QueryCallback {
public:
    bool queryCallback(collision::PhDynamicTreeNode* proxy) override;

    collision::IBroadPhase* broadPhase = nullptr;
    const std::function<bool(PhFixture*)>* callbackMethod = nullptr;
    common::math::PhVec2 p; // metres
};

} // namespace physics::dynamics
