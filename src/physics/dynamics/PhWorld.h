#pragma once

#include "physics/collision/PhAABB.h"
#include "physics/common/PhColor.h"
#include "physics/common/math/PhSweep.h"
#include "physics/common/math/PhTransform.h"
#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/AABBQueryCallback.h"
#include "physics/dynamics/PhContactManager.h"
#include "physics/dynamics/PhIsland.h"
#include "physics/dynamics/PhTimeStep.h"
#include "physics/dynamics/PointQueryCallback.h"
#include "physics/dynamics/ShapeQueryCallback.h"
#include "physics/dynamics/contacts/PhContactSolver.h"

#include <functional>
#include <memory>
#include <vector>

namespace physics::collision {
class IBroadPhase;
}
namespace physics::collision::shapes {
class PhShape;
}
namespace physics::dynamics::contacts {
class PhContact;
}
namespace physics::dynamics::controllers {
class PhController;
}
namespace physics::dynamics::joints {
class PhJoint;
class PhJointDef;
} // namespace physics::dynamics::joints

namespace physics::dynamics {

class PhBody;
class PhBodyDef;
class PhContactFilter;
class PhContactListener;
class PhDebugDraw;
class PhDestructionListener;
class PhFixture;

// The physics world: it owns the bodies, joints and contacts of a scene and advances them in fixed steps
// under the engine's rules: bodies are activated and deactivated by the activation rectangle while islands
// are seeded, paused bodies never seed an island, and the vector pool is reset at the start of every step.
// Lengths in metres, times in seconds, angles in radians.
class PhWorld {
public:
    static constexpr int e_newFixture = 1;
    static constexpr int e_locked = 2;

    // Shared by every world; each world's constructor sets them to true and false again.
    static bool s_warmStarting;
    static bool s_continuousPhysics;

    using QueryCallbackFunction = std::function<bool(PhFixture*)>;
    // (fixture, point, normal, fraction) → 0 to end the cast, v to search only up to fraction v.
    using RayCastCallbackFunction =
        std::function<double(PhFixture*, const common::math::PhVec2&, const common::math::PhVec2&, double)>;

    // gravity in metres per second squared; doSleep lets resting islands fall asleep.
    PhWorld(const common::math::PhVec2& gravity, bool doSleep);
    ~PhWorld();
    PhWorld(const PhWorld&) = delete;
    PhWorld& operator=(const PhWorld&) = delete;

    // --- Bodies and joints ---
    // None while the world is locked.
    PhBody* createBody(const PhBodyDef& def);
    // Removes the body with its joints, contacts and fixtures; nothing while the world is locked or for
    // a body already destroyed. The body keeps its list links (getNext still works) until the next step.
    void destroyBody(PhBody* body);
    // Takes a body out of the body list (and the count) without destroying it, for reuse: the engine's
    // pool keeps a recycled actor's body this way, made inactive first. Its links are cleared. Nothing
    // while the world is locked or for a body not in the list.
    void parkBody(PhBody* body);
    // Links a parked body in at the head of the list again; nothing for a body that is not parked.
    void unparkBody(PhBody* body);
    bool isParked(const PhBody* body) const;
    // None for a definition whose type has no joint class or with a destroyed body.
    joints::PhJoint* createJoint(const joints::PhJointDef& def);
    // Links a joint the caller built (a joint type of its own).
    joints::PhJoint* createJoint(std::unique_ptr<joints::PhJoint> joint);
    // Unlinks the joint and wakes both bodies; the joint keeps its list links until the next step.
    void destroyJoint(joints::PhJoint* joint);

    // --- Controllers (linked, not owned) ---
    controllers::PhController* addController(controllers::PhController* c);
    void removeController(controllers::PhController* c);
    // Throws "Controller can only be a member of one world" when c's world is not this one.
    controllers::PhController* createController(controllers::PhController* c);
    void destroyController(controllers::PhController* c);

    // --- Collaborators (not owned) ---
    void setDestructionListener(PhDestructionListener* listener) { m_destructionListener = listener; }
    void setContactFilter(PhContactFilter* filter);
    void setContactListener(PhContactListener* listener);
    void setDebugDraw(PhDebugDraw* debugDraw) { m_debugDraw = debugDraw; }
    // Moves every fixture proxy into the new broad phase.
    void setBroadPhase(std::unique_ptr<collision::IBroadPhase> newBroadPhase);
    void validate();
    int getProxyCount() const;

    // --- Settings and state ---
    static void setWarmStarting(bool flag) { s_warmStarting = flag; }
    static void setContinuousPhysics(bool flag) { s_continuousPhysics = flag; }
    int getBodyCount() const { return m_bodyCount; }
    int getJointCount() const { return m_jointCount; }
    int getContactCount() const { return m_contactCount; }
    void setGravity(const common::math::PhVec2& gravity) { m_gravity = gravity; }
    // The world's own vector: changing it changes the gravity of the next step.
    common::math::PhVec2& getGravity() { return m_gravity; }
    PhBody* getGroundBody() const { return m_groundBody; }
    PhBody* getBodyList() const { return m_bodyList; }
    joints::PhJoint* getJointList() const { return m_jointList; }
    contacts::PhContact* getContactList() const { return m_contactList; }
    controllers::PhController* getControllerList() const { return m_controllerList; }
    bool isLocked() const { return (m_flags & e_locked) != 0; }
    // The activation rectangle, in metres; the engine rewrites its corners in place every update.
    void setScreenBounds(const collision::PhAABB& aabb);
    // None until setScreenBounds; without a rectangle no body is activated or deactivated by it.
    collision::PhAABB* getScreenBounds() { return m_hasScreenBounds ? &m_aabb : nullptr; }

