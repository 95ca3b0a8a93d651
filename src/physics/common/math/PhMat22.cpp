/*
 * Turns an angle into a rotation matrix and reads the angle back from col1.
 */
#include "physics/common/math/PhMat22.h"

#include <cmath>

namespace physics::common::math {

PhMat22 PhMat22::fromAngle(double angle) {
    PhMat22 m;
    m.set(angle);
    return m;
}

// The result lies in [-pi, pi]: a matrix set to 3*pi/2 reads back as about -pi/2.
double PhMat22::getAngle() const {
    return std::atan2(col1.y, col1.x);
}

} // namespace physics::common::math
