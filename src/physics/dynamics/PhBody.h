#pragma once

#include "physics/common/math/PhSweep.h"
#include "physics/common/math/PhTransform.h"
#include "physics/common/math/PhVec2.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace physics::collision::shapes {
class PhEdgeShape;
class PhMassData;
class PhShape;
} // namespace physics::collision::shapes
namespace physics::dynamics::contacts {
class PhContact;
class PhContactEdge;
} // namespace physics::dynamics::contacts
namespace physics::dynamics::controllers {
class PhControllerEdge;
}
namespace physics::dynamics::joints {
class PhJointEdge;
}

namespace physics::dynamics {

class PhActor;
class PhBodyDef;
class PhFixture;
class PhFixtureDef;
class PhWorld;

// A rigid body of the physics world: the pose of its origin, the motion of its centre of mass, the
// force and torque of the current step, its mass and its fixtures, and the state flags the step reads.
// Lengths are in metres, angles in radians. Only the world makes and destroys bodies.
class PhBody {
public:
    static constexpr int ph_staticBody = 0;
    static constexpr int ph_kinematicBody = 1;
    static constexpr int ph_dynamicBody = 2;

    static constexpr int e_islandFlag = 1;
    static constexpr int e_awakeFlag = 2;
    static constexpr int e_allowSleepFlag = 4;
    static constexpr int e_bulletFlag = 8;
    static constexpr int e_fixedRotationFlag = 16;
    static constexpr int e_activeFlag = 32;
    static constexpr int e_ignoreGravityFlag = 128;
    static constexpr int e_alwaysActiveFlag = 256;
    static constexpr int e_pausedFlag = 512;

    PhBody(const PhBodyDef& def, PhWorld* world);
    ~PhBody();
    PhBody(const PhBody&) = delete;
    PhBody& operator=(const PhBody&) = delete;

    // --- Fixtures ---
    // None while the world is locked or after the body was destroyed. Throws std::invalid_argument for a
    // shape the world cannot collide or a group without a row in the collision table.
    PhFixture* createFixture(const PhFixtureDef& def);
    PhFixture* createFixture2(const collision::shapes::PhShape& shape, double density = 0);
    // Nothing while the world is locked or when the fixture is not this body's.
    void DestroyFixture(PhFixture* fixture);

    // --- State flags ---
    void setActive(bool flag);
    bool isActive() const { return (m_flags & e_activeFlag) != 0; }
    void setAwake(bool flag);
    bool isAwake() const { return (m_flags & e_awakeFlag) != 0; }
    void setSleepingAllowed(bool flag);
    bool isSleepingAllowed() const { return (m_flags & e_allowSleepFlag) != 0; }
    void setBullet(bool flag) { setFlag(e_bulletFlag, flag); }
    bool isBullet() const { return (m_flags & e_bulletFlag) != 0; }
    void setFixedRotation(bool flag);
    bool isFixedRotation() const { return (m_flags & e_fixedRotationFlag) != 0; }
    void setIgnoreGravity(bool flag) { setFlag(e_ignoreGravityFlag, flag); }
    bool isIgnoringGravity() const { return (m_flags & e_ignoreGravityFlag) != 0; }
    // The world's activation rectangle neither activates nor deactivates the body.
    void setAlwaysActive(bool flag) { setFlag(e_alwaysActiveFlag, flag); }
    bool isAlwaysActive() const { return (m_flags & e_alwaysActiveFlag) != 0; }
    // A paused body never seeds an island.
    void setPaused(bool flag) { setFlag(e_pausedFlag, flag); }
    bool isPaused() const { return (m_flags & e_pausedFlag) != 0; }
    void setType(int type);
    int getType() const { return m_type; }

    // Friction or restitution of every fixture; the contact solver mixes them from the next step on.
    void setFriction(double friction);
    void setBounciness(double restitution);
    bool shouldCollide(const PhBody* other) const;
    // The definition's position is a copy of the body's.
    PhBodyDef getDefinition() const;

    // --- Mass ---
    void resetMassData();
    // Throws "Assertion Failed" while the world is locked.
    void setMassData(const collision::shapes::PhMassData& massData);
    void getMassData(collision::shapes::PhMassData& massData) const;
    double getMass() const { return m_mass; }
    double getInertia() const { return m_I; }