    // --- The step ---
    void step(double dt, int velocityIterations, int positionIterations);
    void clearForces();

    // --- Queries and ray casts ---
    // Every fixture whose fat box overlaps aabb, until the callback answers false.
    void queryAABB(const QueryCallbackFunction& callback, const collision::PhAABB& aabb);
    // Every fixture whose shape overlaps the shape placed by transform (the origin when none).
    void queryShape(const QueryCallbackFunction& callback, const collision::shapes::PhShape& shape,
                    const common::math::PhTransform* transform = nullptr);
    // Every fixture whose shape contains p.
    void queryPoint(const QueryCallbackFunction& callback, const common::math::PhVec2& p);
    void rayCast(const RayCastCallbackFunction& callback, const common::math::PhVec2& point1,
                 const common::math::PhVec2& point2);
    PhFixture* rayCastOne(const common::math::PhVec2& point1, const common::math::PhVec2& point2);
    std::vector<PhFixture*> rayCastAll(const common::math::PhVec2& point1,
                                       const common::math::PhVec2& point2);

    // --- Debug drawing ---
    void drawDebugData();

    std::vector<PhBody*> m_stack;
    collision::PhAABB m_aabb;
    int m_flags = 0;
    PhContactManager m_contactManager;
    contacts::PhContactSolver m_contactSolver;
    PhIsland m_island;
    PhBody* m_bodyList = nullptr;
    joints::PhJoint* m_jointList = nullptr;
    contacts::PhContact* m_contactList = nullptr;
    int m_bodyCount = 0;
    int m_contactCount = 0;
    int m_jointCount = 0;
    controllers::PhController* m_controllerList = nullptr;
    int m_controllerCount = 0;
    common::math::PhVec2 m_gravity;
    bool m_allowSleep = false;
    PhBody* m_groundBody = nullptr;
    PhDestructionListener* m_destructionListener = nullptr;
    PhDebugDraw* m_debugDraw = nullptr;
    double m_inv_dt0 = 0;
    AABBQueryCallback aabbQueryCallback;
    ShapeQueryCallback shapeQueryCallback;
    PointQueryCallback pointQueryCallback;

    // Scratch of the step, reused: the time step, the time-of-impact sub-step, the sweep backups and the
    // breadth-first queue of the time-of-impact pass, the debug drawing's transform and joint colour.
    PhTimeStep m_timestep2;
    PhTimeStep m_timestep;
    common::math::PhSweep m_backupA;
    common::math::PhSweep m_backupB;
    std::vector<PhBody*> m_queue;
    common::math::PhTransform m_xf;
    common::PhColor m_jointColor;

private:
    void solve(const PhTimeStep& step);
    void solveTOI(const PhTimeStep& step);
    // The time-of-impact pass's search for the earliest impact; none when no contact has one left.
    contacts::PhContact* findFirstImpact(double& minTOI);
    void buildImpactIsland(PhBody* seed, double toi);
    static bool isAlone(const PhBody& seed);
    void floodIsland(PhBody* seed);
    bool touchesScreenBounds(const PhBody& body) const;
    void drawShape(const collision::shapes::PhShape& shape, const common::math::PhTransform& xf, int color);
    void drawJoint(joints::PhJoint& joint);
    void flagContactsBetween(PhBody* bodyA, PhBody* bodyB);
    // Gives a fixture to another body: its contacts end and its proxy follows the new body's activity.
    void moveFixture(PhFixture* fixture, PhBody* from, PhBody* to);
    // Frees the bodies and joints destroyed since the last step; their fixtures and shapes become spares.
    void releaseDestroyed();
    // A fixture for createFixture, a spare one when there is one: a body rebuilding its fixtures every
    // time it is pooled allocates nothing.
    std::unique_ptr<PhFixture> takeFixture();
    // A circle or polygon to set as `like`, a spare one when there is one; null for other types.
    std::unique_ptr<collision::shapes::PhShape> takeShape(const collision::shapes::PhShape& like);
    // A destroyed fixture's shape, kept until the next step before it is reused.
    void keepShape(std::unique_ptr<collision::shapes::PhShape> shape);
    void unlinkBody(PhBody* body);
    void linkBodyAtHead(PhBody* body);

    bool m_hasScreenBounds = false;
    std::vector<std::unique_ptr<PhBody>> m_bodies;
    std::vector<std::unique_ptr<joints::PhJoint>> m_joints;
    std::vector<std::unique_ptr<PhBody>> m_destroyedBodies;
    std::vector<std::unique_ptr<PhFixture>> m_destroyedFixtures;
    std::vector<std::unique_ptr<joints::PhJoint>> m_destroyedJoints;
    std::vector<std::unique_ptr<collision::shapes::PhShape>> m_destroyedShapes;
    std::vector<std::unique_ptr<PhFixture>> m_spareFixtures;
    // By shape type: circles, polygons.
    std::vector<std::unique_ptr<collision::shapes::PhShape>> m_spareShapes[2];
    // How many fixtures and shapes the spare piles were ever refilled with.
    std::size_t m_fixturesMade = 0;
    std::size_t m_shapesMade[2] = {};

    friend class PhBody;
};

} // namespace physics::dynamics
