/*
 * Holds the throwing half of phAssert, which calls it only when the condition is false.
 */
#include "physics/common/PhSettings.h"

#include "runtime/Error.h"

namespace physics::common {

void PhSettings::assertionFailed() {
    throw runtime::TextError("Assertion Failed");
}

} // namespace physics::common
