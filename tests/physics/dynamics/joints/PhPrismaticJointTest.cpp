/*
 * Checks the prismatic joint, which lets body B slide along an axis fixed to body A and holds its
 * angle to A, with an optional limit and motor along the axis. Long runs through the world show
 * where a body comes to rest, while direct calls of initVelocityConstraints and the two solvers
 * show what a single stage does. The set-up call has to come first there, since it picks the limit
 * state and scales or clears the stored impulses. Those impulses are shared between the stages and
 * carried into the next step, so several tests plant values in them and look at what remains.
 */
#include "physics/dynamics/joints/PhPrismaticJoint.h"

#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"
#include "physics/dynamics/joints/JointTestSupport.h"
#include "physics/dynamics/joints/PhPrismaticJointDef.h"

#include <algorithm>
#include <cmath>

namespace physics::dynamics::joints::test {
namespace {

using common::PhSettings;
using common::math::PhMath;
using common::math::PhVec3;

class PhPrismaticJointTest : public JointWorldTest {
protected:
    // A 1-by-1 box B whose centre slides on a line through the origin of a static body.
    PhPrismaticJoint* slider(const PhVec2& axis, double x, double y,
                             PhPrismaticJointDef def = PhPrismaticJointDef()) {
        PhBody* ground = staticBody(0, 0);
        PhBody* b = dynamicBox(x, y);
        // Anchoring at the centre of the box makes the starting position translation zero, so
        // limits count from where the box stands.
        def.initialize(ground, b, PhVec2(x, y), axis);
        return create<PhPrismaticJoint>(def);
    }
    static double offAxis(PhPrismaticJoint* j) {
        const PhVec2 d = j->getAnchorB() - j->getAnchorA();
        // The stored axis belongs to A's frame and is turned into the world first. As its length
        // is one, the size of the cross product is the distance of B's anchor from the axis.
        const PhVec2 axis = PhMath::mulMV(j->getBodyA()->getTransform().R, j->m_localXAxis1);
        return std::abs(PhMath::crossVV(axis, d));
    }
};

TEST_F(PhPrismaticJointTest, ANewDefinitionSlidesAlongXWithNothingElseSet) {
    PhPrismaticJointDef def;
    EXPECT_EQ(def.type, PhJoint::e_prismaticJoint);
    EXPECT_EQ(def.localAxisA, PhVec2(1, 0));
    EXPECT_EQ(def.localAnchorA, PhVec2(0, 0));
    EXPECT_EQ(def.localAnchorB, PhVec2(0, 0));
    EXPECT_EQ(def.referenceAngle, 0);
    EXPECT_FALSE(def.enableLimit);
    EXPECT_FALSE(def.enableMotor);
    EXPECT_EQ(def.lowerTranslation, 0);
    EXPECT_EQ(def.upperTranslation, 0);
    EXPECT_EQ(def.maxMotorForce, 0);
    EXPECT_EQ(def.motorSpeed, 0);
}

// The anchors of initialize come from pool temporaries; the definition copies them, so neither a step
// nor 501 further draws change them, and the joint made from it has them too.
TEST_F(PhPrismaticJointTest, InitializeKeepsItsAnchorsWhateverThePoolDoes) {
    PhBody* a = body(PhBody::ph_dynamicBody, 1, 0, 0.25);
    PhBody* b = body(PhBody::ph_dynamicBody, 2, 3, 0.75);
    PhPrismaticJointDef def;
    def.initialize(a, b, PhVec2(1.5, 1), PhVec2(0, 1));
    // Copies by value, so what happens to the pool afterwards cannot change the numbers compared
    // with.
    const PhVec2 anchorA = def.localAnchorA;
    const PhVec2 anchorB = def.localAnchorB;
    PhVec2::freePool();
    for (int i = 0; i < PhVec2::poolCapacity; ++i) {
        // Overwriting the drawn vectors makes a shared one show: an anchor that still pointed into
        // the pool would turn into (99, 99).
        PhVec2::getFromPool().set(99, 99);
    }
    EXPECT_EQ(def.localAnchorA, anchorA);
    EXPECT_EQ(def.localAnchorB, anchorB);
    // Angle of B less angle of A: 0.75 - 0.25.
    EXPECT_EQ(def.referenceAngle, 0.5);
    auto* j = create<PhPrismaticJoint>(def);
    EXPECT_EQ(j->m_localAnchor1, anchorA);
    EXPECT_NEAR(j->getJointTranslation(), 0, 1e-15);
    EXPECT_EQ(j->m_refAngle, 0.5);
}

TEST_F(PhPrismaticJointTest, TheBodyKeepsToItsAxisAndItsAngle) {
    PhBody* ground = staticBody(0, 0);
    PhBody* b = dynamicBox(0, 0);
    // The axis below, (0.6, 0.8), has length one, so translation and speed along it are true
    // distances and speeds.
    PhPrismaticJointDef def;
    // Anchored off its centre, gravity would turn the box if the joint let it.
    def.initialize(ground, b, PhVec2(0.4, 0), PhVec2(0.6, 0.8));
    auto* j = create<PhPrismaticJoint>(def);
    // Both errors are tracked as maxima over the run, so that a swing which dies out again still
    // counts.
    double worstOff = 0;
    double worstAngle = 0;
    for (int i = 0; i < 200; ++i) {
        run(1);
        worstOff = std::max(worstOff, offAxis(j));
        worstAngle = std::max(worstAngle, std::abs(b->getAngle()));
    }
    EXPECT_LT(worstOff, 0.01);
    EXPECT_LT(worstAngle, 0.01);
    // Gravity's share along the axis, 10 * 0.8, for 2 s.
    EXPECT_NEAR(j->getJointSpeed(), 16, 0.05);
    // 8 x 2^2 / 2 = 16. The tolerance is wider than for the speed, because adding up 200 steps
    // only approximates the continuous motion.
    EXPECT_NEAR(j->getJointTranslation(), 16, 0.2);
    // The joint holds the torque that gravity puts on the off-centre anchor.
    EXPECT_NE(j->getReactionTorque(100), 0);
    // m_impulse.y is the part that holds the angle, and z is that of the limit. The factor 100 is
    // the inverse of the 0.01 s step.
    EXPECT_EQ(j->getReactionTorque(100), 100 * j->m_impulse.y);
}

TEST_F(PhPrismaticJointTest, TheLimitStateFollowsTheTranslation) {
    struct Case {
        const char* name;
        double lower;
        double upper;
        int state;
    };
    // The box stands at translation 0.3 in each case. In the last one 0.3 is both below the lower
    // limit of 1 and above the upper limit of -1; the result shows that the lower limit takes
    // precedence.
    const Case cases[] = {
        {"beyond the upper limit", -1, 0.2, PhJoint::e_atUpperLimit},
        {"below the lower limit", 0.5, 1, PhJoint::e_atLowerLimit},
        {"between the limits", -1, 1, PhJoint::e_inactiveLimit},
        {"limits closer than 0.01", 0.1, 0.105, PhJoint::e_equalLimits},
        {"lower above upper", 1, -1, PhJoint::e_atLowerLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world = std::make_unique<PhWorld>(PhVec2(0, 0), false);
        PhBody* ground = staticBody(0, 0);
        PhBody* b = dynamicBox(0.3, 0);
        // The anchors keep their defaults at the body centres, which gives the translation of 0.3.
        // initialize would have made this position zero.
        PhPrismaticJointDef def;
        def.bodyA = ground;
        def.bodyB = b;
        def.enableLimit = true;
        def.lowerTranslation = c.lower;
        def.upperTranslation = c.upper;
        auto* j = create<PhPrismaticJoint>(def);
        // A planted value, to show whether the set-up keeps the limit impulse or clears it.
        j->m_impulse.z = 7;
        j->initVelocityConstraints(engineStep());
        EXPECT_EQ(j->m_limitState, c.state);
        // Entering a limit or leaving the limits starts the limit impulse afresh; equal limits keep it.
        EXPECT_EQ(j->m_impulse.z, c.state == PhJoint::e_equalLimits ? 7 : 0);
    }
}

TEST_F(PhPrismaticJointTest, EqualLimitsStopTheMotorAndPullTheTranslationTowardsZero) {
    world = std::make_unique<PhWorld>(PhVec2(0, 0), false);
    PhBody* ground = staticBody(0, 0);
    PhBody* b = dynamicBox(0.3, 0);
    PhPrismaticJointDef def;
    def.bodyA = ground;
    def.bodyB = b;
    def.enableLimit = true;
    def.lowerTranslation = 0.1;
    def.upperTranslation = 0.105;
    def.enableMotor = true;
    def.motorSpeed = 2;
    def.maxMotorForce = 100;
    auto* j = create<PhPrismaticJoint>(def);
    j->initVelocityConstraints(engineStep());
    j->solveVelocityConstraints(engineStep());
    // The motor is on with a target speed of 2, yet it is left out while the limits are equal, so
    // the resting box stays at rest.
    EXPECT_EQ(j->getMotorForce(), 0);
    EXPECT_EQ(b->getLinearVelocity(), PhVec2(0, 0));
    // A call corrects by no more than 0.2 and reports the error it found on entry. The translation
    // goes from 0.3 to 0.1 and then to 0, both with false; only the third call starts without an
    // error and returns true.
    EXPECT_FALSE(j->solvePositionConstraints(PhSettings::ph_contactBaumgarte));
    EXPECT_NEAR(j->getJointTranslation(), 0.1, 1e-12);
    EXPECT_FALSE(j->solvePositionConstraints(PhSettings::ph_contactBaumgarte));
    EXPECT_NEAR(j->getJointTranslation(), 0, 1e-12);
    EXPECT_TRUE(j->solvePositionConstraints(PhSettings::ph_contactBaumgarte));
}

TEST_F(PhPrismaticJointTest, ASaturatedMotorReportsDtTimesItsLargestForce) {
    world = std::make_unique<PhWorld>(PhVec2(0, 0), false);
    PhPrismaticJointDef def;
    def.enableMotor = true;
    def.motorSpeed = 10;
    def.maxMotorForce = 2;
    PhPrismaticJoint* j = slider(PhVec2(1, 0), 0, 0, def);
    run(10);
    // The motor is still far from its target speed of 10, so it uses its full impulse of 0.02 in
    // the step.
    EXPECT_EQ(j->getMotorForce(), 0.01 * 2);
    // Two newtons on one kilogram for 0.1 s.
    EXPECT_NEAR(j->getJointSpeed(), 0.2, 1e-9);
    // The motor may now add up to 0.01 x 1000 = 10 per step, enough for the missing 9.8 on one
    // kilogram, so the target speed is reached and then held.
    j->setMaxMotorForce(1000);
    run(5);
    EXPECT_NEAR(j->getJointSpeed(), 10, 1e-9);
    // Nothing but the motor acts along the x axis, so the x part of the reaction is the motor's
    // impulse times the inverse step.
    const PhVec2 force = j->getReactionForce(100);
    EXPECT_NEAR(force.x, 100 * j->getMotorForce(), 1e-9);
}

TEST_F(PhPrismaticJointTest, DisablingTheLimitAtRestClearsTheLimitImpulseFromTheNextStep) {
    PhPrismaticJointDef def;
    def.enableLimit = true;
    def.lowerTranslation = -1;
    def.upperTranslation = 0.5;
    // The axis points up, so the falling box moves towards negative translations and meets the
    // lower limit.
    PhPrismaticJoint* j = slider(PhVec2(0, -1), 0, 0, def);
    // Falling 1 unit takes about 0.45 s; the rest of the 1.5 s lets the box settle.
    run(150);
    EXPECT_EQ(j->m_limitState, PhJoint::e_atLowerLimit);
    EXPECT_GT(j->m_impulse.z, 0);
    EXPECT_NEAR(j->getJointTranslation(), -1 - PhSettings::ph_linearSlop, 1e-3);
    j->enableLimit(false);
    // The planned effect needs a step: the set-up of that step clears the limit impulse, and
    // without it the box falls on past its resting place.
    run(1);
    EXPECT_EQ(j->m_limitState, PhJoint::e_inactiveLimit);
    EXPECT_EQ(j->m_impulse.z, 0);
    EXPECT_LT(j->getJointTranslation(), -1 - PhSettings::ph_linearSlop);
}

// As the lower limit does below it, the upper limit lets the translation lie up to the slop above it.
TEST_F(PhPrismaticJointTest, AtTheUpperLimitThePositionStepLeavesTheSlopBeyondIt) {
    world = std::make_unique<PhWorld>(PhVec2(0, 0), false);
    PhBody* ground = staticBody(0, 0);
    // The box starts 0.1 beyond the upper limit of 0.5.
    PhBody* b = dynamicBox(0.6, 0);
    PhPrismaticJointDef def;
    def.bodyA = ground;
    def.bodyB = b;
    def.enableLimit = true;
    def.lowerTranslation = -1;
    def.upperTranslation = 0.5;
    auto* j = create<PhPrismaticJoint>(def);
    j->initVelocityConstraints(engineStep());
    // The step moves the box back only as far as the slop beyond the limit. Ending there, and not
    // on the limit itself, keeps the translation above 0.5, so the next set-up still finds the
    // limit active.
    EXPECT_FALSE(j->solvePositionConstraints(PhSettings::ph_contactBaumgarte));
    EXPECT_NEAR(j->getJointTranslation(), 0.5 + PhSettings::ph_linearSlop, 1e-12);
    // There it stays: the next step finds the limit active.
    j->solvePositionConstraints(PhSettings::ph_contactBaumgarte);
    EXPECT_NEAR(j->getJointTranslation(), 0.5 + PhSettings::ph_linearSlop, 1e-12);
    j->initVelocityConstraints(engineStep());
    EXPECT_EQ(j->m_limitState, PhJoint::e_atUpperLimit);
}

// A motor driving into a limit is stopped there, pushing with its largest force; a box falling onto a
// limit rests on it. Upper and lower alike.
TEST_F(PhPrismaticJointTest, EitherLimitStopsTheMotorAndAFallingBox) {
    // The sign of the speed picks the limit for both halves of the test: the direction of the
    // motor in the first, that of the axis in the second.
    for (const double speed : {2.0, -2.0}) {
        SCOPED_TRACE(speed);
        const bool upper = speed > 0;
        const double rest = upper ? 0.5 + PhSettings::ph_linearSlop : -0.5 - PhSettings::ph_linearSlop;
        const int state = upper ? PhJoint::e_atUpperLimit : PhJoint::e_atLowerLimit;
        SetUp();
        world = std::make_unique<PhWorld>(PhVec2(0, 0), false);
        PhPrismaticJointDef def;
        def.enableLimit = true;
        def.lowerTranslation = -0.5;
        def.upperTranslation = 0.5;
        def.enableMotor = true;
        def.motorSpeed = speed;
        def.maxMotorForce = 100;
        PhPrismaticJoint* motor = slider(PhVec2(1, 0), 0, 0, def);
        // At speed 2 the way of 0.5 takes about 0.25 s, after which the motor keeps pushing
        // against the limit.
        run(200);
        EXPECT_NEAR(motor->getJointSpeed(), 0, 1e-6);
        EXPECT_NEAR(motor->getJointTranslation(), rest, 1e-3);
        EXPECT_EQ(motor->m_limitState, state);
        // A step's largest impulse, 0.01 x 100 = 1, in the direction of the drive: the motor does
        // not let up at the limit.
        EXPECT_DOUBLE_EQ(motor->getMotorForce(), upper ? 0.01 * 100 : -0.01 * 100);

        // Falling under gravity along an axis that points down (onto the upper limit) or up.
        SetUp();
        // The SetUp before this brings gravity back after the weightless world of the motor half.
        PhPrismaticJointDef limited;
        limited.enableLimit = true;
        limited.lowerTranslation = -0.5;
        limited.upperTranslation = 0.5;
        PhPrismaticJoint* fall = slider(PhVec2(0, upper ? 1 : -1), 0, 0, limited);
        double fastest = 0;
        for (int i = 0; i < 200; ++i) {
            run(1);
            // The box lands after about 0.32 s, so the second hundred steps show only how still it
            // rests.
            if (i >= 100) {
                fastest = std::max(fastest, std::abs(fall->getJointSpeed()));
            }
        }
        EXPECT_LT(fastest, 0.01);
        EXPECT_NEAR(fall->getJointTranslation(), rest, 1e-3);
        EXPECT_EQ(fall->m_limitState, state);
        // The impulse pushes back into the range: negative along the axis at the upper limit,
        // positive at the lower one.
        EXPECT_GT((upper ? -1 : 1) * fall->m_impulse.z, 0);
    }
}

TEST_F(PhPrismaticJointTest, ThePositionStepReportsATurnOfMoreThanTwoDegrees) {
    world = std::make_unique<PhWorld>(PhVec2(0, 0), false);
    PhBody* ground = staticBody(0, 0);
    // A turn of 0.1 radians is about 5.7 degrees, well over the two degrees allowed.
    PhBody* b = dynamicBox(1, 0, 0.5, 0.5, 0.1);
    PhPrismaticJointDef def;
    def.bodyA = ground;
    def.bodyB = b;
    // Puts A's anchor where B's centre is, so the angle is the only error to correct.
    def.localAnchorA.set(1, 0);
    auto* j = create<PhPrismaticJoint>(def);
    j->initVelocityConstraints(engineStep());
    // The angle is put right in this one call, but the result still describes the error found at
    // its start; the next call returns true.
    EXPECT_FALSE(j->solvePositionConstraints(PhSettings::ph_contactBaumgarte));
    EXPECT_NEAR(b->getAngle(), 0, 1e-12);
    EXPECT_TRUE(j->solvePositionConstraints(PhSettings::ph_contactBaumgarte));
}

TEST_F(PhPrismaticJointTest, WarmStartingScalesAllImpulsesAndItsAbsenceClearsThem) {
    PhPrismaticJointDef def;
    // Switched on with both limits at zero, the limits are equal. In that state z survives the
    // set-up and can be seen scaled from 3 to 1.5.
    def.enableLimit = true;
    def.enableMotor = true;
    PhPrismaticJoint* j = slider(PhVec2(1, 0), 1, 0, def);
    j->m_impulse.set(1, 2, 3);
    j->m_motorImpulse = 4;
    j->initVelocityConstraints(engineStep(true, 0.5));
    EXPECT_EQ(j->m_impulse, PhVec3(0.5, 1, 1.5));
    EXPECT_EQ(j->m_motorImpulse, 2);
    // The same set-up with warm starting off drops the halved values left by the call above.
    j->initVelocityConstraints(engineStep(false));
    EXPECT_EQ(j->m_impulse, PhVec3(0, 0, 0));
    EXPECT_EQ(j->m_motorImpulse, 0);
}

TEST_F(PhPrismaticJointTest, EverySetterWakesBothBodies) {
    PhBody* a = dynamicCircle(0, 0);
    PhBody* b = dynamicCircle(1, 0);
    PhPrismaticJointDef def;
    def.initialize(a, b, PhVec2(1, 0), PhVec2(1, 0));
    auto* j = create<PhPrismaticJoint>(def);
    struct Setter {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*call)(PhPrismaticJoint*);
    };
    const Setter setters[] = {
        {"enableLimit", [](PhPrismaticJoint* x) { x->enableLimit(true); }},
        {"setLimits", [](PhPrismaticJoint* x) { x->setLimits(-1, 2); }},
        {"enableMotor", [](PhPrismaticJoint* x) { x->enableMotor(true); }},
        {"setMotorSpeed", [](PhPrismaticJoint* x) { x->setMotorSpeed(4); }},
        {"setMaxMotorForce", [](PhPrismaticJoint* x) { x->setMaxMotorForce(5); }},
    };
    for (const Setter& s : setters) {
        SCOPED_TRACE(s.name);
        // Without this, a body woken by the previous setter would hide one that wakes nothing.
        a->setAwake(false);
        b->setAwake(false);
        s.call(j);
        EXPECT_TRUE(a->isAwake());
        EXPECT_TRUE(b->isAwake());
    }
    // The values read below come from the setter table, so the loop has to run first. Reading them
    // must leave the sleeping body asleep.
    a->setAwake(false);
    EXPECT_TRUE(j->isLimitEnabled());
    EXPECT_EQ(j->getLowerLimit(), -1);
    EXPECT_EQ(j->getUpperLimit(), 2);
    EXPECT_TRUE(j->isMotorEnabled());
    EXPECT_EQ(j->getMotorSpeed(), 4);
    EXPECT_EQ(j->m_maxMotorForce, 5);
    EXPECT_FALSE(a->isAwake());
}

} // namespace
} // namespace physics::dynamics::joints::test
