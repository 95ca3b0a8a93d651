#pragma once

#include "physics/common/math/PhVec2.h"

namespace physics::dynamics::contacts {

// One point of a contact constraint: arms, accumulated impulses and effective masses.
// What the velocity iterations read comes first, the position correction's fields after it.
class PhContactConstraintPoint {
public:
    common::math::PhVec2 rA; // from body A's centre of mass to the world contact point
    common::math::PhVec2 rB;
    double normalImpulse = 0;
    double tangentImpulse = 0;
    double normalMass = 0;
    double tangentMass = 0;
    double velocityBias = 0;  // target normal speed from restitution
    double equalizedMass = 0; // used by the position correction
    common::math::PhVec2 localPoint;
};

} // namespace physics::dynamics::contacts
