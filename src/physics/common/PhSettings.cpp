#include "physics/common/PhSettings.h"

#include "runtime/Error.h"

#include <cmath>

namespace physics::common {

double PhSettings::phMixFriction(double friction1, double friction2) {
    return std::sqrt(friction1 * friction2);
}

void PhSettings::phAssert(bool a) {
    if (!a) {
        throw runtime::TextError("Assertion Failed");
    }
}

} // namespace physics::common
