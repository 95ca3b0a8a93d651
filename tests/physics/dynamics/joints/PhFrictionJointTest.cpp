/*
 * Checks the friction joint in two ways: by stepping a world and watching the box slow down, and
 * by calling the joint's solver phases by hand to read its impulses after one step. SetUp makes a
 * floor and a box, and brake joins them with the force and torque limits a test asks for. The
 * expected values follow from a step of 0.01 s: a limit turns into a largest impulse of 0.01 times
 * itself. Where the phases are called by hand, initVelocityConstraints comes before
 * solveVelocityConstraints.
 */
#include "physics/dynamics/joints/PhFrictionJoint.h"

#include "physics/common/PhSettings.h"
#include "physics/dynamics/joints/JointTestSupport.h"
#include "physics/dynamics/joints/PhFrictionJointDef.h"

#include <cmath>

namespace physics::dynamics::joints::test {
namespace {

using common::PhSettings;

// Top-down: no gravity, a 1 kg unit box over a static floor, held back at its centre.
class PhFrictionJointTest : public JointWorldTest {
protected:
    void SetUp() override {
        JointWorldTest::SetUp();
        // The world is replaced before the bodies are made, because the bodies have to belong to
        // the world that run steps.
        world = std::make_unique<PhWorld>(PhVec2(0, 0), false);
        floor = staticBody(0, 0);
        puck = dynamicBox(1, 1);
    }
    PhFrictionJoint* brake(double maxForce, double maxTorque) {
        PhFrictionJointDef def;
        // The anchor is the box's own centre, so spin does not move the anchor and the linear and
        // angular parts can be checked apart.
        def.initialize(floor, puck, puck->getPosition());
        def.maxForce = maxForce;
        def.maxTorque = maxTorque;
        return create<PhFrictionJoint>(def);
    }

