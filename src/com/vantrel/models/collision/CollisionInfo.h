#pragma once

#include <memory>
#include <vector>

namespace com::vantrel::models::collision {

class Mask;

// A small result record (a projection interval, two masks, a solid flag) reused through a free list.
class CollisionInfo {
public:
    CollisionInfo() { reset(); }

    void reset();

    // The record given back last, as it was given back; a new one when the pool is empty.
    static std::shared_ptr<CollisionInfo> getCollisionInfo();
    // Keeps the record as it is, for the next getCollisionInfo.
    static void recycle(std::shared_ptr<CollisionInfo> info);
    // Empties the pool.
    static void resetStatics();

    double max = 0;
    double min = 0;
    Mask* maskA = nullptr;
    Mask* maskB = nullptr;
    bool solidCollision = true;

    static std::vector<std::shared_ptr<CollisionInfo>> infoArray;
};

} // namespace com::vantrel::models::collision
