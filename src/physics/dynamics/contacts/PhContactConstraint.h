#pragma once

#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMat22.h"
#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/contacts/PhContactConstraintPoint.h"

namespace physics::collision {
class PhManifold;
}
namespace physics::dynamics {
class PhBody;
}

namespace physics::dynamics::contacts {

// The velocity and position constraint of one touching contact for one step.
// Laid out for the velocity iterations, which stream through every constraint three times a step: a
// one-point constraint's bodies, normal, friction and point come first.
class PhContactConstraint {
public:
    PhBody* bodyA = nullptr;
    PhBody* bodyB = nullptr;
    common::math::PhVec2 normal; // world normal from body A to body B, at set-up
    double friction = 0;
    int pointCount = 0;
    int type = 0; // the manifold's type
    PhContactConstraintPoint points[common::PhSettings::ph_maxManifoldPoints];
    common::math::PhMat22 normalMass; // inverse of K
    common::math::PhMat22 K;          // two-point block matrix: col1 = (k11, k12), col2 = (k12, k22)
    common::math::PhVec2 localPlaneNormal;
    common::math::PhVec2 localPoint;
    double radius = 0;
    double restitution = 0;
    collision::PhManifold* manifold = nullptr; // the contact's manifold, which gets the impulses back
};

} // namespace physics::dynamics::contacts
