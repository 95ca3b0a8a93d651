#pragma once

#include "com/vantrel/models/collision/Grid.h"

#include <cstddef>
#include <vector>

namespace com::vantrel::models {
class Actor;
}

namespace com::vantrel::models::collision {

class Hitbox;
class Mask;
class Masklist;

// The tests of one moving actor's mask list against the masks of actors that stand still, taken apart for
// the trials of one move: the member pairs that the list's collide would reach, in its order and past the
// collision matrix, with what stays fixed of them. A trial then runs only the rectangle tests and writes
// what collide would. Valid only while nothing but the mover's position and the masks' results changes.
// Kept with the masks' own tests (MaskPairs.cpp), whose helpers it shares.
class MaskPlan {
public:
    static constexpr int none = -1;

    // Forgets every plan.
    void clear();
    // The plan of mine.collide(other) for the mover, mine's parent; none when the pair has no plan (then
    // the masks' own tests answer).
    int add(Mask& mine, Mask& other, const Actor& mover);
    // mine.collide(other) of the plan, with the mover's box at (colX, colY).
    bool collide(int plan, double colX, double colY);

private:
    // A member of the mover's list against a member of a still list, or against a grid (other null).
    struct Step {
        Hitbox* mine;
        Hitbox* other;
        // The mover's member: its offset and size.
        double x;
        double y;
        double width;
        double height;
        // The still member's rectangle in the scene, its right and bottom edges as its test sums them.
        double left;
        double top;
        double right;
        double bottom;
        double otherWidth;
        double otherHeight;
    };
    struct Plan {
        Masklist* mine;
        Mask* other;
        Grid* grid;
        // The grid's cells as its scans read them.
        Grid::Cells cells;
        std::size_t first;
        std::size_t last;
    };

    // The members of mine in their order, each a rectangle of the mover with its group settled; false for a
    // list that only the masks' own tests may take.
    static bool plannable(const Masklist& mine, const Actor& mover);

    std::vector<Plan> m_plans;
    std::vector<Step> m_steps;
};

} // namespace com::vantrel::models::collision
