/*
 * Checks that a gear keeps the coordinate of its first joint plus the ratio times that of its
 * second at the value it had on creation, where a coordinate is a wheel's angle or a rack's
 * translation. The helpers wheel and rack attach a moving body to the ground, and gear couples two
 * such joints through their moving bodies. Some tests run the world and track the error, others
 * call initVelocityConstraints by hand, which fills the Jacobian and the mass that the solving
 * steps use. The rest covers joints that cannot be geared and joints destroyed under a gear.
 */
#include "physics/dynamics/joints/PhGearJoint.h"

#include "physics/common/PhSettings.h"
#include "physics/dynamics/joints/JointTestSupport.h"
#include "physics/dynamics/joints/PhDistanceJoint.h"
#include "physics/dynamics/joints/PhDistanceJointDef.h"
#include "physics/dynamics/joints/PhGearJointDef.h"
#include "physics/dynamics/joints/PhPrismaticJoint.h"
#include "physics/dynamics/joints/PhPrismaticJointDef.h"
#include "physics/dynamics/joints/PhRevoluteJoint.h"
#include "physics/dynamics/joints/PhRevoluteJointDef.h"
#include "runtime/Error.h"

#include <algorithm>
#include <cmath>

namespace physics::dynamics::joints::test {
namespace {

using common::PhSettings;

class PhGearJointTest : public JointWorldTest {
protected:
    void SetUp() override {
        JointWorldTest::SetUp();
        // The new world has no gravity, so a rack or a wheel moves only by the velocity a test
        // gives it and by the joints.
        world = std::make_unique<PhWorld>(PhVec2(0, 0), false);
        ground = staticBody(0, 0);
    }
    // A wheel of radius 0.5 pinned at its centre to the ground.
    PhRevoluteJoint* wheel(double x, double y) {
        PhRevoluteJointDef def;
        def.initialize(ground, dynamicCircle(x, y, 0.5), PhVec2(x, y));
        return create<PhRevoluteJoint>(def);
    }
    // A box sliding along the ground's x axis.
    PhPrismaticJoint* rack(double x, double y) {
        PhPrismaticJointDef def;
        def.initialize(ground, dynamicBox(x, y), PhVec2(x, y), PhVec2(1, 0));
        return create<PhPrismaticJoint>(def);
    }
    PhGearJoint* gear(PhJoint* joint1, PhJoint* joint2, double ratio) {
        PhGearJointDef def;
        // The gear acts on the second body of each joint. The joints must therefore have the
        // ground as body A and the moving body as body B, as wheel and rack build them.
        def.bodyA = joint1->getBodyB();
        def.bodyB = joint2->getBodyB();
        def.joint1 = joint1;
        def.joint2 = joint2;
        def.ratio = ratio;
        return create<PhGearJoint>(def);
    }

    PhBody* ground = nullptr;
};

TEST_F(PhGearJointTest, ANewDefinitionNamesNoJoints) {
    PhGearJointDef def;
    EXPECT_EQ(def.type, PhJoint::e_gearJoint);
    EXPECT_EQ(def.joint1, nullptr);
    EXPECT_EQ(def.joint2, nullptr);
    EXPECT_EQ(def.ratio, 1.0);
}

TEST_F(PhGearJointTest, TwoWheelsTurnTogetherAtTheRatio) {
    PhRevoluteJoint* w1 = wheel(0, 0);
    PhRevoluteJoint* w2 = wheel(3, 0);
    PhGearJoint* g = gear(w1, w2, 2);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getBodyA(), w1->getBodyB());
    EXPECT_EQ(g->getBodyB(), w2->getBodyB());
    EXPECT_EQ(g->m_ground1, ground);
    // Both angles are 0 at creation, so the constant is 0 + 2 * 0.
    EXPECT_EQ(g->m_constant, 0);

    w1->getBodyB()->setAngularVelocity(4);
    g->initVelocityConstraints(engineStep());
    // A revolute joint contributes only an angular part: -1 for the first joint and minus the
    // ratio for the second.
    EXPECT_EQ(g->m_J.linearA, PhVec2(0, 0));
    EXPECT_EQ(g->m_J.angularA, -1);
    EXPECT_EQ(g->m_J.linearB, PhVec2(0, 0));
    EXPECT_EQ(g->m_J.angularB, -2);
    // The ratio enters the effective mass squared, hence 4 for a ratio of 2.
    EXPECT_EQ(g->m_mass, 1 / (w1->getBodyB()->m_invI + 4 * w2->getBodyB()->m_invI));

