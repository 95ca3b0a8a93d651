/*
 * Checks how pickups and buffs change the player's Movement state, the scene's counters, the
 * indicators and the sound log. A test starts a run, makes the player, writes state fields
 * directly, then shouts a custom event or steps the game and reads the results back. The scene's
 * _enemies value decides whether buff timers count down, so tests set it to 0 to freeze a timer
 * and to 1 to let it run. One step is 10 ms of game time, which ties the step counts to the
 * millisecond values.
 */
#include "PlayerTestHost.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "runtime/Map.h"

#include <cmath>

namespace playertest {
namespace {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

class PlayerBuffsTest : public PlayerGame {
protected:
    // The shout carries no arguments, so the key has to be in _powertext before it goes out. The
    // effects land before the shout returns, so tests can check them without stepping.
    void pickUp(const std::string& key) {
        setMovement("_powertext", key);
        player->shout("_customEvent_powerup");
    }
    double timer(const std::string& key) const { return scripts_number(movement("_bufflist").get(key)); }
    // Null reads as 0, so a key missing from the list looks the same as a buff whose timer has run
    // out.
    static double scripts_number(const Dynamic& v) { return v.isNull() ? 0 : v.asFloat(); }
    // Keeps the list's own order, so comparing the result checks the order of the buffs as well as
    // which ones are held.
    std::vector<std::string> buffs() const {
        std::vector<std::string> keys;
        const Dynamic list = movement("_buffs");
        for (int i = 0; i < list.length(); ++i) {
            keys.push_back(list.at(i).toString());
        }
        return keys;
    }
    // Steps between the second and third energy points regained from 0.
    int regenGap() {
        // The regeneration chain is already under way when energy drops to 0, so the wait for the
        // first point can be shorter than a full interval. The gap between later points is not
        // affected.
        setMovement("_energy", 0);
        std::vector<int> at;
        // The cap ends the loop if regeneration stops, and the result is then -1, which matches no
        // expected row. At 35 steps a point, three points need about 106 steps, well inside 200.
        for (int i = 0; i < 200 && at.size() < 3; ++i) {
            const double before = number("_energy");
            step();
            if (number("_energy") > before) {
                at.push_back(steps);
            }
        }
        return at.size() < 3 ? -1 : at[2] - at[1];
    }
};

TEST_F(PlayerBuffsTest, RegenerationStepsByLevel) {
    struct Row {
        double level;
        int passes;
    };
    // 360, 160, 120 and 80 ms (79.99... as computed). A task added while the tasks run counts its first pass
    // at once, so a chained step comes one pass early. Level 10 would be due at once, in the pass that adds
    // it, and never leave it: the step waits at least 20 ms (departs from the interval as computed).
    for (const Row& row : {Row{1, 35}, Row{6, 15}, Row{7, 11}, Row{8, 7}, Row{10, 1}}) {
        SCOPED_TRACE(row.level);
        startRun();
        makePlayer();
        // Both fields get the level, so the gap is the same whichever of the two the chain reads.
        setMovement("_regen", row.level);
        setMovement("_regenmult", row.level);
        // The rows fit 40 ms times (10 - level). Level 6 gives 4 * 40 = 160 ms, or 16 steps, and
        // 15 after the early pass; level 8 rounds 79.99 ms up to 8 steps and gives 7.
        EXPECT_EQ(regenGap(), row.passes);
        // Rebuilds the fixture by hand so that no chain or level carries over to the next row.
        // SetUp comes last because the framework runs its own TearDown after the test.
        TearDown();
        SetUp();
    }
}

TEST_F(PlayerBuffsTest, AFullBarStaysFullButTheChainGoesOn) {
    startRun();
    makePlayer();
    const auto bar = create("EnergyBar", 46, 5, 2);
    // 80 steps cover two intervals of 360 ms, so a bar that took points past its limit would read
    // more than 30.
    step(80);
    EXPECT_EQ(number("_energy"), 30);
    setMovement("_energy", 28);
    // Stops at the first change, so the check below sees a single regained point; 36 steps are one
    // full interval.
    for (int i = 0; i < 36 && number("_energy") == 28; ++i) {
        step();
    }
    EXPECT_EQ(number("_energy"), 29);
    // The frame is the number of missing points: 30 - 29 = 1.
    EXPECT_EQ(bar->getCurrentFrame(), 1);
}

TEST_F(PlayerBuffsTest, EnergyPowerUpsAndTheirSounds) {
    startRun();
    makePlayer();
    for (auto [from, to] : {std::pair{20.0, 30.0}, std::pair{10.0, 25.0}}) {
        setMovement("_energy", from);
        pickUp("energy");
        // The pickup gives 15 and stops at 30: 10 + 15 = 25, but 20 + 15 is cut to 30.
        EXPECT_EQ(number("_energy"), to);
    }
    pickUp("invert");
    EXPECT_TRUE(movement("_Invert").asBool());
    pickUp("invert");
    EXPECT_FALSE(movement("_Invert").asBool());
    pickUp("heart");
    pickUp("speed");
    std::vector<std::string> names;
    for (const std::string& entry : effects()) {
        // An entry is the step number, a space and the sound name; cutting after the first space
        // leaves the name, so the check does not depend on timing.
        names.push_back(entry.substr(entry.find(' ') + 1));
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"pickup1", "pickup1", "invert", "invert", "pickup1", "buffpickup"}));
}

