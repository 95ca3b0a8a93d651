#pragma once

#include "physics/collision/PhContactID.h"
#include "physics/common/math/PhVec2.h"

namespace physics::collision {

// A point of polygon clipping together with the features that produced it.
class ClipVertex {
public:
    // Copies the point and takes the other's key.
    void set(const ClipVertex& other) {
        v = other.v;
        id.set(other.id);
    }

    common::math::PhVec2 v;
    PhContactID id;
};

} // namespace physics::collision
