// The game played from its start through its input, as one scripted run: the title, a run through waves
// to its game over, the title again, a run with an item chosen, the pause menu, its options and key
// bindings, and a restart in a second process on the same save.
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/transitions/FadeInTransition.h"
#include "com/vantrel/graphics/transitions/FadeOutTransition.h"
#include "com/vantrel/models/Actor.h"
#include "game/GameSteps.h"
#include "game/PlayDriver.h"
#include "game/ScriptedPlayer.h"
#include "runtime/Map.h"

namespace play {
namespace {

using com::vantrel::behavior::Script;

::testing::AssertionResult holds(bool condition, const std::string& what) {
    // The caller builds `what` whether or not the condition holds, so an expression passed there
    // must also be valid when the check passes.
    return condition ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << what;
}

// Counts from the save, not from the running game's attributes. A result of -1 means the save has
// no "total" map yet, which differs from a saved count of 0, so a caller doing arithmetic with it
// has to clamp it first.
int savedGames(const PlayDriver& d) {
    const runtime::Dynamic total = d.saved("total");
    return total.isMap() ? total.get("games").asInt() : -1;
}

// The texts of the game-over screen, none of which may linger on the title.
bool gameOverTextsGone(const PlayDriver& d) {
    return !d.shows("Total Score: ") && !d.shows("Rings Collected: ") && !d.shows("Voyaged to Wave: ");
}

// Holds only while no daily chest is due: the restarted process below expects the "play" button to
// be missing as long as a chest waits. It therefore belongs before the tutorial has been played,
// not on just any visit to the title.
Step titleWithItsButtons() {
    return check("the title's buttons", [](PlayDriver& d) {
        if (!d.sceneFlag("title", "_title")) {
            return ::testing::AssertionFailure() << "_title is false";
        }
        for (const char* type : {"PauseButton", "MuteButton"}) {
            if (d.live(type).empty()) {
                return ::testing::AssertionFailure() << "no " << type;
            }
        }
        // The buttons share one actor type, so each is looked up by its name. The first one
        // missing ends the check and is named in the failure.
        for (const char* button : {"about", "play", "stats", "infoblerb", "rate"}) {
            if (!liveActor(d, "TitleButton", button)) {
                return ::testing::AssertionFailure() << "no " << button << " button";
            }
        }
        return ::testing::AssertionSuccess();
    });
}

Step hudShown() {
    return waitFor(
        "the HUD: hearts, rings and the pause button",
        [](PlayDriver& d) {
            // The heart count must be exactly five. A run that begins with more or fewer keeps the
            // step waiting until its three seconds run out.
            return d.live("HeartIcon").size() == 5 && !d.live("RingCounter").empty() &&
                   !d.live("PauseButton").empty();
        },
        seconds(3));
}

// Through waves: the wave number rises twice while creatures come and are hit, and play goes on until a
// ring has been taken: a creature drops loot on about a third of its deaths, so two waves can drop none.
Step playWaves(int& firstWave, bool& creaturesSeen) {
    // Both arguments are results, written when the step runs and not when it is made. The captured
    // references must stay valid until the script has finished.
    return {"two waves played and a ring taken", [&firstWave, &creaturesSeen](PlayDriver& d) {
                // The starting wave is read here and not assumed, so the goal is relative: from
                // wave 1 the step waits for wave 3. The check of the saved best wave later builds
                // on the same number.
                firstWave = static_cast<int>(d.sceneNumber("SceneEvents_0", "_currentwave"));
                return d.waitUntil(
                    "the wave number up by two and a ring taken",
                    [&] {
                        // The flag is sticky because the condition is polled: at the poll that
                        // ends the wait, the last creature may already be gone, and looking only
                        // then would miss those seen earlier.
                        creaturesSeen = creaturesSeen || !d.liveWith("Enemy").empty();
                        return d.sceneNumber("SceneEvents_0", "_currentwave") >= firstWave + 2 &&
                               d.sceneNumber("SceneEvents_0", "_totalrings") > 0;
                    },
                    seconds(150));
            }};
}

using com::vantrel::graphics::transitions::FadeInTransition;
using com::vantrel::graphics::transitions::FadeOutTransition;

// Tells that a scene change with a fade is under way. The cast gives null both for no leaving
// transition and for one of another kind, so neither needs a test of its own.
bool fading(const PlayDriver&) {
    com::vantrel::Engine* engine = Script::engine;
    return engine && std::dynamic_pointer_cast<FadeOutTransition>(engine->leave);
}

// Pressed on the game-over screen, "Title" reloads the scene with fades.
Step titleWithFades() {
    // Pressing stops as soon as the fade out is in place, not when the title is back. The step
    // after it depends on this, since it reads the transitions from the engine while they are
    // still set.
    return pressUntil(
        "Title on the game-over screen",
        [](PlayDriver& d) { return liveActor(d, "GameOverButton", "totitle1"); }, fading, seconds(8));
}

// Must directly follow titleWithFades(). With a step between them that lets the scene change
// finish, the engine may no longer hold the two transitions to inspect.
Step fadesOfTheTitle() {
    return check("the title comes back with 0.25 s fades in 0x393457", [](PlayDriver&) {
        com::vantrel::Engine* engine = Script::engine;
        const auto out = std::dynamic_pointer_cast<FadeOutTransition>(engine->leave);
        const auto in = std::dynamic_pointer_cast<FadeInTransition>(engine->enter);
        if (!out || !in) {
            return ::testing::AssertionFailure() << "no fades";
        }
        // The durations can be compared with == because 0.25 is a power of two and has an exact
        // binary form. The mask drops the top byte of the color, so 0xFF393457 and 0x00393457 both
        // count as 0x393457.
        return holds(out->getDuration() == 0.25 && in->getDuration() == 0.25 &&
                         (out->color & 0xFFFFFF) == 0x393457 && (in->color & 0xFFFFFF) == 0x393457,
                     "fades of " + std::to_string(out->getDuration()) + " s");
    });
}

// The first slot opened and the speed card chosen for it.
Step slotSpeed() {
    // Needs the selection screen open and at least one "speed" in the inventory. The first press
    // lasts until the speed card appears, the second until entry 0 of the scene's `_select` reads
    // "speed", so the choice is confirmed by the game's state and not by the click alone.
    return {"speed slotted", [](PlayDriver& driver) {
                const Steps slot = {
                    pressUntil(
                        "the first slot", [](PlayDriver& d) { return liveActor(d, "ItemCard", "0"); },
                        [](PlayDriver& d) { return liveActor(d, "RewardCard", "speed") != nullptr; },
                        seconds(4)),
                    pressUntil(
                        "the speed card", [](PlayDriver& d) { return liveActor(d, "RewardCard", "speed"); },
                        [](PlayDriver& d) { return d.scene("title", "_select").at(0).toString() == "speed"; },
                        seconds(4))};
                // The two presses run as a script of their own inside this step, and its result
                // becomes the step's result, so the outer list can use the pair as one entry.
                return runScript(driver, slot);
            }};
}

// The three scripts share one driver, and each starts from the state the one before it left: a
// played tutorial, a saved game count, changed bindings. Hence ASSERT_TRUE around each, since
// going on after a failed script would only report its consequences.
TEST(PlayTest, FromTheTitleThroughRunsMenusAndARestart) {
    PlayDriver driver(longRun());
    ASSERT_TRUE(driver.start()) << driver.failure;
    // The player and the values below are captured by reference in the step lists. The lists are
    // built in full before their first step runs, so a capture by value would hold the initial
    // zeros instead of what an earlier step stored.
    ScriptedPlayer player;
    int firstWave = 0;
    bool creaturesSeen = false;
    double scoreBefore = 0;
    int gamesBefore = 0;
    int speedOwned = 0;
    const Steps firstRun = {
        // 1. The title.
        titleUp(),
        titleWithItsButtons(),
        // 2. A first run: the tutorial wave, as "tutorial" is false.
        check("no tutorial played yet",
              [](PlayDriver& d) { return holds(!Script::asBoolean(d.game("tutorial")), "tutorial"); }),
        playFromTitle(),
        waitFor(
            "the tutorial wave", [](PlayDriver& d) { return d.shows("TUTORIAL WAVE"); }, seconds(3)),
        hudShown(),
        act("the scripted player takes over", [&player](PlayDriver& d) { player.attach(d); }),
        // 3. Waves.
        playWaves(firstWave, creaturesSeen),
        check("creatures came and were hit, rings were taken",
              [&creaturesSeen](PlayDriver& d) {
                  // The scene's score stands for the hits here: creatures that were merely seen
                  // would leave it at zero.
                  return holds(creaturesSeen && d.sceneNumber("SceneEvents_0", "_score") > 0 &&
                                   d.sceneNumber("SceneEvents_0", "_totalrings") > 0,
                               "no creatures, score or rings");
              }),
        // 4. Death.
        act("before the death",
            [&](PlayDriver& d) {
                // Both values must be taken before the next step, which overwrites `_gamescore`
                // with 500 and ends the game that the saved count will include.
                scoreBefore = d.sceneNumber("SceneEvents_0", "_gamescore");
                gamesBefore = savedGames(d);
            }),
        // A score of exactly 500 is no reward tier's: no chest, straight to Title and Again.
        {"die with 500 points",
         [&player](PlayDriver& d) {
             // With dodging off the player lets itself be hit, which brings the game over within
             // the time allowed. It is switched back on before the result is looked at, so a
             // timeout leaves the player dodging as well.
             player.dodging = false;
             ::testing::AssertionResult over = d.waitUntil(
                 "the game over", [&] { return d.sceneFlag("gameover", "_gameover"); }, seconds(240));
             player.dodging = true;
             if (!over) {
                 return over;
             }
             // Held at 500 until the screen has decided: a wave's tally still under way would add to it.
             const auto decided = [&d] {
                 // "cont" is accepted beside "playagain" so that an unwanted chest also ends the
                 // wait. The check after this step then reports it as a chest, where a timeout
                 // here would hide the reason.
                 return gameOverShown(d) && liveActor(d, "GameOverButton", "totitle1") &&
                        (liveActor(d, "GameOverButton", "playagain") ||
                         liveActor(d, "GameOverButton", "cont"));
             };
             // The score is written before each frame, so that frame starts from 500 whatever the
             // previous one added. The loop ends at the first frame that shows the decision, or
             // after 13 seconds' worth of frames.
             for (int i = 0; i < seconds(13) && !decided(); ++i) {
                 d.setScene("SceneEvents_0", "_gamescore", 500);
                 d.frames(1);
             }
             // The loop has done the waiting, so this call gets no time of its own. It turns the
             // last state of `decided` into a result that carries a description.
             return d.waitUntil("the game-over results and the ways out", decided, 0);
         }},
        check("500 points and no chest",
              [](PlayDriver& d) {
                  return holds(d.shows("Total Score: 500") && !liveActor(d, "GameOverButton", "cont") &&
                                   liveActor(d, "GameOverButton", "playagain"),
                               "a chest for 500 points");
              }),
        check("the results, the best and the games played saved",
              [&](PlayDriver& d) {
                  // Exactly one game must have been added: with no saved total, savedGames() gave
                  // -1, the clamp makes it 0 and 1 is expected; from 3 it would be 4. Wave and
                  // score are lower bounds, because the run may get further between the
                  // measurement and the death.
                  const runtime::Dynamic best = d.saved("best");
                  return holds(savedGames(d) == std::max(gamesBefore, 0) + 1 && best.isMap() &&
                                   best.get("waves").asFloat() >= firstWave + 2 &&
                                   best.get("score").asFloat() >= scoreBefore,
                               d.saveText().substr(0, 400));
              }),
        // 5. Back to the title.
        titleWithFades(),
        fadesOfTheTitle(),
        titleUp(),
        check("no stale text",
              [](PlayDriver& d) { return holds(gameOverTextsGone(d), "game-over texts shown"); }),
    };
    ASSERT_TRUE(runScript(driver, firstRun));

    const Steps secondRun = {
        // The daily chest, due once the tutorial is played, stamps its time.
        openChestsWhileDue(),
        check("the chest's time saved",
              [](PlayDriver& d) {
                  // The stamp is read again at the end of the test, where it sets the clock of the
                  // restarted process.
                  return holds(d.saved("lastchest").asFloat() > 0 && d.live("DailyChest").empty(),
                               "no stamp");
              }),
        act("an item owned",
            [](PlayDriver& d) {
                // Raises the count to at least one and keeps a larger one: 0 becomes 1, 3 stays 3.
                // The map is changed through this handle with no setGame() after it, so the step
                // relies on the handle referring to the game's own inventory.
                runtime::Dynamic inventory = d.game("inventory");
                inventory.set("speed", std::max(1, inventory.get("speed").asInt()));
            }),
        act("the count",
            [&speedOwned](PlayDriver& d) { speedOwned = d.game("inventory").get("speed").asInt(); }),
        playFromTitle(),
        waitFor(
            "the selection", [](PlayDriver& d) { return d.sceneFlag("title", "_selectscreen"); }, seconds(3)),
        slotSpeed(),
        check("the item left the inventory for its slot",
              [&speedOwned](PlayDriver& d) {
                  // The exact difference matters: an unchanged count would mean the item was
                  // slotted without being taken, and a larger drop that it was taken more than
                  // once.
                  return holds(d.game("inventory").get("speed").asInt() == speedOwned - 1,
                               d.game("inventory").get("speed").toString());
              }),
        // A slotted item comes back on "return".
        waitFor(
            "the selection again",
            [](PlayDriver& d) { return liveActor(d, "TitleButton", "return") != nullptr; }, seconds(3)),
        waitFrames(seconds(0.5)),
        pressUntil(
            "return", [](PlayDriver& d) { return liveActor(d, "TitleButton", "return"); },
            [&speedOwned](PlayDriver& d) { return d.game("inventory").get("speed").asInt() == speedOwned; },
            seconds(4)),
        titleUp(),
        playFromTitle(),
        waitFor(
            "the selection", [](PlayDriver& d) { return d.sceneFlag("title", "_selectscreen"); }, seconds(3)),
        slotSpeed(),
        waitFor(
            "the selection again",
            [](PlayDriver& d) { return liveActor(d, "TitleButton", "back") != nullptr; }, seconds(3)),
        waitFrames(seconds(0.5)),
        pressUntil(
            "the launch", [](PlayDriver& d) { return liveActor(d, "TitleButton", "back"); },
            [](PlayDriver& d) { return inRun(d) && d.shows("WAVE "); }, seconds(6)),
        hudShown(),
        // 7. The pause menu and its options.
        waitFrames(seconds(1)),
        pauseRun(),
        check("the main page",
              [](PlayDriver& d) {
                  for (const char* id : {"controlmenu", "character", "defaults", "totitle", "resume"}) {
                      if (!menuButton(d, id)) {
                          return ::testing::AssertionFailure() << "no " << id;
                      }
                  }
                  // The buttons alone would not prove a pause, so the engine is asked too.
                  return holds(Script::engine->isPaused(), "not paused");
              }),
        pressMenu("controlmenu", [](PlayDriver& d) { return menuButton(d, "musicvol") != nullptr; }),
        check("the options page",
              [](PlayDriver& d) {
                  for (const char* id : {"custom", "fullscreen", "musicvol", "effectvol", "reset", "back"}) {
                      if (!menuButton(d, id)) {
                          return ::testing::AssertionFailure() << "no " << id;
                      }
                  }
                  return ::testing::AssertionSuccess();
              }),
        // The slider's right end raises the volume a step a press.
        pressUntil(
            "the music slider up to 10", [](PlayDriver& d) { return menuButton(d, "musicvol"); },
            [](PlayDriver& d) { return d.game("musicvol").asInt() == 10; }, seconds(12), 62),
        check("channel 0 follows",
              [](PlayDriver& d) {
                  // Full music volume is expected to give 0.7 on the channel, not 1. Since 0.7 has
                  // no exact binary form, the comparison allows a tiny difference.
                  return holds(std::abs(d.channelVolume(0) - 0.7) < 1e-9, std::to_string(d.channelVolume(0)));
              }),
        // 8. Key bindings.
        pressMenu("custom", [](PlayDriver& d) { return d.shows("Move Left"); }),
        tap(SDLK_a),
        tap(SDLK_d),
        tap(SDLK_z),
        tap(SDLK_q),
        waitFor(
            "the options page again", [](PlayDriver& d) { return menuButton(d, "musicvol") != nullptr; },
            seconds(2)),
        check("Custom and Controls",
              [](PlayDriver& d) {
                  // Each entry is an action and a key code joined by a semicolon. The first key
                  // tapped, A with code 65, answers the "Move Left" prompt and so must appear as
                  // "left;65". Its place in the list is left open.
                  const runtime::Dynamic controls = d.game("Controls");
                  bool left = false;
                  for (int i = 0; i < controls.length(); ++i) {
                      left = left || controls.at(i).toString() == "left;65";
                  }
                  // Looks at the flag, the stored list and the keys in effect, since a binding
                  // could be stored without being applied. Exactly "65" also means that the added
                  // key replaced the former ones and did not join them.
                  return holds(Script::asBoolean(d.game("Custom")) && left && d.keysOf("left") == "65",
                               "left " + d.keysOf("left"));
              }),
        pressMenu("back", [](PlayDriver& d) { return menuButton(d, "resume") != nullptr; }),
        pressMenu("resume",
                  [](PlayDriver& d) { return !Script::engine->isPaused() && !menuButton(d, "resume"); }),
        check("A moves the dolphin left", [](PlayDriver& d) { return movesLeft(d, SDLK_a); }),
        check("the Left arrow no longer does",
              [](PlayDriver& d) {
                  // The result is turned round: movement is the failure. As A has just moved the
                  // dolphin in the same run, one that now stays put points to the unbound arrow
                  // and not to a run that has stopped responding.
                  const ::testing::AssertionResult moved = movesLeft(d, SDLK_LEFT);
                  return holds(!moved, moved.message());
              }),
    };
    ASSERT_TRUE(runScript(driver, secondRun));

    // Settings and bindings survive "Return to Title".
    const Steps backToTitle = {
        pauseRun(),
        pressMenu("totitle", [](PlayDriver& d) { return !menuButton(d, "totitle"); }),
        titleUp(),
        check("the settings kept",
              [](PlayDriver& d) {
                  // These are the running game's values after the scene change. Whether they also
                  // reached the save is left to the restarted process.
                  return holds(d.game("musicvol").asInt() == 10 && Script::asBoolean(d.game("Custom")) &&
                                   d.keysOf("left") == "65",
                               "musicvol " + d.game("musicvol").toString() + ", left " + d.keysOf("left"));
              }),
    };
    ASSERT_TRUE(runScript(driver, backToTitle));
    // The expected values are taken from the save, which is what the next process will load. They
    // are kept as text because they travel as child settings and are compared there as strings.
    const std::string best = driver.saved("best").get("waves").toString();
    const std::string games = std::to_string(savedGames(driver));
    const double lastChest = driver.saved("lastchest").asFloat();
    const std::string speedLeft = driver.saved("inventory").get("speed").toString();
    // The game must be down before another process opens the same save folder. The driver object
    // itself stays, as its dataHome() is still needed below.
    driver.stop();

    // 9. A restart on the same save: once while the chest waits out its 18 hours, once after them.
    for (const double hours : {0.0, 19.0}) {
        SCOPED_TRACE(hours);
        const Child second =
            runChild("PlayAfterTheRestart", {{"PLAY_DATA", driver.dataHome()},
                                             {"PLAY_BEST_WAVES", best},
                                             {"PLAY_GAMES", games},
                                             {"PLAY_SPEED", speedLeft},
                                             {"PLAY_CLOCK", std::to_string(lastChest + hours * 3600000.0)},
                                             {"PLAY_CHEST", hours > 18 ? "1" : "0"}});
        // A failed child does not end the loop, so both clock settings get tried, and the child's
        // own output explains the failure.
        EXPECT_EQ(second.exitCode, 0) << second.output;
    }
}

// Runs in its own process, started by runChild() with this name. It shares no variables with the
// test above, only the save folder and the PLAY_ settings, whose names must match on both sides.
TEST_CHILD(PlayAfterTheRestart) {
    Settings settings = longRun();
    settings.dataHome = childSetting("PLAY_DATA");
    // Clock and folder are set before the driver is constructed from the settings, so the game
    // starts with the chosen time and decides about the chest by it.
    settings.clockStartMs = std::stod(childSetting("PLAY_CLOCK"));
    PlayDriver driver(settings);
    ASSERT_TRUE(driver.start()) << driver.failure;
    const bool chestDue = childSetting("PLAY_CHEST") == "1";
    const Steps script = {
        titleUp(),
        check("the saved values",
              [](PlayDriver& d) {
                  // Reads the attributes of the running game and not the save file, so the check
                  // covers the loading and not just what was written.
                  const runtime::Dynamic best = d.game("best");
                  const runtime::Dynamic total = d.game("total");
                  return holds(best.get("waves").toString() == childSetting("PLAY_BEST_WAVES") &&
                                   std::to_string(total.get("games").asInt()) == childSetting("PLAY_GAMES") &&
                                   d.game("musicvol").asInt() == 10 && Script::asBoolean(d.game("Custom")) &&
                                   d.keysOf("left") == "65" && Script::asBoolean(d.game("tutorial")) &&
                                   !Script::asBoolean(d.game("fullscreen")) && !d.inFullScreen(),
                               "best " + best.toString() + ", total " + total.toString() + ", musicvol " +
                                   d.game("musicvol").toString() + ", left " + d.keysOf("left"));
              }),
        check("the inventory after the chest and the slotted item",
              [](PlayDriver& d) {
                  // The speed item went into the run; nothing came back from it.
                  return holds(d.game("inventory").isMap() &&
                                   d.game("inventory").get("speed").toString() == childSetting("PLAY_SPEED"),
                               d.game("inventory").toString());
              }),
        check("the daily chest as the clock says",
              [chestDue](PlayDriver& d) {
                  // The negation binds tighter than ==, so each half compares a state with
                  // `chestDue`. When a chest is due it must be there and "play" absent; when none
                  // is due, the reverse.
                  return holds(!d.live("DailyChest").empty() == chestDue &&
                                   !liveActor(d, "TitleButton", "play") == chestDue,
                               chestDue ? "no chest after 19 hours" : "a chest within 18 hours");
              }),
    };
    ASSERT_TRUE(runScript(driver, script));
    // With a chest due the title has no "play" button to start from, so only the child for 0 hours
    // goes on into a run. There the loaded binding has to move the dolphin, beyond merely being
    // listed.
    if (!chestDue) {
        const Steps run = {startRun(), waitFrames(seconds(1)),
                           check("A still moves left", [](PlayDriver& d) { return movesLeft(d, SDLK_a); })};
        EXPECT_TRUE(runScript(driver, run));
    }
}

} // namespace
} // namespace play