TEST_F(PlayerBuffsTest, BuffLengthsByDurationLevel) {
    startRun();
    makePlayer();
    setSceneValue("SceneEvents_0", "_enemies", 0);
    for (auto [level, seconds] :
         {std::pair{1.0, 20.0}, std::pair{2.0, 24.0}, std::pair{3.0, 29.0}, std::pair{4.0, 33.0}}) {
        // A running timer would be extended instead of started, so level 2 would read 20 + 24 = 44
        // without this reset.
        movement("_bufflist").set("firerate", 0);
        setMovement("_buffdura", level);
        pickUp("firerate");
        EXPECT_EQ(timer("firerate"), seconds) << level;
    }
}

TEST_F(PlayerBuffsTest, ABuffTakenAgainIsExtended) {
    startRun();
    makePlayer();
    setSceneValue("SceneEvents_0", "_enemies", 0);
    pickUp("speed");
    EXPECT_EQ(timer("speed"), 20);
    EXPECT_EQ(number("_speedmult"), 7);
    setSceneValue("SceneEvents_0", "_enemies", 1);
    runFor(5000);
    EXPECT_EQ(timer("speed"), 15);
    setSceneValue("SceneEvents_0", "_enemies", 0);
    pickUp("speed");
    // The new length is added to what is left, 15 + 20 = 35, and the key is not listed a second
    // time.
    EXPECT_EQ(timer("speed"), 35);
    EXPECT_EQ(buffs(), (std::vector<std::string>{"speed"}));
}