    // --- Transform and sweep; the moves do nothing while the world is locked ---
    void setPositionAndAngle(const common::math::PhVec2& position, double angle);
    void setPosition(const common::math::PhVec2& position);
    void setAngle(double angle);
    void setTransform(const common::math::PhTransform& xf);
    // Moves the origin and the centre only: the angle, the proxies and the contacts follow at the next step.
    void setPositionFast(const common::math::PhVec2& position);
    // The body's own transform and vectors, live.
    common::math::PhTransform& getTransform() { return m_xf; }
    const common::math::PhTransform& getTransform() const { return m_xf; }
    common::math::PhVec2& getPosition() { return m_xf.position; }
    const common::math::PhVec2& getPosition() const { return m_xf.position; }
    double getAngle() const { return m_sweep.a; }
    common::math::PhVec2& getWorldCenter() { return m_sweep.c; }
    const common::math::PhVec2& getWorldCenter() const { return m_sweep.c; }
    common::math::PhVec2& getLocalCenter() { return m_sweep.localCenter; }
    const common::math::PhVec2& getLocalCenter() const { return m_sweep.localCenter; }
    void synchronizeFixtures();
    // The origin's pose from the sweep's end: the solvers call it after every correction.
    void synchronizeTransform() {
        const common::math::PhMat22 R = rotationOf(m_sweep.a);
        m_xf.R = R;
        const common::math::PhVec2& lc = m_sweep.localCenter;
        m_xf.position.x = m_sweep.c.x - (R.col1.x * lc.x + R.col2.x * lc.y);
        m_xf.position.y = m_sweep.c.y - (R.col1.y * lc.x + R.col2.y * lc.y);
    }
    // Keeps the rotation of the sweep's end as the rotation of its start, once the integration has
    // copied the end angle into the start: synchronizeFixtures then reads it instead of computing it.
    void keepStartRotation() {
        if (sameBits(m_sweep.a0, m_rotationAngle)) {
            m_startRotation = m_rotation;
            m_startRotationAngle = m_rotationAngle;
        }
    }
    void advance(double t);

    // --- Velocities, forces and impulses ---
    void setLinearVelocity(const common::math::PhVec2& v);
    common::math::PhVec2& getLinearVelocity() { return m_linearVelocity; }
    const common::math::PhVec2& getLinearVelocity() const { return m_linearVelocity; }
    void setAngularVelocity(double omega);
    double getAngularVelocity() const { return m_angularVelocity; }
    void setLinearDamping(double damping) { m_linearDamping = damping; }
    double getLinearDamping() const { return m_linearDamping; }
    void setAngularDamping(double damping) { m_angularDamping = damping; }
    double getAngularDamping() const { return m_angularDamping; }
    // Dynamic bodies only; a sleeping body wakes.
    void applyForce(const common::math::PhVec2& force, const common::math::PhVec2& point);
    void applyTorque(double torque);
    void applyImpulse(const common::math::PhVec2& impulse, const common::math::PhVec2& point);

    // --- Coordinate conversions; the pooled results are temporaries of the vector pool ---
    common::math::PhVec2 getWorldPoint(const common::math::PhVec2& localPoint) const;
    common::math::PhVec2& getWorldVector(const common::math::PhVec2& localVector) const;
    common::math::PhVec2& getLocalPoint(const common::math::PhVec2& worldPoint) const;
    common::math::PhVec2& getLocalVector(const common::math::PhVec2& worldVector) const;
    common::math::PhVec2 getLinearVelocityFromWorldPoint(const common::math::PhVec2& worldPoint) const;
    common::math::PhVec2 getLinearVelocityFromLocalPoint(const common::math::PhVec2& localPoint) const;

    // --- Restructuring (nothing in the engine calls these) ---
    // Moves the fixtures the callback chooses to a new body; none while the world is locked.
    PhBody* split(const std::function<bool(PhFixture*)>& callback);
    void merge(PhBody* other);
    double connectEdges(collision::shapes::PhEdgeShape& s1, collision::shapes::PhEdgeShape& s2,
                        double angle1);

