/*
 * Creates joints through the world and checks the possible outcomes: a joint of the matching class
 * linked into the world, a null result with a trace line that tells why, or a runtime::TextError.
 * The fixture collects the trace lines in traces, and traced looks for a part of the expected
 * message. After a refusal expectNothingLinked walks the world and its bodies, so that a joint
 * cannot be left half linked. Loops that check messages empty traces at the start of a round, or a
 * line from an earlier case could satisfy a later one.
 */
#include "physics/dynamics/joints/JointTestSupport.h"
#include "physics/dynamics/joints/PhDistanceJoint.h"
#include "physics/dynamics/joints/PhDistanceJointDef.h"
#include "physics/dynamics/joints/PhFrictionJointDef.h"
#include "physics/dynamics/joints/PhGearJoint.h"
#include "physics/dynamics/joints/PhGearJointDef.h"
#include "physics/dynamics/joints/PhJointDef.h"
#include "physics/dynamics/joints/PhLineJointDef.h"
#include "physics/dynamics/joints/PhMouseJointDef.h"
#include "physics/dynamics/joints/PhPrismaticJointDef.h"
#include "physics/dynamics/joints/PhPulleyJointDef.h"
#include "physics/dynamics/joints/PhRevoluteJoint.h"
#include "physics/dynamics/joints/PhRevoluteJointDef.h"
#include "physics/dynamics/joints/PhWeldJointDef.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace physics::dynamics::joints::test {
namespace {

// The world's joint creation through the factory, with the trace lines it writes.
class PhJointFactoryTest : public JointWorldTest {
protected:
    void SetUp() override {
        JointWorldTest::SetUp();
        // The former setting is read before tracing is switched on, so that TearDown can put it
        // back for the tests that follow.
        wasTracing = runtime::traceEnabled();
        runtime::setTraceEnabled(true);
        runtime::setTraceSink([this](const std::string& line) { traces.push_back(line); });
        a = dynamicCircle(0, 0);
        b = dynamicCircle(2, 0);
    }
    void TearDown() override {
        // The sink captured this fixture, so it is removed before the fixture goes away.
        runtime::setTraceSink({});
        runtime::setTraceEnabled(wasTracing);
        JointWorldTest::TearDown();
    }
    // Nothing of a refused joint is linked anywhere.
    void expectNothingLinked() {
        // The world's list and its count are checked separately because they could disagree after
        // a creation that was broken off.
        EXPECT_EQ(world->getJointList(), nullptr);
        EXPECT_EQ(world->getJointCount(), 0);
        for (PhBody* x = world->getBodyList(); x; x = x->getNext()) {
            EXPECT_EQ(x->getJointList(), nullptr);
        }
    }
    // Looks for a part of a line, so a test depends only on the words it names. Rewording a
    // message in the factory can still break these tests.
    bool traced(const std::string& part) const {
        for (const std::string& line : traces) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    PhRevoluteJoint* hingeTo(PhBody* x) {
        PhRevoluteJointDef def;
        // The ground is body A and the given body is body B, which is the body a gear takes from
        // the joint.
        def.initialize(world->getGroundBody(), x, x->getPosition());
        return create<PhRevoluteJoint>(def);
    }

    PhBody* a = nullptr;
    PhBody* b = nullptr;
    std::vector<std::string> traces;
    bool wasTracing = true;
};

// Fills in the two bodies and leaves the rest at the defaults of the definition class, including
// the type. The base pointer lets definitions of different classes share one array.
template <typename Def>
std::unique_ptr<PhJointDef> definition(PhBody* a, PhBody* b) {
    auto def = std::make_unique<Def>();
    def->bodyA = a;
    def->bodyB = b;
    return def;
}

TEST_F(PhJointFactoryTest, EveryListedTypeMakesItsJoint) {
    struct Case {
        const char* name;
        std::unique_ptr<PhJointDef> def;
        int type;
    };
    // The gear is missing here because its definition needs two existing joints; it is made after
    // the loop.
    Case cases[] = {
        {"revolute", definition<PhRevoluteJointDef>(a, b), PhJoint::e_revoluteJoint},
        {"prismatic", definition<PhPrismaticJointDef>(a, b), PhJoint::e_prismaticJoint},
        {"distance", definition<PhDistanceJointDef>(a, b), PhJoint::e_distanceJoint},
        {"pulley", definition<PhPulleyJointDef>(a, b), PhJoint::e_pulleyJoint},
        {"mouse", definition<PhMouseJointDef>(a, b), PhJoint::e_mouseJoint},
        {"line", definition<PhLineJointDef>(a, b), PhJoint::e_lineJoint},
        {"weld", definition<PhWeldJointDef>(a, b), PhJoint::e_weldJoint},
        {"friction", definition<PhFrictionJointDef>(a, b), PhJoint::e_frictionJoint},
    };
    int count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhJoint* j = world->createJoint(*c.def);
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(j->getType(), c.type);
        // The newest joint is put at the head of the world's list.
        EXPECT_EQ(world->getJointList(), j);
        EXPECT_EQ(world->getJointCount(), ++count);
    }
    PhGearJointDef gear;
    gear.bodyA = a;
    gear.bodyB = b;
    // The hinges come first, since the gear refers to them. Their second bodies are a and b, the
    // same as the gear's own.
    gear.joint1 = hingeTo(a);
    gear.joint2 = hingeTo(b);
    PhJoint* g = world->createJoint(gear);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getType(), PhJoint::e_gearJoint);
    // Trace lines are for refusals: creating all these joints must write none.
    EXPECT_TRUE(traces.empty());
}

