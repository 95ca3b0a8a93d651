/*
 * Turns physics modes into names and back; neither direction can fail, but a mode outside 0 to 2
 * does not survive the trip: 7 becomes "NORMAL_PHYSICS", which reads back as 0.
 */
#include "com/vantrel/models/PhysicsMode.h"

namespace com::vantrel::models {

int PhysicsMode::fromString(std::string_view name) {
    if (name == "MINIMAL_PHYSICS") {
        return MINIMAL_PHYSICS;
    }
    if (name == "NORMAL_PHYSICS") {
        return NORMAL_PHYSICS;
    }
    if (name == "SIMPLE_PHYSICS") {
        return SIMPLE_PHYSICS;
    }
    return NORMAL_PHYSICS;
}

std::string PhysicsMode::toString(int mode) {
    switch (mode) {
    case SIMPLE_PHYSICS:
        return "SIMPLE_PHYSICS";
    case MINIMAL_PHYSICS:
        return "MINIMAL_PHYSICS";
    default:
        return "NORMAL_PHYSICS";
    }
}

} // namespace com::vantrel::models
