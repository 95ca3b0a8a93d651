// Pause, the camera, zoom, screen shake and the task list.
#include "EngineTestSupport.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Universal.h"
#include "com/vantrel/behavior/TimedTask.h"
#include "com/vantrel/graphics/transitions/Transition.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/scene/Layer.h"
#include "platform/display/Sprite.h"
#include "platform/system/System.h"

#include <gtest/gtest.h>

using namespace com::vantrel;
using runtime::Dynamic;

namespace {

// Starts the engine with a fixed random seed and a bare actor as its camera, so that the tests can
// read where the camera was sent.
class CameraTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        // Makes random values repeat from run to run. The seed is static, so TearDown has to clear
        // it or it would reach later tests.
        platform::system::System::setFixedSeed(11);
        start();
        engine->camera = std::make_shared<models::Actor>();
    }
    void TearDown() override {
        platform::system::System::clearFixedSeed();
        test::EngineTest::TearDown();
    }
};

// A running transition, as a fade shows itself while it plays.
struct RunningTransition : graphics::transitions::Transition {
    // Sets the flag directly instead of starting the transition, so it stays active until the test
    // drops it.
    RunningTransition() : Transition(250) { active = true; }
};

// Only counts the calls; the base versions are not run.
struct CountingActor : models::Actor {
    int pauses = 0;
    int unpauses = 0;
    void pause() override { ++pauses; }
    void unpause() override { ++unpauses; }
};

TEST_F(CameraTest, TheScreenStaysInsideTheScene) {
    struct Case {
        int sceneWidth, sceneHeight;
        double x, y;
        double wantX, wantY;
    };
    // The camera's x is the target less half the screen, held between 0 and scene width less
    // screen width, times the scale. For 150 that is 150 - 40 = 110, below the limit of 200 - 80 =
    // 120, so 440; for 190 it is 150, held at 120, so 480.
    const Case cases[] = {
        {200, 140, 150, 70, 440, 0},                             // min(120, 110) x 4
        {200, 140, 190, 70, 480, 0},                             // held at the scene's right edge
        {200, 140, 10, 70, 0, 0},    {80, 140, 500, -300, 0, 0}, // a scene the screen's size never scrolls
        {80, 140, 40, 70, 0, 0},
    };
    Engine::SCALE = 4;
    Engine::screenWidth = 80;
    Engine::screenHeight = 140;
    // The halves are fields of their own and have to be set to match the sizes.
    Engine::screenWidthHalf = 40;
    Engine::screenHeightHalf = 70;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sceneWidth << " wide, to " << c.x << ", " << c.y);
        Engine::sceneWidth = c.sceneWidth;
        Engine::sceneHeight = c.sceneHeight;
        engine->moveCamera(c.x, c.y);
        EXPECT_EQ(Engine::cameraX, c.wantX);
        EXPECT_EQ(Engine::cameraY, c.wantY);
        // The camera actor itself goes where it was sent.
        EXPECT_EQ(engine->camera->realX, c.x);
        EXPECT_EQ(engine->camera->realY, c.y);
    }

    models::Actor target;
    target.colX = 10;
    target.colY = 20;
    target.cacheWidth = 16;
    target.cacheHeight = 8;
    engine->cameraFollow(target, false, false);
    // Following aims at the middle of the target's box: 10 + 16 / 2 = 18 and 20 + 8 / 2 = 24.
    EXPECT_EQ(engine->camera->realX, 18);
    EXPECT_EQ(engine->camera->realY, 24);
}

TEST_F(CameraTest, AShakeEndsOnTheStepItsTimerRunsOut) {
    engine->shakeScreen(0.05, 0.25);
    // The duration is given in seconds and kept in milliseconds.
    EXPECT_EQ(engine->shakeTimer, 250);
    EXPECT_TRUE(engine->isShaking);
    EXPECT_EQ(engine->shakeIntensity, 0.05);
    bool moved = false;
    // 24 steps of 10 ms use up 240 of the 250 ms, so the shake must still be on after each of
    // them.
    for (int step = 1; step <= 24; ++step) {
        engine->update(10);
        ASSERT_TRUE(engine->isShaking) << step;
        EXPECT_LE(std::abs(engine->master->x()), 0.05 * Engine::screenWidth * Engine::SCALE);
        EXPECT_LE(std::abs(engine->master->y()), 0.05 * Engine::screenHeight * Engine::SCALE);
        // A single random offset may happen to be 0, so it is enough that one of the steps moved
        // the layer.
        moved = moved || engine->master->x() != 0 || engine->master->y() != 0;
    }
    EXPECT_TRUE(moved);
    // The 25th step brings the timer to 0 and must also put the layer back.
    engine->update(10);
    EXPECT_FALSE(engine->isShaking);
    EXPECT_EQ(engine->shakeTimer, 0);
    EXPECT_EQ(engine->master->x(), 0);
    EXPECT_EQ(engine->master->y(), 0);

    // Stopping puts the layer back at once.
    engine->shakeScreen(0.05, 1);
    engine->update(10);
    // 990 ms are still left here, so it is the call that ends the shake and not the timer.
    engine->stopShakingScreen();
    EXPECT_FALSE(engine->isShaking);
    EXPECT_EQ(engine->shakeTimer, 0);
    EXPECT_EQ(engine->master->x(), 0);
    EXPECT_EQ(engine->master->y(), 0);
}