TEST_F(PlayerBuffsTest, HyperShakesSoundsSixTimesAndHoldsTheOtherTimers) {
    startRun();
    makePlayer();
    setSceneValue("SceneEvents_0", "_enemies", 0);
    pickUp("firerate");
    setSceneValue("SceneEvents_0", "_enemies", 1);
    clearMessages();
    const int at = steps;
    pickUp("hyper");
    EXPECT_TRUE(engine->isShaking);
    EXPECT_EQ(engine->shakeIntensity, 0.01);
    EXPECT_EQ(engine->shakeTimer, 750);
    EXPECT_EQ(buffs(), (std::vector<std::string>{"firerate", "hyper"}));
    EXPECT_EQ(number("_fireratemult"), 8);
    EXPECT_EQ(number("_speedmult"), 8);
    EXPECT_EQ(number("_regenmult"), 8);
    EXPECT_TRUE(movement("_invuln").asBool());
    // The immediate tick counted hyper down only.
    EXPECT_EQ(timer("hyper"), 19);
    EXPECT_EQ(timer("firerate"), 20);
    runFor(1000);
    std::vector<std::string> hyper;
    for (const std::string& entry : effects()) {
        hyper.push_back(entry);
    }
    std::vector<std::string> expected;
    // The chained sounds come 150 ms apart, each one pass early as a task added while the tasks run.
    for (int i = 0; i < 6; ++i) {
        // The first repeat waits the full 15 steps because it is scheduled outside the task run;
        // later ones take 14. The sounds fall at offsets 0, 15, 29, 43, 57 and 71, all within the
        // 1000 ms run.
        expected.push_back(std::to_string(i == 0 ? at : at + 15 + 14 * (i - 1)) + " hyper");
    }
    EXPECT_EQ(hyper, expected);
    EXPECT_EQ(timer("firerate"), 20);
    EXPECT_EQ(timer("hyper"), 18);
}

TEST_F(PlayerBuffsTest, ATickOfHyperStartsTwentyFiveSparkles) {
    leaveOut({"scripts.ActorEvents_9"});
    startRun();
    makePlayer();
    // Writing the timer directly avoids the tick that comes with a pickup, which would start
    // sparkles of its own.
    movement("_bufflist").set("hyper", 5);
    // Every sparkle half a second on, at the player's centre.
    for (int i = 0; i < 25; ++i) {
        queueRolls({0.5});
    }
    player->shout("_customEvent_poweruptick");
    // An empty queue shows that the tick used up the 25 prepared rolls.
    EXPECT_EQ(rollsLeft(), 0u);
    step(49);
    EXPECT_TRUE(liveOfType("Particle").empty());
    step(1);
    const auto sparkles = liveOfType("Particle");
    EXPECT_EQ(sparkles.size(), 25u);
    for (const auto& sparkle : sparkles) {
        EXPECT_NEAR(sparkle->getX(), player->getXCenter() - 1, 1e-6);
        // Only x is pinned exactly; y may lie up to 5 on either side of the centre.
        EXPECT_NEAR(sparkle->getY(), player->getYCenter() - 1, 5 + 1e-6);
    }
}

TEST_F(PlayerBuffsTest, TheSnareSlowsByFiveThenByTwoAndAHalf) {
    startRun();
    makePlayer();
    movement("_bufflist").set("snare", 5);
    std::vector<double> levels;
    for (int i = 0; i < 6; ++i) {
        player->shout("_customEvent_poweruptick");
        levels.push_back(number("_speedmult"));
    }
    // From the base of 1, three ticks give 1 - 5 = -4, the next two give 1 - 2.5 = -1.5, and the
    // sixth finds the timer used up and returns to 1.
    EXPECT_EQ(levels, (std::vector<double>{-4, -4, -4, -1.5, -1.5, 1}));
    // Nothing counts while the scene has no enemies.
    movement("_bufflist").set("snare", 5);
    setSceneValue("SceneEvents_0", "_enemies", 0);
    player->shout("_customEvent_poweruptick");
    EXPECT_EQ(timer("snare"), 5);
}

