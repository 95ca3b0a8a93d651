#pragma once

#include "physics/dynamics/contacts/Type.h"

namespace physics::dynamics::contacts {

// A separating axis of the edge-against-polygon collision.
class EPAxis {
public:
    Type type = Type::UNKNOWN;
    int index = 0; // the face index on the axis's shape
    double separation = 0;
};

} // namespace physics::dynamics::contacts
