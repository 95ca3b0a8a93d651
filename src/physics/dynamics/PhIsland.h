#pragma once

#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhContactImpulse.h"

#include <vector>

namespace physics::common::math {
struct PhVec2;
}
namespace physics::dynamics::contacts {
class PhContact;
class PhContactConstraint;
class PhContactSolver;
} // namespace physics::dynamics::contacts
namespace physics::dynamics::joints {
class PhJoint;
}

namespace physics::dynamics {

class PhBody;
class PhContactListener;
class PhTimeStep;

// The bodies, contacts and joints that touch each other and are solved together. The world fills the one
// island it owns once per island and step, and solves it.
class PhIsland {
public:
    PhIsland() = default;
    PhIsland(const PhIsland&) = delete;
    PhIsland& operator=(const PhIsland&) = delete;

    // Starts a solve pass: capacities, collaborators, counts 0; the arrays only ever grow.
    void initialize(int bodyCapacity, int contactCapacity, int jointCapacity, PhContactListener* listener,
                    contacts::PhContactSolver* contactSolver);
    void clear();
    void addBody(PhBody* body) {
        // Inline for the world's floods, which add every body of a step; the world makes the room first.
        if (m_bodyCount < static_cast<int>(m_bodies.size())) {
            body->m_islandIndex = m_bodyCount;
            m_bodies[static_cast<std::size_t>(m_bodyCount++)] = body;
        } else {
            addBodyGrowing(body);
        }
    }
    void addContact(contacts::PhContact* contact);
    void addJoint(joints::PhJoint* joint);
    // One full solve; gravity in metres per second squared.
    void solve(const PhTimeStep& step, const common::math::PhVec2& gravity, bool allowSleep);
    // The reduced solve of a time-of-impact sub-step.
    void solveTOI(const PhTimeStep& subStep);
    // Hands each contact's impulses to the listener's postSolve; the solver has just solved the island.
    void report(const contacts::PhContactSolver& solver);

    PhContactListener* m_listener = nullptr;
    contacts::PhContactSolver* m_contactSolver = nullptr;
    std::vector<PhBody*> m_bodies;
    std::vector<contacts::PhContact*> m_contacts;
    std::vector<joints::PhJoint*> m_joints;
    int m_bodyCount = 0;
    int m_jointCount = 0;
    int m_contactCount = 0;
    int m_bodyCapacity = 0;
    int m_contactCapacity = 0;
    int m_jointCapacity = 0;

    // One record for every report of every island; valid during the postSolve call.
    static PhContactImpulse s_impulse;

private:
    // What solve does for an island of one body without contacts or joints.
    void solveLone(const PhTimeStep& step, const common::math::PhVec2& gravity, bool allowSleep);
    void integratePositions(double dt, double inv_dt);
    // addBody when the array is full.
    void addBodyGrowing(PhBody* body);
};

} // namespace physics::dynamics
