/*
 * Checks the pulley joint, a rope from body A over two fixed ground anchors to body B that keeps
 * length 1 + ratio x length 2 from growing beyond a constant. The rope can only pull: once the sum
 * is shorter it goes slack and its impulse is cleared. Besides the rope itself, each side has a
 * largest length with a limit state and impulse of its own. Tests either let the world run or call
 * initVelocityConstraints and then the solvers; the last one compares the lines drawn for the
 * joint.
 */
#include "physics/dynamics/joints/PhPulleyJoint.h"

#include "physics/common/PhSettings.h"
#include "physics/dynamics/DynamicsTestSupport.h"
#include "physics/dynamics/PhDebugDraw.h"
#include "physics/dynamics/joints/JointTestSupport.h"
#include "physics/dynamics/joints/PhPulleyJointDef.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace physics::dynamics::joints::test {
namespace {

using common::PhSettings;

class PhPulleyJointTest : public JointWorldTest {
protected:
    // Body A (a 2-by-2 box, 4 kg) hangs 3 below ground anchor (-2, 0), body B (a 1-by-1 box, 1 kg) 3 below
    // ground anchor (2, 0).
    PhPulleyJoint* hang(double ratio) {
        PhBody* a = dynamicBox(-2, 3, 1, 1);
        PhBody* b = dynamicBox(2, 3);
        PhPulleyJointDef def;
        // Both sides are measured from these anchors, so the rope starts taut at lengths 3 and 3.
        def.initialize(a, b, PhVec2(-2, 0), PhVec2(2, 0), PhVec2(-2, 3), PhVec2(2, 3), ratio);
        return create<PhPulleyJoint>(def);
    }
};

TEST_F(PhPulleyJointTest, ANewDefinitionHasTwoGroundAnchorsAndLetsItsBodiesCollide) {
    PhPulleyJointDef def;
    EXPECT_EQ(def.type, PhJoint::e_pulleyJoint);
    EXPECT_EQ(def.groundAnchorA, PhVec2(-1, 1));
    EXPECT_EQ(def.groundAnchorB, PhVec2(1, 1));
    EXPECT_EQ(def.localAnchorA, PhVec2(-1, 0));
    EXPECT_EQ(def.localAnchorB, PhVec2(1, 0));
    EXPECT_EQ(def.ratio, 1);
    // The lengths have no useful default: initialize measures them, or the caller fills them in
    // before the joint is made.
    EXPECT_EQ(def.lengthA, 0);
    EXPECT_EQ(def.maxLengthA, 0);
    EXPECT_EQ(def.lengthB, 0);
    EXPECT_EQ(def.maxLengthB, 0);
    EXPECT_TRUE(def.collideConnected);
}

TEST_F(PhPulleyJointTest, InitializeMeasuresTheSidesAndLeavesEachSideItsShortestLength) {
    struct Case {
        double ratio;
        double constant;
        double maxLengthA;
        double maxLengthB;
    };
    // The constant is 3 + ratio x 3. Each largest length leaves the other side a length of 2: with
    // ratio 2, side A may reach 9 - 2 x 2 = 5 and side B (9 - 2) / 2 = 3.5.
    for (const Case& c : {Case{1, 6, 4, 4}, Case{2, 9, 5, 3.5}}) {
        SCOPED_TRACE(c.ratio);
        PhPulleyJoint* j = hang(c.ratio);
        EXPECT_EQ(j->m_constant, c.constant);
        EXPECT_EQ(j->m_maxLength1, c.maxLengthA);
        EXPECT_EQ(j->m_maxLength2, c.maxLengthB);
        EXPECT_EQ(j->getLength1(), 3);
        EXPECT_EQ(j->getLength2(), 3);
        EXPECT_EQ(j->getRatio(), c.ratio);
        EXPECT_EQ(j->getGroundAnchorA(), PhVec2(-2, 0));
        EXPECT_EQ(j->getGroundAnchorB(), PhVec2(2, 0));
        EXPECT_EQ(j->getAnchorA(), PhVec2(-2, 3));
        EXPECT_EQ(j->getAnchorB(), PhVec2(2, 3));
    }
}

TEST_F(PhPulleyJointTest, InitializeCopiesTheAnchorsOutOfThePool) {
    PhBody* a = dynamicBox(-2, 3);
    PhBody* b = dynamicBox(2, 3);
    PhPulleyJointDef def;
    def.initialize(a, b, PhVec2(-2, 0), PhVec2(2, 0), PhVec2(-2.5, 3), PhVec2(2, 3.5), 1);
    for (int i = 0; i < PhVec2::poolCapacity; ++i) {
        // Fills the pool with 9s, which would show up in an anchor that still referred to it.
        PhVec2::getFromPool().set(9, 9);
    }
    // Anchors are kept relative to their bodies: (-2.5, 3) on a body at (-2, 3) gives (-0.5, 0).
    // The ground anchors stay in world coordinates.
    EXPECT_EQ(def.localAnchorA, PhVec2(-0.5, 0));
    EXPECT_EQ(def.localAnchorB, PhVec2(0, 0.5));
    EXPECT_EQ(def.groundAnchorA, PhVec2(-2, 0));
    EXPECT_EQ(def.groundAnchorB, PhVec2(2, 0));
}

TEST_F(PhPulleyJointTest, TheJointsMaximumLengthsAreTheSmallerOfTheDefinitionsAndTheRopesOwn) {
    PhPulleyJointDef def;
    def.bodyA = dynamicCircle(-1, 3);
    def.bodyB = dynamicCircle(1, 3);
    def.lengthA = 3;
    def.lengthB = 3;
    def.maxLengthA = 10;
    def.maxLengthB = 1.5;
    auto* j = create<PhPulleyJoint>(def);
    // The constant is 3 + 3 = 6, so the rope itself allows 6 - 2 = 4 on either side. That is less
    // than the 10 asked for on side A but more than the 1.5 asked for on side B.
    EXPECT_EQ(j->m_maxLength1, 4);
    EXPECT_EQ(j->m_maxLength2, 1.5);
}

// The heavier body sinks and lifts the other; the rope keeps side 1 + 2 x side 2 at its length, never
// longer and only ever pulling. Side 1 stops at its own maximum of 5: body B flies on, the rope slackens,
// and B falls back until the rope is taut again.
TEST_F(PhPulleyJointTest, TheRopeKeepsItsTotalLengthWithItsRatio) {
    PhPulleyJoint* j = hang(2);
    double worst = 0;
    double worstWhileFalling = 0;
    bool pulledOnly = true;
    for (int i = 0; i < 300; ++i) {
        run(1);
        const double total = j->getLength1() + 2 * j->getLength2();
        // Signed on purpose: a slack rope is shorter than 9 and must not count as an error.
        worst = std::max(worst, total - 9);
        // Body A needs about 0.7 s to sink from 3 to 5, so during the first 60 steps the rope is
        // still taut and its length is checked in both directions.
        if (i < 60) {
            worstWhileFalling = std::max(worstWhileFalling, std::abs(total - 9));
        }
        // Gathered over the run, so a push in any single step fails the test.
        pulledOnly = pulledOnly && j->m_impulse >= 0 && j->m_limitImpulse1 >= 0 && j->m_limitImpulse2 >= 0;
    }
    // Catching B again jerks the rope a little longer for a step or two.
    EXPECT_LT(worst, 0.05);
    EXPECT_LT(worstWhileFalling, 0.01);
    EXPECT_NEAR(j->getLength1() + 2 * j->getLength2(), 9, PhSettings::ph_linearSlop);
    EXPECT_TRUE(pulledOnly);
    EXPECT_NEAR(j->getLength1(), 5, 0.01);
    // With side 1 stopped at 5, the rope leaves (9 - 5) / 2 = 2 for side 2.
    EXPECT_NEAR(j->getLength2(), 2, 0.01);
    EXPECT_EQ(j->m_limitState1, PhJoint::e_atUpperLimit);
    EXPECT_GT(j->m_limitImpulse1, 0);
    // The reaction is the rope's impulse along side 2 (the rope holds B's weight of 10 with ratio 2); the
    // limit's impulse is not in it.
    const PhVec2 force = j->getReactionForce(100);
    EXPECT_EQ(force, PhVec2(100 * j->m_impulse * j->m_u2.x, 100 * j->m_impulse * j->m_u2.y));
    EXPECT_NEAR(force.y, 5, 0.01);
    EXPECT_EQ(j->getReactionTorque(100), 0);
}

TEST_F(PhPulleyJointTest, ASlackRopeHoldsNothing) {
    PhBody* a = dynamicBox(-2, 2);
    PhBody* b = dynamicBox(2, 2);
    PhPulleyJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.groundAnchorA.set(-2, 0);
    def.groundAnchorB.set(2, 0);
    // The default anchors are off centre; at the body centres both sides measure exactly 2, a
    // total of 4 on a rope of 6. The lengths are set by hand because initialize would take the
    // present distances and make the rope taut.
    def.localAnchorA.setZero();
    def.localAnchorB.setZero();
    def.lengthA = 3;
    def.lengthB = 3;
    def.maxLengthA = 4;
    def.maxLengthB = 4;
    auto* j = create<PhPulleyJoint>(def);
    // A leftover impulse that the set-up has to drop, as a slack rope cannot pull.
    j->m_impulse = 1;
    j->initVelocityConstraints(engineStep());
    EXPECT_EQ(j->m_state, PhJoint::e_inactiveLimit);
    EXPECT_EQ(j->m_impulse, 0);
    j->solveVelocityConstraints(engineStep());
    EXPECT_EQ(a->getLinearVelocity(), PhVec2(0, 0));
    EXPECT_TRUE(j->solvePositionConstraints(PhSettings::ph_contactBaumgarte));
    // Both fall freely until the rope is taut.
    run(30);
    // 30 steps of 0.01 s at 10 give a speed of 3. Each body has then fallen only about 0.45 of the
    // 1 unit of slack.
    EXPECT_NEAR(a->getLinearVelocity().y, 3, 1e-9);
    run(100);
    EXPECT_NEAR(j->getLength1() + j->getLength2(), 6, 0.01);
}

TEST_F(PhPulleyJointTest, AnAnchorOnItsGroundAnchorHasNoDirection) {
    PhBody* a = dynamicCircle(-2, 0.001);
    PhBody* b = dynamicCircle(2, 3);
    PhPulleyJointDef def;
    def.initialize(a, b, PhVec2(-2, 0), PhVec2(2, 0), PhVec2(-2, 0.001), PhVec2(2, 3), 1);
    auto* j = create<PhPulleyJoint>(def);
    j->initVelocityConstraints(engineStep());
    // Side 1 is only 0.001 long, too short to take a direction from, so its vector is zero and not
    // a division by almost nothing. Side 2 points from its ground anchor down to the body.
    EXPECT_EQ(j->m_u1, PhVec2(0, 0));
    EXPECT_EQ(j->m_u2, PhVec2(0, 1));
}

TEST_F(PhPulleyJointTest, TheDebugDrawingShowsBothSidesOfTheRopeAndTheStretchBetweenThePulleys) {
    hang(1);
    dynamics::test::RecordingGraphics graphics;
    PhDebugDraw draw;
    draw.setSprite(&graphics);
    draw.setLineThickness(1);
    draw.setDrawScale(10);
    draw.setFlags(PhDebugDraw::e_jointBit);
    world->setDebugDraw(&draw);
    world->drawDebugData();
    std::vector<std::string> lines;
    for (const std::string& call : graphics.calls) {
        // rfind with position 0 can only match at the start, so this keeps the calls that begin
        // with moveTo or lineTo and skips the rest, such as style settings.
        if (call.rfind("moveTo", 0) == 0 || call.rfind("lineTo", 0) == 0) {
            lines.push_back(call);
        }
    }
    // World coordinates times the draw scale of 10: the anchor at (-2, 3) is drawn at (-20, 30).
    // The order counts: side A, side B, then the stretch between the ground anchors.
    const std::vector<std::string> expected = {"moveTo -20 0", "lineTo -20 30", "moveTo 20 0",
                                               "lineTo 20 30", "moveTo -20 0",  "lineTo 20 0"};
    EXPECT_EQ(lines, expected);
}

} // namespace
} // namespace physics::dynamics::joints::test
