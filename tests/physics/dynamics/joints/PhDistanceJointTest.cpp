/*
 * Tests a joint that holds two anchor points a set distance apart, either as a rigid rod or, with
 * a non-zero frequency, as a damped spring. Some tests step a whole world and watch the motion.
 * Others call initVelocityConstraints first and then one solver method, to see the effect of a
 * single iteration. Expected values come from simple geometry and from the 0.01 s step.
 */
#include "physics/dynamics/joints/PhDistanceJoint.h"

#include "physics/common/PhSettings.h"
#include "physics/dynamics/joints/JointTestSupport.h"
#include "physics/dynamics/joints/PhDistanceJointDef.h"

#include <algorithm>
#include <cmath>

namespace physics::dynamics::joints::test {
namespace {

using common::PhSettings;

class PhDistanceJointTest : public JointWorldTest {
protected:
    double anchorDistance(PhDistanceJoint* j) { return (j->getAnchorB() - j->getAnchorA()).length(); }
};

TEST_F(PhDistanceJointTest, ANewDefinitionIsARigidRodOfLengthOne) {
    PhDistanceJointDef def;
    EXPECT_EQ(def.type, PhJoint::e_distanceJoint);
    EXPECT_EQ(def.length, 1.0);
    EXPECT_EQ(def.frequencyHz, 0);
    EXPECT_EQ(def.dampingRatio, 0);
    EXPECT_EQ(def.localAnchorA, PhVec2(0, 0));
    EXPECT_EQ(def.localAnchorB, PhVec2(0, 0));
    EXPECT_FALSE(def.collideConnected);
}

TEST_F(PhDistanceJointTest, InitializeMeasuresTheLengthAndMakesTheJointRigidAgain) {
    // The anchors given below are world points, (0, 0) and (3, 4), so the length is 5. Each local
    // anchor is its point less the body's position: (0 - 1, 0 - 2) and (3 - 4, 4 - 6), both (-1,
    // -2).
    PhBody* a = staticBody(1, 2);
    PhBody* b = dynamicCircle(4, 6);
    PhDistanceJointDef def;
    // Set to non-zero values first, so that the zeros afterwards must come from initialize.
    def.frequencyHz = 4;
    def.dampingRatio = 0.5;
    def.initialize(a, b, PhVec2(0, 0), PhVec2(3, 4));
    EXPECT_EQ(def.length, 5);
    EXPECT_EQ(def.frequencyHz, 0);
    EXPECT_EQ(def.dampingRatio, 0);
    EXPECT_EQ(def.localAnchorA, PhVec2(-1, -2));
    EXPECT_EQ(def.localAnchorB, PhVec2(-1, -2));
    // The anchors are the definition's own: later pool draws leave them alone.
    for (int i = 0; i < PhVec2::poolCapacity; ++i) {
        // One full round of the pool overwrites every shared vector, so an anchor that still
        // pointed into the pool would change.
        PhVec2::getFromPool();
    }
    EXPECT_EQ(def.localAnchorA, PhVec2(-1, -2));
}

TEST_F(PhDistanceJointTest, ARigidPendulumKeepsItsLength) {
    PhBody* pivot = staticBody(0, 0);
    PhBody* bob = dynamicCircle(3, 0);
    PhDistanceJointDef def;
    // The rod starts level at length 3 and the bob at rest, so it swings down under gravity. It
    // needs about one second to reach the bottom; the loop covers three.
    def.initialize(pivot, bob, PhVec2(0, 0), PhVec2(3, 0));
    auto* j = create<PhDistanceJoint>(def);
    ASSERT_NE(j, nullptr);
    double worst = 0;
    double lowest = 0;
    for (int i = 0; i < 300; ++i) {
        // Stepping one at a time lets the length be checked after every step, so a brief stretch
        // cannot go unseen.
        run(1);
        worst = std::max(worst, std::abs(anchorDistance(j) - 3));
        // y grows downwards, so the largest y is the lowest point; a perfect rod would reach 3.
        lowest = std::max(lowest, bob->getPosition().y);
    }
    EXPECT_LT(worst, 0.01);
    // It swung through the bottom of its arc.
    EXPECT_GT(lowest, 2.9);
}

TEST_F(PhDistanceJointTest, APositionIterationCorrectsAtMostTwoTenthsAndReportsTheRemainingError) {
    PhBody* a = staticBody(0, 0);
    PhBody* b = dynamicCircle(1.3, 0);
    PhDistanceJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.length = 1.0;
    auto* j = create<PhDistanceJoint>(def);
    // The position solver works with values prepared here, so this call has to come first, as it
    // does in a step.
    j->initVelocityConstraints(engineStep());
    EXPECT_FALSE(j->solvePositionConstraints(PhSettings::ph_contactBaumgarte));
    // The rod is 0.3 too long but one pass corrects at most 0.2. The static body cannot move, so
    // the other takes it all: 1.3 - 0.2 = 1.1.
    EXPECT_NEAR(b->getPosition().x, 1.1, 1e-12);
    EXPECT_EQ(a->getPosition(), PhVec2(0, 0));
    // This pass removes the last 0.1 and still returns false: the answer is about the error it
    // found, not the one it left. Only the third call finds the length right and returns true.
    EXPECT_FALSE(j->solvePositionConstraints(PhSettings::ph_contactBaumgarte));
    EXPECT_NEAR(b->getPosition().x, 1.0, 1e-12);
    EXPECT_TRUE(j->solvePositionConstraints(PhSettings::ph_contactBaumgarte));
    EXPECT_EQ(j->m_u, PhVec2(1, 0));
}

TEST_F(PhDistanceJointTest, ASoftJointMakesNoPositionCorrection) {
    PhBody* a = staticBody(0, 0);
    PhBody* b = dynamicCircle(1.3, 0);
    PhDistanceJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    // Any frequency above zero makes the joint a spring. Its position pass reports success at
    // once, although the anchors are 0.3 beyond the default length of 1.
    def.frequencyHz = 2;
    auto* j = create<PhDistanceJoint>(def);
    j->initVelocityConstraints(engineStep());
    EXPECT_TRUE(j->solvePositionConstraints(PhSettings::ph_contactBaumgarte));
    EXPECT_EQ(b->getPosition(), PhVec2(1.3, 0));
}

// Without gravity a body on a 1 Hz spring stretched by 0.5 swings through the rest length to the far side
// about half a second later; with critical damping it creeps back without swinging through.
TEST_F(PhDistanceJointTest, WithFrequencyAndDampingTheJointIsASpring) {
    struct Case {
        const char* name;
        double dampingRatio;
    };
    for (const Case& c : {Case{"undamped", 0.0}, Case{"critical", 1.0}}) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so nothing from the undamped run reaches the damped one.
        world = std::make_unique<PhWorld>(PhVec2(0, 0), false);
        PhBody* a = staticBody(0, 0);
        PhBody* b = dynamicCircle(2.5, 0);
        PhDistanceJointDef def;
        def.bodyA = a;
        def.bodyB = b;
        def.length = 2;
        def.frequencyHz = 1;
        def.dampingRatio = c.dampingRatio;
        create<PhDistanceJoint>(def);
        double shortest = 10;
        int stepOfShortest = 0;
        // Counting from 1 makes i the number of steps taken; 100 steps are one second, a full
        // swing at 1 Hz.
        for (int i = 1; i <= 100; ++i) {
            run(1);
            if (b->getPosition().x < shortest) {
                shortest = b->getPosition().x;
                stepOfShortest = i;
            }
        }
        if (c.dampingRatio == 0) {
            // The far side comes after half a swing, 0.5 s or 50 steps.
            EXPECT_NEAR(stepOfShortest, 50, 5);
            // Without any loss it would reach 2 - 0.5 = 1.5. The limit of 1.7 leaves room for the
            // energy that stepping takes out of the swing.
            EXPECT_LT(shortest, 1.7);
            EXPECT_GT(shortest, 1.5);
        } else {
            // Critical damping may not carry the body past the rest length of 2, apart from a
            // small tolerance, and one second is enough to bring it close.
            EXPECT_GT(shortest, 1.99);
            EXPECT_LT(b->getPosition().x, 2.05);
        }
    }
}

TEST_F(PhDistanceJointTest, TurningTheSpringRigidCountsFromTheNextStep) {
    PhBody* a = staticBody(0, 0);
    PhBody* b = dynamicCircle(2.5, 0);
    PhDistanceJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.length = 2;
    def.frequencyHz = 1;
    auto* j = create<PhDistanceJoint>(def);
    run(1);
    // Non-zero because the spring is soft and stretched by 0.5 at the start of the step.
    EXPECT_NE(j->m_gamma, 0);
    EXPECT_NE(j->m_bias, 0);
    j->setFrequency(0);
    // The setting itself changes at once, but the softness and bias are worked out again only when
    // the next step prepares the joint.
    EXPECT_EQ(j->getFrequency(), 0);
    run(1);
    EXPECT_EQ(j->m_gamma, 0);
    EXPECT_EQ(j->m_bias, 0);
}

TEST_F(PhDistanceJointTest, AnchorsWithinTheSlopApplyNoImpulse) {
    PhBody* a = dynamicCircle(0, 0);
    // 0.004 is less than the slop of 0.005, too short to take a direction from.
    PhBody* b = dynamicCircle(0.004, 0);
    // The bodies separate at 2 m/s along x. A rod with a direction would act on that, so unchanged
    // velocities show that it did nothing.
    a->setLinearVelocity(PhVec2(-1, 0));
    b->setLinearVelocity(PhVec2(1, 0));
    PhDistanceJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    auto* j = create<PhDistanceJoint>(def);
    j->initVelocityConstraints(engineStep());
    j->solveVelocityConstraints(engineStep());
    // With a zero direction, any impulse applied along it would vanish as well.
    EXPECT_EQ(j->m_u, PhVec2(0, 0));
    EXPECT_EQ(j->m_impulse, 0);
    EXPECT_EQ(a->getLinearVelocity(), PhVec2(-1, 0));
    EXPECT_EQ(b->getLinearVelocity(), PhVec2(1, 0));
}

TEST_F(PhDistanceJointTest, TheFirstStepOfAWorldAppliesNoWarmStart) {
    PhBody* a = staticBody(0, 0);
    PhBody* b = dynamicCircle(1, 0);
    PhDistanceJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    auto* j = create<PhDistanceJoint>(def);
    // Planted as if left by an earlier step, so that its disappearance can be seen.
    j->m_impulse = 5;
    // The stored impulse is multiplied by the ratio of 0 before use, so no velocity is added.
    j->initVelocityConstraints(engineStep(true, 0));
    EXPECT_EQ(j->m_impulse, 0);
    EXPECT_EQ(b->getLinearVelocity(), PhVec2(0, 0));
    // A later step scales the impulse by dtRatio 1 and applies it along the rod.
    j->m_impulse = 0.5;
    j->initVelocityConstraints(engineStep(true, 1));
    EXPECT_EQ(b->getLinearVelocity(), PhVec2(0.5 * b->m_invMass, 0));
}

TEST_F(PhDistanceJointTest, TheReactionIsTheImpulseAlongTheRodAndThereIsNoTorque) {
    PhBody* pivot = staticBody(0, 0);
    PhBody* bob = dynamicCircle(0, 2);
    PhDistanceJointDef def;
    def.initialize(pivot, bob, PhVec2(0, 0), PhVec2(0, 2));
    auto* j = create<PhDistanceJoint>(def);
    run(20);
    // The argument is the step rate: impulse divided by 0.01 s gives force. The result is negative
    // in y, upwards, because the rod pulls the bob towards the pivot above it.
    const PhVec2 force = j->getReactionForce(100);
    EXPECT_EQ(force, PhVec2(100 * j->m_impulse * j->m_u.x, 100 * j->m_impulse * j->m_u.y));
    // The rod holds the hanging bob against its weight.
    EXPECT_NEAR(force.y, -bob->getMass() * 10, 0.05);
    EXPECT_EQ(j->getReactionTorque(100), 0);
    EXPECT_EQ(j->getAnchorA(), PhVec2(0, 0));
    EXPECT_EQ(j->getLength(), 2);
}

} // namespace
} // namespace physics::dynamics::joints::test
