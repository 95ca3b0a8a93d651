#pragma once

#include "physics/common/math/PhVec2.h"

namespace physics::dynamics::contacts {

// One point of a contact constraint: arms, accumulated impulses and effective masses.
class PhContactConstraintPoint {
public:
    common::math::PhVec2 localPoint;
    common::math::PhVec2 rA; // from body A's centre of mass to the world contact point
    common::math::PhVec2 rB;
    double normalImpulse = 0;
    double tangentImpulse = 0;
    double normalMass = 0;
    double tangentMass = 0;
    double equalizedMass = 0; // used by the position correction
    double velocityBias = 0;  // target normal speed from restitution
};

} // namespace physics::dynamics::contacts
