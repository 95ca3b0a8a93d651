#pragma once

#include "physics/collision/QueryCallback.h"
#include "physics/common/math/PhTransform.h"

#include <functional>

namespace physics::collision {
class IBroadPhase;
}
namespace physics::collision::shapes {
class PhShape;
}

namespace physics::dynamics {

class PhFixture;

// The world's reusable callback of shape queries: reports the fixtures whose shapes overlap the query shape.
class ShapeQueryCallback : public collision::QueryCallback {
public:
    bool queryCallback(collision::PhDynamicTreeNode* proxy) override;

    collision::IBroadPhase* broadPhase = nullptr;
    const collision::shapes::PhShape* shape = nullptr;
    common::math::PhTransform transform;
    const std::function<bool(PhFixture*)>* callbackMethod = nullptr;
};

} // namespace physics::dynamics
