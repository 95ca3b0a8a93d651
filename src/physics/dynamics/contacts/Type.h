#pragma once

namespace physics::dynamics::contacts {

// The kind of a separating axis of the edge-against-polygon collision.
enum class Type {
    UNKNOWN, // no axis yet
    EDGE_A,  // the edge's normal
    EDGE_B,  // a face normal of the polygon
};

} // namespace physics::dynamics::contacts
