#include "com/vantrel/models/Sound.h"
#include "com/vantrel/models/SoundChannel.h"
#include "com/vantrel/models/scene/layers/RegularLayer.h"
#include "scripts/RunTestSupport.h"

#include <algorithm>

namespace runtest {
namespace {

class SceneEventsStartTest : public RunTest {
protected:
    std::string playing(int channel) {
        const auto& sound = engine->channels[static_cast<std::size_t>(channel)]->currentSound;
        return sound ? sound->name : std::string();
    }
    // A task scheduled from another task's run is first counted down in that same pass, so a chain may
    // come one step early.
    void expectAtStep(const std::string& message, int step) {
        const int at = stepOf(message);
        EXPECT_TRUE(at == step || at == step - 1) << message << " at step " << at;
    }
    int stepOf(const std::string& message) {
        const auto found = messagesWith(message);
        return found.empty() ? -1 : std::stoi(found.front());
    }
};

TEST_F(SceneEventsStartTest, TheFirstStartsTimeline) {
    // The bubbles' and drift particles' own sheets move them; their places as made are checked.
    leaveOut({"scripts.ActorEvents_136", "scripts.ActorEvents_16"});
    startRun();
    EXPECT_EQ(engine->getLayerByName("Menu")->alpha(), 0);
    setAttr("fullscreen", true);
    setAttr("control", 1);
    setAttr("musicvol", 10);
    runFor(240);
    EXPECT_EQ(playing(0), "");
    EXPECT_FALSE(engine->isFullScreen);
    runFor(10);
    // The settings step, 250 ms after the slot was read.
    EXPECT_TRUE(engine->isFullScreen);
    EXPECT_EQ(attr("control").asFloat(), 2);
    EXPECT_EQ(scene()._big, 0);
    EXPECT_EQ(playing(0), "Wobble Tide");
    EXPECT_DOUBLE_EQ(engine->channels[0]->volume, 0.7);
    EXPECT_NEAR(Script::getPositionForChannel(0), 7932, 20);
    EXPECT_TRUE(scene()._slur);

    const auto bubbles = liveOfType("BackgroundBubble");
    const auto particles = liveOfType("DriftParticle");
    EXPECT_GE(bubbles.size(), 9u);
    EXPECT_LE(bubbles.size(), 15u);
    for (const auto& bubble : bubbles) {
        EXPECT_GE(bubble->getX(), -5);
        EXPECT_LE(bubble->getX(), 78);
        EXPECT_GE(bubble->getY(), 12);
        EXPECT_LE(bubble->getY(), 158);
    }
    EXPECT_GE(particles.size(), 25u);
    EXPECT_LE(particles.size(), 38u);
    for (const auto& particle : particles) {
        EXPECT_GE(particle->getX(), 3);
        EXPECT_LE(particle->getX(), 77);
        EXPECT_GE(particle->getY(), 3);
        EXPECT_LE(particle->getY(), 137);
    }
    const auto splash = liveOfType("SplashGraphic");
    ASSERT_EQ(splash.size(), 1u);
    EXPECT_EQ(splash[0]->getX(), 0);
    EXPECT_EQ(splash[0]->getY(), 54);

    runFor(3000);
    expectAtStep("say title _customEvent_title", 325);
}

TEST_F(SceneEventsStartTest, TheHudOffsetFollowsTheScreenHeight) {
    const struct {
        int height;
        double big;
    } cases[] = {{140, 0}, {145, 0}, {146, 2}, {160, 2}, {161, 5}};
    startRun();
    const int kept = com::vantrel::Engine::screenHeight;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        Script::reloadCurrentScene();
        engine->enterScene();
        com::vantrel::Engine::screenHeight = c.height;
        runFor(250);
        EXPECT_EQ(scene()._big, c.big);
        com::vantrel::Engine::screenHeight = kept;
    }
}

TEST_F(SceneEventsStartTest, MutedTitleMusicPlaysSilently) {
    startRun();
    setAttr("mute", true);
    setAttr("musicvol", 10);
    runFor(250);
    EXPECT_EQ(playing(0), "Wobble Tide");
    EXPECT_EQ(engine->channels[0]->volume, 0);
}

TEST_F(SceneEventsStartTest, AReloadStartsNoMusicAndLeavesSlurFalse) {
    startRun();
    runFor(300);
    ASSERT_EQ(playing(0), "Wobble Tide");
    Script::reloadCurrentScene();
    // The host steps the engine directly, so the switch is carried out here.
    engine->enterScene();
    runFor(300);
    EXPECT_FALSE(scene()._slur);
    EXPECT_EQ(playing(0), "Wobble Tide");
    EXPECT_EQ(attr("control").asFloat(), 2);
}

TEST_F(SceneEventsStartTest, TheBubbleTaskEndsOnceARunIsPlayed) {
    // The bubble's own sheet lets it rise out of the screen; only the scene's making is counted.
    leaveOut({"scripts.ActorEvents_136"});
    startRun();
    runFor(300);
    scene()._game = true;
    const std::size_t before = liveOfType("BackgroundBubble").size();
    runFor(10000);
    EXPECT_EQ(liveOfType("BackgroundBubble").size(), before);
    scene()._game = false;
    runFor(10000);
    EXPECT_EQ(liveOfType("BackgroundBubble").size(), before);
}

// A save is outside input: the run's maps and the rewards list get their kind back, and a key binding of
// the wrong kind stops only the bindings.
TEST_F(SceneEventsStartTest, BadSavedSettingsAreMendedAndTheTitleStillComes) {
    startRun();
    setAttr("gamestate", std::string("garbage"));
    setAttr("total", 3);
    setAttr("rewards", Dynamic::newMap());
    setAttr("Custom", true);
    setAttr("Controls", list({5}));
    setAttr("track", 12);
    runFor(250);
    EXPECT_TRUE(attr("gamestate").isMap());
    EXPECT_TRUE(attr("total").isMap());
    EXPECT_TRUE(attr("achglobalmap").isMap());
    ASSERT_TRUE(attr("rewards").isArray());
    EXPECT_EQ(attr("rewards").length(), 1);
    EXPECT_TRUE(std::any_of(traces->begin(), traces->end(), [](const std::string& line) {
        return line.find("saved key bindings not applied") != std::string::npos;
    }));
    EXPECT_EQ(playing(0), "Wobble Tide");
    runFor(3000);
    expectAtStep("say title _customEvent_title", 325);
}

} // namespace
} // namespace runtest
