#pragma once

#include "physics/collision/PhWorldManifold.h"
#include "physics/dynamics/PhTimeStep.h"
#include "physics/dynamics/contacts/PhContactConstraint.h"
#include "physics/dynamics/contacts/PhPositionSolverManifold.h"

#include <cstdint>
#include <vector>

namespace physics::dynamics::contacts {

class PhContact;

// Solves the touching contacts of one island by sequential impulses: friction, then the normal
// constraint (a block solver for two points), and mass-weighted position correction.
class PhContactSolver {
public:
    // Builds one constraint per contact; throws "Assertion Failed" for a manifold without points.
    void initialize(const PhTimeStep& step, contacts::PhContact* const* contacts, int contactCount);
    // Warm start with the impulses of the previous step.
    void initVelocityConstraints(const PhTimeStep& step);
    // With finalize, also what finalizeVelocityConstraints does after it, for the last iteration.
    void solveVelocityConstraints(bool finalize = false);
    // Stores the accumulated impulses in the manifolds for the next warm start.
    void finalizeVelocityConstraints();
    // True when the deepest separation is above -1.5 ph_linearSlop.
    bool solvePositionConstraints(double baumgarte);

    PhTimeStep m_step;
    // Entry i belongs to contact i of the island; the pool grows to the largest island and never shrinks.
    std::vector<PhContactConstraint> m_constraints;
    int m_constraintCount = 0;
    // Entry k: the last constraint of the island with k + 1 points to solve, -1 for none.
    int m_lastWithPointCount[common::PhSettings::ph_maxManifoldPoints] = {};

private:
    // One step of the velocity iterations: a constraint alone, or two independent constraints of as
    // many points solved side by side (second >= 0).
    struct Slot {
        int first;
        int second;
    };
    template <bool Finalize>
    void solveVelocityConstraintsIn();
    void order();
    void pairSlots();

    // The constraints in the order they are solved, and the velocity iterations' slots in that order;
    // see order(). The scratch holds each constraint's round, then the rounds' starts.
    std::vector<int> m_order;
    std::vector<Slot> m_slots;
    int m_slotCount = 0;
    bool m_ordered = false; // false: the island order, for an island of one contact
    std::vector<int> m_roundOf;
    std::vector<int> m_roundStarts; // after order(): the end of each round in m_order
    int m_roundCount = 0;
    // For each constraint of the last set-up, its point count and which of its bodies were fixed, and
    // the count that order() last ordered (-1 for none since).
    std::vector<std::uint8_t> m_kinds;
    int m_orderedCount = -1;
};

} // namespace physics::dynamics::contacts
