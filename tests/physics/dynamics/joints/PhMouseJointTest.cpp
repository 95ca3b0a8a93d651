/*
 * Checks the mouse joint, a soft spring that pulls one point of body B towards a target with a
 * bounded force. The target given at creation fixes the point held on B; moving it afterwards,
 * through setTarget or through the reference from getTarget, makes the joint pull. The correction
 * works through velocities alone, so tests of single stages call initVelocityConstraints before
 * solveVelocityConstraints, and the position step leaves the body where it is.
 */
#include "physics/dynamics/joints/PhMouseJoint.h"

#include "physics/common/PhSettings.h"
#include "physics/dynamics/joints/JointTestSupport.h"
#include "physics/dynamics/joints/PhMouseJointDef.h"

#include <cmath>

namespace physics::dynamics::joints::test {
namespace {

using common::PhSettings;

class PhMouseJointTest : public JointWorldTest {
protected:
    PhMouseJoint* grab(PhBody* b, const PhVec2& target, double maxForce) {
        PhMouseJointDef def;
        // The ground body only fills the other place: getAnchorA returns the target, not a point
        // on this body.
        def.bodyA = world->getGroundBody();
        def.bodyB = b;
        def.target = target;
        def.maxForce = maxForce;
        return create<PhMouseJoint>(def);
    }
};

TEST_F(PhMouseJointTest, ANewDefinitionIsASoftSpringWithoutForce) {
    PhMouseJointDef def;
    EXPECT_EQ(def.type, PhJoint::e_mouseJoint);
    EXPECT_EQ(def.target, PhVec2(0, 0));
    // A joint made with this default does not pull at all until a larger force is set.
    EXPECT_EQ(def.maxForce, 0.0);
    EXPECT_EQ(def.frequencyHz, 5.0);
    EXPECT_EQ(def.dampingRatio, 0.7);
}

TEST_F(PhMouseJointTest, TheJointPullsItsBodyToTheTarget) {
    world = std::make_unique<PhWorld>(PhVec2(0, 0), false);
    PhBody* b = dynamicBox(0, 0, 0.5, 0.5, 0.3);
    // Grabbed at a corner-ward point, which stays the pulled point.
    PhMouseJoint* j = grab(b, PhVec2(0.2, 0.1), 1000);
    // The grabbed point is kept in the frame of the box, which is turned by 0.3, and turned back
    // here, hence the tolerance for rounding.
    EXPECT_NEAR(j->getAnchorB().x, 0.2, 1e-15);
    EXPECT_NEAR(j->getAnchorB().y, 0.1, 1e-15);
    j->setTarget(PhVec2(3, -2));
    run(200);
    const PhVec2 gap = j->getAnchorB() - j->getTarget();
    EXPECT_LT(gap.length(), 0.01);
    EXPECT_LT(b->getLinearVelocityFromWorldPoint(j->getAnchorB()).length(), 0.05);
}

TEST_F(PhMouseJointTest, HeldAgainstGravityTheSpringSagsByGOverOmegaSquared) {
    PhBody* b = dynamicCircle(0, 0);
    PhMouseJoint* j = grab(b, PhVec2(0, 0), 1000);
    run(300);
    // At rest the spring force, mass x omega squared x sag, equals mass x 10, so the mass drops
    // out: 10 / 31.4^2 is about 0.0101. The 5 is the definition's default frequency.
    const double omega = 2 * PhSettings::ph_pi * 5;
    EXPECT_NEAR(j->getAnchorB().y, 10 / (omega * omega), 1e-3);
    // The reaction holds the body's weight.
    EXPECT_NEAR(j->getReactionForce(100).y, -b->getMass() * 10, 1e-3);
    EXPECT_EQ(j->getReactionTorque(100), 0);
}

TEST_F(PhMouseJointTest, WithoutForceTheJointOnlyDampsTheSpin) {
    world = std::make_unique<PhWorld>(PhVec2(0, 0), false);
    PhBody* b = dynamicCircle(0, 0);
    b->setAngularVelocity(1);
    PhMouseJoint* j = grab(b, PhVec2(0, 0), 0);
    j->setTarget(PhVec2(5, 0));
    run(1);
    // The spin is multiplied by 0.98 in the step, whatever the force bound. The pull towards the
    // target is capped at 0.01 x 0 = 0, so the body does not move off.
    EXPECT_EQ(b->getAngularVelocity(), 0.98);
    EXPECT_EQ(b->getLinearVelocity(), PhVec2(0, 0));
    EXPECT_EQ(j->m_impulse, PhVec2(0, 0));
}

TEST_F(PhMouseJointTest, AtFrequencyZeroThereIsNoSoftnessAndNoFeedback) {
    PhBody* b = dynamicCircle(0, 0);
    PhMouseJoint* j = grab(b, PhVec2(0, 0), 10);
    j->setFrequency(0);
    EXPECT_EQ(j->getFrequency(), 0);
    j->initVelocityConstraints(engineStep());
    // Both have to be exactly 0; a division by the vanished stiffness would leave an infinity or
    // NaN here.
    EXPECT_EQ(j->m_gamma, 0);
    EXPECT_EQ(j->m_beta, 0);
}

TEST_F(PhMouseJointTest, SetTargetWakesASleepingBodyAndGetTargetIsTheJointsOwnVector) {
    PhBody* b = dynamicCircle(0, 0);
    PhMouseJoint* j = grab(b, PhVec2(0, 0), 10);
    b->setAwake(false);
    j->setTarget(PhVec2(1, 2));
    EXPECT_TRUE(b->isAwake());
    EXPECT_EQ(j->getAnchorA(), PhVec2(1, 2));
    // Writes straight into the joint's own vector, without going through setTarget.
    j->getTarget().set(4, 5);
    EXPECT_EQ(j->getTarget(), PhVec2(4, 5));
    EXPECT_EQ(j->getAnchorA(), PhVec2(4, 5));
    EXPECT_EQ(&j->getTarget(), &j->m_target);
}

TEST_F(PhMouseJointTest, TheImpulseIsAlwaysWarmStartedAndCappedInLength) {
    PhBody* b = dynamicCircle(0, 0);
    PhMouseJoint* j = grab(b, PhVec2(0, 0), 10);
    j->m_impulse.set(0.3, 0.4);
    // Warm starting off in the step changes nothing: the impulse is scaled by dtRatio and applied.
    j->initVelocityConstraints(engineStep(false, 0.5));
    EXPECT_EQ(j->m_impulse, PhVec2(0.15, 0.2));
    EXPECT_EQ(b->getLinearVelocity(), PhVec2(0.15 * b->m_invMass, 0.2 * b->m_invMass));
    // Far from the target the impulse is shortened to dt x maxForce, its direction kept.
    j->getTarget().set(30, 40);
    j->initVelocityConstraints(engineStep());
    j->solveVelocityConstraints(engineStep());
    EXPECT_NEAR(j->m_impulse.length(), 0.01 * 10, 1e-15);
    // The distance to the target, the earlier impulse (0.15, 0.2) and the velocity it gave all lie
    // along 3 to 4, so shortening the impulse must leave the ratio at 0.75.
    EXPECT_NEAR(j->m_impulse.x / j->m_impulse.y, 0.75, 1e-12);
    j->setMaxForce(20);
    EXPECT_EQ(j->getMaxForce(), 20);
    j->setDampingRatio(1);
    EXPECT_EQ(j->getDampingRatio(), 1);
}

TEST_F(PhMouseJointTest, ThePositionStepDoesNothing) {
    PhBody* b = dynamicCircle(0, 0);
    PhMouseJoint* j = grab(b, PhVec2(0, 0), 10);
    j->getTarget().set(3, 0);
    j->initVelocityConstraints(engineStep());
    // True although the anchor is 3 away from the target: the joint leaves that error to the
    // velocity solver.
    EXPECT_TRUE(j->solvePositionConstraints(PhSettings::ph_contactBaumgarte));
    EXPECT_EQ(b->getPosition(), PhVec2(0, 0));
}

} // namespace
} // namespace physics::dynamics::joints::test
