/*
 * Checks the scripting calls for random numbers, pausing, time scale, screen sizes, offscreen
 * tolerance and fonts against a started engine. The random source is given a fixed seed before the
 * engine starts, so a test can run the same generator beside it and predict each draw. The seed
 * and the paused flag are static and outlive an engine, so they are reset after each test.
 */
#include "../EngineTestSupport.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/behavior/TimedTask.h"
#include "com/vantrel/graphics/transitions/Transition.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Font.h"
#include "platform/app/Window.h"
#include "platform/system/System.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <random>

using namespace com::vantrel;
using behavior::Script;
using runtime::Dynamic;

namespace {

constexpr std::uint32_t seed = 20261216;

class ScriptGameTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        // The engine's one source, fixed before the engine takes its seed.
        platform::system::System::setFixedSeed(seed);
        start();
    }
    void TearDown() override {
        // Left in place, the seed would also fix the random numbers of tests from other fixtures.
        platform::system::System::clearFixedSeed();
        Engine::paused = false;
        test::EngineTest::TearDown();
    }
};

TEST_F(ScriptGameTest, RandomNumbersComeFromTheFixedSource) {
    // Each draw is one 32-bit number of the source, over 2^32.
    std::mt19937 same(seed);
    for (int i = 0; i < 20; ++i) {
        const double expected = static_cast<double>(same()) / 4294967296.0;
        EXPECT_EQ(Script::randomFloat(), expected);
    }
    // A copy taken after twenty draws, so it yields the 21st number, the one randomInt uses. The 4
    // is the count of values from 2 to 5: a draw of exactly one half gives 2 + floor(2.0) = 4.
    std::mt19937 next(same);
    EXPECT_EQ(Script::randomInt(2, 5), 2 + static_cast<int>(std::floor(next() / 4294967296.0 * 4)));
}

TEST_F(ScriptGameTest, RandomBoundsInEitherOrder) {
    const int draws = 4000;
    std::map<int, int> forward;
    std::map<int, int> backward;
    engine->seedRandom(11);
    for (int i = 0; i < draws; ++i) {
        ++forward[Script::randomInt(2, 5)];
    }
    // Seeded again with the same number, so swapped bounds must give the same counts as before,
    // not just similar ones.
    engine->seedRandom(11);
    for (int i = 0; i < draws; ++i) {
        ++backward[Script::randomInt(5, 2)];
    }
    EXPECT_EQ(forward, backward);
    ASSERT_EQ(forward.size(), 4u);
    EXPECT_EQ(forward.begin()->first, 2);
    EXPECT_EQ(forward.rbegin()->first, 5);
    for (const auto& [value, count] : forward) {
        // Each of the four values is expected 1000 times in 4000 draws, give or take 200.
        EXPECT_NEAR(count, draws / 4, draws / 20) << value;
    }
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(Script::randomInt(3, 3), 3);
        EXPECT_EQ(Script::randomFloatBetween(2, 2), 2);
        // With the bounds swapped, the smaller one can still be drawn and the larger one cannot.
        const double r = Script::randomFloatBetween(1, 0);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 1);
    }
    // The widest range counts without overflow.
    const int wide = Script::randomInt(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    (void)wide;
}

TEST_F(ScriptGameTest, PauseFlagsAndListeners) {
    std::vector<std::string> log;
    engine->whenPausedListeners = Dynamic::newArray({test::recorder(log, "paused")});
    // pauseAll sets the flag without telling the listeners, while unpause calls them with false.
    // Further down the pair is crossed: pause tells them true and unpauseAll stays silent.
    Script::pauseAll();
    EXPECT_TRUE(Engine::paused);
    EXPECT_TRUE(log.empty());
    Script::unpause();
    EXPECT_FALSE(Engine::paused);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("false"), std::string::npos);

    log.clear();
    Script::pause();
    EXPECT_TRUE(Engine::paused);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("true"), std::string::npos);
    Script::unpauseAll();
    EXPECT_FALSE(Engine::paused);
    EXPECT_EQ(log.size(), 1u);

    // Refused while a change of scene is under way.
    log.clear();
    // A leaving transition is enough to make the engine count as changing scenes; setting it back
    // to null ends that.
    engine->leave = std::make_shared<graphics::transitions::Transition>(0);
    ASSERT_TRUE(Script::isTransitioning());
    Script::pause();
    EXPECT_FALSE(Engine::paused);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(traces->contains("Cannot pause while scene is transitioning."));
    engine->leave = nullptr;
    EXPECT_FALSE(Script::isTransitioning());
}

