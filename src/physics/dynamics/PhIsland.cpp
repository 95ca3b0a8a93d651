#include "physics/dynamics/PhIsland.h"

#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhContactListener.h"
#include "physics/dynamics/PhTimeStep.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/dynamics/contacts/PhContactSolver.h"
#include "physics/dynamics/joints/PhJoint.h"

#include <cmath>

namespace physics::dynamics {

using common::PhSettings;
using common::math::PhMath;
using common::math::PhVec2;

namespace {

// The time-of-impact sub-step corrects contacts harder than a regular step.
constexpr double k_toiBaumgarte = 0.75;

template <class T>
void growTo(std::vector<T*>& array, int capacity) {
    if (static_cast<int>(array.size()) < capacity) {
        array.resize(static_cast<size_t>(capacity), nullptr);
    }
}

template <class T>
void store(std::vector<T*>& array, int index, T* value) {
    if (index >= static_cast<int>(array.size())) {
        array.resize(static_cast<size_t>(index) + 1, nullptr);
    }
    array[static_cast<size_t>(index)] = value;
}

// The largest double: the sleep time of an island none of whose bodies has been counted yet.
constexpr double k_noSleepTime = 1.7976931348623157e308;

// Forces, gravity and damping into the velocities of a dynamic body.
void integrateVelocity(PhBody& b, double dt, const PhVec2& gravity) {
    if (b.m_type != PhBody::ph_dynamicBody) {
        return;
    }
    PhVec2& v = b.m_linearVelocity;
    if (b.m_flags & PhBody::e_ignoreGravityFlag) {
        v.x += dt * b.m_invMass * b.m_force.x;
        v.y += dt * b.m_invMass * b.m_force.y;
    } else {
        v.x += dt * (gravity.x + b.m_invMass * b.m_force.x);
        v.y += dt * (gravity.y + b.m_invMass * b.m_force.y);
    }
    b.m_angularVelocity += dt * b.m_invI * b.m_torque;
    v.multiply(PhMath::clamp(1.0 - dt * b.m_linearDamping, 0.0, 1.0));
    b.m_angularVelocity *= PhMath::clamp(1.0 - dt * b.m_angularDamping, 0.0, 1.0);
}

// The velocities, clamped, into the sweep and the transform of a body that is not static.
void integratePosition(PhBody& b, double dt, double inv_dt) {
    if (b.m_type == PhBody::ph_staticBody) {
        return;
    }
    // At most ph_maxTranslation metres and ph_maxRotation radians per step.
    PhVec2& v = b.m_linearVelocity;
    const double translationX = dt * v.x;
    const double translationY = dt * v.y;
    if (translationX * translationX + translationY * translationY > PhSettings::ph_maxTranslationSquared) {
        v.normalize();
        v.multiply(PhSettings::ph_maxTranslation * inv_dt);
    }
    const double rotation = dt * b.m_angularVelocity;
    if (rotation * rotation > PhSettings::ph_maxRotationSquared) {
        if (b.m_angularVelocity < 0) {
            b.m_angularVelocity = -PhSettings::ph_maxRotation * inv_dt;
        } else {
            b.m_angularVelocity = PhSettings::ph_maxRotation * inv_dt;
        }
    }
    // The centre in a local, written back whole for the transform's rebuild to read at once.
    PhVec2 c = b.m_sweep.c;
    b.m_sweep.c0 = c;
    b.m_sweep.a0 = b.m_sweep.a;
    b.keepStartRotation();
    c.x += dt * v.x;
    c.y += dt * v.y;
    b.m_sweep.c = c;
    b.m_sweep.a += dt * b.m_angularVelocity;
    b.synchronizeTransform();
}

// Counts the step into a body's sleep time, or restarts it when the body moves or may not sleep, and
// returns the island's least sleep time so far with it; static bodies do not count.
double addSleepTime(PhBody& b, double dt, double minSleepTime) {
    if (b.m_type == PhBody::ph_staticBody) {
        return minSleepTime;
    }
    const double linTolSqr = PhSettings::ph_linearSleepTolerance * PhSettings::ph_linearSleepTolerance;
    const double angTolSqr = PhSettings::ph_angularSleepTolerance * PhSettings::ph_angularSleepTolerance;
    if (!(b.m_flags & PhBody::e_allowSleepFlag) || b.m_angularVelocity * b.m_angularVelocity > angTolSqr ||
        PhMath::dot(b.m_linearVelocity, b.m_linearVelocity) > linTolSqr) {
        b.m_sleepTime = 0;
        return 0;
    }
    b.m_sleepTime += dt;
    return PhMath::min(minSleepTime, b.m_sleepTime);
}

// Writes the contact's impulses into the islands' record, which grows to the point count and never shrinks.
void fillImpulse(PhContactImpulse& record, const contacts::PhContactConstraint& cc) {
    const auto count = static_cast<size_t>(cc.pointCount);
    if (record.normalImpulses.size() < count) {
        record.normalImpulses.resize(count);
        record.tangentImpulses.resize(count);
    }
    for (size_t j = 0; j < count; ++j) {
        record.normalImpulses[j] = cc.points[j].normalImpulse;
        record.tangentImpulses[j] = cc.points[j].tangentImpulse;
    }
}

} // namespace

PhContactImpulse PhIsland::s_impulse;

void PhIsland::initialize(int bodyCapacity, int contactCapacity, int jointCapacity,
                          PhContactListener* listener, contacts::PhContactSolver* contactSolver) {
    m_bodyCapacity = bodyCapacity;
    m_contactCapacity = contactCapacity;
    m_jointCapacity = jointCapacity;
    m_bodyCount = 0;
    m_contactCount = 0;
    m_jointCount = 0;
    m_listener = listener;
    m_contactSolver = contactSolver;
    growTo(m_bodies, bodyCapacity);
    growTo(m_contacts, contactCapacity);
    growTo(m_joints, jointCapacity);
}

void PhIsland::clear() {
    m_bodyCount = 0;
    m_contactCount = 0;
    m_jointCount = 0;
}

void PhIsland::addBodyGrowing(PhBody* body) {
    body->m_islandIndex = m_bodyCount;
    store(m_bodies, m_bodyCount++, body);
}

void PhIsland::addContact(contacts::PhContact* contact) {
    store(m_contacts, m_contactCount++, contact);
}

void PhIsland::addJoint(joints::PhJoint* joint) {
    store(m_joints, m_jointCount++, joint);
}

void PhIsland::solve(const PhTimeStep& step, const PhVec2& gravity, bool allowSleep) {
    if (m_bodyCount == 1 && m_contactCount == 0 && m_jointCount == 0) {
        solveLone(step, gravity, allowSleep);
        return;
    }
    const double dt = step.dt;

    for (int i = 0; i < m_bodyCount; ++i) {
        integrateVelocity(*m_bodies[static_cast<size_t>(i)], dt, gravity);
    }

    contacts::PhContactSolver& contactSolver = *m_contactSolver;
    contactSolver.initialize(step, m_contacts.data(), m_contactCount);
    contactSolver.initVelocityConstraints(step);
    for (int i = 0; i < m_jointCount; ++i) {
        m_joints[static_cast<size_t>(i)]->initVelocityConstraints(step);
    }
    for (int i = 0; i < step.velocityIterations; ++i) {
        for (int j = 0; j < m_jointCount; ++j) {
            m_joints[static_cast<size_t>(j)]->solveVelocityConstraints(step);
        }
        // After the last iteration the contacts' impulses are stored for the next warm start.
        contactSolver.solveVelocityConstraints(i + 1 == step.velocityIterations);
    }
    for (int i = 0; i < m_jointCount; ++i) {
        m_joints[static_cast<size_t>(i)]->finalizeVelocityConstraints();
    }
    if (step.velocityIterations <= 0) {
        contactSolver.finalizeVelocityConstraints();
    }

    integratePositions(dt, step.inv_dt);

    for (int i = 0; i < step.positionIterations; ++i) {
        const bool contactsOkay = contactSolver.solvePositionConstraints(PhSettings::ph_contactBaumgarte);
        bool jointsOkay = true;
        for (int j = 0; j < m_jointCount; ++j) {
            const bool jointOkay =
                m_joints[static_cast<size_t>(j)]->solvePositionConstraints(PhSettings::ph_contactBaumgarte);
            jointsOkay = jointsOkay && jointOkay;
        }
        if (contactsOkay && jointsOkay) {
            break;
        }
    }

    report(contactSolver);

    if (!allowSleep) {
        return;
    }
    double minSleepTime = k_noSleepTime;
    for (int i = 0; i < m_bodyCount; ++i) {
        minSleepTime = addSleepTime(*m_bodies[static_cast<size_t>(i)], dt, minSleepTime);
    }
    if (minSleepTime >= PhSettings::ph_timeToSleep) {
        for (int i = 0; i < m_bodyCount; ++i) {
            m_bodies[static_cast<size_t>(i)]->setAwake(false);
        }
    }
}

// With no constraint to solve, the constraint passes of solve do nothing and its position loop stops
// after one pass: what is left is the body's own integration and sleep, in the same order.
void PhIsland::solveLone(const PhTimeStep& step, const PhVec2& gravity, bool allowSleep) {
    PhBody& b = *m_bodies[0];
    integrateVelocity(b, step.dt, gravity);
    integratePosition(b, step.dt, step.inv_dt);
    if (allowSleep && addSleepTime(b, step.dt, k_noSleepTime) >= PhSettings::ph_timeToSleep) {
        b.setAwake(false);
    }
}

void PhIsland::solveTOI(const PhTimeStep& subStep) {
    contacts::PhContactSolver& contactSolver = *m_contactSolver;
    contactSolver.initialize(subStep, m_contacts.data(), m_contactCount);
    for (int i = 0; i < m_jointCount; ++i) {
        m_joints[static_cast<size_t>(i)]->initVelocityConstraints(subStep);
    }
    for (int i = 0; i < subStep.velocityIterations; ++i) {
        contactSolver.solveVelocityConstraints();
        for (int j = 0; j < m_jointCount; ++j) {
            m_joints[static_cast<size_t>(j)]->solveVelocityConstraints(subStep);
        }
    }

    integratePositions(subStep.dt, subStep.inv_dt);

    for (int i = 0; i < subStep.positionIterations; ++i) {
        const bool contactsOkay = contactSolver.solvePositionConstraints(k_toiBaumgarte);
        bool jointsOkay = true;
        for (int j = 0; j < m_jointCount; ++j) {
            const bool jointOkay =
                m_joints[static_cast<size_t>(j)]->solvePositionConstraints(PhSettings::ph_contactBaumgarte);
            jointsOkay = jointsOkay && jointOkay;
        }
        if (contactsOkay && jointsOkay) {
            break;
        }
    }

    report(contactSolver);
}

void PhIsland::integratePositions(double dt, double inv_dt) {
    for (int i = 0; i < m_bodyCount; ++i) {
        integratePosition(*m_bodies[static_cast<size_t>(i)], dt, inv_dt);
    }
}

void PhIsland::report(const contacts::PhContactSolver& solver) {
    if (!m_listener) {
        return;
    }
    for (int i = 0; i < m_contactCount; ++i) {
        fillImpulse(s_impulse, solver.m_constraints[static_cast<size_t>(i)]);
        m_listener->postSolve(m_contacts[static_cast<size_t>(i)], s_impulse);
    }
}

} // namespace physics::dynamics
