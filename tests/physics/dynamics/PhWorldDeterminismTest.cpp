#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/dynamics/DynamicsTestSupport.h"
#include "physics/dynamics/joints/PhDistanceJointDef.h"
#include "physics/dynamics/joints/PhFrictionJointDef.h"
#include "physics/dynamics/joints/PhGearJointDef.h"
#include "physics/dynamics/joints/PhLineJointDef.h"
#include "physics/dynamics/joints/PhPrismaticJointDef.h"
#include "physics/dynamics/joints/PhPulleyJointDef.h"
#include "physics/dynamics/joints/PhRevoluteJoint.h"
#include "physics/dynamics/joints/PhRevoluteJointDef.h"
#include "physics/dynamics/joints/PhWeldJointDef.h"

#include <bit>
#include <cstdint>
#include <ios>
#include <iterator>

namespace physics::dynamics::test {
namespace {

using collision::shapes::PhEdgeShape;

// FNV-1a over the bit patterns of every body's position, angle and velocities, in the world's body order.
std::uint64_t hashBodies(const PhWorld& world) {
    std::uint64_t h = 14695981039346656037ull;
    const auto mix = [&h](double v) {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i) {
            h ^= (bits >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    };
    for (const PhBody* b = world.getBodyList(); b; b = b->getNext()) {
        mix(b->getPosition().x);
        mix(b->getPosition().y);
        mix(b->getAngle());
        mix(b->getLinearVelocity().x);
        mix(b->getLinearVelocity().y);
        mix(b->getAngularVelocity());
    }
    return h;
}

class PhWorldDeterminismTest : public WorldTest {
protected:
    // A sloped terrain of edges with their ghost vertices, y grows downwards.
    void terrain() {
        const PhVec2 points[] = {{-14, -6}, {-12, 0}, {-6, 1}, {0, 0.5}, {6, 1.5}, {12, 0}, {14, -6}};
        const int count = static_cast<int>(std::size(points));
        PhBody* ground = body(PhBody::ph_staticBody, 0, 0);
        for (int i = 0; i + 1 < count; ++i) {
            PhEdgeShape edge(points[i], points[i + 1]);
            if (i > 0) {
                edge.m_v0 = points[i - 1];
                edge.m_hasVertex0 = true;
            }
            if (i + 2 < count) {
                edge.m_v3 = points[i + 2];
                edge.m_hasVertex3 = true;
            }
            PhFixtureDef def;
            def.shape = &edge;
            def.friction = 0.4;
            ground->createFixture(def);
        }
    }
    PhBody* dynamicCircle(double x, double y, double radius) {
        PhBody* b = body(PhBody::ph_dynamicBody, x, y);
        circle(b, radius);
        return b;
    }

    // Boxes, circles, the terrain, joints of eight kinds and a bullet.
    void buildMixedScene() {
        PhWorld::setContinuousPhysics(true); // the bullet's impacts go through the time-of-impact pass
        terrain();
        // A small stack of boxes, the top one turned, and a heap of circles.
        for (int i = 0; i < 4; ++i) {
            PhBody* b = dynamicBox(-8 + 0.1 * i, -0.2 - 1.02 * i, 0.5, 0.5);
            b->getFixtureList()->setFriction(0.6);
        }
        dynamicBox(-7.5, -5, 0.7, 0.3)->setAngle(0.4);
        for (int i = 0; i < 12; ++i) {
            dynamicCircle(1 + 0.55 * (i % 4), -3 - 0.6 * (i / 4), 0.25 + 0.02 * (i % 3));
        }

        // A pendulum of three links on revolute joints, the last one limited and driven.
        PhBody* anchor = body(PhBody::ph_staticBody, 4, -10);
        box(anchor, 0.2, 0.2, 0);
        PhBody* previous = anchor;
        joints::PhRevoluteJoint* lastHinge = nullptr;
        for (int i = 0; i < 3; ++i) {
            PhBody* link = dynamicBox(4.5 + i, -10, 0.5, 0.1);
            joints::PhRevoluteJointDef def;
            def.initialize(previous, link, PhVec2(4 + i, -10));
            if (i == 2) {
                def.enableLimit = true;
                def.lowerAngle = -0.5;
                def.upperAngle = 0.5;
                def.enableMotor = true;
                def.motorSpeed = 1;
                def.maxMotorTorque = 5;
            }
            lastHinge = static_cast<joints::PhRevoluteJoint*>(world->createJoint(def));
            previous = link;
        }
        // A slider on a prismatic joint, geared to the first hinge's partner by a revolute wheel.
        PhBody* slider = dynamicBox(-3, -8, 0.4, 0.2);
        joints::PhPrismaticJointDef prismatic;
        prismatic.initialize(groundBody(), slider, PhVec2(-3, -8), PhVec2(1, 0));
        prismatic.enableLimit = true;
        prismatic.lowerTranslation = -2;
        prismatic.upperTranslation = 2;
        auto* prismaticJoint = world->createJoint(prismatic);
        PhBody* wheel = dynamicCircle(-3, -6, 0.5);
        joints::PhRevoluteJointDef axle;
        axle.initialize(groundBody(), wheel, PhVec2(-3, -6));
        auto* axleJoint = world->createJoint(axle);
        joints::PhGearJointDef gear;
        gear.bodyA = wheel;
        gear.bodyB = slider;
        gear.joint1 = axleJoint;
        gear.joint2 = prismaticJoint;
        gear.ratio = 2;
        world->createJoint(gear);
        // Two boxes on a pulley, a springy distance pair, a welded pair, a wheel on a line joint, a
        // box held by friction.
        PhBody* left = dynamicBox(8, -6, 0.3, 0.3);
        PhBody* right = dynamicBox(10, -6, 0.3, 0.6);
        joints::PhPulleyJointDef pulley;
        pulley.initialize(left, right, PhVec2(8, -9), PhVec2(10, -9), PhVec2(8, -6), PhVec2(10, -6), 1.5);
        world->createJoint(pulley);
        PhBody* d1 = dynamicCircle(-1, -7, 0.3);
        PhBody* d2 = dynamicBox(0.5, -7, 0.3, 0.3);
        joints::PhDistanceJointDef distance;
        distance.initialize(d1, d2, PhVec2(-1, -7), PhVec2(0.5, -7));
        distance.frequencyHz = 4;
        distance.dampingRatio = 0.5;
        world->createJoint(distance);
        PhBody* w1 = dynamicBox(-10, -4, 0.4, 0.4);
        PhBody* w2 = dynamicCircle(-9.4, -4, 0.3);
        joints::PhWeldJointDef weld;
        weld.initialize(w1, w2, PhVec2(-9.7, -4));
        world->createJoint(weld);
        PhBody* cart = dynamicBox(6, -3, 0.6, 0.2);
        PhBody* tyre = dynamicCircle(6, -2.5, 0.3);
        joints::PhLineJointDef line;
        line.initialize(cart, tyre, PhVec2(6, -2.5), PhVec2(0, 1));
        line.enableLimit = true;
        line.lowerTranslation = -0.2;
        line.upperTranslation = 0.2;
        world->createJoint(line);
        PhBody* dragged = dynamicBox(-5, -1, 0.4, 0.4);
        joints::PhFrictionJointDef friction;
        friction.initialize(groundBody(), dragged, PhVec2(-5, -1));
        friction.maxForce = 2;
        friction.maxTorque = 1;
        world->createJoint(friction);
        ASSERT_NE(lastHinge, nullptr);

        // The bullet: fast enough to cross a box in one step.
        PhBody* bullet = dynamicCircle(-13, -3, 0.1);
        bullet->setBullet(true);
        bullet->setLinearVelocity(PhVec2(120, 8));
    }
    PhBody* groundBody() { return world->getGroundBody(); }

    // Islands of many contacts, where the contact solver takes independent constraints side by side: a
    // pyramid of boxes on a floor placed at x = -0, a heap of circles against a wall, and a kinematic
    // platform carrying two boxes.
    void buildStackScene() {
        PhBody* floor = body(PhBody::ph_staticBody, -0.0, 0);
        box(floor, 12, 0.5, 0);
        PhBody* wall = body(PhBody::ph_staticBody, 9, -4);
        box(wall, 0.5, 4, 0);
        constexpr int rows = 8;
        for (int row = 0; row < rows; ++row) {
            for (int i = 0; i < rows - row; ++i) {
                PhBody* b = dynamicBox(-4 + (i - (rows - row - 1) * 0.5) * 1.02, -1.005 - row * 1.005);
                b->getFixtureList()->setFriction(0.6);
            }
        }
        for (int i = 0; i < 24; ++i) {
            dynamicCircle(5 + 0.52 * (i % 6), -0.8 - 0.55 * (i / 6), 0.25 + 0.01 * (i % 2));
        }
        PhBody* platform = body(PhBody::ph_kinematicBody, -9, -6);
        box(platform, 1.5, 0.2, 0);
        platform->setLinearVelocity(PhVec2(0.5, 0));
        platform->setAngularVelocity(0.05);
        dynamicBox(-9.4, -6.75, 0.5, 0.5);
        dynamicBox(-8.3, -6.75, 0.5, 0.5);
    }
};

// What the world computed for the scene before any work on its speed: a faster step must give the same
// bits. Change the value only with a change meant to alter the results.
constexpr std::uint64_t mixedSceneHash = 0x9c67ecbd17342230ull;

TEST_F(PhWorldDeterminismTest, AMixedSceneStepsToTheSameBitsAsBefore) {
    buildMixedScene();
    ASSERT_EQ(world->getJointCount(), 11);
    run(400);
    const std::uint64_t h = hashBodies(*world);
    EXPECT_EQ(h, mixedSceneHash) << "hash now 0x" << std::hex << h;
}

// As mixedSceneHash, for the stack scene.
constexpr std::uint64_t stackSceneHash = 0x6b6d674c8671e46full;

TEST_F(PhWorldDeterminismTest, AStackOfBoxesAndCirclesStepsToTheSameBitsAsBefore) {
    buildStackScene();
    run(300);
    const std::uint64_t h = hashBodies(*world);
    EXPECT_EQ(h, stackSceneHash) << "hash now 0x" << std::hex << h;
}

} // namespace
} // namespace physics::dynamics::test
