/*
 * Keeps a rigid body's fixtures, mass, pose and velocities in step with each other and with the
 * world's broad phase and contacts. Changes to the type, the fixed rotation or the fixtures that
 * carry mass go through resetMassData, which rebuilds mass and centre from the fixture list and
 * ends in moveCenter for a dynamic body. The origin's pose m_xf and the centre's sweep m_sweep
 * describe one placement, so the methods that move the body write both. Forces only add up in
 * m_force and m_torque, whereas impulses change the velocities at once.
 */
#include "physics/dynamics/PhBody.h"

#include "physics/collision/IBroadPhase.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/collision/shapes/PhMassData.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhContactFilter.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/dynamics/contacts/TempPolygon.h"
#include "physics/dynamics/joints/PhJoint.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace physics::dynamics {

using collision::shapes::PhCircleShape;
using collision::shapes::PhEdgeShape;
using collision::shapes::PhMassData;
using collision::shapes::PhPolygonShape;
using collision::shapes::PhShape;
using common::PhSettings;
using common::math::PhMath;
using common::math::PhTransform;
using common::math::PhVec2;

namespace {

bool finite(const PhVec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Being noreturn, it lets the switch in checkShape go on after a refusal without a break or a
// return.
[[noreturn]] void refuseShape(const std::string& why) {
    throw std::invalid_argument("physics: cannot make a fixture of " + why);
}

// The shapes the contacts can collide: finite, not degenerate, polygons within the 32 vertices of the
// edge collision's scratch polygon.
void checkShape(const PhShape* shape) {
    if (!shape) {
        refuseShape("a definition without a shape");
    }
    switch (shape->getType()) {
    case PhShape::e_circleShape: {
        const auto& circle = static_cast<const PhCircleShape&>(*shape);
        // A radius of 0 passes, a negative one does not. The finiteness test must stand beside the
        // sign test, because a NaN compares false with everything and would slip through radius <
        // 0 alone.
        if (!std::isfinite(circle.m_radius) || circle.m_radius < 0 || !finite(circle.m_p)) {
            refuseShape("a circle of radius " + std::to_string(circle.m_radius) +
                        " or with a centre not a number");
        }
        return;
    }
    case PhShape::e_polygonShape: {
        const auto& polygon = static_cast<const PhPolygonShape&>(*shape);
        const int count = polygon.m_vertexCount;
        // Two vertices are enough, so a flat two-point polygon gets past this test. The count is
        // checked first because the array checks and the loop below rely on it.
        if (count < 2 || count > contacts::TempPolygon::capacity) {
            refuseShape("a polygon of " + std::to_string(count) + " vertices (2 to 32 are supported)");
        }
        // The arrays may be longer than the count, never shorter: the loop below indexes both up
        // to count - 1.
        if (static_cast<int>(polygon.m_vertices.size()) < count ||
            static_cast<int>(polygon.m_normals.size()) < count) {
            refuseShape("a polygon whose vertex arrays are shorter than its count");
        }
        for (int i = 0; i < count; ++i) {
            if (!finite(polygon.m_vertices[i]) || !finite(polygon.m_normals[i])) {
                refuseShape("a polygon with a vertex or normal that is not a number");
            }
        }
        if (!finite(polygon.m_centroid)) {
            refuseShape("a polygon without area (its centroid is not a number)");
        }
        return;
    }
    case PhShape::e_edgeShape: {
        const auto& edge = static_cast<const PhEdgeShape&>(*shape);
        // The ends are compared exactly, so only identical points count as zero length; a very
        // short edge is accepted.
        if (!finite(edge.m_v1) || !finite(edge.m_v2) || edge.m_v1 == edge.m_v2) {
            refuseShape("an edge of zero length or with an end that is not a number");
        }
        return;
    }
    default:
        refuseShape("a shape of kind " + std::to_string(shape->getType()));
    }
}

} // namespace

PhBody::PhBody(const PhBodyDef& def, PhWorld* world) {
    m_flags = 0;
    if (def.bullet) {
        m_flags |= e_bulletFlag;
    }
    if (def.fixedRotation) {
        m_flags |= e_fixedRotationFlag;
    }
    if (def.allowSleep) {
        m_flags |= e_allowSleepFlag;
    }
    if (def.awake) {
        m_flags |= e_awakeFlag;
    }
    if (def.active) {
        m_flags |= e_activeFlag;
    }
    if (def.ignoreGravity) {
        m_flags |= e_ignoreGravityFlag;
    }

    m_world = world;
    // m_xf.position is the body's origin, not its centre of mass. The two coincide until a fixture
    // with mass moves localCenter away from zero.
    m_xf.position = def.position;
    m_rotation.set(def.angle);
    m_rotationAngle = def.angle;
    // Both rotation caches start with the matrix of def.angle, so the first rotationOf or
    // startRotationOf for that angle finds its result ready.
    m_startRotation = m_rotation;
    m_startRotationAngle = def.angle;
    m_xf.R = m_rotation;

    m_sweep.localCenter.setZero();
    m_sweep.t0 = 1.0;
    // Start and end of the sweep are made equal, in angle here and in centre below, so a new body
    // has no motion to sweep over.
    m_sweep.a0 = m_sweep.a = def.angle;
    m_sweep.c = PhMath::mulX(m_xf, m_sweep.localCenter);
    m_sweep.c0 = m_sweep.c;

    m_linearVelocity = def.linearVelocity;
    m_angularVelocity = def.angularVelocity;
    m_linearDamping = def.linearDamping;
    m_angularDamping = def.angularDamping;
    m_force.setZero();
    m_torque = 0;
    m_sleepTime = 0;

    m_type = def.type;
    // A dynamic body without fixtures still needs a mass, or forces and impulses could not move
    // it. Other types keep the 0 from the member initialisers, which stands for an immovable mass.
    if (m_type == ph_dynamicBody) {
        m_mass = 1;
        m_invMass = 1;
    }
    m_I = 0;
    m_invI = 0;
    m_inertiaScale = def.inertiaScale;
    m_userData = def.userData;
    groupID = def.groupID;
    // Room for the contacts of a pooled body's life, so that its first touches allocate nothing: a crowd
    // gives a body more than 8 at once.
    m_contactRefs.reserve(16);
}

// Defined here rather than in the header because m_fixtures holds unique_ptrs to PhFixture, which
// the header only declares; destroying them needs the complete type.
PhBody::~PhBody() = default;

// --- Fixtures ---

PhFixture* PhBody::createFixture(const PhFixtureDef& def) {
    if (m_world->isLocked() || m_destroyed) {
        return nullptr;
    }
    // Both checks come before anything is taken from the world or linked, so a refused definition
    // throws and leaves the body as it was.
    checkShape(def.shape);
    // A definition that carries ph_bodyGroup takes over the body's own groupID, so that is the
    // group to check in this case.
    PhContactFilter::checkGroup(def.groupID == PhContactFilter::ph_bodyGroup ? groupID : def.groupID);

    std::unique_ptr<PhFixture> owned = m_world->takeFixture();
    PhFixture* fixture = owned.get();
    fixture->create(this, m_xf, def, m_world->takeShape(*def.shape));
    // An inactive body gets no proxy now; setActive(true) later creates one for every fixture in
    // the list.
    if (m_flags & e_activeFlag) {
        fixture->createProxy(*m_world->m_contactManager.m_broadPhase, m_xf);
    }
    linkFixture(std::move(owned));
    // The fixture must be linked by now, since resetMassData walks m_fixtureList. A density of 0
    // adds no mass, so the old values still hold and the work is saved.
    if (fixture->m_density > 0) {
        resetMassData();
    }
    m_world->m_flags |= PhWorld::e_newFixture;
    return fixture;
}

PhFixture* PhBody::createFixture2(const PhShape& shape, double density) {
    PhFixtureDef def;
    def.shape = &shape;
    def.density = density;
    return createFixture(def);
}

void PhBody::DestroyFixture(PhFixture* fixture) {
    if (m_world->isLocked() || !fixture || fixture->m_body != this) {
        return;
    }
    // Unlinking comes first because it also proves ownership: it returns null for a fixture that
    // is not in m_fixtures, and then nothing else has been touched.
    std::unique_ptr<PhFixture> owned = unlinkFixture(fixture);
    if (!owned) {
        return;
    }

    contacts::PhContactEdge* edge = m_contactList;
    while (edge) {
        contacts::PhContact* c = edge->contact;
        // The next edge is read before the contact is destroyed, because destroying it takes its
        // edge out of this list.
        edge = edge->next;
        if (c->getFixtureA() == fixture || c->getFixtureB() == fixture) {
            m_world->m_contactManager.destroy(c);
        }
    }
    // Only an active body's fixtures have proxies, as in createFixture and setActive.
    if (m_flags & e_activeFlag) {
        fixture->destroyProxy(*m_world->m_contactManager.m_broadPhase);
    }
    m_world->keepShape(fixture->destroy());
    fixture->m_body = nullptr;
    fixture->m_next = nullptr;
    // The fixture is handed to the world instead of being freed here, so the caller's pointer does
    // not dangle as soon as this returns.
    m_world->m_destroyedFixtures.push_back(std::move(owned));
    resetMassData();
}

// Appends to the owning array but prepends to the linked list, so the two run in opposite orders:
// after adding A and then B the array holds A, B and the list runs B, A.
void PhBody::linkFixture(std::unique_ptr<PhFixture> fixture) {
    PhFixture* f = fixture.get();
    m_fixtures.push_back(std::move(fixture));
    f->m_next = m_fixtureList;
    m_fixtureList = f;
    ++m_fixtureCount;
    f->m_body = this;
}

std::unique_ptr<PhFixture> PhBody::unlinkFixture(PhFixture* fixture) {
    auto it = std::find_if(m_fixtures.begin(), m_fixtures.end(),
                           [fixture](const auto& f) { return f.get() == fixture; });
    if (it == m_fixtures.end()) {
        return nullptr;
    }
    // node points at the link that leads to the current fixture, be it the list head or some
    // m_next, so removing the first entry needs no special case.
    PhFixture** node = &m_fixtureList;
    while (*node && *node != fixture) {
        node = &(*node)->m_next;
    }
    if (*node) {
        *node = fixture->m_next;
    }
    --m_fixtureCount;
    // Ownership is moved out before the erase; erasing first would delete the fixture that the
    // caller is about to receive.
    std::unique_ptr<PhFixture> owned = std::move(*it);
    m_fixtures.erase(it);
    return owned;
}

std::vector<std::unique_ptr<PhFixture>> PhBody::takeFixtures() {
    std::vector<std::unique_ptr<PhFixture>> fixtures = std::move(m_fixtures);
    // A moved-from vector is only guaranteed to be valid, not empty, so it is cleared explicitly
    // to agree with the null list and the count of 0.
    m_fixtures.clear();
    m_fixtureList = nullptr;
    m_fixtureCount = 0;
    return fixtures;
}

// --- State flags ---

void PhBody::setActive(bool flag) {
    // Returning on an unchanged state keeps proxies from being created or destroyed twice.
    if (flag == isActive()) {
        return;
    }
    collision::IBroadPhase& broadPhase = *m_world->m_contactManager.m_broadPhase;
    if (flag) {
        m_flags |= e_activeFlag;
        for (PhFixture* f = m_fixtureList; f; f = f->m_next) {
            f->createProxy(broadPhase, m_xf);
        }
        // The contacts come with the world's next search for new pairs.
    } else {
        m_flags &= ~e_activeFlag;
        for (PhFixture* f = m_fixtureList; f; f = f->m_next) {
            f->destroyProxy(broadPhase);
        }
        contacts::PhContactEdge* edge = m_contactList;
        while (edge) {
            // As in DestroyFixture, the next edge is saved first because destroying the contact
            // unlinks the current one.
            contacts::PhContactEdge* next = edge->next;
            m_world->m_contactManager.destroy(edge->contact);
            edge = next;
        }
        m_contactList = nullptr;
    }
}

void PhBody::wake() {
    m_flags |= e_awakeFlag;
    m_sleepTime = 0;
}

void PhBody::setAwake(bool flag) {
    if (flag) {
        wake();
    } else {
        m_flags &= ~e_awakeFlag;
        m_sleepTime = 0;
        // Velocities, force and torque are dropped, so a body put to sleep starts from rest when
        // something wakes it.
        m_linearVelocity.setZero();
        m_angularVelocity = 0;
        m_force.setZero();
        m_torque = 0;
    }
}

void PhBody::setSleepingAllowed(bool flag) {
    if (flag) {
        m_flags |= e_allowSleepFlag;
    } else {
        m_flags &= ~e_allowSleepFlag;
        // A body that may no longer sleep must not stay asleep, so it is woken here.
        setAwake(true);
    }
}

void PhBody::setFixedRotation(bool flag) {
    setFlag(e_fixedRotationFlag, flag);
    // resetMassData reads the flag just set: with it m_I and m_invI become 0, without it they are
    // computed from the fixtures again.
    resetMassData();
}

void PhBody::setType(int type) {
    if (m_type == type) {
        return;
    }
    m_type = type;
    // Must follow the assignment of m_type, because the reset gives static and kinematic bodies
    // zero mass and inverse mass and only sums up fixtures for a dynamic one.
    resetMassData();
    if (m_type == ph_staticBody) {
        m_linearVelocity.setZero();
        m_angularVelocity = 0;
    }
    wake();
    m_force.setZero();
    m_torque = 0;
    // shouldCollide depends on the types of both bodies, so existing contacts are marked to have
    // their filtering decided again.
    for (contacts::PhContactEdge* ce = m_contactList; ce; ce = ce->next) {
        ce->contact->flagForFiltering();
    }
}

void PhBody::setFriction(double friction) {
    for (PhFixture* f = m_fixtureList; f; f = f->m_next) {
        f->m_friction = friction;
    }
}

void PhBody::setBounciness(double restitution) {
    for (PhFixture* f = m_fixtureList; f; f = f->m_next) {
        f->m_restitution = restitution;
    }
}

bool PhBody::shouldCollide(const PhBody* other) const {
    // At least one of the two bodies must be dynamic; static and kinematic bodies do not collide
    // among themselves.
    if (m_type != ph_dynamicBody && other->m_type != ph_dynamicBody) {
        return false;
    }
    for (const joints::PhJointEdge* jn = m_jointList; jn; jn = jn->next) {
        // One joint with m_collideConnected off is enough to forbid the collision, even when other
        // joints between the same two bodies allow it.
        if (jn->other == other && !jn->joint->m_collideConnected) {
            return false;
        }
    }
    return true;
}

// Describes the body's present state rather than the one it was made with: position is the origin,
// angle the sweep's end, and the velocities are the current ones. Fixtures are not part of it;
// split uses the result to start its second body in the same pose.
PhBodyDef PhBody::getDefinition() const {
    PhBodyDef def;
    def.type = m_type;
    def.allowSleep = isSleepingAllowed();
    def.angle = m_sweep.a;
    def.angularDamping = m_angularDamping;
    def.angularVelocity = m_angularVelocity;
    def.fixedRotation = isFixedRotation();
    def.bullet = isBullet();
    def.awake = isAwake();
    def.linearDamping = m_linearDamping;
    def.linearVelocity = m_linearVelocity;
    def.position = m_xf.position;
    def.userData = m_userData;
    return def;
}

// --- Mass ---

void PhBody::resetMassData() {
    m_mass = 0;
    m_invMass = 0;
    m_I = 0;
    m_invI = 0;
    m_sweep.localCenter.setZero();
    if (m_type == ph_staticBody || m_type == ph_kinematicBody) {
        return;
    }

    PhVec2 center;
    PhMassData massData;
    for (PhFixture* f = m_fixtureList; f; f = f->m_next) {
        if (f->m_density == 0) {
            continue;
        }
        // Each fixture reports its centre in body coordinates and its inertia about the body's
        // origin, so both can simply be summed: the centres weighted by mass, the inertias as they
        // are.
        f->getMassData(massData);
        m_mass += massData.mass;
        center.x += massData.mass * massData.center.x;
        center.y += massData.mass * massData.center.y;
        m_I += massData.I;
    }

    if (m_mass > 0) {
        m_invMass = 1 / m_mass;
        center.multiply(m_invMass);
    } else {
        // A dynamic body always has mass.
        m_mass = 1;
        m_invMass = 1;
    }

    if (m_I > 0 && !(m_flags & e_fixedRotationFlag)) {
        // Shifts the inertia from the origin to the centre of mass by the parallel axis theorem.
        // Two fixtures of mass 2 at (1,0) and (3,0), each with inertia 0.5 about its own centre,
        // sum to 2.5 + 18.5 = 21 about the origin; the centre is (2,0), and 21 - 4 * 4 leaves 5,
        // before scaling.
        m_I = (m_I - m_mass * PhMath::dot(center, center)) * m_inertiaScale;
        PhSettings::phAssert(m_I > 0);
        m_invI = 1 / m_I;
    } else {
        // Zero inverse inertia means that torques and off-centre impulses cannot turn the body.
        m_I = 0;
        m_invI = 0;
    }
    moveCenter(center);
}

void PhBody::moveCenter(const PhVec2& newLocalCenter) {
    // Copied before the sweep is overwritten, since the velocity correction below needs the
    // distance the centre has moved.
    const PhVec2 oldCenter = m_sweep.c;
    m_sweep.localCenter = newLocalCenter;
    m_sweep.c0 = PhMath::mulX(m_xf, m_sweep.localCenter);
    m_sweep.c = m_sweep.c0;
    // Keep the velocity of the material points as the centre moves.
    const double dx = m_sweep.c.x - oldCenter.x;
    // The new centre moves with the velocity its point of the turning body already had. With an
    // angular velocity of 2 and a centre shifted by (1,0), the linear velocity gains (0,2).
    const double dy = m_sweep.c.y - oldCenter.y;
    m_linearVelocity.x -= m_angularVelocity * dy;
    m_linearVelocity.y += m_angularVelocity * dx;
}

void PhBody::setMassData(const PhMassData& massData) {
    PhSettings::phAssert(!m_world->isLocked());
    if (m_type != ph_dynamicBody) {
        return;
    }
    // Checked before the first write, so a throw leaves the old mass in place. Bodies that are not
    // dynamic have returned already, whatever the data holds.
    if (!std::isfinite(massData.mass) || !std::isfinite(massData.I) || !finite(massData.center)) {
        throw std::invalid_argument("physics: a mass, inertia or centre that is not a number");
    }
    m_invI = 0;
    m_I = 0;
    m_mass = massData.mass;
    if (m_mass <= 0) {
        m_mass = 1;
    }
    m_invMass = 1 / m_mass;
    if (massData.I > 0 && !(m_flags & e_fixedRotationFlag)) {
        // The inertia passed in is taken about the origin and stored about the centre: mass 2,
        // centre (1,0) and inertia 5 give 5 - 2 * 1 = 3. Unlike in resetMassData, m_inertiaScale
        // is not applied.
        m_I = massData.I - m_mass * PhMath::dot(massData.center, massData.center);
        m_invI = 1 / m_I;
    }
    moveCenter(massData.center);
}

void PhBody::getMassData(PhMassData& massData) const {
    massData.mass = m_mass;
    // This inertia is about the centre of mass, whereas setMassData expects one about the origin.
    massData.I = m_I;
    massData.center = m_sweep.localCenter;
}

// --- Transform and sweep ---

void PhBody::setPositionAndAngle(const PhVec2& position, double angle) {
    if (m_world->isLocked()) {
        return;
    }
    m_xf.R = rotationOf(angle);
    m_xf.position = position;
    // Start and end of the sweep are both set to the new pose, so the jump is a teleport and not a
    // motion to be swept over.
    m_sweep.c = PhMath::mulX(m_xf, m_sweep.localCenter);
    m_sweep.c0 = m_sweep.c;
    m_sweep.a0 = angle;
    m_sweep.a = angle;
    collision::IBroadPhase& broadPhase = *m_world->m_contactManager.m_broadPhase;
    for (PhFixture* f = m_fixtureList; f; f = f->m_next) {
        // Passing the same transform twice gives the fixtures no path between the old and the new
        // place. The proxies must be up to date before findNewContacts below looks for pairs.
        f->synchronize(broadPhase, m_xf, m_xf);
    }
    m_world->m_contactManager.findNewContacts();
}

void PhBody::setPosition(const PhVec2& position) {
    setPositionAndAngle(position, getAngle());
}

void PhBody::setAngle(double angle) {
    const PhVec2 position = m_xf.position;
    setPositionAndAngle(position, angle);
}

void PhBody::setTransform(const PhTransform& xf) {
    setPositionAndAngle(xf.position, xf.getAngle());
}

void PhBody::setPositionFast(const PhVec2& position) {
    if (m_world->isLocked()) {
        return;
    }
    m_xf.position = position;
    // The centre is derived with the unchanged rotation in m_xf.R, so origin and centre shift
    // together.
    m_sweep.c = PhMath::mulX(m_xf, m_sweep.localCenter);
    m_sweep.c0 = m_sweep.c;
}

void PhBody::synchronizeFixtures() {
    PhTransform xf1;
    xf1.R = startRotationOf(m_sweep.a0);
    const PhVec2& lc = m_sweep.localCenter;
    // Rebuilds the origin at the start of the sweep by going back from the centre c0 by the
    // rotated local centre: c0 (5,0), localCenter (1,0) and angle 0 give the origin (4,0). Each
    // fixture then gets both the start and the current pose, so its proxy can cover the movement
    // between them.
    xf1.position.x = m_sweep.c0.x - (xf1.R.col1.x * lc.x + xf1.R.col2.x * lc.y);
    xf1.position.y = m_sweep.c0.y - (xf1.R.col1.y * lc.x + xf1.R.col2.y * lc.y);
    collision::IBroadPhase& broadPhase = *m_world->m_contactManager.m_broadPhase;
    for (PhFixture* f = m_fixtureList; f; f = f->m_next) {
        f->synchronize(broadPhase, xf1, m_xf);
    }
}

void PhBody::advance(double t) {
    m_sweep.advance(t);
    // Advancing changes the sweep's start; the end is set to that start, so the body stops at this
    // moment, and the transform is rebuilt from the end values.
    m_sweep.c = m_sweep.c0;
    m_sweep.a = m_sweep.a0;
    synchronizeTransform();
}

// --- Velocities, forces and impulses ---

void PhBody::setLinearVelocity(const PhVec2& v) {
    if (m_type == ph_staticBody) {
        return;
    }
    m_linearVelocity = v;
}

void PhBody::setAngularVelocity(double omega) {
    if (m_type == ph_staticBody) {
        return;
    }
    m_angularVelocity = omega;
}

void PhBody::applyForce(const PhVec2& force, const PhVec2& point) {
    if (m_type != ph_dynamicBody) {
        return;
    }
    // Only a sleeping body goes through wake, so pushing one that is awake does not reset its
    // sleep time. applyTorque and applyImpulse do the same.
    if (!isAwake()) {
        wake();
    }
    m_force.x += force.x;
    m_force.y += force.y;
    // The torque is the cross product of the arm from the centre of mass and the force: a force
    // (0,3) acting 2 m to the right of the centre adds 2 * 3 = 6. A force through the centre adds
    // none.
    m_torque += (point.x - m_sweep.c.x) * force.y - (point.y - m_sweep.c.y) * force.x;
}

void PhBody::applyTorque(double torque) {
    if (m_type != ph_dynamicBody) {
        return;
    }
    if (!isAwake()) {
        wake();
    }
    m_torque += torque;
}

void PhBody::applyImpulse(const PhVec2& impulse, const PhVec2& point) {
    if (m_type != ph_dynamicBody) {
        return;
    }
    if (!isAwake()) {
        wake();
    }
    // Takes effect at once, without waiting for the step: an impulse of (4,0) on a mass of 2 adds
    // 0.5 * 4 = 2 to the x velocity.
    m_linearVelocity.x += m_invMass * impulse.x;
    m_linearVelocity.y += m_invMass * impulse.y;
    m_angularVelocity += m_invI * ((point.x - m_sweep.c.x) * impulse.y - (point.y - m_sweep.c.y) * impulse.x);
}

// --- Coordinate conversions ---

PhVec2 PhBody::getWorldPoint(const PhVec2& localPoint) const {
    return PhMath::mulX(m_xf, localPoint);
}

PhVec2& PhBody::getWorldVector(const PhVec2& localVector) const {
    PhVec2& out = PhVec2::getFromPool();
    const PhVec2 v = localVector;
    // Applies the rotation without the position, as suits directions: in a body turned by 90
    // degrees (1,0) becomes (0,1).
    out.set(m_xf.R.col1.x * v.x + m_xf.R.col2.x * v.y, m_xf.R.col1.y * v.x + m_xf.R.col2.y * v.y);
    return out;
}

PhVec2& PhBody::getLocalPoint(const PhVec2& worldPoint) const {
    return PhMath::mulXT(m_xf, worldPoint);
}

PhVec2& PhBody::getLocalVector(const PhVec2& worldVector) const {
    PhVec2& out = PhVec2::getFromPool();
    const PhVec2 v = worldVector;
    // The dot products with the columns multiply by the transposed matrix, which for a rotation is
    // its inverse, so this undoes getWorldVector.
    out.set(PhMath::dot(v, m_xf.R.col1), PhMath::dot(v, m_xf.R.col2));
    return out;
}

PhVec2 PhBody::getLinearVelocityFromWorldPoint(const PhVec2& worldPoint) const {
    // Adds the turning about the centre to the centre's own velocity: with an angular velocity of
    // 2, a point 3 m straight above the centre gains -6 in x.
    return {m_linearVelocity.x - m_angularVelocity * (worldPoint.y - m_sweep.c.y),
            m_linearVelocity.y + m_angularVelocity * (worldPoint.x - m_sweep.c.x)};
}

PhVec2 PhBody::getLinearVelocityFromLocalPoint(const PhVec2& localPoint) const {
    return getLinearVelocityFromWorldPoint(getWorldPoint(localPoint));
}

// --- Restructuring ---

PhBody* PhBody::split(const std::function<bool(PhFixture*)>& callback) {
    // Saved before any fixture moves, because the mass resets below alter the linear velocity
    // through moveCenter.
    const PhVec2 linearVelocity = m_linearVelocity;
    const double angularVelocity = m_angularVelocity;
    PhBody* body2 = m_world->createBody(getDefinition());
    if (!body2) {
        return nullptr;
    }
    PhFixture* f = m_fixtureList;
    while (f) {
        // Read before the callback and the move, since moving f to body2 relinks its m_next.
        PhFixture* next = f->m_next;
        if (callback(f)) {
            m_world->moveFixture(f, this, body2);
        }
        f = next;
    }
    resetMassData();
    body2->resetMassData();

    // The reference centre is this body's own centre vector, which the mass reset has moved.
    const PhVec2& center = m_sweep.c;
    const PhVec2 center1 = m_sweep.c;
    const PhVec2 center2 = body2->m_sweep.c;
    setLinearVelocity({linearVelocity.x - angularVelocity * (center1.y - center.y),
                       linearVelocity.y + angularVelocity * (center1.x - center.x)});
    // The second body gets the velocity its centre has when everything turns about this body's
    // centre: with an angular velocity of 1 and center2 2 m to the right, it gains (0,2).
    body2->setLinearVelocity({linearVelocity.x - angularVelocity * (center2.y - center.y),
                              linearVelocity.y + angularVelocity * (center2.x - center.x)});
    setAngularVelocity(angularVelocity);
    body2->setAngularVelocity(angularVelocity);
    synchronizeFixtures();
    body2->synchronizeFixtures();
    return body2;
}

void PhBody::merge(PhBody* other) {
    PhFixture* f = other->m_fixtureList;
    while (f) {
        // Saved first for the same reason as in split: moveFixture puts f into another list. The
        // other body ends up without fixtures but is not destroyed here.
        PhFixture* next = f->m_next;
        m_world->moveFixture(f, other, this);
        f = next;
    }
    resetMassData();
    synchronizeFixtures();
}

double PhBody::connectEdges(PhEdgeShape& s1, PhEdgeShape& s2, double angle1) {
    const PhVec2 dir1 = s1.getDirectionVector();
    const PhVec2 dir2 = s2.getDirectionVector();
    const PhVec2 normal2 = s2.getNormalVector();
    const PhVec2 vertex1 = s2.getVertex1();
    const double angle2 = std::atan2(dir2.y, dir2.x);
    // The tangent of half the turn between the edges, 0 for a straight run and 1 for a turn of 90
    // degrees. Angles that wrap around by a full turn do no harm, because half of that is exactly
    // one period of the tangent.
    const double offset = std::tan((angle2 - angle1) * 0.5);
    // Places the core point ph_toiSlop behind both edges at their shared corner, which is taken
    // from the first vertex of s2. On a straight run it lies directly against the normal.
    const PhVec2 core(PhSettings::ph_toiSlop * (offset * dir2.x - normal2.x) + vertex1.x,
                      PhSettings::ph_toiSlop * (offset * dir2.y - normal2.y) + vertex1.y);
    PhVec2 cornerDir(dir1.x + dir2.x, dir1.y + dir2.y);
    cornerDir.normalize();
    // The corner is convex when the first edge runs towards the side the second edge's normal
    // points to: dir1 (1,0) with normal2 (1,0) gives 1, so true.
    const bool convex = PhMath::dot(dir1, normal2) > 0;
    s1.setNextEdge(&s2, core, cornerDir, convex);
    s2.setPrevEdge(&s1, core, cornerDir, convex);
    // Returned so that a caller linking a chain can pass it as angle1 for the next pair.
    return angle2;
}

} // namespace physics::dynamics