TEST_F(ScriptGameTest, TimeScaleIsStoredAndChangesNoTiming) {
    Script::setTimeScale(0.5);
    EXPECT_EQ(Engine::timeScale, 0.5);
    // Removes whatever starting the engine scheduled, leaving only the task added below.
    engine->tasks.clear();
    int fired = 0;
    Script::runLater(100, Dynamic::newFunction([&fired](runtime::Args) {
                         ++fired;
                         return Dynamic();
                     }));
    // Nine steps of 10 make 90, short of the 100 asked for, and the tenth reaches it. Were the
    // scale of 0.5 applied, the task would still be waiting then.
    for (int i = 0; i < 9; ++i) {
        engine->update(10);
    }
    EXPECT_EQ(fired, 0);
    engine->update(10);
    EXPECT_EQ(fired, 1);
}

TEST_F(ScriptGameTest, ScreenAndStageSizes) {
    EXPECT_EQ(Script::getScreenWidth(), 80);
    EXPECT_EQ(Script::getScreenHeight(), 140);
    // The stage is measured in window pixels, here four times the scene's 80 by 140.
    EXPECT_EQ(Script::getStageWidth(), 320);
    EXPECT_EQ(Script::getStageHeight(), 560);
    // Full screen gives the display's size, and back in the window the window's.
    window->setSimulatedDisplaySize(1920, 1080);
    Script::toggleFullScreen();
    EXPECT_EQ(Script::getStageWidth(), 1920);
    EXPECT_EQ(Script::getStageHeight(), 1080);
    Script::toggleFullScreen();
    EXPECT_EQ(Script::getStageWidth(), 320);
    EXPECT_EQ(Script::getStageHeight(), 560);
}

TEST_F(ScriptGameTest, OffscreenToleranceWidensTheView) {
    auto actor = std::make_shared<models::Actor>();
    actor->physicsMode = 1;
    actor->cacheWidth = 4;
    actor->cacheHeight = 4;
    // Starts 10 past the right edge, so the actor's own width of 4 cannot bring it into view.
    actor->setX(Engine::screenWidth + 10);
    EXPECT_FALSE(actor->isOnScreen());
    Script::setOffscreenTolerance(0, 0, 0, 20);
    EXPECT_EQ(Engine::paddingTop, 0);
    EXPECT_EQ(Engine::paddingRight, 20);
    EXPECT_TRUE(actor->isOnScreen());
    // With a tolerance of 20, an actor exactly 20 past the edge is already outside: the limit
    // itself does not count as on screen.
    actor->setX(Engine::screenWidth + 20);
    EXPECT_FALSE(actor->isOnScreen());
    // Four different values show the order of the arguments: top, left, bottom, right. A negative
    // one is stored as given.
    Script::setOffscreenTolerance(-1, 2, 3, 4);
    EXPECT_EQ(Engine::paddingTop, -1);
    EXPECT_EQ(Engine::paddingLeft, 2);
    EXPECT_EQ(Engine::paddingBottom, 3);
    EXPECT_EQ(Engine::paddingRight, 4);
}

TEST_F(ScriptGameTest, AnUnknownFontIsNone) {
    EXPECT_EQ(Script::getFont(987654), nullptr);
    EXPECT_EQ(Script::getFont(-1), nullptr);
}

} // namespace
