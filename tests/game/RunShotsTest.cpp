// The run's own moments shot headless at 320 x 560, beside the screens of ScreenshotTest: the tutorial of a
// first run, a wave holding every enemy kind at once, an achievement notice over the play, and the pause
// menu's dark backdrop. PLAY_SHOTS
// names the folder to keep them in; scripts/screenshots takes them with the others.
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/scene/layers/RegularLayer.h"
#include "game/GameSteps.h"
#include "game/PlayDriver.h"
#include "game/ScriptedPlayer.h"

#include <filesystem>
#include <fstream>

namespace play {
namespace {

namespace fs = std::filesystem;

const char* const KINDS[] = {"WiggleSquid", "Octopod",  "StarShooter", "Clammer",
                             "Puffer",      "Mantaray", "Jelly"};

// The folder the shots go to, and whether it is kept.
struct ShotFolder {
    std::string kept = childSetting("PLAY_SHOTS");
    std::string path = kept.empty() ? freshFolder() : kept;
    ShotFolder() { fs::create_directories(path); }
    ~ShotFolder() {
        if (kept.empty()) {
            fs::remove_all(path);
        }
    }
};

std::string missingKinds(const PlayDriver& driver) {
    std::string missing;
    for (const char* kind : KINDS) {
        if (driver.live(kind).empty()) {
            missing += std::string(missing.empty() ? "" : ", ") + kind;
        }
    }
    return missing;
}

TEST(ScreenshotTest, TheFirstRunsTutorial) {
    ShotFolder folder;
    PlayDriver driver;
    ASSERT_TRUE(driver.start()) << driver.failure;
    const Steps script = {
        titleUp(),
        startRun(),
        waitFor(
            "the tutorial's pointer", [](PlayDriver& d) { return !d.live("TutorialPointer").empty(); },
            seconds(20)),
        waitFrames(seconds(1)),
        shot(folder.path, "tutorial"),
    };
    EXPECT_TRUE(runScript(driver, script));
}

// A played tutorial, so that the first wave is a real one; its formations are the recorded wave of a resumed
// run, one of each kind, and one kill short of the first kill achievement.
TEST(ScreenshotTest, EveryEnemyKindMidWaveAndAnAchievementNotice) {
    ShotFolder folder;
    PlayDriver driver;
    driver.writeSave(R"({"format":"vantrel-save","version":1,"data":{"tutorial":true}})");
    ASSERT_TRUE(driver.start()) << driver.failure;
    ScriptedPlayer player;
    const Steps script = {
        titleUp(),
        openChestsWhileDue(),
        startRun(),
        act("every kind in the wave",
            [](PlayDriver& d) {
                d.game("gamestate")
                    .set("enemies",
                         std::string("wigsquid3,clammer,starshooter,mantaray,jelly,octopod,puffer"));
            }),
        waitFor(
            "every kind on screen", [](PlayDriver& d) { return missingKinds(d).empty(); }, seconds(6)),
        // Past the spawn effects and the fade-in.
        waitFrames(seconds(0.8)),
        check("every kind still there",
              [](PlayDriver& d) {
                  const std::string missing = missingKinds(d);
                  return missing.empty() ? ::testing::AssertionSuccess()
                                         : ::testing::AssertionFailure() << "missing " << missing << "\n"
                                                                         << d.state();
              }),
        shot(folder.path, "enemies"),
        act("one kill short",
            [&player](PlayDriver& d) {
                d.game("total").set("kills", 99);
                player.attach(d);
            }),
        waitFor(
            "the achievement notice",
            [](PlayDriver& d) { return inRun(d) && !d.live("AchievementCard").empty(); }, seconds(40)),
        waitFrames(seconds(0.5)),
        shot(folder.path, "achievement"),
    };
    EXPECT_TRUE(runScript(driver, script));
}

// The pause menu over a run reached from the title, whose page change bursts the actors on screen: the
// dark backdrop still covers the play while the menu is open.
TEST(ScreenshotTest, ThePauseMenusBackdrop) {
    ShotFolder folder;
    PlayDriver driver;
    driver.writeSave(R"({"format":"vantrel-save","version":1,"data":{"tutorial":true}})");
    ASSERT_TRUE(driver.start()) << driver.failure;
    const auto backdropShown = [](PlayDriver& d) {
        const ActorPtr backdrop = liveActor(d, "MenuBackdrop");
        const auto layer = com::vantrel::behavior::Script::engine->getLayerByName("Menu");
        return backdrop && layer && backdrop->getLayerID() == layer->ID && layer->alpha() == 1
                   ? ::testing::AssertionSuccess()
                   : ::testing::AssertionFailure() << "no backdrop on the shown menu layer\n"
                                                   << d.state();
    };
    const Steps script = {
        titleUp(),
        openChestsWhileDue(),
        startRun(),
        waitFrames(seconds(3)),
        pauseRun(),
        waitFrames(seconds(0.5)),
        check("the backdrop over the play", backdropShown),
        shot(folder.path, "pause-backdrop"),
        pressMenu("resume", [](PlayDriver& d) { return !menuButton(d, "resume"); }),
        check("the menu layer hidden again",
              [](PlayDriver&) {
                  const auto layer = com::vantrel::behavior::Script::engine->getLayerByName("Menu");
                  return layer && layer->alpha() == 0
                             ? ::testing::AssertionSuccess()
                             : ::testing::AssertionFailure() << "the menu layer still shown";
              }),
        pauseRun(),
        check("the backdrop at the next pause", backdropShown),
    };
    EXPECT_TRUE(runScript(driver, script));
}

} // namespace
} // namespace play
