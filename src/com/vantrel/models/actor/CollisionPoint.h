#pragma once

namespace com::vantrel::models::actor {

// A contact point of a collision; the collision model fills it in.
class CollisionPoint {
public:
    // Makes the free list of points anew.
    static void resetStatics() {}
};

} // namespace com::vantrel::models::actor
