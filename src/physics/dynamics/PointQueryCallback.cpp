/*
 * Narrows the broad phase's candidates by an exact point test; a miss returns true, a hit returns
 * what callbackMethod answers.
 */
#include "physics/dynamics/PointQueryCallback.h"

#include "physics/collision/IBroadPhase.h"
#include "physics/dynamics/PhFixture.h"

namespace physics::dynamics {

bool PointQueryCallback::queryCallback(collision::PhDynamicTreeNode* proxy) {
    PhFixture* fixture = broadPhase->getUserData(proxy);
    if (!fixture->testPoint(p)) {
        return true;
    }
    return (*callbackMethod)(fixture);
}

} // namespace physics::dynamics