TEST_F(PhJointFactoryTest, AnUnlistedTypeMakesNoJoint) {
    for (int type : {PhJoint::e_unknownJoint, 10, -1}) {
        SCOPED_TRACE(type);
        traces.clear();
        PhJointDef def;
        def.type = type;
        def.bodyA = a;
        def.bodyB = b;
        // The factory is called directly first and then through the world, which has to cope with
        // the null it gets back.
        EXPECT_EQ(PhJoint::create(def), nullptr);
        EXPECT_EQ(world->createJoint(def), nullptr);
        EXPECT_TRUE(traced("no joint type " + std::to_string(type)));
        expectNothingLinked();
    }
}

TEST_F(PhJointFactoryTest, TheSameBodyTwiceFailsTheAssertionAndMakesNoJoint) {
    // The cast gives both entries the same type, which a braced list in a range loop needs. Two
    // null bodies count as the same body, so they end in the assertion and not in the refusal for
    // a missing body.
    for (PhBody* both : {a, static_cast<PhBody*>(nullptr)}) {
        SCOPED_TRACE(both ? "one body twice" : "no bodies");
        PhDistanceJointDef def;
        def.bodyA = both;
        def.bodyB = both;
        try {
            world->createJoint(def);
            FAIL() << "no assertion";
        } catch (const runtime::TextError& e) {
            EXPECT_STREQ(e.what(), "Assertion Failed");
        }
        // The exception must leave the world as it was, with no joint counted or linked.
        expectNothingLinked();
    }
}

TEST_F(PhJointFactoryTest, AMissingBodyIsRefused) {
    for (bool missingA : {true, false}) {
        SCOPED_TRACE(missingA ? "no body A" : "no body B");
        traces.clear();
        PhMouseJointDef def;
        // Only one body is missing, so the two pointers differ and the assertion for equal bodies
        // does not fire. The result is a null joint and a trace line, not an exception.
        def.bodyA = missingA ? nullptr : a;
        def.bodyB = missingA ? b : nullptr;
        EXPECT_EQ(world->createJoint(def), nullptr);
        EXPECT_TRUE(traced("needs two bodies"));
        expectNothingLinked();
    }
}

TEST_F(PhJointFactoryTest, ADefinitionOfTheWrongClassIsAnInvalidCast) {
    PhDistanceJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    // The type now names another class than the object has. The factory chooses by the type, and
    // the cast of the definition to that class then fails.
    def.type = PhJoint::e_revoluteJoint;
    try {
        world->createJoint(def);
        FAIL() << "no cast error";
    } catch (const runtime::TextError& e) {
        EXPECT_STREQ(e.what(), "Invalid Cast");
    }
    expectNothingLinked();
}

