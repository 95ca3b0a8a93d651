/*
 * Checks the joint that holds two bodies rigidly together, in position and in relative angle. The
 * tests that run the world look at drift and at the reaction once gravity has acted; the others
 * call the set-up or the position solver directly and compare exact values. The joint keeps one
 * accumulated impulse, m_impulse, whose x and y hold the anchors together and whose z holds the
 * angle, and the reaction values are read from it.
 */
#include "physics/dynamics/joints/PhWeldJoint.h"

#include "physics/common/PhSettings.h"
#include "physics/common/math/PhVec3.h"
#include "physics/dynamics/joints/JointTestSupport.h"
#include "physics/dynamics/joints/PhWeldJointDef.h"

#include <algorithm>
#include <cmath>

namespace physics::dynamics::joints::test {
namespace {

using common::PhSettings;
using common::math::PhVec3;

class PhWeldJointTest : public JointWorldTest {};

TEST_F(PhWeldJointTest, ANewDefinitionHoldsAngleZero) {
    PhWeldJointDef def;
    EXPECT_EQ(def.type, PhJoint::e_weldJoint);
    EXPECT_EQ(def.localAnchorA, PhVec2(0, 0));
    EXPECT_EQ(def.localAnchorB, PhVec2(0, 0));
    EXPECT_EQ(def.referenceAngle, 0);
}

TEST_F(PhWeldJointTest, InitializeTakesTheReferenceAngleAndOneWorldPoint) {
    PhBody* a = body(PhBody::ph_dynamicBody, 0, 0, 0.5);
    PhBody* b = body(PhBody::ph_dynamicBody, 2, 1, 0.2);
    PhWeldJointDef def;
    def.initialize(a, b, PhVec2(1, 1));
    // The sign follows B's angle minus A's: 0.2 - 0.5 = -0.3. The joint keeps this difference and
    // does not turn the bodies parallel.
    EXPECT_NEAR(def.referenceAngle, -0.3, 1e-15);
    auto* j = create<PhWeldJoint>(def);
    const PhVec2 pa = j->getAnchorA();
    const PhVec2 pb = j->getAnchorB();
    EXPECT_NEAR(pa.x, 1, 1e-12);
    EXPECT_NEAR(pa.y, 1, 1e-12);
    EXPECT_NEAR(pb.x, 1, 1e-12);
    EXPECT_NEAR(pb.y, 1, 1e-12);
}

// A beam welded to a falling box: under gravity the pair falls and tumbles as one body.
TEST_F(PhWeldJointTest, TwoWeldedBodiesStayTogether) {
    PhBody* box = dynamicBox(0, 0);
    PhBody* beam = dynamicBox(1.5, 0, 1, 0.1, 0.2);
    // Only the box is given a spin, so the beam can take part in it only through the weld.
    box->setAngularVelocity(2);
    PhWeldJointDef def;
    def.initialize(box, beam, PhVec2(0.5, 0));
    auto* j = create<PhWeldJoint>(def);
    double worstGap = 0;
    double worstAngle = 0;
    for (int i = 0; i < 200; ++i) {
        run(1);
        worstGap = std::max(worstGap, (j->getAnchorB() - j->getAnchorA()).length());
        // The beam starts 0.2 rad ahead of the box, so that offset is taken off before the drift
        // is measured.
        worstAngle = std::max(worstAngle, std::abs(beam->getAngle() - box->getAngle() - 0.2));
    }
    EXPECT_LT(worstGap, 0.01);
    EXPECT_LT(worstAngle, 0.01);
    // 200 steps last 2 s, and free fall under a gravity of 10 covers about 20 in that time.
    // Passing 15 shows that the pair really fell while the joint was being measured.
    EXPECT_GT(box->getPosition().y, 15);
    EXPECT_NEAR(box->getAngularVelocity(), beam->getAngularVelocity(), 1e-6);
}

TEST_F(PhWeldJointTest, OnePositionIterationRemovesTheWholeAngularError) {
    // The world is replaced before the bodies are made, since they must belong to the world
    // without gravity.
    world = std::make_unique<PhWorld>(PhVec2(0, 0), false);
    PhBody* a = staticBody(0, 0);
    PhBody* b = dynamicBox(0, 0);
    PhWeldJointDef def;
    def.initialize(a, b, PhVec2(0, 0));
    auto* j = create<PhWeldJoint>(def);
    b->setAngle(0.1);
    // The result is false because the error on entry, 0.1 rad, was beyond the slop, even though
    // this same call removes it. Unlike the revolute joint's limit, the weld corrects the angle
    // without a cap for one call.
    EXPECT_FALSE(j->solvePositionConstraints(PhSettings::ph_contactBaumgarte));
    EXPECT_NEAR(b->getAngle(), 0, 1e-15);
    // Within the slops before the correction: true.
    b->setAngle(0.03);
    EXPECT_TRUE(j->solvePositionConstraints(PhSettings::ph_contactBaumgarte));
    // An offset of 0.006 is just outside the linear slop, so the call reports false and then moves
    // the body back. The anchors are at the centres, so this correction needs no turning.
    b->setPosition(PhVec2(0.006, 0));
    EXPECT_FALSE(j->solvePositionConstraints(PhSettings::ph_contactBaumgarte));
    EXPECT_NEAR(b->getPosition().x, 0, 1e-15);
}

TEST_F(PhWeldJointTest, TheReactionIsTheAccumulatedImpulse) {
    PhBody* wall = staticBody(0, 0);
    // The shelf is centred at x = 1 with half-width 1, so its left end meets the wall anchor and
    // its weight acts on a lever arm of 1.
    PhBody* shelf = dynamicBox(1, 0, 1, 0.1);
    PhWeldJointDef def;
    def.initialize(wall, shelf, PhVec2(0, 0));
    auto* j = create<PhWeldJoint>(def);
    run(50);
    EXPECT_EQ(j->getReactionForce(100), PhVec2(100 * j->m_impulse.x, 100 * j->m_impulse.y));
    EXPECT_EQ(j->getReactionTorque(100), 100 * j->m_impulse.z);
    // The wall holds the shelf's weight and the torque of its weight about the anchor.
    EXPECT_NEAR(j->getReactionForce(100).y, -shelf->getMass() * 10, 1e-6);
    EXPECT_NEAR(j->getReactionTorque(100), -shelf->getMass() * 10 * 1, 1e-6);
}

TEST_F(PhWeldJointTest, WarmStartingScalesTheImpulseAndItsAbsenceClearsIt) {
    PhBody* a = staticBody(0, 0);
    PhBody* b = dynamicBox(1, 0);
    PhWeldJointDef def;
    def.initialize(a, b, PhVec2(0, 0));
    auto* j = create<PhWeldJoint>(def);
    // No step has run, so the impulse is set by hand to give warm starting something to scale: (1,
    // 2, 3) times 0.5 is (0.5, 1, 1.5).
    j->m_impulse.set(1, 2, 3);
    j->initVelocityConstraints(engineStep(true, 0.5));
    EXPECT_EQ(j->m_impulse, PhVec3(0.5, 1, 1.5));
    j->initVelocityConstraints(engineStep(false));
    EXPECT_EQ(j->m_impulse, PhVec3(0, 0, 0));
}

} // namespace
} // namespace physics::dynamics::joints::test
