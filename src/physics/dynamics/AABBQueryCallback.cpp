/*
 * Passes a proxy's user data to callbackMethod; it and broadPhase must be set before a query.
 */
#include "physics/dynamics/AABBQueryCallback.h"

#include "physics/collision/IBroadPhase.h"

namespace physics::dynamics {

bool AABBQueryCallback::queryCallback(collision::PhDynamicTreeNode* proxy) {
    return (*callbackMethod)(broadPhase->getUserData(proxy));
}

} // namespace physics::dynamics
