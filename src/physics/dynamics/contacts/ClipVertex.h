#pragma once

#include "physics/collision/PhContactID.h"
#include "physics/common/math/PhVec2.h"

namespace physics::dynamics::contacts {

// A point of the edge-against-polygon clipping with its contact id, feature fields included.
class ClipVertex {
public:
    // Copies the other's point and its id whole: the key and the four feature fields.
    void set(const ClipVertex& other) {
        v = other.v;
        id.set(other.id);
        id.indexA = other.id.indexA;
        id.indexB = other.id.indexB;
        id.typeA = other.id.typeA;
        id.typeB = other.id.typeB;
    }

    common::math::PhVec2 v;
    collision::PhContactID id;
};

} // namespace physics::dynamics::contacts
