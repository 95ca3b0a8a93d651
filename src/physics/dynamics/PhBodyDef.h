#pragma once

#include "physics/common/math/PhVec2.h"

namespace physics::dynamics {

class PhActor;

// The record from which the world's createBody builds a body. Lengths in metres, angles in radians.
class PhBodyDef {
public:
    int type = 0; // PhBody::ph_staticBody
    common::math::PhVec2 position;
    double angle = 0;
    common::math::PhVec2 linearVelocity; // of the centre of mass, metres per second
    double angularVelocity = 0;
    double linearDamping = 0;
    double angularDamping = 0;
    bool allowSleep = true;
    bool awake = true;
    bool fixedRotation = false;
    bool bullet = false;
    bool active = true;
    PhActor* userData = nullptr;
    double inertiaScale = 1.0;
    int groupID = 3; // the built-in group "Actors"
    bool ignoreGravity = false;
    // The owner's material and mass, read by the actor when it builds its body and fixtures.
    double friction = 0;
    double bounciness = 0;
    double mass = 0;
    double aMass = 0;
};

} // namespace physics::dynamics