TEST_F(PhJointFactoryTest, APulleyNeedsTwoBodiesWithMassAndAPositiveRatio) {
    PhBody* wall = staticBody(5, 0);
    PhBody* lift = body(PhBody::ph_kinematicBody, 7, 0);
    struct Case {
        const char* name;
        PhBody* bodyA;
        PhBody* bodyB;
        double ratio;
        const char* trace;
    };
    // Each case breaks one rule. The last two need a check of their own kind: NaN makes every
    // ordering comparison false, so a test for ratio <= 0 would let it pass, and infinity does lie
    // above 0.
    const Case cases[] = {
        {"static body A", wall, b, 1, "two bodies with mass"},
        {"kinematic body B", a, lift, 1, "two bodies with mass"},
        {"ratio 0", a, b, 0, "ratio above 0"},
        {"negative ratio", a, b, -2, "ratio above 0"},
        {"ratio NaN", a, b, std::nan(""), "ratio above 0"},
        {"infinite ratio", a, b, HUGE_VAL, "ratio above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        traces.clear();
        PhPulleyJointDef def;
        def.initialize(c.bodyA, c.bodyB, PhVec2(0, -3), PhVec2(2, -3), c.bodyA->getPosition(),
                       c.bodyB->getPosition(), 1);
        // Set after initialize, which was given a valid ratio of 1, so that the bad value is met
        // by the world's creation and not by initialize.
        def.ratio = c.ratio;
        EXPECT_EQ(world->createJoint(def), nullptr);
        EXPECT_TRUE(traced(c.trace));
        expectNothingLinked();
    }
}

TEST_F(PhJointFactoryTest, AGearNeedsTwoLiveJointsOnTwoBodies) {
    PhRevoluteJoint* ha = hingeTo(a);
    PhRevoluteJoint* hb = hingeTo(b);
    PhRevoluteJoint* gone = hingeTo(dynamicCircle(4, 0));
    // The destroyed joint is freed by the next step. No step runs in this test, so the pointer can
    // still be handed to the definition below.
    world->destroyJoint(gone);
    PhRevoluteJointDef onA;
    // Body a is the second body here, as it is in the first hinge. A gear over these two joints
    // would have a on both sides.
    onA.initialize(b, a, a->getPosition());
    PhRevoluteJoint* alsoOnA = create<PhRevoluteJoint>(onA);
    struct Case {
        const char* name;
        PhJoint* joint1;
        PhJoint* joint2;
        const char* trace;
    };
    const Case cases[] = {
        {"no first joint", nullptr, hb, "both of its joints"},
        {"no second joint", ha, nullptr, "both of its joints"},
        {"a destroyed joint", ha, gone, "destroyed joint"},
        {"one second body", ha, alsoOnA, "second bodies"},
    };
    // Three live joints are already linked, so a refusal is recognised by an unchanged count and
    // not by empty lists.
    const int joints = world->getJointCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        traces.clear();
        PhGearJointDef def;
        // The definition's own bodies are valid and distinct, which leaves its joints as the cause
        // of the refusal.
        def.bodyA = a;
        def.bodyB = b;
        def.joint1 = c.joint1;
        def.joint2 = c.joint2;
        EXPECT_EQ(world->createJoint(def), nullptr);
        EXPECT_TRUE(traced(c.trace));
        EXPECT_EQ(world->getJointCount(), joints);
    }
}

// A gear keeps no hold on a joint once it is destroyed: destroying a coupled joint, or the body it
// stands on, leaves the gear slack and safe to step.
TEST_F(PhJointFactoryTest, AGearLetsGoOfADestroyedJoint) {
    PhRevoluteJoint* ha = hingeTo(a);
    // Only the second hinge stands on this body. The gear connects a and b, so destroying the
    // stand takes the hinge away but not the gear.
    PhBody* stand = body(PhBody::ph_staticBody, 2, 0);
    PhRevoluteJointDef onStand;
    onStand.initialize(stand, b, b->getPosition());
    PhRevoluteJoint* hb = create<PhRevoluteJoint>(onStand);
    PhGearJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.joint1 = ha;
    def.joint2 = hb;
    auto* g = dynamic_cast<PhGearJoint*>(world->createJoint(def));
    ASSERT_NE(g, nullptr);
    run(2);
    EXPECT_TRUE(g->isCoupled());
    // Destroying the body destroys the hinge on it, and the gear must be uncoupled on this path
    // just as with a direct destroyJoint.
    world->destroyBody(stand);
    EXPECT_FALSE(g->isCoupled());
    // Stepping frees the destroyed hinge and also solves the slack gear, which would show a
    // reference left behind.
    run(5);
    // The other joint goes after the gear has already let go, so the gear has to accept losing a
    // joint it no longer holds.
    world->destroyJoint(ha);
    run(5);
    // Of the three joints both hinges are gone, and the gear itself is still linked.
    EXPECT_EQ(world->getJointCount(), 1);
    EXPECT_EQ(world->getJointList(), g);
}

} // namespace
} // namespace physics::dynamics::joints::test
