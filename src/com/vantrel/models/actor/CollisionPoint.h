#pragma once

#include <memory>
#include <vector>

namespace com::vantrel::models::actor {

// A contact point of a collision event: the world position and the contact normal, in physics units.
// Points come from a free list, so refreshing a lasting contact allocates nothing.
class CollisionPoint {
public:
    CollisionPoint(double x, double y, double normalX, double normalY)
        : x(x), y(y), normalX(normalX), normalY(normalY) {}

    // A point from the free list (the last one given back), or a new one, holding the four numbers.
    static std::shared_ptr<CollisionPoint> get(double x, double y, double normalX, double normalY);
    // Gives the point back to the free list; its numbers stay as they were.
    static void free(std::shared_ptr<CollisionPoint> point);
    // Makes the free list anew.
    static void resetStatics();

    double x;
    double y;
    double normalX;
    double normalY;

    static std::vector<std::shared_ptr<CollisionPoint>> freedCollisionPoints;
};

} // namespace com::vantrel::models::actor
