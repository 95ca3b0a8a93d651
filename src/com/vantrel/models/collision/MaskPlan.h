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
    // mine.collide(other) of the plan, with the mover's box at (colX, colY). Inline: most tests of a move's
    // trials miss a still member, and a miss writes nothing.
    bool collide(int plan, double colX, double colY) {
        const Plan& p = m_plans[static_cast<std::size_t>(plan)];
        if (p.grid) {
            return collideGrid(p, colX, colY);
        }
        for (std::size_t k = p.first; k < p.last; ++k) {
            const Step& s = m_steps[k];
            // hitboxesMeet(other, mine), the still member's sums made once.
            const double ox = colX + s.x;
            const double oy = colY + s.y;
            if (s.right > ox && s.bottom > oy && ox + s.width > s.left && oy + s.height > s.top) {
                recordHit(p, s);
                return true;
            }
        }
        return false;
    }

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
        // The utilities' scratch rectangle, which the grid's test writes.
        platform::geom::Rectangle* scratch;
        std::size_t first;
        std::size_t last;
    };

    // The members of mine in their order, each a rectangle of the mover with its group settled; false for a
    // list that only the masks' own tests may take.
    static bool plannable(const Masklist& mine, const Actor& mover);
    // collide for a plan against a grid.
    bool collideGrid(const Plan& plan, double colX, double colY) const;
    // What the hit of the step writes, as hitboxesMeet and the lists' collide would.
    static void recordHit(const Plan& plan, const Step& step);

    std::vector<Plan> m_plans;
    std::vector<Step> m_steps;
    // The mover's list that plannable last checked, for the mover, and its answer.
    const Masklist* m_checkedList = nullptr;
    const Actor* m_checkedMover = nullptr;
    bool m_checkedPlannable = false;
};

} // namespace com::vantrel::models::collision
