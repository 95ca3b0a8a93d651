#pragma once

#include "physics/common/math/PhVec2.h"

namespace physics::collision::shapes {

// Mass properties written by a shape: I is about the body's origin, not about the centre of mass.
class PhMassData {
public:
    double mass = 0;
    common::math::PhVec2 center; // centre of mass in the body's frame
    double I = 0;
};

} // namespace physics::collision::shapes
