#pragma once

#include "physics/collision/PhDynamicTreeBroadPhase.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhActor.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhContactFilter.h"
#include "physics/dynamics/PhContactListener.h"
#include "physics/dynamics/PhDebugGraphics.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "physics/dynamics/joints/PhJointDef.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace physics::dynamics::test {

using common::math::PhVec2;

// An actor as the contact listener sees it: it records what the listener does to its tables.
class FakeActor : public PhActor {
public:
    // These three are the answers given by the virtual queries below; a test sets them before it
    // runs the world.
    bool region = false;
    bool terrain = false;
    bool recycled = false;
    PhContactTable contacts;
    PhContactTable regionContacts;
    // Goes up with each addContact, but down only when the key was still in the table, so a
    // repeated removal does not make it negative.
    int contactCount = 0;
    int removedContacts = 0;       // removeContact calls
    std::vector<PhActor*> entered; // addActor calls, for a region
    std::vector<PhActor*> left;    // removeActor calls

    bool isRegion() const override { return region; }
    bool isTerrain() const override { return terrain; }
    bool isRecycled() const override { return recycled; }
    // A test can override this to act from inside the callback, and should still call this version
    // to keep the table and count up to date.
    void addContact(contacts::PhContact* contact) override {
        contacts[contact->key] = contact;
        ++contactCount;
    }
    void removeContact(contacts::PhContact* contact) override {
        // Counted before the lookup, so removals of unknown contacts show up here too.
        ++removedContacts;
        if (contacts.erase(contact->key) > 0) {
            --contactCount;
        }
    }
    // Region contacts have a table of their own and do not touch contactCount.
    void addRegionContact(contacts::PhContact* contact) override { regionContacts[contact->key] = contact; }
    void removeRegionContact(contacts::PhContact* contact) override { regionContacts.erase(contact->key); }
    const PhContactTable* getRegionContacts() const override { return &regionContacts; }
    // Both lists keep the order of the calls and any duplicates, so an actor reported twice
    // appears twice.
    void addActor(PhActor* actor) override { entered.push_back(actor); }
    void removeActor(PhActor* actor) override { left.push_back(actor); }
};

// Records every drawing call as one line of text.
class RecordingGraphics : public PhDebugGraphics {
public:
    std::vector<std::string> calls;

    void clear() override {
        // Earlier calls are dropped first, so after a clear the list starts with that entry and
        // holds only what was drawn since.
        calls.clear();
        calls.push_back("clear");
    }
    void lineStyle(double thickness, int color, double alpha) override {
        calls.push_back("lineStyle " + num(thickness) + " " + hex(color) + " " + num(alpha));
    }
    void moveTo(double x, double y) override { calls.push_back("moveTo " + num(x) + " " + num(y)); }
    void lineTo(double x, double y) override { calls.push_back("lineTo " + num(x) + " " + num(y)); }
    void beginFill(int color, double alpha) override {
        calls.push_back("beginFill " + hex(color) + " " + num(alpha));
    }
    void endFill() override { calls.push_back("endFill"); }
    void drawCircle(double x, double y, double radius) override {
        calls.push_back("drawCircle " + num(x) + " " + num(y) + " " + num(radius));
    }

    // The stream's default format keeps six significant digits and drops trailing zeros: 0.5 gives
    // "0.5", 2.0 gives "2" and 1.0 / 3 gives "0.333333".
    static std::string num(double v) {
        std::ostringstream out;
        out << v;
        return out.str();
    }
    // There is no prefix and no padding, so 0x00FF00 is recorded as "FF00".
    static std::string hex(int color) {
        std::ostringstream out;
        out << std::hex << std::uppercase << color;
        return out.str();
    }
};

// A joint that only links two bodies; its solver steps count their calls.
class TestJoint : public joints::PhJoint {
public:
    explicit TestJoint(const joints::PhJointDef& def) : PhJoint(def) {}
    int inits = 0;
    int velocitySolves = 0;
    int positionSolves = 0;
    // The answer of solvePositionConstraints; set it to false to play a joint that does not reach
    // its position.
    bool converges = true;
    // Both anchors are the positions of the bodies, so they follow the bodies without any state in
    // the joint.
    PhVec2 getAnchorA() override { return m_bodyA->getPosition(); }
    PhVec2 getAnchorB() override { return m_bodyB->getPosition(); }
    void initVelocityConstraints(const PhTimeStep&) override { ++inits; }
    void solveVelocityConstraints(const PhTimeStep&) override { ++velocitySolves; }
    bool solvePositionConstraints(double) override {
        ++positionSolves;
        return converges;
    }
};

