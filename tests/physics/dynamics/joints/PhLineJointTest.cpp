/*
 * Checks the line joint, which keeps body B's anchor on a line fixed to body A and leaves B's
 * turning free, with an optional limit and motor along the line. Some tests run whole world steps
 * through run and read back speed, translation and limit state; others call the solver stages
 * themselves to look at one of them. In that second style initVelocityConstraints comes first,
 * because it chooses the limit state that the solvers act on. World steps last 0.01 s under a
 * gravity of 10 towards positive y, unless a test swaps in a world without gravity.
 */
#include "physics/dynamics/joints/PhLineJoint.h"

#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"
#include "physics/dynamics/joints/JointTestSupport.h"
#include "physics/dynamics/joints/PhLineJointDef.h"

#include <algorithm>
#include <cmath>

namespace physics::dynamics::joints::test {
namespace {

using common::PhSettings;
using common::math::PhMath;

class PhLineJointTest : public JointWorldTest {
protected:
    // Body B (a circle at (x, y)) on a line through the origin of a static body.
    PhLineJoint* slider(const PhVec2& axis, double x, double y, PhLineJointDef def = PhLineJointDef()) {
        PhBody* ground = staticBody(0, 0);
        PhBody* b = dynamicCircle(x, y);
        // The anchor is B's centre, so the translation starts at zero wherever B stands and the
        // joint's forces put no torque on B.
        def.initialize(ground, b, PhVec2(x, y), axis);
        return create<PhLineJoint>(def);
    }
    // How far body B's anchor lies off the line of body A.
    static double offLine(PhLineJoint* j) {
        const PhVec2 d = j->getAnchorB() - j->getAnchorA();
        // The axis is stored in A's frame and has to be turned into the world before it is
        // compared with d. Its length is one, so the cross product is the distance from the line:
        // axis (1, 0) and d (2, 0.1) give 0.1.
        const PhVec2 axis = PhMath::mulMV(j->getBodyA()->getTransform().R, j->m_localXAxis1);
        return std::abs(PhMath::crossVV(axis, d));
    }
};

TEST_F(PhLineJointTest, ADefaultDefinitionSlidesAlongBodyAsXAxis) {
    PhLineJointDef def;
    EXPECT_EQ(def.type, PhJoint::e_lineJoint);
    EXPECT_EQ(def.localAxisA, PhVec2(1, 0));
    EXPECT_EQ(def.localAnchorA, PhVec2(0, 0));
    // The range is zero wide but switched off; switching it on without setting a range gives equal
    // limits, which the warm-starting test below relies on.
    EXPECT_FALSE(def.enableLimit);
    EXPECT_FALSE(def.enableMotor);
    EXPECT_EQ(def.lowerTranslation, 0);
    EXPECT_EQ(def.upperTranslation, 0);
    EXPECT_EQ(def.maxMotorForce, 0);
    EXPECT_EQ(def.motorSpeed, 0);
    def.bodyA = staticBody();
    def.bodyB = dynamicCircle(1, 0);
    auto* j = create<PhLineJoint>(def);
    // A quarter turn of the x axis: (x, y) becomes (-y, x), so (1, 0) gives (-0.0, 1).
    EXPECT_EQ(j->m_localYAxis1, PhVec2(-0.0, 1));
}

TEST_F(PhLineJointTest, InitializeCopiesTheAnchorsAndStartsAtTranslationZero) {
    PhBody* a = body(PhBody::ph_dynamicBody, 1, 0, 0.5);
    PhBody* b = dynamicCircle(3, 1);
    PhLineJointDef def;
    def.initialize(a, b, PhVec2(2, 2), PhVec2(0, 1));
    const PhVec2 anchorA = def.localAnchorA;
    // Drawing as many vectors as the pool holds reuses its slots, so an anchor that still referred
    // to a pooled vector could change here. anchorA is a copy by value and keeps the numbers to
    // compare with.
    for (int i = 0; i < PhVec2::poolCapacity; ++i) {
        PhVec2::getFromPool();
    }
    EXPECT_EQ(def.localAnchorA, anchorA);
    // The world axis turned into body A's frame.
    EXPECT_NEAR(def.localAxisA.x, std::sin(0.5), 1e-15);
    EXPECT_NEAR(def.localAxisA.y, std::cos(0.5), 1e-15);
    auto* j = create<PhLineJoint>(def);
    EXPECT_NEAR(j->getJointTranslation(), 0, 1e-15);
}

TEST_F(PhLineJointTest, BodyBSlidesAlongADiagonalLineAndTurnsFreely) {
    const double s = std::sqrt(0.5);
    PhLineJoint* j = slider(PhVec2(s, s), 0, 0);
    PhBody* b = j->getBodyB();
    b->setAngularVelocity(3);
    // The largest distance over the whole run, since a drift that is corrected again would not
    // show after the last step.
    double worst = 0;
    for (int i = 0; i < 200; ++i) {
        run(1);
        worst = std::max(worst, offLine(j));
    }
    EXPECT_LT(worst, 0.01);
    // Gravity's share along the axis, 10 / sqrt(2), for 2 s.
    EXPECT_NEAR(j->getJointSpeed(), 2 * 10 * s, 0.05);
    // About 7.07 per second squared for 2 s covers some 14 units.
    EXPECT_GT(j->getJointTranslation(), 10);
    EXPECT_NEAR(b->getAngularVelocity(), 3, 1e-9);
}

// Either limit stops the body: the position step leaves the translation up to the slop beyond the limit
// (below the lower one, above the upper one), so the next step finds the limit active and its impulse
// takes the speed along the axis away.
TEST_F(PhLineJointTest, ABallFallingOntoEitherLimitComesToRestThere) {
    const struct {
        const char* name;
        // The axis points down to fall onto the upper limit, up to fall onto the lower one.
        PhVec2 axis;
        double rest;
        int state;
        // The sign the limit impulse must have: against the axis at the upper limit, along it at
        // the lower one.
        double impulseSign;
    } cases[] = {
        {"upper", PhVec2(0, 1), 0.5 + PhSettings::ph_linearSlop, PhJoint::e_atUpperLimit, -1},
        {"lower", PhVec2(0, -1), -0.5 - PhSettings::ph_linearSlop, PhJoint::e_atLowerLimit, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives this case a new world with gravity, without the body and joint of the case before.
        SetUp();
        PhLineJointDef def;
        def.enableLimit = true;
        def.lowerTranslation = -0.5;
        def.upperTranslation = 0.5;
        PhLineJoint* j = slider(c.axis, 0, 0, def);
        double beyond = 0;
        double fastest = 0;
        for (int i = 0; i < 200; ++i) {
            run(1);
            beyond = std::max(beyond, std::abs(j->getJointTranslation()) - 0.5);
            // Falling 0.5 takes about 0.32 s, or 32 steps, so from step 100 on the speed is that
            // of a resting body and the impact is left out.
            if (i >= 100) {
                fastest = std::max(fastest, std::abs(j->getJointSpeed()));
            }
        }
        EXPECT_LT(beyond, 2 * PhSettings::ph_linearSlop);
        EXPECT_NEAR(j->getJointTranslation(), c.rest, 1e-3);
        EXPECT_LT(fastest, 0.01);
        EXPECT_LT(j->getBodyB()->getLinearVelocity().length(), 0.01);
        EXPECT_EQ(j->m_limitState, c.state);
        // The limit impulse only pushes back into the range; here it holds the body's weight.
        EXPECT_GT(c.impulseSign * j->m_impulse.y, 0);
        // The argument is the inverse of the 0.01 s step and turns the step's impulse into a
        // force. At rest that force equals the weight, mass times 10.
        EXPECT_NEAR(std::abs(j->getReactionForce(100).y), j->getBodyB()->getMass() * 10, 0.01);
        EXPECT_EQ(j->getReactionTorque(100), 0);
    }
}

// A motor driving into a limit is stopped there, pushing with its largest force.
TEST_F(PhLineJointTest, AMotorDrivingIntoEitherLimitIsStoppedThere) {
    for (const double speed : {2.0, -2.0}) {
        SCOPED_TRACE(speed);
        SetUp();
        // Without gravity the motor is the only thing that moves the body.
        world = std::make_unique<PhWorld>(PhVec2(0, 0), false);
        PhLineJointDef def;
        def.enableLimit = true;
        def.lowerTranslation = -0.5;
        def.upperTranslation = 0.5;
        def.enableMotor = true;
        def.motorSpeed = speed;
        def.maxMotorForce = 100;
        PhLineJoint* j = slider(PhVec2(1, 0), 0, 0, def);
        // At speed 2 the limit is 0.25 s away, so for most of the 200 steps the motor pushes
        // against it.
        run(200);
        EXPECT_NEAR(j->getJointSpeed(), 0, 1e-6);
        // Stopped at the limit, within the slop beyond it.
        const double beyond = std::abs(j->getJointTranslation()) - 0.5;
        EXPECT_GE(beyond, -1e-9);
        EXPECT_LE(beyond, PhSettings::ph_linearSlop + 1e-9);
        EXPECT_EQ(j->m_limitState, speed > 0 ? PhJoint::e_atUpperLimit : PhJoint::e_atLowerLimit);
        // getMotorForce gives the impulse of one step, here 0.01 x 100 = 1, with the sign of the
        // motor speed.
        EXPECT_DOUBLE_EQ(j->getMotorForce(), speed > 0 ? 0.01 * 100 : -0.01 * 100);
    }
}

TEST_F(PhLineJointTest, TheMotorDrivesTheSpeedWithItsForceBounded) {
    world = std::make_unique<PhWorld>(PhVec2(0, 0), false);
    PhLineJointDef def;
    def.enableMotor = true;
    def.motorSpeed = 1;
    def.maxMotorForce = 1000;
    PhLineJoint* j = slider(PhVec2(1, 0), 0, 0, def);
    run(5);
    EXPECT_NEAR(j->getJointSpeed(), 1, 1e-9);

    // The motor may now add only 0.01 x 0.5 = 0.005 per step. That is too little to reverse the
    // body, so one step uses it up and the body merely slows down.
    j->setMaxMotorForce(0.5);
    j->setMotorSpeed(-1);
    run(1);
    EXPECT_EQ(j->getMotorForce(), -0.01 * 0.5);
    EXPECT_EQ(j->getMaxMotorForce(), 0.5);
    EXPECT_LT(j->getJointSpeed(), 1);
}

TEST_F(PhLineJointTest, EqualLimitsSkipTheMotorAndPullTheTranslationTowardsZero) {
    world = std::make_unique<PhWorld>(PhVec2(0, 0), false);
    PhBody* ground = staticBody(0, 0);
    PhBody* b = dynamicCircle(0.5, 0);
    PhLineJointDef def;
    // Filled in by hand, because initialize would put both anchors at one world point and the
    // translation would start at 0. With the anchors at the body centres it starts at 0.5.
    def.bodyA = ground;
    def.bodyB = b;
    def.enableLimit = true;
    def.lowerTranslation = 0.1;
    // Only 0.005 above the lower limit, which the set-up treats as equal limits and not as a
    // range.
    def.upperTranslation = 0.105;
    def.enableMotor = true;
    def.motorSpeed = 3;
    def.maxMotorForce = 100;
    auto* j = create<PhLineJoint>(def);
    j->initVelocityConstraints(engineStep());
    EXPECT_EQ(j->m_limitState, PhJoint::e_equalLimits);
    j->solveVelocityConstraints(engineStep());
    EXPECT_EQ(j->m_motorImpulse, 0);
    // The result tells whether the error was small enough before the correction of this call. A
    // call moves the body by no more than 0.2, so the translation goes from 0.5 to 0.3 and then to
    // 0.1, and both calls return false.
    EXPECT_FALSE(j->solvePositionConstraints(PhSettings::ph_contactBaumgarte));
    EXPECT_NEAR(j->getJointTranslation(), 0.3, 1e-12);
    EXPECT_FALSE(j->solvePositionConstraints(PhSettings::ph_contactBaumgarte));
    EXPECT_NEAR(j->getJointTranslation(), 0.1, 1e-12);
}

TEST_F(PhLineJointTest, WarmStartingScalesTheImpulsesAndItsAbsenceClearsThem) {
    PhLineJointDef def;
    // The limits stay at zero, which gives equal limits. That state keeps the limit impulse in
    // m_impulse.y, so its scaling can be seen.
    def.enableLimit = true;
    def.enableMotor = true;
    PhLineJoint* j = slider(PhVec2(1, 0), 1, 0, def);
    j->m_impulse.set(1, 2);
    j->m_motorImpulse = 3;
    // A dtRatio of 0.5 halves what the last step left: (1, 2) becomes (0.5, 1) and 3 becomes 1.5.
    j->initVelocityConstraints(engineStep(true, 0.5));
    EXPECT_EQ(j->m_limitState, PhJoint::e_equalLimits);
    EXPECT_EQ(j->m_impulse, PhVec2(0.5, 1));
    EXPECT_EQ(j->m_motorImpulse, 1.5);
    j->initVelocityConstraints(engineStep(false));
    EXPECT_EQ(j->m_impulse, PhVec2(0, 0));
    EXPECT_EQ(j->m_motorImpulse, 0);
    // With the limit off the state is inactive and the limit impulse gone from the next set-up on.
    j->m_impulse.set(1, 2);
    j->enableLimit(false);
    j->initVelocityConstraints(engineStep());
    EXPECT_EQ(j->m_limitState, PhJoint::e_inactiveLimit);
    EXPECT_EQ(j->m_impulse.y, 0);
}

TEST_F(PhLineJointTest, EverySetterWakesBothBodiesAndNoGetterDoes) {
    PhBody* a = dynamicCircle(0, 0);
    PhBody* b = dynamicCircle(1, 0);
    PhLineJointDef def;
    def.initialize(a, b, PhVec2(1, 0), PhVec2(1, 0));
    auto* j = create<PhLineJoint>(def);
    struct Setter {
        const char* name;
        // The lambdas in the table capture nothing, which is what lets them convert to this plain
        // function pointer.
        void (*call)(PhLineJoint*);
    };
    const Setter setters[] = {
        {"enableLimit", [](PhLineJoint* x) { x->enableLimit(true); }},
        {"setLimits", [](PhLineJoint* x) { x->setLimits(-1, 2); }},
        {"enableMotor", [](PhLineJoint* x) { x->enableMotor(true); }},
        {"setMotorSpeed", [](PhLineJoint* x) { x->setMotorSpeed(4); }},
        {"setMaxMotorForce", [](PhLineJoint* x) { x->setMaxMotorForce(5); }},
    };
    for (const Setter& s : setters) {
        SCOPED_TRACE(s.name);
        // Put to sleep again before each call, so that a setter cannot pass on the wake-up of the
        // one before it.
        a->setAwake(false);
        b->setAwake(false);
        s.call(j);
        EXPECT_TRUE(a->isAwake());
        EXPECT_TRUE(b->isAwake());
    }
    // The getters below read what the setters in the table left behind, so this part has to follow
    // the loop. No step has run, which leaves the motor force at 0.
    a->setAwake(false);
    b->setAwake(false);
    EXPECT_TRUE(j->isLimitEnabled());
    EXPECT_EQ(j->getLowerLimit(), -1);
    EXPECT_EQ(j->getUpperLimit(), 2);
    EXPECT_TRUE(j->isMotorEnabled());
    EXPECT_EQ(j->getMotorSpeed(), 4);
    EXPECT_EQ(j->getMaxMotorForce(), 5);
    EXPECT_EQ(j->getMotorForce(), 0);
    EXPECT_FALSE(a->isAwake());
    EXPECT_FALSE(b->isAwake());
}

TEST_F(PhLineJointTest, ThePositionStepReportsAnAnchorOffTheLine) {
    world = std::make_unique<PhWorld>(PhVec2(0, 0), false);
    PhBody* ground = staticBody(0, 0);
    // B's centre lies 0.1 off the x axis of A, and the default anchors sit at the body centres.
    PhBody* b = dynamicCircle(2, 0.1);
    PhLineJointDef def;
    def.bodyA = ground;
    def.bodyB = b;
    auto* j = create<PhLineJoint>(def);
    j->initVelocityConstraints(engineStep());
    // False refers to the error found on entry; the same call already moves B straight across onto
    // the line, so x stays 2. The second call finds nothing left to correct and returns true.
    EXPECT_FALSE(j->solvePositionConstraints(PhSettings::ph_contactBaumgarte));
    EXPECT_NEAR(b->getPosition().y, 0, 1e-12);
    EXPECT_EQ(b->getPosition().x, 2);
    EXPECT_TRUE(j->solvePositionConstraints(PhSettings::ph_contactBaumgarte));
}

} // namespace
} // namespace physics::dynamics::joints::test