    // --- Lists and owner ---
    PhFixture* getFixtureList() const { return m_fixtureList; }
    int getFixtureCount() const { return m_fixtureCount; }
    joints::PhJointEdge* getJointList() const { return m_jointList; }
    controllers::PhControllerEdge* getControllerList() const { return m_controllerList; }
    contacts::PhContactEdge* getContactList() const { return m_contactList; }
    PhBody* getNext() const { return m_next; }
    PhWorld* getWorld() const { return m_world; }
    PhActor* getUserData() const { return m_userData; }
    void setUserData(PhActor* data) { m_userData = data; }
    // Set by the world's destroyBody; the body keeps its list links until the world frees it.
    bool isDestroyed() const { return m_destroyed; }

    int m_flags = 0;
    int m_type = 0;
    int m_islandIndex = 0;
    // Beside the flags: the world's passes over its bodies and the island flood read nothing else of
    // most bodies.
    PhBody* m_prev = nullptr;
    PhBody* m_next = nullptr;
    PhFixture* m_fixtureList = nullptr;
    joints::PhJointEdge* m_jointList = nullptr;
    // The contact list's entries in one array, oldest first (the list runs newest first): the island
    // flood reads them without chasing the edges through the contacts, and so asks for all the
    // contacts' flags at once. BM_circles, pinned time: 6 % less (engine/peer 0.876 against 0.933).
    struct ContactRef {
        contacts::PhContact* contact;
        PhBody* other;
    };
    std::vector<ContactRef> m_contactRefs;
    contacts::PhContactEdge* m_contactList = nullptr;
    common::math::PhTransform m_xf;
    common::math::PhSweep m_sweep;
    // The velocities and masses side by side: the velocity iterations read nothing else of a body, and
    // the solvers read both for every contact in every iteration.
    common::math::PhVec2 m_linearVelocity;
    double m_angularVelocity = 0;
    double m_mass = 0;
    double m_invMass = 0;
    double m_I = 0;
    double m_invI = 0;
    common::math::PhVec2 m_force;
    double m_torque = 0;
    PhWorld* m_world = nullptr;
    int m_fixtureCount = 0;
    controllers::PhControllerEdge* m_controllerList = nullptr;
    int m_controllerCount = 0;
    double m_inertiaScale = 1;
    double m_linearDamping = 0;
    double m_angularDamping = 0;
    double m_sleepTime = 0;
    PhActor* m_userData = nullptr;
    int groupID = 3;
    // The owner's extent box, from the origin offset by origin and size wide, read by the world's
    // activation rectangle.
    common::math::PhVec2 origin;
    common::math::PhVec2 size;

private:
    friend class PhWorld;

    void setFlag(int flag, bool on) {
        if (on) {
            m_flags |= flag;
        } else {
            m_flags &= ~flag;
        }
    }
    void wake();
    // Steps 6 and 7 of a mass change: moves the centre to newLocalCenter and keeps the material points'
    // velocity.
    void moveCenter(const common::math::PhVec2& newLocalCenter);
    void linkFixture(std::unique_ptr<PhFixture> fixture);
    std::unique_ptr<PhFixture> unlinkFixture(PhFixture* fixture);
    // The world's destroyBody frees the fixtures through this.
    std::vector<std::unique_ptr<PhFixture>> takeFixtures();

    static bool sameBits(double a, double b) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    }
    // The rotation matrix of the angle, reusing the last one computed when the angle is bit for bit the
    // same: the solvers rebuild transforms far more often than bodies turn. A new rotation is returned
    // from registers: read back from the cache just written, it would wait for the stores to retire.
    // BM_circles: 19 % fewer instructions.
    common::math::PhMat22 rotationOf(double angle) {
        if (!sameBits(angle, m_rotationAngle)) {
            common::math::PhMat22 r;
            r.set(angle);
            m_rotation = r;
            m_rotationAngle = angle;
            return r;
        }
        return m_rotation;
    }
    // The rotation of the sweep's start angle, cached apart from the end angle's.
    common::math::PhMat22 startRotationOf(double angle) {
        if (!sameBits(angle, m_startRotationAngle)) {
            common::math::PhMat22 r;
            r.set(angle);
            m_startRotation = r;
            m_startRotationAngle = angle;
            return r;
        }
        return m_startRotation;
    }

    std::vector<std::unique_ptr<PhFixture>> m_fixtures; // owns every fixture of m_fixtureList
    double m_rotationAngle = 0;
    common::math::PhMat22 m_rotation;
    double m_startRotationAngle = 0;
    common::math::PhMat22 m_startRotation;
    bool m_destroyed = false;
    int m_storeIndex = -1; // place in the world's store of bodies
};

} // namespace physics::dynamics