// A world as the engine makes it (no sleeping), with every built-in group colliding with every other,
// no sensor responses and an activation rectangle far larger than any test scene.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The map is static and outlives a single test, so it is filled anew here: 4 by 4 groups,
        // all true.
        PhContactFilter::setCollisionMap(PhContactFilter::CollisionMap(4, std::vector<bool>(4, true)));
        PhContactListener::setSensorResponses({});
        world = std::make_unique<PhWorld>(PhVec2(0, 10), false);
        collision::PhAABB bounds;
        bounds.lowerBound.set(-1000, -1000);
        bounds.upperBound.set(1000, 1000);
        world->setScreenBounds(bounds);
    }
    void TearDown() override {
        // The world goes first, while the collision map it was used with is still in place.
        world.reset();
        PhContactFilter::setCollisionMap({});
        // Also static; a test that turns it on must not change the tests after it.
        PhWorld::s_continuousPhysics = false;
    }

    // The owner ends up in the body's user data; without one it stays null.
    PhBody* body(int type, double x, double y, PhActor* owner = nullptr) {
        PhBodyDef def;
        def.type = type;
        def.position.set(x, y);
        def.userData = owner;
        return world->createBody(def);
    }
    // The sizes are half extents, so the mass is 4 * hx * hy * density: a half size of 0.5 with
    // density 1 gives mass 1.
    PhFixture* box(PhBody* b, double hx, double hy, double density = 1, PhActor* owner = nullptr) {
        collision::shapes::PhPolygonShape shape;
        shape.setAsBox(hx, hy);
        PhFixtureDef def;
        def.shape = &shape;
        def.density = density;
        def.userData = owner;
        return b->createFixture(def);
    }
    PhFixture* circle(PhBody* b, double radius, double density = 1, PhActor* owner = nullptr) {
        collision::shapes::PhCircleShape shape(radius);
        PhFixtureDef def;
        def.shape = &shape;
        def.density = density;
        def.userData = owner;
        return b->createFixture(def);
    }
    // The owner is set on the body and on its fixture alike, so it can be found from either.
    PhBody* dynamicBox(double x, double y, double hx = 0.5, double hy = 0.5, PhActor* owner = nullptr) {
        PhBody* b = body(PhBody::ph_dynamicBody, x, y, owner);
        box(b, hx, hy, 1, owner);
        return b;
    }
    // With the default sizes the upper face lies at y = -0.5, so a default dynamicBox at y = -1
    // just touches it.
    PhBody* ground(double y = 0, double hx = 20, double hy = 0.5, PhActor* owner = nullptr) {
        PhBody* b = body(PhBody::ph_staticBody, 0, y, owner);
        box(b, hx, hy, 0, owner);
        return b;
    }
    // Each step covers 0.01 with 3 velocity and 3 position iterations. Forces are cleared after
    // every step, so one applied before the call acts in the first step only.
    void run(int steps) {
        for (int i = 0; i < steps; ++i) {
            world->step(0.01, 3, 3);
            world->clearForces();
        }
    }
    // The joint is handed over with its unique_ptr and the caller gets back a plain pointer. By
    // default the joined bodies do not collide with each other.
    joints::PhJoint* joint(PhBody* a, PhBody* b, bool collideConnected = false) {
        joints::PhJointDef def;
        def.bodyA = a;
        def.bodyB = b;
        def.collideConnected = collideConnected;
        return world->createJoint(std::make_unique<TestJoint>(def));
    }
    // Walks the body's own contact list, so one contact between two bodies counts once for each of
    // them.
    int contactsOf(const PhBody* b) const {
        int n = 0;
        for (auto* e = b->getContactList(); e; e = e->next) {
            ++n;
        }
        return n;
    }

    std::unique_ptr<PhWorld> world;
};

} // namespace physics::dynamics::test
