/*
 * Gives joint tests a small world together with helpers that fill it, step it and count its
 * joints. A test makes bodies, joins them through create and then either calls run for whole steps
 * or passes engineStep to a joint and calls its solver methods directly. The collision map and the
 * sensor responses are static, so they are set for each test and the map is cleared afterwards.
 */
#pragma once

#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhContactFilter.h"
#include "physics/dynamics/PhContactListener.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/dynamics/PhTimeStep.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "physics/dynamics/joints/PhJointEdge.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace physics::dynamics::joints::test {

using common::math::PhVec2;

// A world stepped as the engine steps it (0.01 s, 3 velocity and 3 position iterations), gravity 10 down
// (+y), no sleeping, every built-in group colliding with every other.
class JointWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        PhContactFilter::setCollisionMap(PhContactFilter::CollisionMap(4, std::vector<bool>(4, true)));
        PhContactListener::setSensorResponses({});
        world = std::make_unique<PhWorld>(PhVec2(0, 10), false);
    }
    void TearDown() override {
        // The world goes first, while the map it filters by is still in place. Clearing the map
        // then keeps it from reaching later tests.
        world.reset();
        PhContactFilter::setCollisionMap({});
    }

    PhBody* body(int type, double x, double y, double angle = 0) {
        PhBodyDef def;
        def.type = type;
        def.position.set(x, y);
        def.angle = angle;
        // The world owns the body; the pointer is good only while that world exists.
        return world->createBody(def);
    }
    PhBody* staticBody(double x = 0, double y = 0) { return body(PhBody::ph_staticBody, x, y); }
    // A dynamic box of density 1 (a 1-by-1 box weighs 1 kg).
    PhBody* dynamicBox(double x, double y, double hx = 0.5, double hy = 0.5, double angle = 0) {
        PhBody* b = body(PhBody::ph_dynamicBody, x, y, angle);
        // The shape can be a local variable because the fixture gets one of its own from the
        // definition.
        collision::shapes::PhPolygonShape shape;
        shape.setAsBox(hx, hy);
        PhFixtureDef def;
        def.shape = &shape;
        def.density = 1;
        b->createFixture(def);
        return b;
    }
    PhBody* dynamicCircle(double x, double y, double radius = 0.25) {
        PhBody* b = body(PhBody::ph_dynamicBody, x, y);
        // At density 1 the default radius of 0.25 gives about 0.196 kg (pi times 0.0625).
        collision::shapes::PhCircleShape shape(radius);
        PhFixtureDef def;
        def.shape = &shape;
        def.density = 1;
        b->createFixture(def);
        return b;
    }
    void run(int steps) {
        for (int i = 0; i < steps; ++i) {
            world->step(0.01, 3, 3);
            // Forces a test applies therefore act for one step and do not build up over the run.
            world->clearForces();
        }
    }
    // The joint the world makes from the definition, as its own type; none when the world refuses it.
    template <typename J, typename D>
    J* create(const D& def) {
        // Null also comes back when the world made a joint of a type other than J, so a null
        // result alone does not prove a refusal.
        return dynamic_cast<J*>(world->createJoint(def));
    }
    // The engine's step as the joints see it.
    static PhTimeStep engineStep(bool warmStarting = true, double dtRatio = 1) {
        // For driving a joint by hand, without world->step. dt and inv_dt must stay reciprocal. A
        // dtRatio of 0 stands for a first step, with no earlier one to carry impulses over from.
        PhTimeStep step;
        step.dt = 0.01;
        step.inv_dt = 100;
        step.dtRatio = dtRatio;
        step.velocityIterations = 3;
        step.positionIterations = 3;
        step.warmStarting = warmStarting;
        return step;
    }
    static int edgeCount(const PhBody* b) {
        int n = 0;
        // A body has one edge for each joint attached to it. Walking the links checks the list
        // itself instead of relying on a counter.
        for (const PhJointEdge* e = b->getJointList(); e; e = e->next) {
            ++n;
        }
        return n;
    }
    int worldJointCount() const {
        int n = 0;
        for (const PhJoint* j = world->getJointList(); j; j = j->getNext()) {
            ++n;
        }
        return n;
    }

    // Assigning a new world destroys the old one, and every body or joint pointer taken from it
    // becomes invalid.
    std::unique_ptr<PhWorld> world;
};

} // namespace physics::dynamics::joints::test
