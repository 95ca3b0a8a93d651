/*
 * Solves hand-built islands and checks what a step does to bodies, joints and sleep times. An
 * island is used in a fixed order: initialize sets its capacities, clear empties it, bodies and
 * joints are added, and solve advances them by one step. Rest time is stored in the body and not
 * in the island, so it adds up over calls that build the island anew. The last test lets a world
 * do the solving and reads the impulses reported.
 */
#include "physics/dynamics/PhIsland.h"

#include "physics/dynamics/DynamicsTestSupport.h"
#include "physics/dynamics/contacts/PhContactSolver.h"

namespace physics::dynamics::test {
namespace {

class PhIslandTest : public WorldTest {
protected:
    // inv_dt has to match dt. The iteration counts of 3 are the numbers the joint test expects.
    PhTimeStep stepOf(double dt = 0.01) {
        PhTimeStep step;
        step.dt = dt;
        step.inv_dt = 1 / dt;
        step.dtRatio = 1;
        step.velocityIterations = 3;
        step.positionIterations = 3;
        step.warmStarting = true;
        return step;
    }
    // The capacity is 4 bodies, so a longer list does not fit. With no contacts or joints added, a
    // body answers to gravity, its own force, damping and the limits alone.
    void solveAlone(std::initializer_list<PhBody*> bodies, const PhVec2& gravity, bool allowSleep = false) {
        island.initialize(4, 4, 4, nullptr, &solver);
        island.clear();
        for (PhBody* b : bodies) {
            island.addBody(b);
        }
        island.solve(stepOf(), gravity, allowSleep);
    }
    PhIsland island;
    contacts::PhContactSolver solver;
};

TEST_F(PhIslandTest, GravityForceAndDamping) {
    PhBody* plain = body(PhBody::ph_dynamicBody, 0, 0);
    PhBody* floating = body(PhBody::ph_dynamicBody, 0, 0);
    floating->setIgnoreGravity(true);
    floating->m_force.set(4, 0);
    // Gravity adds 0.01 * 10 = 0.1 to the first body. The second ignores it and gets step *
    // inverse mass * force = 0.01 * 1 * 4 = 0.04.
    solveAlone({plain, floating}, PhVec2(0, 10));
    EXPECT_EQ(plain->getLinearVelocity(), PhVec2(0, 0.01 * 10));
    EXPECT_EQ(floating->getLinearVelocity(), PhVec2(0.01 * 1 * 4, 0));

    // The factor is 1 - 0.01 * damping, held between 0 and 1: 1000 would give -9 and is raised to
    // 0, -5 would give 1.05 and is cut to 1, and 50 gives 0.5.
    struct Case {
        double damping, factor;
    } cases[] = {{100, 0}, {1000, 0}, {-5, 1}, {50, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damping);
        PhBody* b = body(PhBody::ph_dynamicBody, 0, 0);
        b->setLinearVelocity(PhVec2(2, 0));
        b->setAngularVelocity(2);
        b->setLinearDamping(c.damping);
        b->setAngularDamping(c.damping);
        solveAlone({b}, PhVec2(0, 0));
        EXPECT_EQ(b->getLinearVelocity().x, 2 * c.factor);
        EXPECT_EQ(b->getAngularVelocity(), 2 * c.factor);
    }
}

// Gravity, force and damping are all present and must be skipped for a kinematic body, while the
// move of 1 * 0.01 still happens.
TEST_F(PhIslandTest, KinematicBodiesKeepTheirVelocityAndMove) {
    PhBody* k = body(PhBody::ph_kinematicBody, 0, 0);
    k->setLinearVelocity(PhVec2(1, 0));
    k->m_force.set(5, 5);
    k->setLinearDamping(10);
    solveAlone({k}, PhVec2(0, 10));
    EXPECT_EQ(k->getLinearVelocity(), PhVec2(1, 0));
    EXPECT_EQ(k->getPosition(), PhVec2(0.01, 0));
}

// A body may move 2 per step, which at 0.01 s is a speed of 200: 300 is cut back and 200 itself
// passes. Turning is limited to a quarter turn per step, pi / 2 / 0.01 = 157.08. Both limits keep
// the sign.
TEST_F(PhIslandTest, MotionPerStepIsLimited) {
    struct Case {
        double speed, expected;
    } cases[] = {{300, 200}, {200, 200}, {-300, -200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        PhBody* b = body(PhBody::ph_dynamicBody, 0, 0);
        b->setLinearVelocity(PhVec2(c.speed, 0));
        solveAlone({b}, PhVec2(0, 0));
        EXPECT_EQ(b->getLinearVelocity().x, c.expected);
    }
    PhBody* spinner = body(PhBody::ph_dynamicBody, 0, 0);
    spinner->setAngularVelocity(-200);
    solveAlone({spinner}, PhVec2(0, 0));
    EXPECT_EQ(spinner->getAngularVelocity(), -157.07963267948966);
}

TEST_F(PhIslandTest, JointsAreAskedEveryPositionIterationUntilAllConverge) {
    PhBody* a = body(PhBody::ph_dynamicBody, 0, 0);
    PhBody* b = body(PhBody::ph_dynamicBody, 1, 0);
    joints::PhJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    TestJoint stubborn(def);
    // One joint that does not converge uses up all 3 position iterations, and the willing one is
    // asked along with it each time. A willing joint alone ends the loop after its first answer.
    stubborn.converges = false;
    TestJoint willing(def);
    island.initialize(2, 0, 2, nullptr, &solver);
    island.clear();
    island.addBody(a);
    island.addBody(b);
    island.addJoint(&stubborn);
    island.addJoint(&willing);
    island.solve(stepOf(), PhVec2(0, 0), false);
    EXPECT_EQ(stubborn.inits, 1);
    EXPECT_EQ(stubborn.velocitySolves, 3);
    EXPECT_EQ(stubborn.positionSolves, 3);
    EXPECT_EQ(willing.positionSolves, 3);

    TestJoint alone(def);
    // clear is enough before building the next island, since the capacities from initialize still
    // hold.
    island.clear();
    island.addBody(a);
    island.addJoint(&alone);
    island.solve(stepOf(), PhVec2(0, 0), false);
    EXPECT_EQ(alone.positionSolves, 1);
}

TEST_F(PhIslandTest, AnIslandSleepsOnlyWhenEveryBodyHasRestedLongEnough) {
    PhBody* ground = body(PhBody::ph_staticBody, 0, 0);
    PhBody* a = body(PhBody::ph_dynamicBody, 0, 0);
    PhBody* b = body(PhBody::ph_dynamicBody, 0, 0);
    // 49 steps reach 0.49 s, just short of the 0.5 s needed. The next one puts the whole island to
    // sleep, static body included.
    for (int i = 0; i < 49; ++i) {
        solveAlone({ground, a, b}, PhVec2(0, 0), true);
    }
    EXPECT_TRUE(a->isAwake());
    solveAlone({ground, a, b}, PhVec2(0, 0), true); // 50 steps of 0.01: 0.5 s
    EXPECT_FALSE(a->isAwake());
    EXPECT_FALSE(b->isAwake());
    EXPECT_FALSE(ground->isAwake());

    a->setAwake(true);
    b->setAwake(true);
    // The rest time of a body that may not sleep is held at 0, and that keeps a awake too,
    // although a has rested for longer than 0.5 s.
    b->setSleepingAllowed(false);
    for (int i = 0; i < 60; ++i) {
        solveAlone({a, b}, PhVec2(0, 0), true);
    }
    EXPECT_TRUE(a->isAwake());
    EXPECT_EQ(b->m_sleepTime, 0);

    // The engine's world never sleeps: rest times stay untouched.
    a->m_sleepTime = 0.25;
    solveAlone({a}, PhVec2(0, 0), false);
    EXPECT_EQ(a->m_sleepTime, 0.25);
}

// A body alone in its island takes a shorter way through solve than a body beside others; a static body
// in the island, which solve neither moves nor counts, sends its twin the long way. Both must end bit for
// bit alike.
TEST_F(PhIslandTest, ABodyAloneMovesAndSleepsAsInAnIslandWithOthers) {
    // The rows cover speeds over the limits (250 and -130 make about 282, above 200), motion slow
    // enough to count as rest, and bodies barred from sleep. endsAsleep is the state after 80
    // steps, well past the 50 that sleep takes.
    struct Case {
        const char* name;
        int type;
        PhVec2 velocity;
        double spin;
        PhVec2 force;
        double torque;
        double damping;
        bool ignoreGravity;
        bool sleepingAllowed;
        bool worldSleeps;
        bool endsAsleep;
    } cases[] = {
        {"falling", PhBody::ph_dynamicBody, {0.3, -1.7}, 0.2, {0, 0}, 0, 0, false, true, false, false},
        {"pushed", PhBody::ph_dynamicBody, {1, 2}, 0, {3.5, -0.25}, 0.75, 0, true, true, false, false},
        {"damped", PhBody::ph_dynamicBody, {-4, 9}, 3, {0, 0}, 0, 2.5, false, true, false, false},
        {"too fast", PhBody::ph_dynamicBody, {250, -130}, 0, {0, 0}, 0, 0, true, true, false, false},
        {"spinning too fast", PhBody::ph_dynamicBody, {0, 0}, -180, {0, 0}, 0, 0, true, true, false, false},
        {"resting, falls asleep", PhBody::ph_dynamicBody, {0, 0}, 0, {0, 0}, 0, 0, true, true, true, true},
        {"resting, may not sleep", PhBody::ph_dynamicBody, {0, 0}, 0, {0, 0}, 0, 0, true, false, true, false},
        {"slow, sleeps", PhBody::ph_dynamicBody, {0.004, 0}, 0.01, {0, 0}, 0, 0, true, true, true, true},
        {"kinematic", PhBody::ph_kinematicBody, {2, -1}, 0.5, {7, 7}, 1, 3, false, true, true, false},
    };
    const PhVec2 gravity(0.5, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhBody* bodies[2] = {};
        for (PhBody*& b : bodies) {
            b = body(c.type, 1.25, -3.5);
            box(b, 0.5, 0.25);
            b->setLinearVelocity(c.velocity);
            b->setAngularVelocity(c.spin);
            b->setLinearDamping(c.damping);
            b->setAngularDamping(c.damping);
            b->setIgnoreGravity(c.ignoreGravity);
            b->setSleepingAllowed(c.sleepingAllowed);
        }
        PhBody* alone = bodies[0];
        PhBody* beside = bodies[1];
        PhBody* anchor = body(PhBody::ph_staticBody, 0, 0);
        for (int i = 0; i < 80; ++i) {
            SCOPED_TRACE(i);
            // Set on both twins before either is solved, so that they start each step from equal
            // input.
            for (PhBody* b : bodies) {
                b->m_force = c.force;
                b->m_torque = c.torque;
            }
            solveAlone({alone}, gravity, c.worldSleeps);
            solveAlone({anchor, beside}, gravity, c.worldSleeps);
            // ASSERT ends the test at the first step that differs, and the traces name the case
            // and the step.
            ASSERT_EQ(alone->getPosition(), beside->getPosition());
            ASSERT_EQ(alone->getAngle(), beside->getAngle());
            ASSERT_EQ(alone->getLinearVelocity(), beside->getLinearVelocity());
            ASSERT_EQ(alone->getAngularVelocity(), beside->getAngularVelocity());
            ASSERT_EQ(alone->m_sweep.c0, beside->m_sweep.c0);
            ASSERT_EQ(alone->m_sweep.a0, beside->m_sweep.a0);
            ASSERT_EQ(alone->getTransform().R.col1, beside->getTransform().R.col1);
            ASSERT_EQ(alone->m_sleepTime, beside->m_sleepTime);
            ASSERT_EQ(alone->isAwake(), beside->isAwake());
        }
        // The twins could agree and both be wrong, so the outcome is also checked against the
        // table.
        EXPECT_EQ(alone->isAwake(), !c.endsAsleep);
    }
}

// s_impulse is static and holds what was reported last, so the scene has a single touching pair.
// The box rests on two points, and each must carry some load.
TEST_F(PhIslandTest, EveryContactOfTheIslandIsReported) {
    ground();
    dynamicBox(0, -0.99);
    run(2);
    EXPECT_EQ(PhIsland::s_impulse.normalImpulses.size(), 2u);
    EXPECT_GT(PhIsland::s_impulse.normalImpulses[0], 0);
    EXPECT_GT(PhIsland::s_impulse.normalImpulses[1], 0);
}

} // namespace
} // namespace physics::dynamics::test
