#pragma once

namespace com::vantrel::models::collision {

// A rectangular simple-collision mask whose top-left corner lies at (x, y) from its owner's origin.
class Hitbox {
public:
    explicit Hitbox(int width = 1, int height = 1, int x = 0, int y = 0, bool solid = true, int groupID = 0)
        : width(width), height(height), x(x), y(y), solid(solid), groupID(groupID) {}

    int width;
    int height;
    int x;
    int y;
    bool solid;
    // -1000: the group of the owning actor.
    int groupID;
};

} // namespace com::vantrel::models::collision
