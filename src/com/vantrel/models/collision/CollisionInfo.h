#pragma once

namespace com::vantrel::models::collision {

// The result of a simple collision test; the simple collision fills it in.
class CollisionInfo {
public:
    // Makes the pool of results anew.
    static void resetStatics() {}
};

} // namespace com::vantrel::models::collision
