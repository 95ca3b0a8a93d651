#pragma once

#include "physics/dynamics/PhFilterData.h"

namespace physics::collision::shapes {
class PhShape;
}

namespace physics::dynamics {

class PhActor;

// The record from which a body's createFixture makes a fixture; the fixture copies the shape.
class PhFixtureDef {
public:
    const collision::shapes::PhShape* shape = nullptr;
    PhActor* userData = nullptr;
    double friction = 0.2;
    double restitution = 0;
    double density = 0; // mass per square metre
    bool isSensor = false;
    PhFilterData filter;
    int groupID = 3; // PhContactFilter::ph_bodyGroup: the group of the body
};

} // namespace physics::dynamics
