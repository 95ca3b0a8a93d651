/*
 * Plays the game-over sequence in a running game and checks it against the clock, at 10 ms a step.
 * A test puts the run's figures into SceneEvents_0 with run(), fires the event with gameOver() and
 * lets time pass with runFor(). Effects come first, the statistics are saved at three seconds, and
 * the result texts and end buttons follow after delays counted from that save. Presses of the
 * buttons are sent as messages to the gameover scene script.
 */
#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "runtime/Map.h"
#include "scripts/MenuTestSupport.h"

#include <algorithm>
#include <set>

namespace gametest {
namespace {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

class GameOverTest : public MenuGameTest {
protected:
    void SetUp() override {
        MenuGameTest::SetUp();
        startRunningGame();
    }

    // Must come before gameOver(), which starts the sequence that uses these figures. The score is
    // a Dynamic so that a test can also pass null.
    void run(const Dynamic& score, int wave = 7, int rings = 33) {
        setSceneValue("SceneEvents_0", "_gamescore", score);
        setSceneValue("SceneEvents_0", "_currentwave", wave);
        setSceneValue("SceneEvents_0", "_totalrings", rings);
    }

    void gameOver() {
        Script::shoutToScene("_customEvent_gameover");
        startStep = steps;
    }

    // Milliseconds since the game over.
    int since() const { return (steps - startStep) * 10; }
    // The step of the save after the statistics.
    int savedAt() const { return startStep + 300; }

    Dynamic gameover(const char* field) const { return sceneValue("gameover", field); }

