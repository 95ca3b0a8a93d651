// Internal to physics: the checked shape conversion of the shape-pair contacts.
#pragma once

#include "physics/collision/shapes/PhShape.h"
#include "runtime/Error.h"

namespace physics::dynamics::contacts::detail {

// The shape as the kind a pair class expects; "Invalid Cast" for a missing shape or another kind.
template <class Shape>
const Shape& shapeAs(const collision::shapes::PhShape* shape, int kind) {
    if (!shape || shape->getType() != kind) {
        throw runtime::TextError("Invalid Cast");
    }
    return static_cast<const Shape&>(*shape);
}

} // namespace physics::dynamics::contacts::detail
