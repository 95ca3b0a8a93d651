// Joints between actors' bodies: the scene's joint definitions and the scripting calls.
#include "EngineTestSupport.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/Handle.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Scene.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhDebugDraw.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/joints/PhDistanceJoint.h"
#include "physics/dynamics/joints/PhDistanceJointDef.h"
#include "physics/dynamics/joints/PhLineJoint.h"
#include "physics/dynamics/joints/PhLineJointDef.h"
#include "physics/dynamics/joints/PhRevoluteJoint.h"
#include "physics/dynamics/joints/PhRevoluteJointDef.h"
#include "platform/app/Application.h"
#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Registry.h"

#include <gtest/gtest.h>

using namespace com::vantrel;
using physics::common::math::PhVec2;
using physics::dynamics::PhBody;
using physics::dynamics::joints::PhJoint;
namespace joints = physics::dynamics::joints;

namespace {

// Each test starts with a running engine, an empty joint table and no joint definitions in the
// scene, so the IDs and counts it checks come from its own calls alone.
class JointsTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        start();
        ASSERT_NE(engine->world, nullptr);
        engine->joints.clear();
        engine->scene->joints = std::make_shared<models::Scene::JointTable>();
    }

    PhBody* body(double x, double y, int type = PhBody::ph_dynamicBody) {
        physics::dynamics::PhBodyDef def;
        def.type = type;
        def.position = PhVec2(x, y);
        return engine->world->createBody(def);
    }
    // An actor of the scene under the ID, with a body of its own.
    models::Actor& actor(int id, double x, double y) {
        // The actor table shares ownership, so the reference returned stays valid after this
        // pointer goes out of scope.
        auto made = std::make_shared<models::Actor>();
        made->ID = id;
        made->body = body(x, y);
        engine->allActors.set(id, made);
        return *made;
    }
    // Files an empty definition under its ID and returns it for the test to fill in. The scene's
    // table holds the same object, so settings made afterwards are what loadJoints reads, and what
    // loadJoints changes can be seen through the reference.
    template <class Def>
    Def& define(int id, int actor1, int actor2) {
        auto def = std::make_shared<Def>();
        def->ID = id;
        def->actor1 = actor1;
        def->actor2 = actor2;
        engine->scene->joints->set(id, def);
        return *def;
    }
};

TEST_F(JointsTest, IDsFollowTheHighestInTheTable) {
    EXPECT_EQ(engine->nextJointID(), 0);
    PhBody* a = body(0, 0);
    PhBody* b = body(1, 0);
    PhJoint* first = engine->createStickJoint(a, b);
    PhJoint* second = engine->createStickJoint(a, b);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ID, 0);
    EXPECT_EQ(second->ID, 1);
    PhJoint* fourth = engine->createStickJoint(a, b, 4);
    EXPECT_EQ(fourth->ID, 4);
    // Erasing the entry does not destroy the joint: second stays in the world with its old ID 1,
    // and key 1 becomes a gap. The next ID is one above the highest key, 4 + 1 = 5, and not the
    // free 1.
    engine->joints.erase(1);
    EXPECT_EQ(engine->nextJointID(), 5) << "after 0 and 4";
    PhJoint* custom = engine->createCustomStickJoint(a, b, 5, 0, 0, 0);
    EXPECT_EQ(custom->ID, 5);
    EXPECT_DOUBLE_EQ(static_cast<joints::PhDistanceJoint*>(custom)->getLength(), 0.5);
    // second still carries ID 1, which is free, yet adding it again renumbers it to 6, one above
    // the custom joint's 5.
    engine->addJoint(second);
    EXPECT_EQ(second->ID, 6);
    EXPECT_EQ(engine->getJoint(6), second);

    engine->destroyJoint(fourth);
    EXPECT_EQ(engine->getJoint(4), nullptr);
    // Four joints were made and one was destroyed. The erased and re-added one counts once, since
    // it never left the world.
    EXPECT_EQ(engine->world->getJointCount(), 3);
}

