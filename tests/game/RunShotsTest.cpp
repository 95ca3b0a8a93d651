// The run's own moments shot headless at 320 x 560, beside the screens of ScreenshotTest: the tutorial of a
// first run, a wave holding every enemy kind at once, and an achievement notice over the play. PLAY_SHOTS
// names the folder to keep them in; scripts/screenshots takes them with the others.
#include "game/GameSteps.h"
#include "game/PlayDriver.h"
#include "game/ScriptedPlayer.h"

#include <filesystem>
#include <fstream>

namespace play {
namespace {

namespace fs = std::filesystem;

const char* const KINDS[] = {"WiggleSquid", "Octopod", "StarShooter", "Clammer", "Puffer", "Mantaray", "Jelly"};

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
        waitFor("the tutorial's pointer", [](PlayDriver& d) { return !d.live("TutorialPointer").empty(); },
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
    fs::create_directories(fs::path(driver.saveFile()).parent_path());
    std::ofstream(driver.saveFile()) << R"({"format":"vantrel-save","version":1,"data":{"tutorial":true}})";
    ASSERT_TRUE(driver.start()) << driver.failure;
    ScriptedPlayer player;
    const Steps script = {
        titleUp(),
        openChestsWhileDue(),
        startRun(),
        act("every kind in the wave",
            [](PlayDriver& d) {
                d.game("gamestate").set("enemies", std::string("wigsquid3,clammer,starshooter,mantaray,jelly,octopod,puffer"));
            }),
        waitFor("every kind on screen", [](PlayDriver& d) { return missingKinds(d).empty(); }, seconds(6)),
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
        waitFor("the achievement notice", [](PlayDriver& d) { return inRun(d) && !d.live("AchievementCard").empty(); },
                seconds(40)),
        waitFrames(seconds(0.5)),
        shot(folder.path, "achievement"),
    };
    EXPECT_TRUE(runScript(driver, script));
}

} // namespace
} // namespace play
