/*
 * Owns the bodies and joints of a simulation and advances them by time steps. A step first
 * recycles what was destroyed since the last one, then updates the contacts, gathers touching and
 * jointed bodies into islands, solves each island and moves the boxes in the broad phase; the
 * optional continuous pass then replays the earliest impacts. One island object, one contact
 * solver and the island flags on bodies, contacts and joints are shared by these passes, so each
 * pass must leave the flags as the next expects. Destroyed objects stay readable until the next
 * step.
 */
#include "physics/dynamics/PhWorld.h"

#include "physics/collision/IBroadPhase.h"
#include "physics/collision/PhRayCastInput.h"
#include "physics/collision/PhRayCastOutput.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/PhColor.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhContactFilter.h"
#include "physics/dynamics/PhContactListener.h"
#include "physics/dynamics/PhDebugDraw.h"
#include "physics/dynamics/PhDebugGraphics.h"
#include "physics/dynamics/PhDestructionListener.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/dynamics/controllers/PhController.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "physics/dynamics/joints/PhJointDef.h"
#include "physics/dynamics/joints/PhPulleyJoint.h"
#include "runtime/Error.h"
#include "runtime/SpareLists.h"

#include <algorithm>

namespace physics::dynamics {

using collision::PhAABB;
using collision::shapes::PhShape;
using common::PhColor;
using common::PhSettings;
using common::math::PhMath;
using common::math::PhTransform;
using common::math::PhVec2;
using contacts::PhContact;
using contacts::PhContactEdge;
using joints::PhJoint;
using joints::PhJointEdge;

// Static, so one setting serves all worlds, and constructing a world puts both back to these
// values.
bool PhWorld::s_warmStarting = true;
bool PhWorld::s_continuousPhysics = false;

namespace {

// The fixtures and shapes kept for reuse that a world has room for from the start.
constexpr std::size_t SPARE_ROOM = 512;

// Clears the world's lock however the step ends, so that an error thrown inside it leaves a usable world.
class StepLock {
public:
    explicit StepLock(int& flags) : m_flags(flags) { m_flags |= PhWorld::e_locked; }
    ~StepLock() { m_flags &= ~PhWorld::e_locked; }
    StepLock(const StepLock&) = delete;
    StepLock& operator=(const StepLock&) = delete;

private:
    int& m_flags;
};

// Takes the edge out of the body's joint list. Its own links are cleared last, because the new
// head of the list is read from edge.next.
void unlinkJointEdge(PhJointEdge& edge, PhBody* body) {
    if (edge.prev) {
        edge.prev->next = edge.next;
    }
    if (edge.next) {
        edge.next->prev = edge.prev;
    }
    if (&edge == body->m_jointList) {
        body->m_jointList = edge.next;
    }
    edge.prev = nullptr;
    edge.next = nullptr;
}

// Whether a flood takes a contact of these flags: not yet in the island, not a sensor, enabled and
// touching.
constexpr bool takesContact(int contactFlags) {
    // One mask and one comparison make four tests: the masked bits equal enabled plus touching
    // only if both of these are set and the island and sensor bits are clear.
    constexpr int tested = PhContact::e_islandFlag | PhContact::e_sensorFlag | PhContact::e_enabledFlag |
                           PhContact::e_touchingFlag;
    return (contactFlags & tested) == (PhContact::e_enabledFlag | PhContact::e_touchingFlag);
}

// Puts the edge at the front, so a body's newest joint comes first. The edge is embedded in the
// joint, and each of the joint's two edges goes into the list of one body.
void linkJointEdge(PhJointEdge& edge, PhJoint* joint, PhBody* body, PhBody* other) {
    edge.joint = joint;
    edge.other = other;
    edge.prev = nullptr;
    edge.next = body->m_jointList;
    if (body->m_jointList) {
        body->m_jointList->prev = &edge;
    }
    body->m_jointList = &edge;
}

} // namespace

PhWorld::PhWorld(const PhVec2& gravity, bool doSleep) : m_jointColor(0.5, 0.8, 0.8) {
    s_warmStarting = true;
    s_continuousPhysics = false;
    m_allowSleep = doSleep;
    m_gravity = gravity;
    m_inv_dt0 = 0;
    m_flags = 0;
    m_contactManager.m_world = this;
    // Room for the fixtures and shapes of many bodies destroyed in one step, kept for reuse.
    m_spareFixtures.reserve(SPARE_ROOM);
    m_spareShapes[0].reserve(SPARE_ROOM);
    m_spareShapes[1].reserve(SPARE_ROOM);
    // The flags must be zero by now, since createBody returns null while the lock bit is set. The
    // ground body is linked first and so stands at the tail of the list, behind the bodies created
    // later.
    m_groundBody = createBody(PhBodyDef());
}

PhWorld::~PhWorld() = default;

// --- Bodies and joints ---

PhBody* PhWorld::createBody(const PhBodyDef& def) {
    // Null while a step runs: solve walks the body list and has sized its stack by the body count,
    // so no body may be added then.
    if (isLocked()) {
        return nullptr;
    }
    auto owned = std::make_unique<PhBody>(def, this);
    PhBody* b = owned.get();
    // The body knows its place in the owning array, so destroyBody finds its owner without a
    // search.
    b->m_storeIndex = static_cast<int>(m_bodies.size());
    m_bodies.push_back(std::move(owned));

    linkBodyAtHead(b);
    return b;
}

// Takes the body apart in the order joints, controllers, contacts, fixtures, and then hands it to
// the list of destroyed bodies. Null, a body of another world, one already destroyed and any call
// during a step are ignored. The test of m_destroyed reads the body itself, so a second call with
// the same pointer is valid only until the next step frees it.
void PhWorld::destroyBody(PhBody* b) {
    if (isLocked() || !b || b->m_destroyed || b->m_world != this) {
        return;
    }

    PhJointEdge* jn = b->m_jointList;
    while (jn) {
        PhJointEdge* jn0 = jn;
        // The next edge is read first, because destroyJoint clears the links of this one. The
        // listener is told while the joint is still linked.
        jn = jn->next;
        if (m_destructionListener) {
            m_destructionListener->sayGoodbyeJoint(jn0->joint);
        }
        destroyJoint(jn0->joint);
    }

    controllers::PhControllerEdge* coe = b->m_controllerList;
    while (coe) {
        controllers::PhControllerEdge* coe0 = coe;
        coe = coe->nextController;
        coe0->controller->removeBody(b);
    }

    // Contacts point at the fixtures of this body, so they go before the fixtures lose their
    // proxies and shapes.
    PhContactEdge* ce = b->m_contactList;
    while (ce) {
        PhContactEdge* ce0 = ce;
        ce = ce->next;
        m_contactManager.destroy(ce0->contact);
    }
    b->m_contactList = nullptr;

    collision::IBroadPhase& broadPhase = *m_contactManager.m_broadPhase;
    PhFixture* f = b->m_fixtureList;
    while (f) {
        PhFixture* f0 = f;
        f = f->m_next;
        if (m_destructionListener) {
            m_destructionListener->sayGoodbyeFixture(f0);
        }
        f0->destroyProxy(broadPhase);
        // The shape leaves the fixture at once but is not reused before the next step, so a
        // destroyed fixture reports the unknown shape type from here on.
        keepShape(f0->destroy());
    }
    for (auto& fixture : b->takeFixtures()) {
        m_destroyedFixtures.push_back(std::move(fixture));
    }

    // A parked body is out of the list and the count already.
    if (!isParked(b)) {
        unlinkBody(b);
    }

    // The body stays a valid object, with its own links, until the next step frees it.
    b->m_destroyed = true;
    // Removes the owner by filling the gap with the last one. With four bodies and index 1, body 3
    // moves to place 1, the size drops to 3 and the moved body's index becomes 1. With index 3 the
    // size is 3 afterwards, so the test below fails and no index is written.
    const int index = b->m_storeIndex;
    m_destroyedBodies.push_back(std::move(m_bodies[static_cast<size_t>(index)]));
    m_bodies[static_cast<size_t>(index)] = std::move(m_bodies.back());
    m_bodies.pop_back();
    if (index < static_cast<int>(m_bodies.size())) {
        m_bodies[static_cast<size_t>(index)]->m_storeIndex = index;
    }
    b->m_storeIndex = -1;
}

// Leaves the links of b itself alone, so a loop that stands on a destroyed body can still go on to
// the next; parkBody clears them on its own.
void PhWorld::unlinkBody(PhBody* b) {
    if (b->m_prev) {
        b->m_prev->m_next = b->m_next;
    }
    if (b->m_next) {
        b->m_next->m_prev = b->m_prev;
    }
    if (b == m_bodyList) {
        m_bodyList = b->m_next;
    }
    --m_bodyCount;
}

// The newest body becomes the head, and since solve takes its seeds from the head on, newer bodies
// start their islands first.
void PhWorld::linkBodyAtHead(PhBody* b) {
    b->m_prev = nullptr;
    b->m_next = m_bodyList;
    if (m_bodyList) {
        m_bodyList->m_prev = b;
    }
    m_bodyList = b;
    ++m_bodyCount;
}

// A listed body is the head or has a predecessor; parking clears both links, so a live body without
// either is parked.
bool PhWorld::isParked(const PhBody* b) const {
    // Null, destroyed and foreign bodies count as not parked, which lets unparkBody pass its
    // argument straight in.
    return b && !b->m_destroyed && b->m_world == this && b != m_bodyList && !b->m_prev;
}

// Removes the body from the list and the count only. The world still owns it, its fixtures, joints
// and contacts are not touched here, and walks over the body list, such as clearForces, pass it
// by.
void PhWorld::parkBody(PhBody* b) {
    if (isLocked() || !b || b->m_destroyed || b->m_world != this || isParked(b)) {
        return;
    }
    unlinkBody(b);
    b->m_prev = nullptr;
    b->m_next = nullptr;
}

// The body comes back at the head of the list, not at its former place, so the order in which
// islands are seeded can change.
void PhWorld::unparkBody(PhBody* b) {
    if (isLocked() || !isParked(b)) {
        return;
    }
    linkBodyAtHead(b);
}

PhJoint* PhWorld::createJoint(const joints::PhJointDef& def) {
    return createJoint(PhJoint::create(def));
}

// Takes ownership only after the checks: a joint with a missing, destroyed or foreign body is
// freed on return, and the caller gets null.
PhJoint* PhWorld::createJoint(std::unique_ptr<PhJoint> joint) {
    if (!joint) {
        return nullptr;
    }
    PhBody* bodyA = joint->m_bodyA;
    PhBody* bodyB = joint->m_bodyB;
    if (!bodyA || !bodyB || bodyA->m_destroyed || bodyB->m_destroyed || bodyA->m_world != this ||
        bodyB->m_world != this) {
        return nullptr;
    }
    PhJoint* j = joint.get();
    m_joints.push_back(std::move(joint));

    j->m_prev = nullptr;
    j->m_next = m_jointList;
    if (m_jointList) {
        m_jointList->m_prev = j;
    }
    m_jointList = j;
    ++m_jointCount;

    // The edges cross: the one in the list of body A names body B as the other, and the reverse.
    // This lets a flood reach the joint, and through it the other body, from either end.
    linkJointEdge(j->m_edgeA, j, bodyA, bodyB);
    linkJointEdge(j->m_edgeB, j, bodyB, bodyA);
    // Contacts that the pair already has were accepted before this joint existed, so they are
    // flagged to go through the filter again.
    if (!j->m_collideConnected) {
        flagContactsBetween(bodyA, bodyB);
    }
    return j;
}

// Looks the pointer up by address before reading through it, so null or a joint this world does
// not own returns at once. The search is linear in the number of joints.
void PhWorld::destroyJoint(PhJoint* j) {
    auto it =
        std::find_if(m_joints.begin(), m_joints.end(), [j](const auto& owned) { return owned.get() == j; });
    if (it == m_joints.end()) {
        return;
    }
    const bool collideConnected = j->m_collideConnected;

    if (j->m_prev) {
        j->m_prev->m_next = j->m_next;
    }
    if (j->m_next) {
        j->m_next->m_prev = j->m_prev;
    }
    if (j == m_jointList) {
        m_jointList = j->m_next;
    }

    PhBody* bodyA = j->m_bodyA;
    PhBody* bodyB = j->m_bodyB;
    // Sleeping bodies seed no island, so without waking them the two would stay where the joint
    // held them.
    bodyA->setAwake(true);
    bodyB->setAwake(true);
    unlinkJointEdge(j->m_edgeA, bodyA);
    unlinkJointEdge(j->m_edgeB, bodyB);

    PhJoint::destroy(j);
    --m_jointCount;
    // Both edges are out of the lists by now; a joint that kept its bodies from colliding no
    // longer counts when their contacts are filtered again.
    if (!collideConnected) {
        flagContactsBetween(bodyA, bodyB);
    }
    // Like a body, the joint keeps its links for a caller walking the list until the next step.
    m_destroyedJoints.push_back(std::move(*it));
    m_joints.erase(it);
}

// A contact has an edge in the lists of both its bodies, so walking the list of one of them finds
// all contacts of the pair.
void PhWorld::flagContactsBetween(PhBody* bodyA, PhBody* bodyB) {
    for (PhContactEdge* edge = bodyB->getContactList(); edge; edge = edge->next) {
        if (edge->other == bodyA) {
            edge->contact->flagForFiltering();
        }
    }
}

// Hands a fixture from one body to another. Its contacts and proxy go first, while the contacts
// can still be found through the old body's list; the new proxy is made last, at the transform of
// the new body, and only if that body is active. An inactive body leaves the fixture without a
// proxy.
void PhWorld::moveFixture(PhFixture* fixture, PhBody* from, PhBody* to) {
    PhContactEdge* ce = from->m_contactList;
    while (ce) {
        PhContact* c = ce->contact;
        // Read before the contact is destroyed, because that takes its edge out of this list.
        ce = ce->next;
        if (c->getFixtureA() == fixture || c->getFixtureB() == fixture) {
            m_contactManager.destroy(c);
        }
    }
    collision::IBroadPhase& broadPhase = *m_contactManager.m_broadPhase;
    fixture->destroyProxy(broadPhase);
    std::unique_ptr<PhFixture> owned = from->unlinkFixture(fixture);
    to->linkFixture(std::move(owned));
    if (to->isActive()) {
        fixture->createProxy(broadPhase, to->m_xf);
    }
}

// Runs at the start of a step, which is why pointers to destroyed objects stay valid until then.
// The fixtures come before the shapes, since a fixture that still holds a shape adds it to the
// list the second loop empties. Fixtures of destroyed bodies gave theirs up already and pass null,
// which keepShape ignores.
void PhWorld::releaseDestroyed() {
    m_destroyedJoints.clear();
    for (std::unique_ptr<PhFixture>& fixture : m_destroyedFixtures) {
        keepShape(fixture->destroy());
        m_spareFixtures.push_back(std::move(fixture));
    }
    m_destroyedFixtures.clear();
    for (std::unique_ptr<collision::shapes::PhShape>& shape : m_destroyedShapes) {
        // Type 0 is the circle and 1 the polygon, and these are the two piles kept. An edge shape
        // is not moved out and is freed by the clear below.
        const int type = shape->getType();
        if (type == collision::shapes::PhShape::e_circleShape ||
            type == collision::shapes::PhShape::e_polygonShape) {
            m_spareShapes[type].push_back(std::move(shape));
        }
    }
    m_destroyedShapes.clear();
    m_destroyedBodies.clear();
}

// Hands out a spare fixture or a new one. The caller has to run create on it, because a spare
// still carries the material, filter and owner of its former use.
std::unique_ptr<PhFixture> PhWorld::takeFixture() {
    if (m_spareFixtures.empty()) {
        // Destroyed fixtures come back only after the step: a pile run dry is refilled ahead.
        for (std::size_t more = runtime::refillCount(m_spareFixtures, m_fixturesMade); more > 1; --more) {
            // The loop stops at 1 because the last of the batch is the one returned: for a refill
            // count of 4 it adds three spares, and the fourth fixture goes to the caller.
            m_spareFixtures.push_back(std::make_unique<PhFixture>());
        }
        // Every one of them may be destroyed in one step.
        m_destroyedFixtures.reserve(m_fixturesMade);
        return std::make_unique<PhFixture>();
    }
    std::unique_ptr<PhFixture> fixture = std::move(m_spareFixtures.back());
    m_spareFixtures.pop_back();
    // What create leaves alone starts as in a new fixture.
    fixture->m_aabb = collision::PhAABB();
    fixture->m_proxy = nullptr;
    return fixture;
}

// Gives a shape of the same kind as the model, or null for a kind that is not kept;
// PhFixture::create then copies the definition's shape itself. A spare holds the values of its
// former use until create calls set on it.
std::unique_ptr<collision::shapes::PhShape> PhWorld::takeShape(const collision::shapes::PhShape& like) {
    using collision::shapes::PhPolygonShape;
    using collision::shapes::PhShape;
    const int type = like.getType();
    if (type != PhShape::e_circleShape && type != PhShape::e_polygonShape) {
        return nullptr;
    }
    // The type serves as the index, which holds because the test above lets only the circle and
    // the polygon through.
    auto& spares = m_spareShapes[type];
    if (spares.empty()) {
        for (std::size_t more = runtime::refillCount(spares, m_shapesMade[type]); more > 1; --more) {
            spares.push_back(like.copy());
        }
        // Circles and polygons share one list of destroyed shapes, so its room is the sum of both
        // counts.
        m_destroyedShapes.reserve(m_shapesMade[0] + m_shapesMade[1]);
        return like.copy();
    }
    if (type == PhShape::e_circleShape) {
        std::unique_ptr<PhShape> shape = std::move(spares.back());
        spares.pop_back();
        return shape;
    }
    // A polygon's arrays only grow: one with room for the vertices is taken first.
    const auto needed = static_cast<std::size_t>(static_cast<const PhPolygonShape&>(like).getVertexCount());
    // Room is measured by the length of the vertex array, which can be greater than the number of
    // vertices the spare last used.
    return runtime::takeSpareList(spares, needed, [](const std::unique_ptr<PhShape>& shape) {
        return static_cast<const PhPolygonShape&>(*shape).getVertices().size();
    });
}

void PhWorld::keepShape(std::unique_ptr<collision::shapes::PhShape> shape) {
    if (shape) {
        m_destroyedShapes.push_back(std::move(shape));
    }
}

// --- Controllers ---

controllers::PhController* PhWorld::addController(controllers::PhController* c) {
    // Links the controller at the head without taking ownership: the world keeps a plain pointer,
    // and destroyController unlinks the object but does not delete it.
    c->m_next = m_controllerList;
    c->m_prev = nullptr;
    if (m_controllerList) {
        m_controllerList->m_prev = c;
    }
    m_controllerList = c;
    c->m_world = this;
    ++m_controllerCount;
    return c;
}

controllers::PhController* PhWorld::createController(controllers::PhController* c) {
    if (c->m_world != this) {
        throw runtime::TextError("Controller can only be a member of one world");
    }
    return addController(c);
}

// The controller must be in this world's list, since the count goes down whatever its links say.
void PhWorld::removeController(controllers::PhController* c) {
    if (c->m_prev) {
        c->m_prev->m_next = c->m_next;
    }
    if (c->m_next) {
        c->m_next->m_prev = c->m_prev;
    }
    if (m_controllerList == c) {
        m_controllerList = c->m_next;
    }
    --m_controllerCount;
}

void PhWorld::destroyController(controllers::PhController* c) {
    c->clear();
    removeController(c);
}

// --- Collaborators ---

void PhWorld::setContactFilter(PhContactFilter* filter) {
    // Null brings back the default filter, so the contact manager is not left without one.
    m_contactManager.m_contactFilter = filter ? filter : &PhContactFilter::ph_defaultFilter;
}

// Null brings back the default listener, because solveTOI turns the pointer into a reference
// without testing it.
void PhWorld::setContactListener(PhContactListener* listener) {
    m_contactManager.m_contactListener = listener ? listener : &PhContactListener::ph_defaultListener;
}

// Moves the proxies of the listed bodies to another broad phase. The old one must live through the
// loop, because it is asked for the enlarged box of each proxy; it is freed on return. A proxy
// pointer belongs to the broad phase that made it, so each is replaced, and fixtures without a
// proxy stay without.
void PhWorld::setBroadPhase(std::unique_ptr<collision::IBroadPhase> newBroadPhase) {
    std::unique_ptr<collision::IBroadPhase> oldBroadPhase = std::move(m_contactManager.m_broadPhase);
    m_contactManager.m_broadPhase = std::move(newBroadPhase);
    for (PhBody* b = m_bodyList; b; b = b->m_next) {
        for (PhFixture* f = b->m_fixtureList; f; f = f->m_next) {
            if (f->m_proxy) {
                f->m_proxy =
                    m_contactManager.m_broadPhase->createProxy(oldBroadPhase->getFatAABB(f->m_proxy), f);
            }
        }
    }
}

void PhWorld::validate() {
    m_contactManager.m_broadPhase->validate();
}

int PhWorld::getProxyCount() const {
    return m_contactManager.m_broadPhase->getProxyCount();
}

// Switches on the activation rectangle, which has no effect before the first call. It is compared
// with body positions and so uses their units.
void PhWorld::setScreenBounds(const PhAABB& aabb) {
    m_aabb = aabb;
    m_hasScreenBounds = true;
}

// --- The step ---

void PhWorld::step(double dt, int velocityIterations, int positionIterations) {
    // Must come before the lock and the solving, so that nothing in this step meets an object that
    // is being recycled.
    releaseDestroyed();
    PhVec2::freePool();
    // Fixtures added since the last step have no contacts yet; finding them now lets collide
    // handle them in this same step.
    if (m_flags & e_newFixture) {
        m_contactManager.findNewContacts();
        m_flags &= ~e_newFixture;
    }
    StepLock lock(m_flags);

    m_timestep2.dt = dt;
    m_timestep2.velocityIterations = velocityIterations;
    m_timestep2.positionIterations = positionIterations;
    m_timestep2.inv_dt = dt > 0 ? 1 / dt : 0;
    // Scales the stored impulses to the new step length. After a step of 1/60 s the kept inverse
    // is 60, so a step of 1/30 s gives a ratio of 2. In the first step the inverse is 0, and so is
    // the ratio.
    m_timestep2.dtRatio = dt * m_inv_dt0;
    m_timestep2.warmStarting = s_warmStarting;

    // Runs for a step of zero length too: the contacts are brought up to date although no body
    // moves.
    m_contactManager.collide();
    if (dt > 0) {
        solve(m_timestep2);
    }
    // Comes after solve, because it works on the sweeps from old to new position that solve has
    // just written.
    if (s_continuousPhysics && dt > 0) {
        solveTOI(m_timestep2);
    }
    // A step of zero length keeps the old inverse, so the next ratio still refers to the last step
    // that moved bodies.
    if (dt > 0) {
        m_inv_dt0 = m_timestep2.inv_dt;
    }
}

// Tests the body's rectangle, placed at its position plus origin, against the screen bounds; edges
// that just meet count as touching. With bounds from 0 to 10, a body at x 12 with origin -3 and
// width 4 spans 9 to 13 and touches; at x 14 it spans 11 to 15 and does not.
bool PhWorld::touchesScreenBounds(const PhBody& body) const {
    const double left = body.m_xf.position.x + body.origin.x;
    const double top = body.m_xf.position.y + body.origin.y;
    return m_aabb.lowerBound.x <= left + body.size.x && m_aabb.lowerBound.y <= top + body.size.y &&
           left <= m_aabb.upperBound.x && top <= m_aabb.upperBound.y;
}

// Lets the controllers act, splits the awake bodies into islands and solves each, then moves the
// proxies and looks for new pairs. Each body that is not static lands in at most one island,
// because its flag stays set once it has been taken.
void PhWorld::solve(const PhTimeStep& step) {
    for (controllers::PhController* c = m_controllerList; c; c = c->m_next) {
        c->step(step);
    }
    m_island.initialize(m_bodyCount, m_contactCount, m_jointCount, m_contactManager.m_contactListener,
                        &m_contactSolver);

    // No contact carries the island flag between floods (each flood clears the flags it set), so only
    // the bodies and joints need clearing here: walking every contact of the world costs a cache miss
    // for each.
    for (PhBody* b = m_bodyList; b; b = b->m_next) {
        b->m_flags &= ~PhBody::e_islandFlag;
    }
    for (PhJoint* j = m_jointList; j; j = j->m_next) {
        j->m_islandFlag = false;
    }
    // A flood pushes every body at most once and takes every contact at most once; the step adds no
    // body or contact before its floods are over.
    if (m_stack.size() < static_cast<size_t>(m_bodyCount)) {
        m_stack.resize(static_cast<size_t>(m_bodyCount));
    }
    if (m_island.m_contacts.size() < static_cast<size_t>(m_contactCount)) {
        m_island.m_contacts.resize(static_cast<size_t>(m_contactCount));
    }

    for (PhBody* seed = m_bodyList; seed; seed = seed->m_next) {
        if (seed->m_flags & PhBody::e_islandFlag) {
            continue;
        }
        // The activation rectangle: an inactive body that comes near the screen joins the step again.
        if (m_hasScreenBounds && !seed->isActive() && !seed->isAlwaysActive() && touchesScreenBounds(*seed)) {
            seed->setActive(true);
            seed->setAwake(true);
        }
        // These bodies start no island, but a sleeping one can still be drawn into the island of a
        // neighbour, and floodIsland wakes it then.
        if (!seed->isAwake() || !seed->isActive() || seed->isPaused()) {
            continue;
        }
        if (seed->getType() == PhBody::ph_staticBody) {
            continue;
        }
        // A body that has left the rectangle is switched off without being solved. The body
        // activated just above has passed the same test and goes on to its island.
        if (m_hasScreenBounds && !seed->isAlwaysActive() && !touchesScreenBounds(*seed)) {
            seed->setAwake(false);
            seed->setActive(false);
            continue;
        }

        m_island.clear();
        // A shortcut past the flood: the island then holds one body and no constraint, which makes
        // PhIsland::solve take its short path.
        if (isAlone(*seed)) {
            // What the flood would leave: the seed alone, flagged, and no contact taken.
            m_island.addBody(seed);
            seed->m_flags |= PhBody::e_islandFlag;
            m_island.solve(step, m_gravity, m_allowSleep);
            continue;
        }
        floodIsland(seed);
        // A touching contact joins the island of its bodies, so no later flood can reach it again.
        for (int i = 0; i < m_island.m_contactCount; ++i) {
            m_island.m_contacts[static_cast<size_t>(i)]->m_flags &= ~PhContact::e_islandFlag;
        }
        m_island.solve(step, m_gravity, m_allowSleep);

        // Static bodies may join later islands too.
        for (int i = 0; i < m_island.m_bodyCount; ++i) {
            PhBody* b = m_island.m_bodies[static_cast<size_t>(i)];
            // Two stacks on one floor each need the floor in their own island. If its flag stayed
            // set, the second flood would take the contacts with the floor but not the floor
            // itself.
            if (b->getType() == PhBody::ph_staticBody) {
                b->m_flags &= ~PhBody::e_islandFlag;
            }
        }
    }

    // Waits until all islands are solved, so the search for new pairs below sees every moved box
    // at its new place.
    for (PhBody* b = m_bodyList; b; b = b->m_next) {
        if (b->isAwake() && b->isActive() && b->getType() != PhBody::ph_staticBody) {
            b->synchronizeFixtures();
        }
    }
    m_contactManager.findNewContacts();
}

// An awake body that is not static, without joints and without a contact the flood would take, makes
// an island of its own.
bool PhWorld::isAlone(const PhBody& seed) {
    if (seed.m_jointList) {
        return false;
    }
    // Combines the answers of all contacts without leaving early; the sum of bits stays 0 only if
    // the flood would take none of them.
    int taken = 0;
    for (const PhBody::ContactRef& ref : seed.m_contactRefs) {
        taken |= static_cast<int>(takesContact(ref.contact->m_flags));
    }
    return taken == 0;
}

// Collects everything connected to the seed, depth first. A body is flagged when it is pushed, not
// when it is popped, so one reached through several contacts is on the stack only once, and the
// fixed size of the stack relies on this.
void PhWorld::floodIsland(PhBody* seed) {
    // The stack and the island's contacts have room for every body and contact (see solve).
    PhBody** const stack = m_stack.data();
    size_t top = 0;
    stack[top++] = seed;
    seed->m_flags |= PhBody::e_islandFlag;
    while (top > 0) {
        PhBody* b = stack[--top];
        m_island.addBody(b);
        // A single awake body thus wakes the whole pile it touches, and the pile is solved
        // together.
        if (!b->isAwake()) {
            b->setAwake(true);
        }
        // Islands do not spread through static bodies.
        if (b->getType() == PhBody::ph_staticBody) {
            continue;
        }
        // Newest first, as the contact list runs. A contact joins when it is not yet in the island, not
        // a sensor, enabled and touching; its other body joins the stack when not yet flagged.
        const PhBody::ContactRef* const refs = b->m_contactRefs.data();
        // The test compares before it decrements, so for three contacts k runs 2, 1, 0, and for
        // none the body is not entered although the index is unsigned.
        for (size_t k = b->m_contactRefs.size(); k-- > 0;) {
            PhContact* c = refs[k].contact;
            if (!takesContact(c->m_flags)) {
                continue;
            }
            // The contact is taken before the other body is looked at: where bodies form a ring,
            // the contact that closes it joins although both bodies are in the island already.
            m_island.m_contacts[static_cast<size_t>(m_island.m_contactCount++)] = c;
            c->m_flags |= PhContact::e_islandFlag;
            PhBody* other = refs[k].other;
            if (other->m_flags & PhBody::e_islandFlag) {
                continue;
            }
            stack[top++] = other;
            other->m_flags |= PhBody::e_islandFlag;
        }
        for (PhJointEdge* jn = b->m_jointList; jn; jn = jn->next) {
            if (jn->joint->m_islandFlag) {
                continue;
            }
            PhBody* other = jn->other;
            // A joint to an inactive body is left out as a whole, so it does not act on the active
            // body either while the other is switched off.
            if (!other->isActive()) {
                continue;
            }
            m_island.addJoint(jn->joint);
            jn->joint->m_islandFlag = true;
            if (other->m_flags & PhBody::e_islandFlag) {
                continue;
            }
            stack[top++] = other;
            other->m_flags |= PhBody::e_islandFlag;
        }
    }
}

// Forces and torques persist: solving reads them without resetting them, and step does not call
// this. A force applied once therefore acts in every step until the caller clears it.
void PhWorld::clearForces() {
    for (PhBody* b = m_bodyList; b; b = b->m_next) {
        b->m_force.setZero();
        b->m_torque = 0;
    }
}

// --- Continuous collision ---

PhContact* PhWorld::findFirstImpact(double& minTOI) {
    // Searches for the contact with the earliest impact strictly within the step and returns null,
    // with minTOI at 1, if there is none. Times run from 0 at the start of the step to 1 at its
    // end. A computed time is kept on the contact until solveTOI clears its flag, so later passes
    // recompute only contacts whose bodies have changed.
    PhContact* minContact = nullptr;
    minTOI = 1;
    for (PhContact* c = m_contactList; c; c = c->m_next) {
        if (c->isSensor() || !c->isEnabled() || !c->isContinuous()) {
            continue;
        }
        double toi = 1;
        if (c->m_flags & PhContact::e_toiFlag) {
            toi = c->m_toi;
        } else {
            PhBody* bodyA = c->getFixtureA()->getBody();
            PhBody* bodyB = c->getFixtureB()->getBody();
            const bool movingA = bodyA->getType() == PhBody::ph_dynamicBody && bodyA->isAwake();
            const bool movingB = bodyB->getType() == PhBody::ph_dynamicBody && bodyB->isAwake();
            // Without an awake dynamic body on either side the contact needs no impact time. This
            // also guarantees solveTOI a dynamic body to seed the island with.
            if (!movingA && !movingB) {
                continue;
            }
            // Bring both sweeps to a common start.
            double t0 = bodyA->m_sweep.t0;
            // A body that took part in an earlier impact starts later than one that did not. If A
            // starts at 0.5 and B at 0, B is advanced to 0.5 before the two are compared.
            if (bodyA->m_sweep.t0 < bodyB->m_sweep.t0) {
                t0 = bodyB->m_sweep.t0;
                bodyA->m_sweep.advance(t0);
            } else if (bodyB->m_sweep.t0 < bodyA->m_sweep.t0) {
                t0 = bodyA->m_sweep.t0;
                bodyB->m_sweep.advance(t0);
            }
            toi = c->computeTOI(bodyA->m_sweep, bodyB->m_sweep);
            PhSettings::phAssert(0 <= toi && toi <= 1);
            // computeTOI measures within what is left after the common start. With a start of 0.5
            // and a result of 0.5, the time in the whole step is 0.5 + 0.5 * 0.5 = 0.75. The ends
            // 0 and 1 need no conversion, because neither is chosen below.
            if (toi > 0 && toi < 1) {
                // From the common start to the whole step.
                toi = toi + t0 * (1 - toi);
                if (toi > 1) {
                    toi = 1;
                }
            }
            c->m_toi = toi;
            c->m_flags |= PhContact::e_toiFlag;
        }
        // Times at or below MIN_VALUE are passed over, and a time of 1 never wins because the
        // comparison is strict. In a tie the contact nearer the head of the list is kept.
        if (PhMath::MIN_VALUE < toi && toi < minTOI) {
            minContact = c;
            minTOI = toi;
        }
    }
    return minContact;
}

// Gathers the bodies around an impact, breadth first. Unlike floodIsland it spreads only through
// dynamic bodies, stops taking contacts and joints at the island's capacity, and brings each body
// it adds to the time of impact. The seed must have been advanced already by the caller.
void PhWorld::buildImpactIsland(PhBody* seed, double toi) {
    m_island.clear();
    m_queue.clear();
    m_queue.push_back(seed);
    seed->m_flags |= PhBody::e_islandFlag;
    // The queue grows while it is read, so it is walked by index: a push may move its storage,
    // which would break an iterator.
    for (size_t head = 0; head < m_queue.size(); ++head) {
        PhBody* b = m_queue[head];
        m_island.addBody(b);
        if (!b->isAwake()) {
            b->setAwake(true);
        }
        // Static and kinematic bodies do not spread the island.
        if (b->getType() != PhBody::ph_dynamicBody) {
            continue;
        }
        for (PhContactEdge* ce = b->m_contactList; ce; ce = ce->next) {
            // A full island takes no more contacts; the bodies behind the remaining ones join only
            // if something else leads to them.
            if (m_island.m_contactCount == m_island.m_contactCapacity) {
                break;
            }
            PhContact* c = ce->contact;
            if (c->m_flags & PhContact::e_islandFlag) {
                continue;
            }
            if (c->isSensor() || !c->isEnabled() || !c->isTouching()) {
                continue;
            }
            m_island.addContact(c);
            c->m_flags |= PhContact::e_islandFlag;
            PhBody* other = ce->other;
            if (other->m_flags & PhBody::e_islandFlag) {
                continue;
            }
            // All bodies of the island must stand at the same moment when the rest of the step is
            // solved. A static body does not move and needs no advancing.
            if (other->getType() != PhBody::ph_staticBody) {
                other->advance(toi);
                other->setAwake(true);
            }
            m_queue.push_back(other);
            other->m_flags |= PhBody::e_islandFlag;
        }
        for (PhJointEdge* jn = b->m_jointList; jn; jn = jn->next) {
            if (m_island.m_jointCount == m_island.m_jointCapacity) {
                continue;
            }
            if (jn->joint->m_islandFlag) {
                continue;
            }
            PhBody* other = jn->other;
            if (!other->isActive()) {
                continue;
            }
            m_island.addJoint(jn->joint);
            jn->joint->m_islandFlag = true;
            if (other->m_flags & PhBody::e_islandFlag) {
                continue;
            }
            if (other->getType() != PhBody::ph_staticBody) {
                other->advance(toi);
                other->setAwake(true);
            }
            m_queue.push_back(other);
            other->m_flags |= PhBody::e_islandFlag;
        }
    }
}

// Handles impacts that the regular solve stepped over. Each pass takes the earliest impact, moves
// its two bodies back to that moment, and solves a small island around them for the rest of the
// step. Cached times and island flags are cleared after each pass, since the next search depends
// on both.
void PhWorld::solveTOI(const PhTimeStep& step) {
    PhContactListener& listener = *m_contactManager.m_contactListener;
    m_island.initialize(m_bodyCount, PhSettings::ph_maxTOIContactsPerIsland,
                        PhSettings::ph_maxTOIJointsPerIsland, &listener, &m_contactSolver);

    // The sweeps now cover the whole step from time 0, and impact times kept from an earlier step
    // no longer apply.
    for (PhBody* b = m_bodyList; b; b = b->m_next) {
        b->m_flags &= ~PhBody::e_islandFlag;
        b->m_sweep.t0 = 0;
    }
    for (PhContact* c = m_contactList; c; c = c->m_next) {
        c->m_flags &= ~(PhContact::e_islandFlag | PhContact::e_toiFlag);
    }
    for (PhJoint* j = m_jointList; j; j = j->m_next) {
        j->m_islandFlag = false;
    }

    // One impact per pass, the earliest first, until no contact has an impact left within the step.
    while (m_contactList) {
        double minTOI = 1;
        PhContact* minContact = findFirstImpact(minTOI);
        if (!minContact) {
            return;
        }
        PhBody* bodyA = minContact->getFixtureA()->getBody();
        PhBody* bodyB = minContact->getFixtureB()->getBody();
        // Saved before the bodies are advanced, because the update below can show that the contact
        // needs no response, and then the move must be undone.
        m_backupA.set(bodyA->m_sweep);
        m_backupB.set(bodyB->m_sweep);
        bodyA->advance(minTOI);
        bodyB->advance(minTOI);

        minContact->update(listener);
        minContact->m_flags &= ~PhContact::e_toiFlag;
        // The bodies get their full movement back, and the transforms are rebuilt to match the
        // restored sweeps. The next search skips this contact, as it passes over sensors and
        // disabled contacts, so the loop moves on.
        if (minContact->isSensor() || !minContact->isEnabled()) {
            bodyA->m_sweep.set(m_backupA);
            bodyB->m_sweep.set(m_backupB);
            bodyA->synchronizeTransform();
            bodyB->synchronizeTransform();
            continue;
        }
        // Here the bodies stay at the time of impact; the cleared flag makes the next search
        // compute a new time from there.
        if (!minContact->isTouching()) {
            continue;
        }

        // At least one of the two is dynamic, so B is the seed whenever A is not. A seed of
        // another type would not spread the island.
        buildImpactIsland(bodyA->getType() == PhBody::ph_dynamicBody ? bodyA : bodyB, minTOI);

        m_timestep.warmStarting = false;
        // Only the time after the impact is left to solve: for an impact at 0.75 in a step of 1/60
        // s this is 1/240 s, with an inverse of 240. An impact is always earlier than 1, so the
        // division below does not meet zero.
        m_timestep.dt = (1 - minTOI) * step.dt;
        m_timestep.inv_dt = 1 / m_timestep.dt;
        m_timestep.dtRatio = 0;
        m_timestep.velocityIterations = step.velocityIterations;
        m_timestep.positionIterations = step.positionIterations;
        m_island.solveTOI(m_timestep);

        for (int i = 0; i < m_island.m_bodyCount; ++i) {
            PhBody* b = m_island.m_bodies[static_cast<size_t>(i)];
            // Cleared for static and kinematic bodies too, before the test below skips them, so
            // that the next impact can take them again.
            b->m_flags &= ~PhBody::e_islandFlag;
            if (!b->isAwake() || b->getType() != PhBody::ph_dynamicBody) {
                continue;
            }
            b->synchronizeFixtures();
            // Also the contacts left out of the island because they were not touching.
            for (PhContactEdge* ce = b->m_contactList; ce; ce = ce->next) {
                ce->contact->m_flags &= ~PhContact::e_toiFlag;
            }
        }
        // Frees the contacts for the next island and drops their times, which were computed from
        // sweeps that have just changed.
        for (int i = 0; i < m_island.m_contactCount; ++i) {
            m_island.m_contacts[static_cast<size_t>(i)]->m_flags &=
                ~(PhContact::e_islandFlag | PhContact::e_toiFlag);
        }
        for (int i = 0; i < m_island.m_jointCount; ++i) {
            m_island.m_joints[static_cast<size_t>(i)]->m_islandFlag = false;
        }
        // The solved bodies may have reached new neighbours; a contact made here can be the next
        // impact of the same step.
        m_contactManager.findNewContacts();
    }
}

// --- Queries and ray casts ---

void PhWorld::queryAABB(const QueryCallbackFunction& callback, const PhAABB& aabb) {
    collision::IBroadPhase& broadPhase = *m_contactManager.m_broadPhase;
    aabbQueryCallback.broadPhase = &broadPhase;
    // The query object is a member that each call fills anew, and it keeps only the address of the
    // callback. The callback must live until the query returns and must not start another query of
    // this kind.
    aabbQueryCallback.callbackMethod = &callback;
    broadPhase.query(aabbQueryCallback, aabb);
}

void PhWorld::queryShape(const QueryCallbackFunction& callback, const PhShape& shape,
                         const PhTransform* transform) {
    collision::IBroadPhase& broadPhase = *m_contactManager.m_broadPhase;
    shapeQueryCallback.broadPhase = &broadPhase;
    shapeQueryCallback.callbackMethod = &callback;
    // Without a transform the shape's own coordinates are taken as world coordinates.
    if (transform) {
        shapeQueryCallback.transform = *transform;
    } else {
        shapeQueryCallback.transform.setIdentity();
    }
    shapeQueryCallback.shape = &shape;
    // The broad phase searches by box, so the shape is first reduced to the box that covers it at
    // this transform.
    PhAABB aabb;
    shape.computeAABB(aabb, shapeQueryCallback.transform);
    broadPhase.query(shapeQueryCallback, aabb);
}

void PhWorld::queryPoint(const QueryCallbackFunction& callback, const PhVec2& p) {
    collision::IBroadPhase& broadPhase = *m_contactManager.m_broadPhase;
    pointQueryCallback.broadPhase = &broadPhase;
    pointQueryCallback.callbackMethod = &callback;
    pointQueryCallback.p = p;
    PhAABB aabb;
    // A point has no extent, so the search box reaches ph_linearSlop to each side of it and is
    // twice that wide and high.
    aabb.lowerBound.set(p.x - PhSettings::ph_linearSlop, p.y - PhSettings::ph_linearSlop);
    aabb.upperBound.set(p.x + PhSettings::ph_linearSlop, p.y + PhSettings::ph_linearSlop);
    broadPhase.query(pointQueryCallback, aabb);
}

// Reports each fixture the segment hits to the callback, whose return value goes back to the broad
// phase as the new limit of the ray. A fixture whose box is met but whose shape is missed returns
// the current limit, which leaves the ray as it was.
void PhWorld::rayCast(const RayCastCallbackFunction& callback, const PhVec2& point1, const PhVec2& point2) {
    collision::IBroadPhase& broadPhase = *m_contactManager.m_broadPhase;
    collision::PhRayCastOutput output;
    const collision::PhRayCastInput input(point1, point2, 1);
    const PhVec2 p1 = point1;
    const PhVec2 p2 = point2;
    auto wrapper = [&](const collision::PhRayCastInput& subInput,
                       collision::PhDynamicTreeNode* proxy) -> double {
        // The data stored with a proxy is the fixture that PhFixture::createProxy registered.
        PhFixture* fixture = broadPhase.getUserData(proxy);
        if (!fixture->rayCast(output, subInput)) {
            return subInput.maxFraction;
        }
        const double fraction = output.fraction;
        // The hit lies at the fraction of the way from p1 to p2: for (0, 0) to (8, 4) and a
        // fraction of 0.25 it is (2, 1).
        const PhVec2 point((1 - fraction) * p1.x + fraction * p2.x, (1 - fraction) * p1.y + fraction * p2.y);
        return callback(fixture, point, output.normal, fraction);
    };
    broadPhase.rayCast(wrapper, input);
}

// Returning the fraction shortens the ray to the hit just found, so a later hit can only be as
// near or nearer, and the last one reported is the closest. After a hit at 0.6 and one at 0.3, a
// fixture at 0.5 is out of reach. Null means nothing was hit.
PhFixture* PhWorld::rayCastOne(const PhVec2& point1, const PhVec2& point2) {
    PhFixture* result = nullptr;
    rayCast(
        [&result](PhFixture* fixture, const PhVec2&, const PhVec2&, double fraction) {
            result = fixture;
            return fraction;
        },
        point1, point2);
    return result;
}

// Returning 1 keeps the ray at full length, so nearer hits do not hide farther ones. The result is
// in the order the broad phase visits the fixtures, not by distance.
std::vector<PhFixture*> PhWorld::rayCastAll(const PhVec2& point1, const PhVec2& point2) {
    std::vector<PhFixture*> result;
    rayCast(
        [&result](PhFixture* fixture, const PhVec2&, const PhVec2&, double) {
            result.push_back(fixture);
            return 1.0;
        },
        point1, point2);
    return result;
}

// --- Debug drawing ---

void PhWorld::drawDebugData() {
    if (!m_debugDraw) {
        return;
    }
    if (PhDebugGraphics* graphics = m_debugDraw->getSprite()) {
        graphics->clear();
    }
    const int flags = m_debugDraw->getFlags();
    // One colour object: the boxes take whatever colour was drawn last.
    PhColor color(0, 0, 0);

    if (flags & PhDebugDraw::e_shapeBit) {
        for (PhBody* b = m_bodyList; b; b = b->m_next) {
            for (PhFixture* f = b->m_fixtureList; f; f = f->m_next) {
                // The first state that applies decides the colour, so an inactive static body is
                // drawn as inactive, and sleep shows only on dynamic bodies.
                if (!b->isActive()) {
                    color.set(0.5, 0.5, 0.3);
                } else if (b->getType() == PhBody::ph_staticBody) {
                    color.set(0.5, 0.9, 0.5);
                } else if (b->getType() == PhBody::ph_kinematicBody) {
                    color.set(0.5, 0.5, 0.9);
                } else if (!b->isAwake()) {
                    color.set(0.6, 0.6, 0.6);
                } else {
                    color.set(0.9, 0.7, 0.7);
                }
                if (f->getShape()) {
                    drawShape(*f->getShape(), b->m_xf, color.get_color());
                }
            }
        }
    }
    if (flags & PhDebugDraw::e_jointBit) {
        for (PhJoint* j = m_jointList; j; j = j->m_next) {
            drawJoint(*j);
        }
    }
    if (flags & PhDebugDraw::e_controllerBit) {
        for (controllers::PhController* c = m_controllerList; c; c = c->m_next) {
            c->draw(*m_debugDraw);
        }
    }
    if (flags & PhDebugDraw::e_pairBit) {
        color.set(0.3, 0.9, 0.9);
        for (PhContact* c = m_contactList; c; c = c->m_next) {
            // The line joins the centres of the fixtures' own boxes, not the points where the
            // shapes touch.
            const PhVec2 cA = c->getFixtureA()->getAABB().getCenter();
            const PhVec2 cB = c->getFixtureB()->getAABB().getCenter();
            m_debugDraw->drawSegment(cA, cB, color.get_color());
        }
    }
    if (flags & PhDebugDraw::e_aabbBit) {
        collision::IBroadPhase& broadPhase = *m_contactManager.m_broadPhase;
        for (PhBody* b = m_bodyList; b; b = b->m_next) {
            if (!b->isActive()) {
                continue;
            }
            for (PhFixture* f = b->m_fixtureList; f; f = f->m_next) {
                if (!f->m_proxy) {
                    continue;
                }
                // This is the enlarged box kept by the broad phase, not the fixture's own. If
                // pairs were drawn before, it has their colour; if boxes alone are drawn, it is
                // black.
                const PhAABB& aabb = broadPhase.getFatAABB(f->m_proxy);
                const PhVec2 vs[4] = {{aabb.lowerBound.x, aabb.lowerBound.y},
                                      {aabb.upperBound.x, aabb.lowerBound.y},
                                      {aabb.upperBound.x, aabb.upperBound.y},
                                      {aabb.lowerBound.x, aabb.upperBound.y}};
                m_debugDraw->drawPolygon(vs, 4, color.get_color());
            }
        }
    }
    if (flags & PhDebugDraw::e_centerOfMassBit) {
        for (PhBody* b = m_bodyList; b; b = b->m_next) {
            // The axes are drawn at the centre of mass with the body's rotation, so a mixed
            // transform is put together in the scratch member m_xf.
            m_xf.R = b->m_xf.R;
            m_xf.position = b->getWorldCenter();
            m_debugDraw->drawTransform(m_xf);
        }
    }
}

// Draws the shape in world coordinates. The casts rely on getType naming the true class, and a
// kind without a case draws nothing.
void PhWorld::drawShape(const PhShape& shape, const PhTransform& xf, int color) {
    switch (shape.getType()) {
    case PhShape::e_circleShape: {
        const auto& circle = static_cast<const collision::shapes::PhCircleShape&>(shape);
        const PhVec2 center = PhMath::mulX(xf, circle.m_p);
        // The first column of the rotation is the body's x axis, which gives the drawn circle a
        // direction, so its turning can be seen.
        m_debugDraw->drawSolidCircle(center, circle.m_radius, xf.R.col1, color);
        break;
    }
    case PhShape::e_polygonShape: {
        const auto& polygon = static_cast<const collision::shapes::PhPolygonShape&>(shape);
        const int vertexCount = polygon.getVertexCount();
        std::vector<PhVec2> vertices(static_cast<size_t>(vertexCount));
        for (int i = 0; i < vertexCount; ++i) {
            vertices[static_cast<size_t>(i)] = PhMath::mulX(xf, polygon.m_vertices[static_cast<size_t>(i)]);
        }
        m_debugDraw->drawSolidPolygon(vertices.data(), vertexCount, color);
        break;
    }
    case PhShape::e_edgeShape: {
        const auto& edge = static_cast<const collision::shapes::PhEdgeShape&>(shape);
        m_debugDraw->drawSegment(PhMath::mulX(xf, edge.getVertex1()), PhMath::mulX(xf, edge.getVertex2()),
                                 color);
        break;
    }
    default:
        break;
    }
}

// Draws distance and mouse joints as one line between the anchors, a pulley as its rope, and other
// kinds as a path from body to anchor to anchor to body.
void PhWorld::drawJoint(PhJoint& joint) {
    const PhBody* bodyA = joint.getBodyA();
    const PhBody* bodyB = joint.getBodyB();
    const PhVec2 x1 = bodyA->m_xf.position;
    const PhVec2 x2 = bodyB->m_xf.position;
    const PhVec2 p1 = joint.getAnchorA();
    const PhVec2 p2 = joint.getAnchorB();
    const int color = m_jointColor.get_color();
    switch (joint.getType()) {
    case PhJoint::e_distanceJoint:
    case PhJoint::e_mouseJoint:
        m_debugDraw->drawSegment(p1, p2, color);
        break;
    case PhJoint::e_pulleyJoint:
        // Both sides of the rope and the stretch between the pulleys.
        if (const auto* pulley = dynamic_cast<const joints::PhPulleyJoint*>(&joint)) {
            const PhVec2 s1 = pulley->getGroundAnchorA();
            const PhVec2 s2 = pulley->getGroundAnchorB();
            m_debugDraw->drawSegment(s1, p1, color);
            m_debugDraw->drawSegment(s2, p2, color);
            m_debugDraw->drawSegment(s1, s2, color);
        } else {
            m_debugDraw->drawSegment(p1, p2, color);
        }
        break;
    default:
        // The ground body only serves as a fixed end, so the line from its position to the anchor
        // is left out.
        if (bodyA != m_groundBody) {
            m_debugDraw->drawSegment(x1, p1, color);
        }
        m_debugDraw->drawSegment(p1, p2, color);
        if (bodyB != m_groundBody) {
            m_debugDraw->drawSegment(x2, p2, color);
        }
        break;
    }
}

} // namespace physics::dynamics
