#pragma once

#include "physics/common/math/PhTransform.h"
#include "physics/common/math/PhVec2.h"

namespace physics::common::math {

// The motion of a body's centre of mass and angle over one step, from fraction t0 to 1.
class PhSweep {
public:
    PhVec2 localCenter; // centre of mass in the body's frame
    PhVec2 c0;          // world centre of mass at t0
    PhVec2 c;           // world centre of mass at the end of the step
    double a0 = 0;      // angle at t0 (radians)
    double a = 0;       // angle at the end of the step
    double t0 = 0;      // fraction of the step at which c0 and a0 hold

    void set(const PhSweep& other) { *this = other; }
    PhSweep copy() const { return *this; }
    // The body's pose at fraction alpha, shifted from the centre of mass to the body origin.
    void getTransform(PhTransform& xf, double alpha) const;
    // Moves the start of the sweep forward to t; c and a stay.
    void advance(double t);
};

} // namespace physics::common::math
