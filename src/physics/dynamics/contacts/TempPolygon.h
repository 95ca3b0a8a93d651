#pragma once

#include "physics/common/math/PhVec2.h"

namespace physics::dynamics::contacts {

// A polygon moved into an edge's frame by the edge-against-polygon collision.
class TempPolygon {
public:
    static constexpr int capacity = 32; // fixtures refuse polygons with more vertices

    common::math::PhVec2 vertices[capacity];
    common::math::PhVec2 normals[capacity];
    int count = 0;
};

} // namespace physics::dynamics::contacts
