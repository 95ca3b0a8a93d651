/*
 * Tests the fixture behind a proxy against the query shape, each at its own transform; a miss
 * returns true, a hit returns callbackMethod's answer. All three pointers must be set before the
 * first call.
 */
#include "physics/dynamics/ShapeQueryCallback.h"

#include "physics/collision/IBroadPhase.h"
#include "physics/collision/shapes/PhShape.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"

namespace physics::dynamics {

bool ShapeQueryCallback::queryCallback(collision::PhDynamicTreeNode* proxy) {
    PhFixture* fixture = broadPhase->getUserData(proxy);
    if (collision::shapes::PhShape::testOverlap(*shape, transform, *fixture->getShape(),
                                                fixture->getBody()->getTransform())) {
        return (*callbackMethod)(fixture);
    }
    return true;
}

} // namespace physics::dynamics
