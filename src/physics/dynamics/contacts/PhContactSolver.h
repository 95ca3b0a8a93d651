#pragma once

#include "physics/collision/PhWorldManifold.h"
#include "physics/dynamics/PhTimeStep.h"
#include "physics/dynamics/contacts/PhContactConstraint.h"
#include "physics/dynamics/contacts/PhPositionSolverManifold.h"

#include <vector>

namespace physics::dynamics {
class PhBody;
}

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
    // One velocity step of one constraint.
    static void solveConstraint(PhContactConstraint& c);

    PhTimeStep m_step;
    // Entry i belongs to contact i of the island; the pool grows to the largest island and never shrinks.
    std::vector<PhContactConstraint> m_constraints;
    int m_constraintCount = 0;
};

} // namespace physics::dynamics::contacts