TEST_F(JointsTest, TheScenesJointsTakeTheEnginesUnits) {
    actor(1, 0, 0);
    actor(2, 3, 0);
    define<joints::PhDistanceJointDef>(0, 1, 2);
    // Actor -1 stands for the world's ground body. It differs from an unknown ID such as 99, which
    // leaves the joint out.
    auto& hinge = define<joints::PhRevoluteJointDef>(1, 1, -1);
    hinge.enableMotor = true;
    hinge.motorSpeed = 2;
    auto& slider = define<joints::PhLineJointDef>(3, 2, 1);
    // The axis has length 5, so its unit form is (3/5, 4/5) = (0.6, 0.8). loadJoints writes that
    // back into the definition, as the checks on slider show.
    slider.localAxisA = PhVec2(3, 4);
    slider.enableLimit = true;
    // A slider's limits and speed are given in pixels, 10 to the metre: -50 and 50 become -5 and
    // 5, and a speed of 20 becomes 2.
    slider.lowerTranslation = -50;
    slider.upperTranslation = 50;
    slider.motorSpeed = 20;
    define<joints::PhDistanceJointDef>(7, 1, 99);
    define<joints::PhDistanceJointDef>(8, 42, 2);

    engine->loadJoints();
    auto* stick = dynamic_cast<joints::PhDistanceJoint*>(engine->getJoint(0));
    ASSERT_NE(stick, nullptr);
    EXPECT_DOUBLE_EQ(stick->getLength(), 3) << "the bodies' distance when made";
    auto* turning = dynamic_cast<joints::PhRevoluteJoint*>(engine->getJoint(1));
    ASSERT_NE(turning, nullptr);
    // A hinge's speed changes its sign but not its size.
    EXPECT_EQ(turning->getMotorSpeed(), -2);
    EXPECT_EQ(turning->getBodyB(), engine->world->getGroundBody());
    auto* sliding = dynamic_cast<joints::PhLineJoint*>(engine->getJoint(3));
    ASSERT_NE(sliding, nullptr);
    EXPECT_DOUBLE_EQ(sliding->getLowerLimit(), -5);
    EXPECT_DOUBLE_EQ(sliding->getUpperLimit(), 5);
    EXPECT_DOUBLE_EQ(sliding->getMotorSpeed(), 2);
    EXPECT_DOUBLE_EQ(slider.localAxisA.x, 0.6);
    EXPECT_DOUBLE_EQ(slider.localAxisA.y, 0.8);

    // Joints naming actors the scene lacks are left out.
    EXPECT_EQ(engine->getJoint(7), nullptr);
    EXPECT_EQ(engine->getJoint(8), nullptr);
    EXPECT_TRUE(traces->contains("Joint 7 needs the bodies of actors 1 and 99; skipped"));
    EXPECT_TRUE(traces->contains("Joint 8 needs the bodies of actors 42 and 2; skipped"));
    EXPECT_EQ(engine->joints.size(), 3u);

    // Without physics the scene has no joints.
    engine->joints.clear();
    // The definitions and the world are still there; the flag alone keeps the table empty. It is
    // static and outlasts this engine, so it goes back to false before the test ends.
    Engine::NO_PHYSICS = true;
    engine->loadJoints();
    EXPECT_TRUE(engine->joints.empty());
    Engine::NO_PHYSICS = false;
}

TEST_F(JointsTest, SlidingJointsNormaliseTheCallersAxis) {
    PhBody* a = body(0, 0);
    PhVec2 axis(3, 4);
    // A null second body means the ground. The axis goes in by pointer and is normalised in place,
    // so a caller who needs the original vector has to copy it first.
    auto* joint = static_cast<joints::PhLineJoint*>(
        engine->createSlidingJoint(a, nullptr, &axis, -1, false, true, false, -50, 50));
    ASSERT_NE(joint, nullptr);
    EXPECT_DOUBLE_EQ(axis.x, 0.6);
    EXPECT_DOUBLE_EQ(axis.y, 0.8);
    EXPECT_DOUBLE_EQ(joint->m_localXAxis1.x, 0.6);
    EXPECT_DOUBLE_EQ(joint->m_localXAxis1.y, 0.8);
    EXPECT_DOUBLE_EQ(joint->getLowerLimit(), -5);
    EXPECT_DOUBLE_EQ(joint->getUpperLimit(), 5);
    EXPECT_EQ(joint->getBodyB(), engine->world->getGroundBody());

    // A hinge without an anchor turns about body one's centre; a given anchor is in pixels.
    PhBody* b = body(2, 1);
    const PhVec2 anchor(10, 0);
    PhJoint* hinge = engine->createHingeJoint(a, b, &anchor);
    ASSERT_NE(hinge, nullptr);
    // The anchor of 10 px lies 1 m from a's centre at the origin. b stands at (2, 1), so its side
    // of the hinge has to hold the offset (-1, -1) to give the same world point (1, 0).
    const PhVec2 world = hinge->getAnchorB();
    EXPECT_DOUBLE_EQ(world.x, 1);
    EXPECT_DOUBLE_EQ(world.y, 0);
}

TEST_F(JointsTest, ABodysDestructionTakesItsJointsOutOfTheTable) {
    // The body below is destroyed through the world and not through the engine, so this listener
    // is how the table hears of the joints lost with it.
    engine->world->setDestructionListener(engine->getDestructionListener());
    PhBody* a = body(0, 0);
    PhBody* b = body(1, 0);
    PhBody* c = body(2, 0);
    engine->createStickJoint(a, b, 2);
    engine->createHingeJoint(b, c, nullptr, 3);
    PhJoint* kept = engine->createStickJoint(a, c, 4);
    // b belongs to joints 2 and 3, so both go with it; joint 4 links a and c and stays.
    engine->world->destroyBody(b);
    EXPECT_EQ(engine->getJoint(2), nullptr);
    EXPECT_EQ(engine->getJoint(3), nullptr);
    EXPECT_EQ(engine->getJoint(4), kept);
    // The next step frees the destroyed joints; the table holds none of them.
    engine->world->step(0.01, 3, 3);
    EXPECT_EQ(engine->getJoint(2), nullptr);
    EXPECT_EQ(engine->nextJointID(), 5);
    engine->destroyJoint(kept);
    EXPECT_TRUE(engine->joints.empty());
    EXPECT_EQ(engine->world->getJointCount(), 0);
}