TEST_F(CameraTest, PauseIsRefusedDuringATransition) {
    std::vector<std::string> told;
    engine->whenPausedListeners.push(test::recorder(told, "paused"));
    auto actor = std::make_shared<CountingActor>();
    engine->allActors.set(5, actor);

    engine->leave = std::make_shared<RunningTransition>();
    engine->pause();
    EXPECT_TRUE(traces->contains("Cannot pause while scene is transitioning."));
    EXPECT_FALSE(Engine::paused);
    EXPECT_FALSE(engine->isPaused());
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(actor->pauses, 0);
    // With leave cleared, the next refusal can only come from the enter transition.
    engine->leave = nullptr;
    engine->enter = std::make_shared<RunningTransition>();
    engine->pause();
    EXPECT_FALSE(Engine::paused);
    // Unpausing has no such check and tells the listeners every time.
    engine->unpause();
    EXPECT_EQ(actor->unpauses, 1);
    engine->enter = nullptr;

    engine->pause();
    EXPECT_TRUE(engine->isPaused());
    EXPECT_EQ(actor->pauses, 1);
    engine->unpause();
    EXPECT_FALSE(engine->isPaused());
    // The three calls are the unpause during the transition, the pause and the last unpause. The
    // two refused pauses told nobody.
    ASSERT_EQ(told.size(), 3u);
    EXPECT_NE(told[0].find("false"), std::string::npos) << told[0];
    EXPECT_NE(told[1].find("true"), std::string::npos) << told[1];
    EXPECT_NE(told[2].find("false"), std::string::npos) << told[2];
}

TEST_F(CameraTest, ZoomShrinksTheScreenAndKeepsTheHUDSize) {
    // Start-up may have scaled the root already, so the zoom is checked against the scale found
    // here.
    const double rootScaleX = universal->scaleX();
    const double rootScaleY = universal->scaleY();
    Universal::logicalWidth = 80;
    Universal::logicalHeight = 140;
    engine->setZoom(0);
    EXPECT_TRUE(traces->contains("You cannot set Zoom less than or equal to 0"));
    engine->setZoom(-1);
    // Both 0 and -1 are refused and leave the zoom at 1.
    EXPECT_EQ(engine->zoomMultiplier, 1);

    engine->setZoom(2);
    EXPECT_EQ(engine->zoomMultiplier, 2);
    // The size comes from the logical one: 80 / 2 = 40 and 140 / 2 = 70.
    EXPECT_EQ(Engine::screenWidth, 40);
    EXPECT_EQ(Engine::screenHeight, 70);
    EXPECT_EQ(Engine::screenWidthHalf, 20);
    EXPECT_EQ(Engine::screenHeightHalf, 35);
    EXPECT_EQ(universal->scaleX(), rootScaleX * 2);
    EXPECT_EQ(universal->scaleY(), rootScaleY * 2);
    ASSERT_TRUE(universal->scrollRect());
    EXPECT_EQ(universal->scrollRect()->width, 40 * Engine::SCALE);
    EXPECT_EQ(universal->scrollRect()->height, 70 * Engine::SCALE);
    // The root is scaled by 2, so the HUD gets 1 / 2 to keep its size on screen.
    EXPECT_EQ(engine->hudLayer->scaleX(), 0.5);

    // The same zoom again changes nothing, a size kept changes only the scales.
    Engine::screenWidth = 33;
    // 33 is a marker that no zoom here would compute from 80, so it shows whether the size was
    // written again.
    engine->setZoom(2);
    EXPECT_EQ(Engine::screenWidth, 33);
    engine->setZoom(4, false);
    EXPECT_EQ(Engine::screenWidth, 33);
    // The scale is 4 times the original one, not 4 times the zoom of 2 before it.
    EXPECT_EQ(universal->scaleX(), rootScaleX * 4);
}

TEST_F(CameraTest, TasksAreAddedAndTakenOutOnce) {
    // Start-up may have added tasks of its own.
    engine->tasks.clear();
    auto a = std::make_shared<behavior::TimedTask>(Dynamic(), 10, false);
    auto b = std::make_shared<behavior::TimedTask>(Dynamic(), 10, false);
    engine->addTask(a);
    engine->addTask(b);
    engine->addTask(a);
    engine->removeTask(a);
    // Adding does not look for duplicates, so the list was a, b, a; removing takes out the first a
    // only.
    EXPECT_EQ(engine->tasks, (std::vector<std::shared_ptr<behavior::TimedTask>>{b, a}));
    // An equal but separate task matches nothing, as tasks are compared by pointer.
    engine->removeTask(std::make_shared<behavior::TimedTask>(Dynamic(), 10, false));
    EXPECT_EQ(engine->tasks.size(), 2u);
}

} // namespace
