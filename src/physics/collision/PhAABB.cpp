/*
 * Checks a box and casts a segment against it by narrowing one interval of fractions, first on x,
 * then on y. The interval's start and the normal pass from slab to slab, so the last slab to raise
 * the start decides the normal.
 */
#include "physics/collision/PhAABB.h"

#include "physics/collision/PhRayCastInput.h"
#include "physics/collision/PhRayCastOutput.h"
#include "physics/common/math/PhMath.h"

#include <cmath>
#include <limits>

namespace physics::collision {

using common::math::PhMath;

namespace {

// One slab of the ray cast; false when the segment misses. A raised tmin writes the normal at once,
// even when the test fails afterwards.
bool clipSlab(double p, double d, double lower, double upper, double& tmin, double& tmax,
              common::math::PhVec2& normal, bool xAxis) {
    // Nearly parallel to the slab: there is no useful crossing to divide for, so the start alone
    // decides and the interval stays unchanged.
    if (PhMath::abs(d) < PhMath::MIN_VALUE) {
        return !(p < lower || upper < p);
    }
    const double inv = 1.0 / d;
    double t1 = (lower - p) * inv;
    double t2 = (upper - p) * inv;
    double s = -1.0;
    if (t1 > t2) {
        const double t3 = t1;
        t1 = t2;
        t2 = t3;
        s = 1.0;
    }
    // Strict, so a tie at a corner keeps the x normal.
    if (t1 > tmin) {
        if (xAxis) {
            normal.set(s, 0);
        } else {
            normal.set(0, s);
        }
        tmin = t1;
    }
    tmax = PhMath::min(tmax, t2);
    return !(tmin > tmax);
}

} // namespace

bool PhAABB::isValid() const {
    const double dX = upperBound.x - lowerBound.x;
    const double dY = upperBound.y - lowerBound.y;
    bool valid = dX >= 0 && dY >= 0;
    // An infinite corner can pass the width test, so the corners are tested too.
    valid = valid && lowerBound.isValid() && upperBound.isValid();
    return valid;
}

bool PhAABB::rayCast(PhRayCastOutput& output, const PhRayCastInput& input) const {
    double tmin = -PhMath::MAX_VALUE;
    double tmax = PhMath::MAX_VALUE;
    const common::math::PhVec2 p = input.p1;
    const common::math::PhVec2 d = input.p2 - input.p1;

    if (!clipSlab(p.x, d.x, lowerBound.x, upperBound.x, tmin, tmax, output.normal, true)) {
        return false;
    }
    if (!clipSlab(p.y, d.y, lowerBound.y, upperBound.y, tmin, tmax, output.normal, false)) {
        return false;
    }
    // From x = -1 to 3 against 0 to 2, t1 is 0.25 and t2 0.75, giving fraction 0.25; a start
    // inside the box gives a negative one.
    output.fraction = tmin;
    return true;
}

} // namespace physics::collision
