// Every screen of the game shot headless through the game's own screenshot path, 320 x 560: the title and
// its pages, the selection, a run, the pause menu and its pages, the game over and the reward chest.
// PLAY_SHOTS names the folder to keep them in (scripts/screenshots); otherwise they go to a temporary one
// and are only checked for their size.
#include "com/vantrel/models/Actor.h"
#include "game/GameSteps.h"
#include "game/PlayDriver.h"
#include "game/ScriptedPlayer.h"

#include <filesystem>
#include <fstream>

namespace play {
namespace {

namespace fs = std::filesystem;

// A chest is due (its last one is long past), the tutorial is played and a few items are owned.
constexpr const char* SAVE = R"({"format":"vantrel-save","version":1,"data":{"tutorial":true,"lastchest":0,)"
                             R"("inventory":{"speed":2,"regen":1,"doubleshot":1}}})";

// The finder looks the button up through the driver instead of holding on to an actor, and the key
// is captured by value because the step runs long after this function has returned. The caller's
// condition decides when the press has worked. That matters for "back", which is the same key on
// several pages: from an achievement's detail it must end at "_achievements", and from the
// achievements at "_stats".
Step titleButton(const std::string& key, std::function<bool(PlayDriver&)> done) {
    return pressUntil(
        "the title's " + key, [key](PlayDriver& d) { return liveActor(d, "TitleButton", key); },
        std::move(done), seconds(5));
}

// Gives back a question to ask later, not an answer: the whole script is built before its first
// step runs, so a flag read here would keep its value from before the title was up. Only the
// pointer to the field's name is captured, so pass a literal or text that outlives the script.
std::function<bool(PlayDriver&)> titleFlag(const char* field) {
    return [field](PlayDriver& d) { return d.sceneFlag("title", field); };
}

// Settled: the page's texts and buttons have come in.
Step settle() {
    // A fixed wait, because the flags and buttons that end the step before tell which page is
    // open, not that its contents have stopped moving.
    return waitFrames(seconds(1.5));
}

// One game is walked from the title to the game over, so each step relies on the page the last one
// left; a page added in between must also find its way back. Nested pages are left one level at a
// time, as from the achievement's detail to the achievements and then the statistics. The keys
// tapped on the key binding page are the ones ScriptedPlayer presses by default, so keep the two
// alike: the player steers again after the pause.
TEST(ScreenshotTest, EveryScreen) {
    const std::string kept = childSetting("PLAY_SHOTS");
    // Both names are needed later: the folder takes the shots, while an empty "kept" is what marks
    // it as temporary and to be removed at the end.
    const std::string folder = kept.empty() ? freshFolder() : kept;
    ASSERT_FALSE(folder.empty());
    // Makes missing parent folders too and accepts a folder that already exists, so a kept folder
    // can be used again.
    fs::create_directories(folder);
    PlayDriver driver;
    // Has to come before start(), so that the game comes up with the due chest that the script
    // opens first.
    driver.writeSave(SAVE);
    // Ends the test at once, since no step can work without a running game; the driver's own
    // failure text tells why.
    ASSERT_TRUE(driver.start()) << driver.failure;
    // Has to stay alive while the script runs: attaching leaves the driver a callback that points
    // to this object, called for every frame steered.
    ScriptedPlayer player;
    const Steps script = {
        titleUp(),
        pressUntil(
            "the daily chest", [](PlayDriver& d) { return liveActor(d, "DailyChest"); }, titleFlag("_chest"),
            seconds(4)),
        waitFrames(seconds(3)),
        shot(folder, "chest"),
        titleButton("back", [](PlayDriver& d) { return !d.sceneFlag("title", "_chest"); }),
        titleUp(),
        settle(),
        shot(folder, "title"),
        titleButton("about", titleFlag("_about")),
        settle(),
        shot(folder, "about"),
        titleButton("back", [](PlayDriver& d) { return !d.sceneFlag("title", "_about"); }),
        titleUp(),
        titleButton("stats", titleFlag("_stats")),
        settle(),
        shot(folder, "statistics"),
        titleButton("achievements", titleFlag("_achievements")),
        settle(),
        shot(folder, "achievements"),
        pressUntil(
            "an achievement", [](PlayDriver& d) { return liveActor(d, "AchievementCard"); },
            titleFlag("_achievementsinfo"), seconds(5)),
        settle(),
        shot(folder, "achievement-detail"),
        titleButton("back", titleFlag("_achievements")),
        titleButton("back", titleFlag("_stats")),
        titleButton("creatures", titleFlag("_creatures")),
        settle(),
        shot(folder, "creatures"),
        pressUntil(
            "a creature", [](PlayDriver& d) { return liveActor(d, "Octopod"); }, titleFlag("_creature2"),
            seconds(5)),
        settle(),
        shot(folder, "bestiary"),
        titleButton("back", titleFlag("_creatures")),
        titleButton("back", titleFlag("_stats")),
        titleButton("back", titleFlag("_title")),
        titleUp(),
        playFromTitle(),
        waitFor("the selection", titleFlag("_selectscreen"), seconds(3)),
        settle(),
        shot(folder, "selection"),
        pressUntil(
            "the first slot", [](PlayDriver& d) { return liveActor(d, "ItemCard", "0"); },
            [](PlayDriver& d) { return liveActor(d, "RewardCard", "speed") != nullptr; }, seconds(4)),
        settle(),
        shot(folder, "item-choice"),
        pressUntil(
            "the speed card", [](PlayDriver& d) { return liveActor(d, "RewardCard", "speed"); },
            [](PlayDriver& d) { return d.scene("title", "_select").at(0).toString() == "speed"; },
            seconds(4)),
        waitFor(
            "the selection again",
            [](PlayDriver& d) { return liveActor(d, "TitleButton", "back") != nullptr; }, seconds(3)),
        waitFrames(seconds(0.5)),
        pressUntil(
            "the launch", [](PlayDriver& d) { return liveActor(d, "TitleButton", "back"); },
            [](PlayDriver& d) { return inRun(d) && d.shows("WAVE"); }, seconds(6)),
        act("the scripted player", [&player](PlayDriver& d) { player.attach(d); }),
        waitFor(
            "creatures mid-wave", [](PlayDriver& d) { return d.liveWith("Enemy").size() >= 3; }, seconds(20)),
        waitFrames(seconds(1)),
        shot(folder, "run"),
        pauseRun(),
        settle(),
        shot(folder, "pause"),
        pressMenu("controlmenu", [](PlayDriver& d) { return menuButton(d, "musicvol") != nullptr; }),
        settle(),
        shot(folder, "options"),
        pressMenu("custom", [](PlayDriver& d) { return d.shows("Move Left"); }),
        settle(),
        shot(folder, "keybindings"),
        tap(SDLK_LEFT),
        tap(SDLK_RIGHT),
        tap(SDLK_z),
        tap(SDLK_q),
        waitFor(
            "the options page again", [](PlayDriver& d) { return menuButton(d, "musicvol") != nullptr; },
            seconds(2)),
        pressMenu("back", [](PlayDriver& d) { return menuButton(d, "character") != nullptr; }),
        pressMenu("character",
                  [](PlayDriver& d) { return !menuButton(d, "character") && menuButton(d, "back"); }),
        settle(),
        shot(folder, "character"),
        pressMenu("back", [](PlayDriver& d) { return menuButton(d, "resume") != nullptr; }),
        pressMenu("resume", [](PlayDriver& d) { return !menuButton(d, "resume"); }),
        dieUntilGameOver(player),
        waitFrames(seconds(1.5)),
        shot(folder, "gameover"),
    };
    // An expectation and not an assertion, so that a failed step still lets the temporary folder
    // be removed below.
    EXPECT_TRUE(runScript(driver, script));
    if (kept.empty()) {
        fs::remove_all(folder);
    }
}

} // namespace
} // namespace play
