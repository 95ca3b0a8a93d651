#pragma once

#include "physics/collision/QueryCallback.h"

#include <functional>

namespace physics::collision {
class IBroadPhase;
}

namespace physics::dynamics {

class PhFixture;

// The world's reusable callback of box queries: hands each reported proxy's fixture to the caller.
class AABBQueryCallback : public collision::QueryCallback {
public:
    bool queryCallback(collision::PhDynamicTreeNode* proxy) override;

    collision::IBroadPhase* broadPhase = nullptr;
    const std::function<bool(PhFixture*)>* callbackMethod = nullptr;
};

} // namespace physics::dynamics