TEST_F(JointsTest, TheLastCreatedJointReadsAsNoneOnceItsJointIsGone) {
    using com::vantrel::behavior::Script;
    runtime::Registry registry;
    Script::registerClasses(registry);
    const runtime::ClassInfo& script = registry.get("com.vantrel.behavior.Script");
    // Reads the static through the registry, where the joint comes wrapped in a handle. A missing
    // handle and a handle whose joint is gone both read as null.
    const auto byName = [&script]() -> PhJoint* {
        const auto held = script.getStatic("lastCreatedJoint").objectAs<graphics::Handle<PhJoint>>();
        return held ? held->object.get() : nullptr;
    };
    enum class Gone { Destroyed, ItsBodyDestroyed, SceneChanged };
    for (const Gone how : {Gone::Destroyed, Gone::ItsBodyDestroyed, Gone::SceneChanged}) {
        SCOPED_TRACE(static_cast<int>(how));
        // Each round needs new bodies, since the second round destroys b and the third replaces
        // the whole world.
        PhBody* a = body(0, 0);
        PhBody* b = body(1, 0);
        PhJoint* joint = engine->createStickJoint(a, b);
        ASSERT_NE(joint, nullptr);
        Script::lastCreatedJoint = joint;
        EXPECT_EQ(byName(), joint);
        switch (how) {
        case Gone::Destroyed:
            engine->destroyJoint(joint);
            break;
        case Gone::ItsBodyDestroyed:
            engine->world->destroyBody(b);
            break;
        case Gone::SceneChanged:
            // The old world and all its joints are freed.
            Script::reloadCurrentScene();
            application->stepFrame(10);
            ASSERT_EQ(engine->world->getJointCount(), 0);
            break;
        }
        EXPECT_EQ(byName(), nullptr);
        EXPECT_EQ(Script::lastCreatedJoint, nullptr);
    }
    // A joint written by name is held the same way.
    PhJoint* joint = engine->createStickJoint(body(0, 0), body(1, 0));
    Script::lastCreatedJoint = joint;
    // value keeps the handle while the static is cleared, so writing it back by name restores the
    // same joint.
    const runtime::Dynamic value = script.getStatic("lastCreatedJoint");
    Script::lastCreatedJoint = nullptr;
    script.setStatic("lastCreatedJoint", value);
    EXPECT_EQ(byName(), joint);
    engine->destroyJoint(joint);
    EXPECT_EQ(byName(), nullptr);
}

TEST_F(JointsTest, TheDebugDrawingReachesTheDebugLayer) {
    engine->initDebugDrawer();
    auto* drawer = Engine::debugDrawer;
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->getFlags(),
              physics::dynamics::PhDebugDraw::e_shapeBit | physics::dynamics::PhDebugDraw::e_jointBit);
    EXPECT_EQ(drawer->getLineThickness(), 3);
    EXPECT_EQ(drawer->getDrawScale(), Engine::SCALE * 10);
    EXPECT_EQ(drawer->getFillAlpha(), 0);
    ASSERT_NE(drawer->getSprite(), nullptr);
    EXPECT_EQ(engine->world->m_debugDraw, drawer);

    // A circle of 1 m at (0.5, 0.75) m lands on the debug layer in screen pixels; it encloses the scene
    // camera's small box at the origin, which is drawn too.
    PhBody* ball = body(0.5, 0.75);
    physics::collision::shapes::PhCircleShape circle;
    circle.setRadius(1);
    ball->createFixture2(circle, 1);
    auto& graphics = engine->debugLayer->graphics();
    EXPECT_TRUE(graphics.isEmpty());
    engine->world->drawDebugData();
    EXPECT_FALSE(graphics.isEmpty());
    // The circle spans -0.5 to 1.5 m across and -0.25 to 1.75 m down, so a small box at the origin
    // does not widen these bounds.
    const auto bounds = graphics.bounds(false);
    // Screen pixels per metre: 10 px to the metre, times the screen scale.
    const double s = Engine::SCALE * 10;
    EXPECT_NEAR(bounds.x + bounds.width / 2, 0.5 * s, 1e-9);
    EXPECT_NEAR(bounds.y + bounds.height / 2, 0.75 * s, 1e-9);
    EXPECT_NEAR(bounds.width, 2 * s, 1e-9);
    engine->clearDebugDrawing();
    EXPECT_TRUE(graphics.isEmpty());
}

} // namespace
