/*
 * Interpolates a body's motion between the start and end of its sweep, and moves that start
 * forward.
 */
#include "physics/common/math/PhSweep.h"

#include "physics/common/math/PhMath.h"

namespace physics::common::math {

void PhSweep::getTransform(PhTransform& xf, double alpha) const {
    xf.position.x = (1.0 - alpha) * c0.x + alpha * c.x;
    xf.position.y = (1.0 - alpha) * c0.y + alpha * c.y;
    const double angle = (1.0 - alpha) * a0 + alpha * a;
    // The rotation must be set first: the lines below use it to turn localCenter into the world
    // offset from origin to centre of mass.
    xf.R.set(angle);
    const PhMat22& R = xf.R;
    xf.position.x -= (R.col1.x * localCenter.x + R.col2.x * localCenter.y);
    xf.position.y -= (R.col1.y * localCenter.x + R.col2.y * localCenter.y);
}

void PhSweep::advance(double t) {
    // The second test keeps the divisor above zero once t0 reaches 1. From t0 = 0.5 to t = 0.75,
    // alpha is 0.5, so c0 and a0 move halfway to c and a.
    if (t > t0 && 1.0 - t0 > PhMath::MIN_VALUE) {
        const double alpha = (t - t0) / (1.0 - t0);
        c0.x = (1.0 - alpha) * c0.x + alpha * c.x;
        c0.y = (1.0 - alpha) * c0.y + alpha * c.y;
        a0 = (1.0 - alpha) * a0 + alpha * a;
        t0 = t;
    }
}

} // namespace physics::common::math
