/*
 * Reads the pose's angle, within [-pi, pi], from R's first column, (cos, sin).
 */
#include "physics/common/math/PhTransform.h"

#include <cmath>

namespace physics::common::math {

double PhTransform::getAngle() const {
    return std::atan2(R.col1.y, R.col1.x);
}

} // namespace physics::common::math
