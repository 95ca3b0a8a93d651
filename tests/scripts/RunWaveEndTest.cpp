/*
 * Checks which deaths end a wave and what the wave's end then does. Spawning a counted enemy
 * during a run raises _enemies and killing it lowers it; the kill that reaches 0 shouts
 * _customEvent_puff at once, and 250 ms later the wave number, totals, achievements and save are
 * updated and the tally begins. Tests therefore kill, then run at least 250 ms before reading
 * those results, or a little longer to show that nothing happened.
 */
#include "scripts/RunTestSupport.h"

#include <algorithm>

namespace runtest {
namespace {

class RunWaveEndTest : public RunTest {
protected:
    // All wave achievement keys start locked, so a test sees exactly which ones its wave end
    // unlocks.
    void SetUp() override {
        RunTest::SetUp();
        startRun();
        runFor(300);
        freshMaps(
            {"wave1", "wave2", "wave3", "wave4", "wavetotal1", "wavetotal2", "wavetotal3", "wavetotal4"});
        scene()._customEvent_new();
        scene()._game = true;
        // Keeps the tally's next wave from starting a tutorial here.
        setAttr("tutorial", true);
        clearMessages();
    }
};

TEST_F(RunWaveEndTest, PuffersAndTheTitleChangeNothing) {
    auto& run = scene();
    auto puffer = spawn("Puffer");
    EXPECT_EQ(run._enemies, 0);
    kill(puffer);
    EXPECT_EQ(run._enemies, 0);
    run._game = false;
    auto specimen = spawn("WiggleSquid");
    kill(specimen);
    EXPECT_EQ(run._enemies, 0);
    // Twice the 250 ms a wave's end takes, so a wrongly started one would show.
    runFor(500);
    EXPECT_EQ(run._currentwave, 1);
}

// The puffer outlives the three counted enemies, showing that it does not hold the wave open.
TEST_F(RunWaveEndTest, TheLastCountedKillEndsTheWave) {
    auto& run = scene();
    // A score above 0 keeps _pacifist false; the next test clears a wave at 0.
    run._score = 40;
    std::vector<std::shared_ptr<com::vantrel::models::Actor>> squids = {
        spawn("WiggleSquid"), spawn("Clammer"), spawn("WiggleSquid")};
    auto puffer = spawn("Puffer");
    EXPECT_EQ(run._enemies, 3);
    attr("gamestate").set("enemies", std::string("wigsquid3,clammer"));
    attr("total").set("waves", 4);
    kill(squids[0]);
    kill(squids[1]);
    EXPECT_TRUE(messagesWith("_customEvent_puff").empty());
    kill(squids[2]);
    EXPECT_EQ(messagesWith("shout _customEvent_puff").size(), 1u);
    EXPECT_FALSE(run._pacifist);
    // Stops one step short of 250 ms: the effect has played, but the wave number changes only with
    // the next step.
    runFor(240);
    EXPECT_EQ(messagesWith("_customBlock_effect puffring").size(), 1u);
    EXPECT_EQ(run._currentwave, 1);
    runFor(10);
    EXPECT_EQ(run._currentwave, 2);
    EXPECT_EQ(run._gamewaves, 1);
    EXPECT_EQ(attr("total").get("waves").asFloat(), 5);
    EXPECT_EQ(attr("gamestate").get("enemies").toString(), "no");
    // Saved, then the tally begins.
    EXPECT_EQ(attr("gamestate").get("wave").asFloat(), 2);
    EXPECT_TRUE(run._customBlock_isDrawn("SCORE"));
}

TEST_F(RunWaveEndTest, AWaveClearedWithoutScoreIsPacifist) {
    auto& run = scene();
    auto squid = spawn("WiggleSquid");
    kill(squid);
    EXPECT_TRUE(run._pacifist);
}

// Each wave end may unlock just the next locked level of a series, however far the count has
// jumped: a lifetime of 250 with nothing unlocked still gives only wavetotal1.
TEST_F(RunWaveEndTest, WaveAchievementsRiseOneLevelPerWaveEnd) {
    const struct {
        const char* name;
        // Both values are from before the kill; the wave's end adds one, so 19 is judged as 20.
        double waveBefore;
        double totalBefore;
        std::vector<const char*> alreadyUnlocked;
        std::vector<const char*> nowUnlocked;
    } cases[] = {
        {"wave 4 cleared", 4, 0, {}, {"wave1"}},
        {"a skip to wave 20", 19, 0, {}, {"wave1"}},
        {"wave1 done, wave 10", 9, 0, {"wave1"}, {}},
        {"all three done, wave 60", 59, 0, {"wave1", "wave2", "wave3"}, {"wave4"}},
        {"lifetime 20", 1, 19, {}, {"wavetotal1"}},
        {"lifetime 250", 1, 249, {}, {"wavetotal1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshMaps(
            {"wave1", "wave2", "wave3", "wave4", "wavetotal1", "wavetotal2", "wavetotal3", "wavetotal4"});
        for (const char* key : c.alreadyUnlocked) {
            // Any value other than 0 counts as unlocked.
            attr("achglobalmap").set(key, 5);
        }
        // Set after freshMaps, which replaces the "total" map.
        attr("total").set("waves", c.totalBefore);
        auto& run = scene();
        run._currentwave = c.waveBefore;
        auto squid = spawn("WiggleSquid");
        kill(squid);
        runFor(250);
        for (const char* key : {"wave1", "wave2", "wave3", "wave4", "wavetotal1", "wavetotal2"}) {
            const bool before = std::find(c.alreadyUnlocked.begin(), c.alreadyUnlocked.end(),
                                          std::string_view(key)) != c.alreadyUnlocked.end();
            const bool now = std::find(c.nowUnlocked.begin(), c.nowUnlocked.end(), std::string_view(key)) !=
                             c.nowUnlocked.end();
            // Keys in neither list must still be locked, which catches a second level unlocked by
            // the same wave end.
            EXPECT_EQ(unlocked(key), before || now) << key;
        }
        // Let the tally run out before the next case.
        scene<GameoverStandIn>("gameover")._gameover = true;
        runFor(8000);
        // Lowered again because a raised flag would stop the next case's wave end.
        scene<GameoverStandIn>("gameover")._gameover = false;
    }
}

// The flag is raised after the last kill but within the 250 ms wait, so the pending wave end must
// notice it when its time comes and leave wave, total and save alone.
TEST_F(RunWaveEndTest, TheGameOverScreenStopsTheRoutine) {
    auto& run = scene();
    attr("total").set("waves", 3);
    auto squid = spawn("WiggleSquid");
    kill(squid);
    scene<GameoverStandIn>("gameover")._gameover = true;
    runFor(300);
    EXPECT_EQ(run._currentwave, 1);
    EXPECT_EQ(attr("total").get("waves").asFloat(), 3);
    EXPECT_FALSE(attr("gamestate").ifMap()->exists("wave") && attr("gamestate").get("wave").asFloat() == 2);
    EXPECT_FALSE(run._customBlock_isDrawn("SCORE"));
}

// Departs from the plain count, which takes one for any group-1 actor dying in a run.
TEST_F(RunWaveEndTest, AnUncountedEnemyDyingInARunLeavesTheCountAlone) {
    auto& run = scene();
    run._game = false;
    auto specimen = spawn("WiggleSquid");
    run._game = true;
    auto counted = spawn("WiggleSquid");
    EXPECT_EQ(run._enemies, 1);
    // Were this death counted, the count would reach 0 with an enemy still alive and the wave
    // would end.
    kill(specimen);
    EXPECT_EQ(run._enemies, 1);
    runFor(300);
    EXPECT_EQ(run._currentwave, 1);
    kill(counted);
    EXPECT_EQ(run._enemies, 0);
}

// Departs likewise: an enemy left from a lost run, recycled once the next run has begun, ends no wave.
TEST_F(RunWaveEndTest, ALeftOverOfALostRunEndsNoWave) {
    auto& run = scene();
    auto leftOver = spawn("WiggleSquid");
    run._game = false;
    run._customEvent_new();
    run._game = true;
    auto fresh = spawn("Clammer");
    // The new run cleared the left-over's count, so only the clammer makes up this 1.
    EXPECT_EQ(run._enemies, 1);
    kill(leftOver);
    EXPECT_EQ(run._enemies, 1);
    runFor(300);
    EXPECT_EQ(run._currentwave, 1);
    kill(fresh);
    // The new run's own enemy still ends the wave as usual, from 1 to 2.
    runFor(250);
    EXPECT_EQ(run._currentwave, 2);
}

} // namespace
} // namespace runtest
