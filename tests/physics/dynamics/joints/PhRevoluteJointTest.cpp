/*
 * Checks the hinge joint between two bodies: its definition, anchors, angle limit, motor, warm
 * starting, waking and reactions. Some tests let the world run whole steps and then look at
 * angles, speeds and impulses. Others call initVelocityConstraints and then one of the solvers by
 * hand, so that a single phase can be seen without gravity; the set-up comes first because it
 * fixes the limit state. The tests read the accumulated impulses directly: x and y of m_impulse
 * belong to the hinge, z to the limit, and m_motorImpulse to the motor.
 */
#include "physics/dynamics/joints/PhRevoluteJoint.h"

#include "physics/common/PhSettings.h"
#include "physics/dynamics/joints/JointTestSupport.h"
#include "physics/dynamics/joints/PhRevoluteJointDef.h"

#include <algorithm>
#include <cmath>

namespace physics::dynamics::joints::test {
namespace {

using common::PhSettings;

// Both builders take the definition by value and fill in the bodies, so a test sets limit and
// motor values first and keeps its own definition unchanged.
class PhRevoluteJointTest : public JointWorldTest {
protected:
    // A wheel pinned at its centre to a static body.
    PhRevoluteJoint* wheel(PhRevoluteJointDef def = PhRevoluteJointDef()) {
        PhBody* ground = staticBody(0, 0);
        PhBody* w = dynamicCircle(0, 0, 0.5);
        // The bodies are set without initialize, so both local anchors stay at (0, 0). That fits
        // here, since both centres lie at the origin.
        def.bodyA = ground;
        def.bodyB = w;
        return create<PhRevoluteJoint>(def);
    }
    // A 1-by-0.2 bar whose left end is hinged at the origin, lying along +x (it falls towards +y).
    PhRevoluteJoint* pendulum(PhRevoluteJointDef def = PhRevoluteJointDef()) {
        PhBody* ground = staticBody(0, 0);
        PhBody* bar = dynamicBox(1, 0, 0.5, 0.1);
        // The bar is centred at x = 1 with half-width 0.5, so its left end, where the hinge goes,
        // is at x = 0.5.
        def.initialize(ground, bar, PhVec2(0.5, 0));
        return create<PhRevoluteJoint>(def);
    }
};

TEST_F(PhRevoluteJointTest, ANewDefinitionHasNoLimitAndNoMotor) {
    PhRevoluteJointDef def;
    EXPECT_EQ(def.type, PhJoint::e_revoluteJoint);
    EXPECT_EQ(def.localAnchorA, PhVec2(0, 0));
    EXPECT_EQ(def.localAnchorB, PhVec2(0, 0));
    EXPECT_EQ(def.referenceAngle, 0);
    EXPECT_FALSE(def.enableLimit);
    EXPECT_EQ(def.lowerAngle, 0);
    EXPECT_EQ(def.upperAngle, 0);
    EXPECT_FALSE(def.enableMotor);
    EXPECT_EQ(def.motorSpeed, 0);
    EXPECT_EQ(def.maxMotorTorque, 0);
}

TEST_F(PhRevoluteJointTest, InitializeSharesOneWorldPointAndStartsAtAngleZero) {
    PhBody* a = body(PhBody::ph_dynamicBody, 1, 1, 0.3);
    PhBody* b = body(PhBody::ph_dynamicBody, 3, 2, 0.5);
    PhRevoluteJointDef def;
    def.initialize(a, b, PhVec2(2, 1.5));
    // The reference angle is B's angle minus A's: 0.5 - 0.3 = 0.2. The joint subtracts it from the
    // later difference, which is why the joint angle below starts at 0 although the bodies are
    // turned differently.
    EXPECT_NEAR(def.referenceAngle, 0.2, 1e-15);
    // The definition keeps copies, not the pool's temporaries.
    const PhVec2 anchorA = def.localAnchorA;
    const PhVec2 anchorB = def.localAnchorB;
    // Takes as many vectors as the pool holds, so that slots used inside initialize are handed out
    // again before the anchors are compared.
    for (int i = 0; i < PhVec2::poolCapacity; ++i) {
        PhVec2::getFromPool();
    }
    EXPECT_EQ(def.localAnchorA, anchorA);
    EXPECT_EQ(def.localAnchorB, anchorB);

    auto* j = create<PhRevoluteJoint>(def);
    EXPECT_NEAR(j->getJointAngle(), 0, 1e-15);
    EXPECT_NEAR(j->getAnchorA().x, 2, 1e-12);
    EXPECT_NEAR(j->getAnchorA().y, 1.5, 1e-12);
    EXPECT_NEAR(j->getAnchorB().x, 2, 1e-12);
    EXPECT_NEAR(j->getAnchorB().y, 1.5, 1e-12);
}

TEST_F(PhRevoluteJointTest, APendulumKeepsItsLength) {
    PhBody* ground = staticBody(0, 0);
    PhBody* bob = dynamicCircle(2, 0, 0.2);
    PhRevoluteJointDef def;
    def.initialize(ground, bob, PhVec2(0, 0));
    auto* j = create<PhRevoluteJoint>(def);
    double worstGap = 0;
    double worstLength = 0;
    double lowest = 0;
    // A step lasts 0.01 s, so 400 steps cover 4 s, enough for the bob to pass its lowest point.
    // Gravity points to +y, so the lowest point has the largest y, which is 2 for this length.
    for (int i = 0; i < 400; ++i) {
        run(1);
        worstGap = std::max(worstGap, (j->getAnchorB() - j->getAnchorA()).length());
        worstLength = std::max(worstLength, std::abs(bob->getPosition().length() - 2));
        lowest = std::max(lowest, bob->getPosition().y);
    }
    EXPECT_LT(worstGap, 0.01);
    EXPECT_LT(worstLength, 0.01);
    EXPECT_GT(lowest, 1.95);
}

TEST_F(PhRevoluteJointTest, TheLimitStopsTheSwing) {
    PhRevoluteJointDef def;
    def.enableLimit = true;
    def.lowerAngle = -0.25;
    def.upperAngle = 0.5;
    PhRevoluteJoint* j = pendulum(def);
    // Starts below the lower limit of -0.25, so the first reading replaces it.
    double highest = -1;
    for (int i = 0; i < 300; ++i) {
        run(1);
        highest = std::max(highest, j->getJointAngle());
    }
    // Both bounds matter: the bar has to reach the limit for the test to mean something, and may
    // pass 0.5 by less than the angular slop.
    EXPECT_GT(highest, 0.45);
    EXPECT_LT(highest, 0.5 + PhSettings::ph_angularSlop);
    EXPECT_EQ(j->m_limitState, PhJoint::e_atUpperLimit);
    // Held against gravity at the upper limit, the limit pushes with a negative impulse.
    EXPECT_LT(j->m_impulse.z, 0);
    EXPECT_NEAR(j->getJointAngle(), 0.5, PhSettings::ph_angularSlop);
}

TEST_F(PhRevoluteJointTest, TheMotorDrivesTheSpeedWithItsTorqueBounded) {
    PhRevoluteJointDef def;
    def.enableMotor = true;
    def.motorSpeed = 2;
    def.maxMotorTorque = 1000;
    PhRevoluteJoint* j = wheel(def);
    run(5);
    // A step allows a motor impulse of up to 1000 * 0.01 = 10, which brings the wheel to the
    // wanted speed within the five steps.
    EXPECT_NEAR(j->getJointSpeed(), 2, 1e-9);
    EXPECT_EQ(j->getMotorTorque(), 1000);

    // A weak motor saturates: its impulse is dt times its torque, and it spins the wheel up slowly.
    j->setMaxMotorTorque(0.01);
    j->setMotorSpeed(-2);
    // The impulse is clamped to 0.01 * 0.01 = 0.0001 in size, far too little to turn a speed of 2
    // into -2 in one step, so the wheel still spins forwards at more than 1.9.
    run(1);
    EXPECT_NEAR(j->m_motorImpulse, -0.01 * 0.01, 1e-18);
    EXPECT_GT(j->getJointSpeed(), 1.9);

    j->setMaxMotorTorque(0);
    // With no torque allowed the speed must stay exactly the same: the wheel hangs from its
    // centre, so gravity has no lever arm to change its spin.
    const double speed = j->getJointSpeed();
    run(3);
    EXPECT_EQ(j->m_motorImpulse, 0);
    EXPECT_EQ(j->getJointSpeed(), speed);
}

TEST_F(PhRevoluteJointTest, EqualLimitsSkipTheMotorAndPullTowardsTheLowerAngle) {
    PhRevoluteJointDef def;
    def.enableLimit = true;
    def.lowerAngle = 0.3;
    def.upperAngle = 0.3 + PhSettings::ph_angularSlop; // less than 4 degrees apart
    def.enableMotor = true;
    def.motorSpeed = 5;
    def.maxMotorTorque = 1000;
    PhRevoluteJoint* j = wheel(def);
    PhBody* w = j->getBodyB();
    // The limit state is chosen here, not when the joint is made, so it has to be called before
    // either solver.
    j->initVelocityConstraints(engineStep());
    EXPECT_EQ(j->m_limitState, PhJoint::e_equalLimits);
    j->solveVelocityConstraints(engineStep());
    EXPECT_EQ(j->m_motorImpulse, 0);
    // The wheel stays at rest although the motor asks for a speed of 5, because equal limits leave
    // the motor out of the velocity solve.
    EXPECT_EQ(w->getAngularVelocity(), 0);
    // The wheel is at 0 and must reach 0.3 rad, about 17.2 degrees. One call turns it by at most
    // ph_maxAngularCorrection, so two calls cover 16 degrees and leave 1.2. The result tells
    // whether the error found on entry was within the slop, hence false twice.
    EXPECT_FALSE(j->solvePositionConstraints(PhSettings::ph_contactBaumgarte));
    EXPECT_NEAR(w->getAngle(), PhSettings::ph_maxAngularCorrection, 1e-15);
    EXPECT_FALSE(j->solvePositionConstraints(PhSettings::ph_contactBaumgarte));
    EXPECT_NEAR(w->getAngle(), 2 * PhSettings::ph_maxAngularCorrection, 1e-15);
    // The last 1.2 degrees are within the slop, yet corrected.
    EXPECT_TRUE(j->solvePositionConstraints(PhSettings::ph_contactBaumgarte));
    EXPECT_NEAR(w->getAngle(), 0.3, 1e-15);
}

TEST_F(PhRevoluteJointTest, AtTheLowerLimitAnImpulseThatWouldPullIsReleased) {
    struct Case {
        const char* name;
        double spin;
        double expectedSpin;
        bool limitPushes;
    };
    // A lower limit may only push towards larger angles, so its impulse is kept at zero or above.
    // Spin 1 would need a negative impulse and stays 1; spin -1 is stopped by a positive one.
    const Case cases[] = {
        {"turning away from the limit", 1, 1, false},
        {"turning into the limit", -1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhRevoluteJointDef def;
        def.enableLimit = true;
        def.lowerAngle = 0;
        def.upperAngle = 1;
        PhRevoluteJoint* j = wheel(def);
        PhBody* w = j->getBodyB();
        w->setAngularVelocity(c.spin);
        // The joint angle is 0, exactly the lower limit, so the set-up finds the limit reached
        // before anything has moved.
        j->initVelocityConstraints(engineStep());
        ASSERT_EQ(j->m_limitState, PhJoint::e_atLowerLimit);
        j->solveVelocityConstraints(engineStep());
        EXPECT_NEAR(w->getAngularVelocity(), c.expectedSpin, 1e-12);
        if (c.limitPushes) {
            EXPECT_GT(j->m_impulse.z, 0);
        } else {
            EXPECT_EQ(j->m_impulse.z, 0);
        }
    }
}

TEST_F(PhRevoluteJointTest, WarmStartingScalesEveryImpulseAndItsAbsenceClearsThem) {
    PhRevoluteJointDef def;
    def.enableLimit = true;
    def.lowerAngle = 0;
    def.upperAngle = 0; // equal limits keep the limit impulse
    def.enableMotor = true;
    PhRevoluteJoint* j = wheel(def);
    j->m_impulse.set(1, 2, 3);
    j->m_motorImpulse = 4;
    // The stored impulses are multiplied by the step ratio: (1, 2, 3) becomes (0.5, 1, 1.5), and
    // the motor's 4 becomes 2.
    j->initVelocityConstraints(engineStep(true, 0.5));
    EXPECT_EQ(j->m_impulse, common::math::PhVec3(0.5, 1, 1.5));
    EXPECT_EQ(j->m_motorImpulse, 2);
    j->initVelocityConstraints(engineStep(false));
    EXPECT_EQ(j->m_impulse, common::math::PhVec3(0, 0, 0));
    EXPECT_EQ(j->m_motorImpulse, 0);

    // Turning the limit and the motor off clears their impulses at the next set-up.
    j->m_impulse.set(1, 2, 3);
    j->m_motorImpulse = 4;
    j->enableLimit(false);
    j->enableMotor(false);
    // The ratio is 1, so the hinge part (1, 2) comes through unchanged while the limit's 3 and the
    // motor's 4 are dropped.
    j->initVelocityConstraints(engineStep(true, 1));
    EXPECT_EQ(j->m_limitState, PhJoint::e_inactiveLimit);
    EXPECT_EQ(j->m_impulse, common::math::PhVec3(1, 2, 0));
    EXPECT_EQ(j->m_motorImpulse, 0);
}

TEST_F(PhRevoluteJointTest, OnlyIsMotorEnabledAndSetMotorSpeedWakeTheBodies) {
    PhBody* a = dynamicCircle(0, 0);
    PhBody* b = dynamicCircle(1, 0);
    PhRevoluteJointDef def;
    def.initialize(a, b, PhVec2(0.5, 0));
    auto* j = create<PhRevoluteJoint>(def);
    auto sleep = [&] {
        a->setAwake(false);
        b->setAwake(false);
    };
    sleep();
    j->enableMotor(true);
    j->enableLimit(true);
    j->setLimits(-1, 1);
    j->setMaxMotorTorque(3);
    // These checks must come before isMotorEnabled is called, because that getter wakes both
    // bodies itself.
    EXPECT_FALSE(a->isAwake());
    EXPECT_FALSE(b->isAwake());
    EXPECT_TRUE(j->isMotorEnabled());
    EXPECT_TRUE(a->isAwake());
    EXPECT_TRUE(b->isAwake());
    // The getter above woke the bodies, so they are put to sleep again to see what setMotorSpeed
    // does alone.
    sleep();
    j->setMotorSpeed(1.5);
    EXPECT_TRUE(a->isAwake());
    EXPECT_TRUE(b->isAwake());
    EXPECT_TRUE(j->isLimitEnabled());
    EXPECT_EQ(j->getLowerLimit(), -1);
    EXPECT_EQ(j->getUpperLimit(), 1);
    EXPECT_EQ(j->getMotorSpeed(), 1.5);
    // No step has run, so this is the configured maximum and not a torque the motor has applied.
    EXPECT_EQ(j->getMotorTorque(), 3);
}

TEST_F(PhRevoluteJointTest, TheReactionIsTheAccumulatedImpulseOverTheStep) {
    PhRevoluteJointDef def;
    def.enableLimit = true;
    def.lowerAngle = -0.25;
    def.upperAngle = 0.5;
    PhRevoluteJoint* j = pendulum(def);
    run(200);
    // The argument is the inverse of the time step, 1 / 0.01 = 100, which turns an impulse into a
    // force.
    const PhVec2 force = j->getReactionForce(100);
    EXPECT_EQ(force, PhVec2(100 * j->m_impulse.x, 100 * j->m_impulse.y));
    EXPECT_EQ(j->getReactionTorque(100), 100 * j->m_impulse.z);
    EXPECT_NE(j->getReactionTorque(100), 0);
    // Hinge and limit hold the bar's weight between them.
    EXPECT_LT(force.y, 0);
}

TEST_F(PhRevoluteJointTest, APositionIterationReportsAnchorsApartAndPullsThemTogether) {
    PhBody* a = dynamicCircle(0, 0);
    PhBody* b = dynamicCircle(1, 0);
    PhRevoluteJointDef def;
    // Both anchors stay at the body centres, which are 1 apart, so the joint starts out violated.
    def.bodyA = a;
    def.bodyB = b;
    auto* j = create<PhRevoluteJoint>(def);
    j->initVelocityConstraints(engineStep());
    EXPECT_FALSE(j->solvePositionConstraints(PhSettings::ph_contactBaumgarte));
    // Equal masses meet half-way.
    EXPECT_NEAR(a->getPosition().x, 0.5, 1e-12);
    EXPECT_NEAR(b->getPosition().x, 0.5, 1e-12);
    // The result describes the gap found on entry: the first call met a gap of 1 and returned
    // false, this one finds the anchors already together.
    EXPECT_TRUE(j->solvePositionConstraints(PhSettings::ph_contactBaumgarte));
}

} // namespace
} // namespace physics::dynamics::joints::test
