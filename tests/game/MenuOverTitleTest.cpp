// The pause menu opened over the title and over a run, with the whole game: what it takes from under
// itself, and a saved run resumed after its tutorials were reset there.
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "game/GameSteps.h"
#include "game/PlayDriver.h"
#include "game/ScriptedPlayer.h"

#include <set>

namespace play {
namespace {

using com::vantrel::behavior::Script;

::testing::AssertionResult bubbles(PlayDriver& driver, std::size_t count) {
    const std::size_t live = driver.live("bigbubble").size();
    if (live == count) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << live << " big bubbles, not " << count << "\n" << driver.state();
}

// Escape until the menu has closed: it takes no request while a caption comes in.
Step closeMenu() {
    return {"the menu closed", [](PlayDriver& driver) {
                const auto closed = [&driver] {
                    return !Script::engine->isPaused() && driver.live("MenuButton").empty();
                };
                for (int tries = 0; tries < 5 && !closed(); ++tries) {
                    driver.tapKey(SDLK_ESCAPE);
                    driver.waitUntil("the menu gone", closed, seconds(1));
                }
                return driver.waitUntil("the menu gone", closed, 0);
            }};
}

// Over the title the menu takes the title's big bubble with the title's other actors, and the title built
// again has one. Over a run the bubble behind the play stays under the menu and is there after it.
TEST(MenuOverTitleTest, TheTitlesBigBubbleGoesWithTheTitleAndTheRunsStays) {
    PlayDriver driver;
    ASSERT_TRUE(driver.start()) << driver.failure;
    ActorPtr behindTheRun;
    const Steps script = {
        titleUp(),
        openChestsWhileDue(),
        check("the title's one", [](PlayDriver& d) { return bubbles(d, 1); }),
        pauseRun(),
        check("none under the menu",
              [](PlayDriver& d) {
                  if (!d.live("TitleButton").empty()) {
                      return ::testing::AssertionFailure() << "the title's buttons are still there";
                  }
                  return bubbles(d, 0);
              }),
        closeMenu(),
        titleUp(),
        waitFrames(seconds(1)),
        check("one on the title built again", [](PlayDriver& d) { return bubbles(d, 1); }),
        startRun(),
        act("the run's bubble", [&](PlayDriver& d) { behindTheRun = liveActor(d, "bigbubble"); }),
        check("one behind the run", [](PlayDriver& d) { return bubbles(d, 1); }),
        pauseRun(),
        check("the same one under the menu",
              [&](PlayDriver& d) {
                  const ActorPtr now = liveActor(d, "bigbubble");
                  return bubbles(d, 1) && now && now == behindTheRun ? ::testing::AssertionSuccess()
                                                                     : ::testing::AssertionFailure()
                                                                           << "another bubble\n"
                                                                           << d.state();
              }),
        closeMenu(),
        check("and after it",
              [&](PlayDriver& d) {
                  return bubbles(d, 1) && liveActor(d, "bigbubble") == behindTheRun
                             ? ::testing::AssertionSuccess()
                             : ::testing::AssertionFailure() << "another bubble\n"
                                                             << d.state();
              }),
    };
    EXPECT_TRUE(runScript(driver, script));
}

// What the tutorial shows, its banner and the first lines of its lessons.
const char* const TUTORIAL_TEXTS[] = {"TUTORIAL WAVE", "A or Left Arrow", "to Move Left", "D or Right Arrow",
                                      "Use Spacebar and Z or"};

// A player who has played the tutorial left a run at wave 6. "Reset Tutorials" in the menu over the title,
// then "Resume": wave 6 goes on without the tutorial, and the next new run begins with it.
TEST(MenuOverTitleTest, AResumedRunGoesOnAsSavedAfterTheTutorialsAreReset) {
    PlayDriver driver;
    driver.writeSave(R"({"format":"vantrel-save","version":1,"data":{"tutorial":true,)"
                     R"("gamestate":{"wave":6,"gamewaves":5,"score":900,"health":5,"sincevendor":1,)"
                     R"("enemies":"no"}}})");
    ASSERT_TRUE(driver.start()) << driver.failure;
    ScriptedPlayer player;
    std::set<std::string> seen;
    driver.each = [&](PlayDriver& d) {
        player.steer(d);
        for (const std::string& text : d.shownTexts()) {
            seen.insert(text);
        }
    };
    const auto tutorialSeen = [&seen]() -> ::testing::AssertionResult {
        for (const char* text : TUTORIAL_TEXTS) {
            if (seen.count(text)) {
                return ::testing::AssertionSuccess() << text;
            }
        }
        return ::testing::AssertionFailure() << "no tutorial text";
    };
    const Steps resumed = {
        titleUp(),
        openChestsWhileDue(),
        pauseRun(),
        pressMenu("controlmenu", [](PlayDriver& d) { return menuButton(d, "reset") != nullptr; }),
        pressMenu("reset", [](PlayDriver& d) { return !Script::asBoolean(d.game("tutorial")); }),
        pressMenu("back", [](PlayDriver& d) { return menuButton(d, "totitle") != nullptr; }),
        closeMenu(),
        titleUp(),
        act("from here on", [&](PlayDriver&) { seen.clear(); }),
        startRun(),
        check("wave 6 announced",
              [](PlayDriver& d) {
                  return d.shows("WAVE 6") ? ::testing::AssertionSuccess()
                                           : ::testing::AssertionFailure() << d.state();
              }),
        // Past the time the tutorial's banner and first lessons take.
        waitFrames(seconds(10)),
        check("wave 6 goes on without the tutorial",
              [&](PlayDriver& d) {
                  if (const ::testing::AssertionResult shown = tutorialSeen()) {
                      return ::testing::AssertionFailure() << "the tutorial showed " << shown.message();
                  }
                  if (d.sceneNumber("SceneEvents_0", "_currentwave") != 6 || !inRun(d)) {
                      return ::testing::AssertionFailure() << d.state();
                  }
                  return ::testing::AssertionSuccess();
              }),
        check("the tutorial still to come",
              [](PlayDriver& d) {
                  return !Script::asBoolean(d.game("tutorial")) ? ::testing::AssertionSuccess()
                                                                : ::testing::AssertionFailure();
              }),
        // Back to the title, the run saved, and a new one instead.
        pauseRun(),
        pressMenu("totitle", [](PlayDriver& d) { return !menuButton(d, "totitle"); }),
        titleUp(),
        playFromTitle(),
        pressUntil(
            "New", [](PlayDriver& d) { return liveActor(d, "TitleButton", "deny"); },
            [](PlayDriver& d) { return !liveActor(d, "TitleButton", "deny") && inRun(d); }, seconds(6)),
        waitFor(
            "the tutorial", [&](PlayDriver&) { return static_cast<bool>(tutorialSeen()); }, seconds(6)),
    };
    EXPECT_TRUE(runScript(driver, resumed));
}

} // namespace
} // namespace play