    int startStep = 0;
};

TEST_F(GameOverTest, TheLastHeartPlaysTheEffectsAndReleasesTheControls) {
    run(120);
    Script::simulateKeyPress("fire");
    setAttr("vibrate", false);
    gameOver();
    EXPECT_FALSE(sceneValue("SceneEvents_0", "_game").asBool());
    EXPECT_TRUE(gameover("_gameover").asBool());
    // Fire was pressed above and nothing in the test lets it go, so the game over itself must have
    // released it.
    EXPECT_FALSE(Script::isKeyDown("fire"));
    EXPECT_EQ(engine->shakeIntensity, 0.05);
    EXPECT_EQ(engine->shakeTimer, 2500);
    runFor(2500);
    EXPECT_EQ(effects("injured"), 40u);
    EXPECT_EQ(effects("enemyinjure"), 40u);
    const auto flashes = liveOfType("PopEffect");
    EXPECT_EQ(flashes.size(), 200u);
    for (const ActorPtr& flash : flashes) {
        EXPECT_GE(flash->getX(), 0);
        EXPECT_LE(flash->getX(), 76);
        EXPECT_GE(flash->getY(), 0);
        EXPECT_LE(flash->getY(), 136);
    }
}

TEST_F(GameOverTest, TheBestAndTotalTablesAtThreeSecondsBeforeTheSave) {
    // A row holds the stored best table, the run's results and the best expected afterwards. In
    // "lower" the stored 9, 900 and 50 beat the run's 7, 420 and 33 and stay; in "higher" the
    // stored 3, 100 and 10 give way to the run's figures.
    struct Row {
        const char* name;
        Dynamic best;
        int wave, score, rings;
        int bestWave, bestScore, bestRings;
    };
    const auto map = [](int waves, int score, int rings) {
        Dynamic m = Dynamic::newMap();
        m.set("waves", waves);
        m.set("score", score);
        m.set("rings", rings);
        return m;
    };
    const Row rows[] = {
        {"empty", Dynamic::newMap(), 7, 420, 33, 7, 420, 33},
        {"missing", Dynamic(), 7, 420, 33, 7, 420, 33},
        {"equal", map(7, 420, 33), 7, 420, 33, 7, 420, 33},
        {"lower", map(9, 900, 50), 7, 420, 33, 9, 900, 50},
        {"higher", map(3, 100, 10), 7, 420, 33, 7, 420, 33},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setAttr("best", row.best);
        // With no total stored, each row must end with exactly one game counted, however many rows
        // ran before.
        setAttr("total", Dynamic());
        // The screen of the previous row may still be up, and a game over is ignored in that
        // state, so the flag is cleared by hand.
        setSceneValue("gameover", "_gameover", false);
        run(row.score, row.wave, row.rings);
        gameOver();
        // One step short of three seconds, so the total must still be null. The 20 ms further on
        // reach 3010 ms, just past the save.
        runFor(2990);
        EXPECT_TRUE(attr("total").isNull());
        runFor(20);
        const Dynamic best = attr("best");
        EXPECT_EQ(best.get("waves").asInt(), row.bestWave);
        EXPECT_EQ(best.get("score").asInt(), row.bestScore);
        EXPECT_EQ(best.get("rings").asInt(), row.bestRings);
        EXPECT_EQ(attr("total").get("games").asInt(), 1);
        EXPECT_EQ(saved("best").get("score").asInt(), row.bestScore);
        // Lets the delays of this row's screen run out, so that none of them fires during the next
        // row.
        runFor(3000);
    }
}

TEST_F(GameOverTest, BelowTheChestTheResultsAndTheEndButtons) {
    // Neither score earns a chest, and a null score has to be shown as 0.
    for (const Dynamic& score : {Dynamic(499), Dynamic()}) {
        SCOPED_TRACE(score.toString());
        setSceneValue("gameover", "_gameover", false);
        run(score, 7, 33);
        gameOver();
        // Stops 10 ms after the save: the banner is already up, while the texts are still waiting
        // for their delays.
        runFor(3010);
        ASSERT_EQ(liveOfType("GameOverBanner").size(), 1u);
        EXPECT_EQ(liveOfType("GameOverBanner")[0]->getX(), 13);
        EXPECT_EQ(liveOfType("GameOverBanner")[0]->getY(), 7);
        // Brings the clock to 1310 ms after the save, beyond the latest time allowed below, which
        // is 1260 ms for the button labels.
        runFor(1300);
        const std::string scoreText = "Total Score: " + std::string(score.isNull() ? "0" : "499");
        for (const auto& [text, y] : {std::pair<std::string, double>{scoreText, 70},
                                      {"Rings Collected: 33", 140 * 0.56},
                                      {"Voyaged to Wave: 7", 140 * 0.62}}) {
            const DrawnText* shownText = drawnText(text);
            ASSERT_NE(shownText, nullptr) << text;
            EXPECT_NEAR(shownText->y, y, 1e-9) << text;
            // The delays are random, so a range is checked here. The test with queued rolls checks
            // exact times.
            const int after = (shownText->step - savedAt()) * 10;
            EXPECT_GE(after, 320) << text;
            EXPECT_LE(after, 1010) << text;
        }
        const auto buttons = liveOfType("GameOverButton");
        ASSERT_EQ(buttons.size(), 2u);
        std::set<std::string> animations;
        for (const ActorPtr& button : buttons) {
            animations.insert(button->getAnimation());
        }
        EXPECT_EQ(animations, (std::set<std::string>{"totitle1", "playagain"}));
        for (const char* label : {"Title", "Again"}) {
            const DrawnText* shownLabel = drawnText(label);
            ASSERT_NE(shownLabel, nullptr) << label;
            EXPECT_EQ(shownLabel->y, 112 + 1 + 12) << label;
            const int after = (shownLabel->step - savedAt()) * 10;
            EXPECT_GE(after, 1090) << label; // one step of the timed tasks either side
            EXPECT_LE(after, 1260) << label;
        }
        EXPECT_TRUE(liveOfType("DailyChest").empty());
        // Clears this pass's buttons and banner and leaves the screen through Again, so that the
        // next pass counts only its own actors.
        Script::recycleActor(buttons[0]);
        Script::recycleActor(buttons[1]);
        Script::recycleActor(liveOfType("GameOverBanner")[0]);
        Script::sayToScene("gameover", "_customEvent_playagain");
        runFor(1000);
        // The rings and wave texts are the same in both passes, so without this the second pass
        // could find the entries of the first.
        clearDrawn();
    }
}

// The results and the end buttons are delays started from the statistics' delay: each comes at the sum.
TEST_F(GameOverTest, TheResultsComeAtTheSumOfTheirDelays) {
    run(120, 7, 33);
    gameOver();
    runFor(2990);
    // The rings, wave and score texts' delays, then the Title and Again buttons'.
    queueRolls({0.5, 0.6, 0.7, 1.2, 1.15});
    runFor(1500);
    EXPECT_EQ(rollsLeft(), 0u);
    for (const auto& [text, ms] : {std::pair<std::string, int>{"Rings Collected: 33", 500},
                                   {"Voyaged to Wave: 7", 600},
                                   {"Total Score: 120", 700},
                                   {"Title", 1200},
                                   {"Again", 1150}}) {
        const DrawnText* shownText = drawnText(text);
        ASSERT_NE(shownText, nullptr) << text;
        EXPECT_EQ((shownText->step - savedAt()) * 10, ms) << text;
    }
}

// Departs: the buttons stay armed, so Again and Title act on their first press only.
TEST_F(GameOverTest, AgainLeavesTheScreenOnlyAfterTheSaveAndOnce) {
    run(200);
    gameOver();
    // All the delays are over by now, since the last button label comes at most 1260 ms after the
    // save at 3000 ms.
    runFor(4500);
    clearMessages();
    Script::sayToScene("gameover", "_customEvent_playagain");
    Script::sayToScene("gameover", "_customEvent_playagain");
    Script::sayToScene("gameover", "_customEvent_totitle1");
    EXPECT_EQ(messagesWith("say title _customEvent_slay").size(), 1u);
    // The change of screen is bracketed: at 650 ms after the press the game-over screen is still
    // up, and at 670 ms it is gone.
    runFor(650);
    EXPECT_TRUE(gameover("_gameover").asBool());
    EXPECT_TRUE(messagesWith("_customEvent_selectscreen").empty());
    runFor(20);
    EXPECT_FALSE(gameover("_gameover").asBool());
    EXPECT_EQ(messagesWith("shout _customEvent_new").size(), 1u);
    EXPECT_EQ(messagesWith("say title _customEvent_selectscreen").size(), 1u);
    // The Title press came after Again had been taken, so it must not have started a transition.
    EXPECT_FALSE(Script::isTransitioning());
    // Another second would bring out a delayed repeat from the second Again press.
    runFor(1000);
    EXPECT_EQ(messagesWith("say title _customEvent_selectscreen").size(), 1u);
    EXPECT_FALSE(isShown("Total Score: 200"));
    EXPECT_FALSE(isShown("Title"));
}

TEST_F(GameOverTest, TitleSavesThenReloadsOnce) {
    run(200);
    gameOver();
    runFor(4500);
    Script::sayToScene("gameover", "_customEvent_totitle1");
    EXPECT_TRUE(Script::isTransitioning());
    expectTitleFades(0.25);
    Script::sayToScene("gameover", "_customEvent_totitle1");
    Script::sayToScene("gameover", "_customEvent_playagain");
    // Again sends this message when it acts, so its absence shows that the press after Title did
    // nothing.
    EXPECT_TRUE(messagesWith("_customEvent_slay").empty());
    EXPECT_EQ(saved("total").get("games").asInt(), 1);
}

// Departs: a table of the wrong kind would make the writes fail; it is made anew, with a trace.
TEST_F(GameOverTest, TablesOfTheWrongKindAreMadeAnew) {
    setAttr("best", "garbage");
    // Text and a list stand where maps are expected, so neither can be read or written by key.
    setAttr("total", Dynamic::newArray({1, 2}));
    run(300, 4, 9);
    gameOver();
    runFor(3010);
    EXPECT_EQ(attr("best").get("score").asInt(), 300);
    EXPECT_EQ(attr("total").get("games").asInt(), 1);
    EXPECT_TRUE(std::any_of(traces->begin(), traces->end(), [](const std::string& line) {
        return line.find("best is no map") != std::string::npos;
    }));
}

// Departs: a second game over while the screen is up would count two games and run two screens.
TEST_F(GameOverTest, ASecondGameOverIsIgnored) {
    run(200);
    gameOver();
    runFor(100);
    Script::shoutToScene("_customEvent_gameover");
    // A second count would fall due at 3100 ms; the test runs to 5100 ms, so it would show up in
    // the totals below.
    runFor(5000);
    EXPECT_EQ(attr("total").get("games").asInt(), 1);
    EXPECT_EQ(effects("injured"), 40u);
    EXPECT_EQ(liveOfType("GameOverBanner").size(), 1u);
}

} // namespace
} // namespace gametest
