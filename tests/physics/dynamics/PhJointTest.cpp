/*
 * Checks the values a bare joint gives without a concrete type, and how a joint follows the state
 * of its two bodies. The joint between two boxes is built first; then one body's active or awake
 * flag is changed and a step shows the effect.
 */
#include "physics/dynamics/joints/PhJoint.h"

#include "physics/dynamics/DynamicsTestSupport.h"

namespace physics::dynamics::test {
namespace {

class PhJointTest : public WorldTest {};

TEST_F(PhJointTest, TheBaseHasNoAnchorsAndNeverConverges) {
    joints::PhJointDef def;
    EXPECT_EQ(def.type, joints::PhJoint::e_unknownJoint);
    EXPECT_FALSE(def.collideConnected);
    EXPECT_EQ(def.ID, 0);
    // An unknown type matches no concrete joint, so the factory gives null; the test below
    // constructs the base directly instead.
    EXPECT_EQ(joints::PhJoint::create(def), nullptr);

    def.bodyA = body(PhBody::ph_dynamicBody, 0, 0);
    def.bodyB = body(PhBody::ph_dynamicBody, 1, 0);
    def.ID = 7;
    def.userData = 5;
    joints::PhJoint base(def);
    EXPECT_EQ(base.ID, 0); // the engine writes it after creating the joint
    EXPECT_EQ(base.getAnchorA(), PhVec2(0, 0));
    EXPECT_EQ(base.getReactionForce(100), PhVec2(0, 0));
    EXPECT_EQ(base.getReactionTorque(100), 0);
    EXPECT_FALSE(base.solvePositionConstraints(0.2));
    EXPECT_EQ(std::any_cast<int>(base.getUserData()), 5);
    EXPECT_EQ(base.m_edgeA.joint, nullptr); // edges are made, not linked
}

TEST_F(PhJointTest, AJointIsActiveOnlyWithBothBodiesActive) {
    PhBody* a = dynamicBox(0, 0);
    PhBody* b = dynamicBox(5, 0);
    auto* j = static_cast<TestJoint*>(joint(a, b));
    EXPECT_TRUE(j->isActive());
    run(1);
    EXPECT_EQ(j->inits, 1);
    b->setAlwaysActive(true); // so that the activation rectangle leaves it inactive
    b->setActive(false);
    EXPECT_FALSE(j->isActive());
    // The count was 1 after the first step, so a second initialisation would make it 2.
    run(1);
    EXPECT_EQ(j->inits, 1); // left out of the island of a
}

TEST_F(PhJointTest, AJointWakesASleepingPartnerIntoTheIsland) {
    PhBody* a = dynamicBox(0, 0);
    PhBody* b = dynamicBox(5, 0);
    joint(a, b);
    // Only b is put to sleep; a is left alone, so the step can reach b through the joint.
    b->setAwake(false);
    run(1);
    EXPECT_TRUE(b->isAwake());
}

} // namespace
} // namespace physics::dynamics::test