    PhBody* floor = nullptr;
    PhBody* puck = nullptr;
};

TEST_F(PhFrictionJointTest, ANewDefinitionHasNoForceAndNoTorque) {
    PhFrictionJointDef def;
    EXPECT_EQ(def.type, PhJoint::e_frictionJoint);
    EXPECT_EQ(def.localAnchorA, PhVec2(0, 0));
    EXPECT_EQ(def.localAnchorB, PhVec2(0, 0));
    EXPECT_EQ(def.maxForce, 0.0);
    EXPECT_EQ(def.maxTorque, 0.0);
}

TEST_F(PhFrictionJointTest, InitializeCopiesTheAnchorsOutOfThePool) {
    PhFrictionJointDef def;
    def.initialize(floor, puck, PhVec2(2, 3));
    // Overwrites every vector of the pool. An anchor that still pointed into the pool would now
    // read (7, 7).
    for (int i = 0; i < PhVec2::poolCapacity; ++i) {
        PhVec2::getFromPool().set(7, 7);
    }
    EXPECT_EQ(def.localAnchorA, PhVec2(2, 3));
    // The box stands at (1, 1), so the world point (2, 3) is (1, 2) in its own frame.
    EXPECT_EQ(def.localAnchorB, PhVec2(1, 2));
}

// A force of 1 N slows the 1 kg box by 1 m/s each second; a torque of 0.1 slows its spin by 0.1 / I with
// I = 1/6 for the unit box, 0.6 rad/s each second. Both stop and stay stopped.
TEST_F(PhFrictionJointTest, TheJointBrakesTheBodyAtItsLargestForceAndTorque) {
    PhFrictionJoint* j = brake(1, 0.1);
    puck->setLinearVelocity(PhVec2(2, 0));
    puck->setAngularVelocity(3);
    // 100 steps make one second: the speed falls from 2 to 1 and the spin from 3 to 2.4.
    run(100);
    EXPECT_NEAR(puck->getLinearVelocity().x, 1, 1e-9);
    EXPECT_NEAR(puck->getLinearVelocity().y, 0, 1e-12);
    EXPECT_NEAR(puck->getAngularVelocity(), 3 - 0.6, 1e-9);
    // The argument is the inverse of the time step: an impulse of 0.01 per step times 100 gives
    // the full 1 N, negative because it works against the motion.
    EXPECT_NEAR(j->getReactionForce(100).x, -1, 1e-9);
    EXPECT_NEAR(j->getReactionTorque(100), -0.1, 1e-9);
    // Five more seconds are enough for both: the speed needs 1 / 1 = 1 s to reach zero, the spin
    // 2.4 / 0.6 = 4 s.
    run(500);
    EXPECT_NEAR(puck->getLinearVelocity().length(), 0, 1e-12);
    EXPECT_NEAR(puck->getAngularVelocity(), 0, 1e-12);
    // Braking from 2 m/s at 1 m/s² takes 2² / 2 = 2 m. Summing the already braked speed of each
    // step gives 1.99 m, which the tolerance allows for.
    EXPECT_NEAR(puck->getPosition().x, 1 + 2, 0.02);
}

TEST_F(PhFrictionJointTest, WithoutForceAndTorqueTheJointAppliesNothing) {
    PhFrictionJoint* j = brake(0, 0);
    puck->setLinearVelocity(PhVec2(2, 1));
    puck->setAngularVelocity(3);
    run(10);
    // Exact comparison is meant here: with both limits at 0 not even a rounding error may reach
    // the velocities.
    EXPECT_EQ(puck->getLinearVelocity(), PhVec2(2, 1));
    EXPECT_EQ(puck->getAngularVelocity(), 3);
    EXPECT_EQ(j->m_linearImpulse, PhVec2(0, 0));
    EXPECT_EQ(j->m_angularImpulse, 0);
}

TEST_F(PhFrictionJointTest, TheLinearImpulseIsCappedByItsLengthTheAngularByItsValue) {
    PhFrictionJoint* j = brake(5, 2);
    puck->setLinearVelocity(PhVec2(30, 40));
    puck->setAngularVelocity(-50);
    j->initVelocityConstraints(engineStep());
    j->solveVelocityConstraints(engineStep());
    // Stopping 1 kg at 50 m/s would take an impulse of 50, far above the cap of 0.05.
    EXPECT_NEAR(j->m_linearImpulse.length(), 0.01 * 5, 1e-15);
    // The cap shortens the vector and keeps its direction, 30 / 40 = 0.75. Capping x and y
    // separately would give a ratio of 1.
    EXPECT_NEAR(j->m_linearImpulse.x / j->m_linearImpulse.y, 0.75, 1e-12);
    // The spin is negative, so the capped impulse is positive.
    EXPECT_EQ(j->m_angularImpulse, 0.01 * 2);
    j->setMaxForce(6);
    j->setMaxTorque(7);
    EXPECT_EQ(j->getMaxForce(), 6);
    EXPECT_EQ(j->getMaxTorque(), 7);
}

// Anchored off the centre, the spin moves the anchor: the linear part sees the spin that the angular part
// has already braked.
TEST_F(PhFrictionJointTest, TheLinearPartSeesTheSpinTheAngularPartLeft) {
    PhFrictionJointDef def;
    // The anchor lies 0.5 to the right of the centre, so a spin of 2 moves it at 1 m/s. If the
    // linear part ran first, it would push the box sideways to stop that motion.
    def.initialize(floor, puck, PhVec2(1.5, 1));
    // Limits this high allow an impulse of 10 per step, so neither cap takes part in the result.
    def.maxForce = 1000;
    def.maxTorque = 1000;
    auto* j = create<PhFrictionJoint>(def);
    puck->setAngularVelocity(2);
    j->initVelocityConstraints(engineStep());
    j->solveVelocityConstraints(engineStep());
    EXPECT_NEAR(puck->getAngularVelocity(), 0, 1e-12);
    EXPECT_NEAR(puck->getLinearVelocity().length(), 0, 1e-12);
}

TEST_F(PhFrictionJointTest, WarmStartingScalesAndAppliesBothImpulsesAndItsAbsenceClearsThem) {
    PhFrictionJoint* j = brake(1, 1);
    j->m_linearImpulse.set(0.2, 0);
    j->m_angularImpulse = 0.1;
    // The second argument is the ratio that scales the stored impulses: 0.2 becomes 0.1 and 0.1
    // becomes 0.05 before they are applied to the box.
    j->initVelocityConstraints(engineStep(true, 0.5));
    EXPECT_EQ(j->m_linearImpulse, PhVec2(0.1, 0));
    EXPECT_EQ(j->m_angularImpulse, 0.05);
    EXPECT_NEAR(puck->getLinearVelocity().x, 0.1, 1e-15);
    EXPECT_NEAR(puck->getAngularVelocity(), 0.05 * puck->m_invI, 1e-12);
    j->initVelocityConstraints(engineStep(false));
    EXPECT_EQ(j->m_linearImpulse, PhVec2(0, 0));
    EXPECT_EQ(j->m_angularImpulse, 0);
    // The joint has no position error to correct, so the position step reports success at once and
    // leaves the box where it was.
    EXPECT_TRUE(j->solvePositionConstraints(PhSettings::ph_contactBaumgarte));
    EXPECT_EQ(puck->getPosition(), PhVec2(1, 1));
}

} // namespace
} // namespace physics::dynamics::joints::test