    // The largest error over all steps is kept, so a drift that corrects itself before the end
    // still counts.
    double worst = 0;
    for (int i = 0; i < 100; ++i) {
        run(1);
        worst = std::max(worst, std::abs(w1->getJointAngle() + 2 * w2->getJointAngle()));
    }
    EXPECT_LT(worst, 1e-3);
    // Makes sure the wheels really turned, since two wheels at rest would satisfy the error bound
    // too. The gear shares the spin of 4 out as 3.2 and -1.6 between the equal wheels.
    EXPECT_GT(std::abs(w1->getJointAngle()), 1);
    EXPECT_NEAR(w1->getJointSpeed(), -2 * w2->getJointSpeed(), 1e-9);
    // The second joint is revolute: no linear part, so no reaction force.
    EXPECT_EQ(g->getReactionForce(100), PhVec2(0, 0));
    EXPECT_EQ(g->getReactionTorque(100), 100 * g->m_impulse * g->m_J.angularB);
}

TEST_F(PhGearJointTest, AWheelDrivesARack) {
    PhRevoluteJoint* pinion = wheel(0, 0);
    PhPrismaticJoint* bar = rack(0, 1);
    // One radian of the wheel moves the rack 0.5 back: angle + 2 x translation stays 0.
    PhGearJoint* g = gear(pinion, bar, 2);
    pinion->getBodyB()->setAngularVelocity(2);
    double worst = 0;
    for (int i = 0; i < 100; ++i) {
        run(1);
        worst = std::max(worst, std::abs(pinion->getJointAngle() + 2 * bar->getJointTranslation()));
    }
    EXPECT_LT(worst, 1e-3);
    // Shows that the wheel moved the rack and that the rack went backwards.
    EXPECT_LT(bar->getJointTranslation(), -0.25);
    // Turning together without load the gear has nothing left to push.
    EXPECT_NEAR(g->m_impulse, 0, 1e-9);
}

TEST_F(PhGearJointTest, APrismaticJointsAxisIsTurnedByItsGround) {
    // The ground body is turned by 0.5 rad. The definition is filled without initialize, so its
    // axis stays the default one in the frame of this body.
    PhBody* turned = body(PhBody::ph_staticBody, 0, 0, 0.5);
    PhPrismaticJointDef def;
    def.bodyA = turned;
    def.bodyB = dynamicBox(0, 1);
    PhPrismaticJoint* bar = create<PhPrismaticJoint>(def);
    PhRevoluteJoint* w = wheel(4, 0);
    PhGearJoint* g = gear(bar, w, 1);
    g->initVelocityConstraints(engineStep());
    // The world axis is (cos 0.5, sin 0.5), and as the first joint's part it enters with a factor
    // of -1. Without the turn it would be (-1, 0).
    EXPECT_NEAR(g->m_J.linearA.x, -std::cos(0.5), 1e-15);
    EXPECT_NEAR(g->m_J.linearA.y, -std::sin(0.5), 1e-15);
}

TEST_F(PhGearJointTest, TheImpulseIsWarmStartedUnscaledOrCleared) {
    PhGearJoint* g = gear(wheel(0, 0), wheel(3, 0), 1);
    PhBody* a = g->getBodyA();
    g->m_impulse = 2;
    // A ratio of 0 would wipe out the impulse if the gear scaled it as the friction joint does. It
    // stays 2 and is applied in full.
    g->initVelocityConstraints(engineStep(true, 0));
    EXPECT_EQ(g->m_impulse, 2);
    EXPECT_EQ(a->getAngularVelocity(), a->m_invI * 2 * -1);
    g->initVelocityConstraints(engineStep(false));
    EXPECT_EQ(g->m_impulse, 0);
}

TEST_F(PhGearJointTest, SetRatioKeepsTheConstantAndThePositionStepNeverHoldsBack) {
    PhRevoluteJoint* w1 = wheel(0, 0);
    PhRevoluteJoint* w2 = wheel(3, 0);
    w1->getBodyB()->setAngle(0.5);
    PhGearJoint* g = gear(w1, w2, 1);
    // Computed at creation as 0.5 + 1 * 0. A later change of the ratio does not compute it again.
    EXPECT_EQ(g->m_constant, 0.5);
    g->setRatio(3);
    EXPECT_EQ(g->getRatio(), 3);
    EXPECT_EQ(g->m_constant, 0.5);
    // This puts the gear 2 rad away from its constant, and the position step must report success
    // all the same, so that the gear does not ask for more iterations.
    w1->getBodyB()->setAngle(2.5);
    g->initVelocityConstraints(engineStep());
    EXPECT_TRUE(g->solvePositionConstraints(PhSettings::ph_contactBaumgarte));
}

TEST_F(PhGearJointTest, BetweenStaticBodiesTheGearHasNoMass) {
    PhBody* s1 = staticBody(0, 0);
    PhBody* s2 = staticBody(3, 0);
    PhRevoluteJointDef def;
    def.bodyA = ground;
    def.bodyB = s1;
    PhRevoluteJoint* j1 = create<PhRevoluteJoint>(def);
    def.bodyB = s2;
    PhRevoluteJoint* j2 = create<PhRevoluteJoint>(def);
    PhGearJoint* g = gear(j1, j2, 1);
    // Turning one body gives the gear an error of 1 that it would correct if it could.
    s1->setAngle(1);
    g->initVelocityConstraints(engineStep());
    // Neither body has an inverse mass or inertia, so the sum to invert is 0. The mass is then set
    // to 0 instead of 1 / 0, and with it the corrections vanish and both angles stay exactly as
    // they were.
    EXPECT_EQ(g->m_mass, 0);
    g->solveVelocityConstraints(engineStep());
    EXPECT_TRUE(g->solvePositionConstraints(PhSettings::ph_contactBaumgarte));
    EXPECT_EQ(s1->getAngle(), 1);
    EXPECT_EQ(s2->getAngle(), 0);
}

TEST_F(PhGearJointTest, AJointOfAnotherTypeIsAnInvalidCast) {
    PhDistanceJointDef rod;
    rod.initialize(ground, dynamicCircle(1, 0), PhVec2(0, 0), PhVec2(1, 0));
    PhDistanceJoint* d = create<PhDistanceJoint>(rod);
    PhRevoluteJoint* w = wheel(3, 0);
    PhGearJointDef def;
    def.bodyA = d->getBodyB();
    def.bodyB = w->getBodyB();
    def.joint1 = d;
    def.joint2 = w;
    try {
        // The joint is built directly, so the error comes from the gear's own constructor and not
        // from the world.
        PhGearJoint joint(def);
        FAIL() << "no cast error";
    } catch (const runtime::TextError& e) {
        EXPECT_STREQ(e.what(), "Invalid Cast");
    }
}

TEST_F(PhGearJointTest, AGearWhoseJointIsDestroyedGoesSlack) {
    PhRevoluteJoint* w1 = wheel(0, 0);
    PhRevoluteJoint* w2 = wheel(3, 0);
    PhGearJoint* g = gear(w1, w2, 1);
    // The body is fetched now because the joint that leads to it is about to be destroyed, while
    // the body itself lives on.
    PhBody* driven = w2->getBodyB();
    run(1);
    // The next step frees the destroyed joint; the gear must not read it then.
    world->destroyJoint(w2);
    // The coupling ends within destroyJoint, before any step has run.
    EXPECT_FALSE(g->isCoupled());
    w1->getBodyB()->setAngularVelocity(3);
    run(10);
    // Losing one joint clears the references to both, as a gear with a single joint has nothing to
    // couple.
    EXPECT_EQ(g->m_revolute1, nullptr);
    EXPECT_EQ(g->m_revolute2, nullptr);
    // The second wheel stays at rest and the first keeps its spin of 3 exactly, so the slack gear
    // passes nothing on. A coupled one would have turned both.
    EXPECT_EQ(driven->getAngularVelocity(), 0);
    EXPECT_EQ(w1->getBodyB()->getAngularVelocity(), 3);
}

} // namespace
} // namespace physics::dynamics::joints::test