TEST_F(PlayerBuffsTest, IndicatorsStandInAColumnAndCloseUp) {
    startRun();
    makePlayer();
    setSceneValue("SceneEvents_0", "_enemies", 0);
    pickUp("firerate");
    pickUp("speed");
    pickUp("regen");
    auto icons = liveOfType("BuffIcon");
    ASSERT_EQ(icons.size(), 3u);
    for (const auto& icon : icons) {
        // The place in the column is looked up by animation, so the order in which the icons are
        // returned does not matter. The first buff stands at 74 and later ones 20 higher each: 54,
        // then 34.
        const int index = icon->getAnimation() == "firerate" ? 0 : icon->getAnimation() == "speed" ? 1 : 2;
        EXPECT_NEAR(icon->getX(), 70, 1e-6) << icon->getAnimation();
        EXPECT_NEAR(icon->getY(), 74 - 20 * index, 1e-6) << icon->getAnimation();
    }
    movement("_bufflist").set("firerate", 0);
    // This event refreshes the list: the key with a timer of 0 is dropped and the indicators after
    // it move down one place.
    player->shout("_customEvent_buff");
    EXPECT_EQ(buffs(), (std::vector<std::string>{"speed", "regen"}));
    icons = liveOfType("BuffIcon");
    ASSERT_EQ(icons.size(), 2u);
    for (const auto& icon : icons) {
        EXPECT_NEAR(icon->getY(), icon->getAnimation() == "speed" ? 74 : 54, 1e-6) << icon->getAnimation();
    }
}

// Departs from walking on after the refresh restarts: the rest of that walk would make an indicator for
// the key just removed.
TEST_F(PlayerBuffsTest, AnEndedBuffBeforeANewIndicatorMakesNoStrayIndicator) {
    startRun();
    makePlayer();
    setSceneValue("SceneEvents_0", "_enemies", 0);
    pickUp("firerate");
    pickUp("speed");
    // Hyper joins at index 1 without its indicator yet, just as firerate ends.
    movement("_bufflist").set("firerate", 0);
    // Edits the live array in place, giving firerate, hyper, speed. Removing the first key then
    // shifts the one that still needs an indicator.
    movement("_buffs").ifArray()->insert(movement("_buffs").ifArray()->begin() + 1, Dynamic("hyper"));
    movement("_bufflist").set("hyper", 3);
    player->shout("_customEvent_buff");
    std::vector<std::string> shown;
    for (const auto& icon : liveOfType("BuffIcon")) {
        shown.push_back(icon->getAnimation());
    }
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"hyper", "speed"}));
}

TEST_F(PlayerBuffsTest, PickupTextsShowOneAfterAnother) {
    startRun();
    makePlayer();
    clearMessages();
    pickUp("speed");
    step(50);
    pickUp("regen");
    // Read after the second pickup, 500 ms after the first, so a single draw shows that the second
    // text is waiting its turn.
    const auto draws = messagesWith("_customBlock_Draw");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NE(draws[0].find("Speed Boost,"), std::string::npos);
    EXPECT_NE(draws[0].find(",91"), std::string::npos);
    runFor(1500);
    EXPECT_EQ(messagesWith("_customBlock_Draw").size(), 2u);
    EXPECT_NE(messagesWith("_customBlock_RemoveDraw").at(0).find("Speed Boost"), std::string::npos);
    EXPECT_NE(messagesWith("_customBlock_Draw").at(1).find("Vrenn Regen Boost"), std::string::npos);
    runFor(2000);
    EXPECT_EQ(messagesWith("_customBlock_RemoveDraw").size(), 2u);
    EXPECT_EQ(movement("_pickuplist").length(), 1);
}

TEST_F(PlayerBuffsTest, AHeartAddsAnIconAtTheEndOfTheRow) {
    startRun();
    makePlayer();
    setSceneValue("SceneEvents_0", "_health", 3);
    setSceneValue("SceneEvents_0", "_big", 2);
    pickUp("heart");
    EXPECT_EQ(sceneNumber("_health"), 4);
    const auto hearts = liveOfType("HeartIcon");
    ASSERT_EQ(hearts.size(), 1u);
    // The fourth icon of a row spaced 8 apart and starting at 1: (4 - 1) * 8 + 1 = 25.
    EXPECT_NEAR(hearts[0]->getX(), 25, 1e-6);
    EXPECT_NEAR(hearts[0]->getY(), 3, 1e-6);
    EXPECT_EQ(hearts[0]->getLayerID(), 2);
    EXPECT_EQ(value(hearts[0], "ActorEvents_11", "_id").asInt(), 4);
}

} // namespace
} // namespace playertest
