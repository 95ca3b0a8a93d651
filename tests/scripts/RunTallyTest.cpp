/*
 * Checks the scoring at the end of a wave: bonuses are added to the wave's score one after
 * another, the result is then moved into the game score, and achievements are unlocked on the way.
 * tally() sets the inputs and fires _customEvent_score, which only starts the sequence; a test
 * must advance time to see each stage. The first stage begins 500 ms after the event and each
 * bonus takes 1500 ms, so the move starts at 500 ms without a bonus and at 3500 ms after two.
 */
#include "scripts/RunTestSupport.h"

namespace runtest {
namespace {

class RunTallyTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        startRun();
        runFor(300);
        freshMaps({"flawless1", "flawless2", "flawless3", "flawless4", "flawlesstotal1", "flawlesstotal2",
                   "flawlesstotal3", "flawlesstotal4", "score1", "score2", "score3", "score4", "pacifist"});
        setAttr("tutorial", true);
        auto& run = scene();
        run._flawless = false;
        run._pacifist = false;
        // No time bonus unless a case asks for one.
        run._timegoal = 0;
        // A timer of 0 against a goal of 0 would count as gold, as TimeGrades shows, so the timer
        // has to lie above the goal.
        run._timer = 1;
        run._score = 0;
        run._gamescore = 0;
        clearMessages();
    }
    void gameOver(bool over) { scene<GameoverStandIn>("gameover")._gameover = over; }
    // What the tally reads of a wave; the defaults are those of SetUp.
    struct Wave {
        double score = 0;
        bool flawless = false;
        bool pacifist = false;
        double timegoal = 0;
        double timer = 1;
    };
    // Scores the wave; a game that is over, as most cases ask, starts no next wave after it.
    scripts::SceneEvents_0& tally(const Wave& wave, bool over = true) {
        auto& run = scene();
        // Passing false leaves the flag as it is and does not clear it: after one call with true,
        // the game stays over for later calls in the same test.
        if (over) {
            gameOver(true);
        }
        // All five inputs are written on every call, so a case in a loop inherits nothing from the
        // one before.
        run._flawless = wave.flawless;
        run._pacifist = wave.pacifist;
        run._timegoal = wave.timegoal;
        run._timer = wave.timer;
        run._score = wave.score;
        run._customEvent_score();
        return run;
    }
    // Whether the step lies within a few steps before the expected one: a task scheduled from another's
    // run may come a step early for each link of its chain.
    static bool near(int step, int expected) { return step <= expected && step >= expected - 3; }
};

TEST_F(RunTallyTest, TheFullBonusTimeline) {
    const int t0 = steps;
    // Each bonus builds on the score raised by the one before: 20% of 200 is 40, then gold adds
    // 30% of 240, which is 72, and the pacifist wave adds a flat 500.
    auto& run = tally({.score = 200, .flawless = true, .pacifist = true, .timegoal = 10, .timer = 5}, false);
    EXPECT_TRUE(run._customBlock_isDrawn("SCORE"));
    runFor(7000);
    const auto bonuses = stepsOf("_customBlock_effect pickup1");
    ASSERT_GE(bonuses.size(), 3u);
    // Steps are 10 ms long, so 50 steps are the first 500 ms and the gaps of 150 are the 1500 ms
    // of a bonus.
    EXPECT_TRUE(near(bonuses[0], t0 + 50)) << bonuses[0] - t0;
    EXPECT_TRUE(near(bonuses[1], t0 + 200)) << bonuses[1] - t0;
    EXPECT_TRUE(near(bonuses[2], t0 + 350)) << bonuses[2] - t0;
    const auto tally = stepsOf("_customBlock_effect scoretally");
    ASSERT_EQ(tally.size(), 1u);
    EXPECT_TRUE(near(tally[0], t0 + 500)) << tally[0] - t0;
    // The next wave's first save put the run into gamestate at the close.
    EXPECT_EQ(attr("gamestate").get("score").asFloat(), run._gamescore);
    EXPECT_FALSE(run._drawincoming);
    EXPECT_FALSE(run._customBlock_isDrawn("SCORE"));
    EXPECT_EQ(run._score, 0);
    // 200, flawless +40, gold +72, pacifist +500.
    EXPECT_EQ(run._gamescore, 812);
    EXPECT_TRUE(unlocked("pacifist"));
    EXPECT_TRUE(unlocked("score1"));
}

TEST_F(RunTallyTest, WithNoBonusTheTallyComesAtHalfASecond) {
    const int t0 = steps;
    auto& run = tally({.score = 50}, false);
    runFor(2400);
    EXPECT_TRUE(stepsOf("pickup1").empty());
    const auto tally = stepsOf("scoretally");
    ASSERT_EQ(tally.size(), 1u);
    EXPECT_TRUE(near(tally[0], t0 + 50));
    EXPECT_EQ(run._gamescore, 50);
    EXPECT_EQ(attr("gamestate").get("score").asFloat(), 50) << "the next wave saved by 2350 ms";
}

TEST_F(RunTallyTest, TheWorkedExample) {
    auto& run = tally({.score = 400, .flawless = true, .timegoal = 10, .timer = 10});
    runFor(1500);
    EXPECT_EQ(run._score, 480);
    // Silver adds 20% of the 480 already raised by the flawless bonus: 96, not the 80 that the
    // original 400 would give.
    runFor(1500);
    EXPECT_EQ(run._score, 576);
    EXPECT_TRUE(run._customBlock_isDrawn("Silver Time Bonus"));
    // The tally from 3500 ms: 115 steps of 5 within 1500 ms, then the settlement moves the last 1.
    runFor(2050);
    EXPECT_EQ(run._score, 1);
    EXPECT_EQ(run._gamescore, 575);
    // The settlement falls between 5050 and 5150 ms after the scoring began.
    runFor(100);
    EXPECT_EQ(run._gamescore, 576);
    EXPECT_EQ(run._score, 0);
    runFor(2000);
    EXPECT_EQ(run._score, 0);
    EXPECT_TRUE(stepsOf("shout _customEvent_vendor").empty());
    EXPECT_FALSE(run._customBlock_isDrawn("WAVE 1")) << "no next wave once the game is over";
}

TEST_F(RunTallyTest, PointsAreCountedInOnesUpToAHundredThenInFives) {
    // The bonus is 20% of the score. Up to 100 it is exact; above that it goes to the nearest
    // five: 505 gives 101 and adds 100, 510 gives 102 and adds 100, 515 gives 103 and adds 105.
    const struct {
        double score;
        double added;
    } cases[] = {{500, 100}, {505, 100}, {510, 100}, {515, 105}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        auto& run = tally({.score = c.score, .flawless = true});
        runFor(1510);
        EXPECT_EQ(run._score, c.score + c.added);
        // Lets this tally run out before the next case starts another on the same run.
        runFor(3000);
    }
}

TEST_F(RunTallyTest, TimeGrades) {
    // The cases sit on the edges of the grades. For a goal of 10, a timer of 8 is still gold, 10
    // still silver and 12 still bronze, while 13 earns nothing.
    const struct {
        double goal;
        double timer;
        const char* text;
    } cases[] = {{0, 0, "Gold Time Bonus"},     {10, 8, "Gold Time Bonus"},    {10, 9, "Silver Time Bonus"},
                 {10, 10, "Silver Time Bonus"}, {10, 12, "Bronze Time Bonus"}, {10, 13, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.goal) + " " + std::to_string(c.timer));
        auto& run = tally({.score = 100, .timegoal = c.goal, .timer = c.timer});
        runFor(700);
        for (const char* grade : {"Gold Time Bonus", "Silver Time Bonus", "Bronze Time Bonus"}) {
            // A null text means that none of the three may be drawn; it is tested first because a
            // string cannot be compared with null.
            EXPECT_EQ(run._customBlock_isDrawn(grade), c.text && std::string(grade) == c.text) << grade;
        }
        runFor(3000);
    }
}

TEST_F(RunTallyTest, APacifistWaveEarnsFiveHundredInFives) {
    auto& run = tally({.score = 0, .pacifist = true, .timegoal = 10, .timer = 5});
    // The gold bonus adds nothing to 0 but still takes its 1500 ms, so the pacifist points start
    // at 2000 ms, just after this check.
    runFor(1900);
    EXPECT_EQ(run._score, 0) << "the time bonus of a score of 0 adds nothing";
    runFor(1200);
    EXPECT_EQ(run._score, 500);
    EXPECT_TRUE(unlocked("pacifist"));
    runFor(3000);
    EXPECT_EQ(run._gamescore, 500);
    // Recorded: a second pacifist wave announces nothing.
    clearMessages();
    // Fired directly and not through tally(), so the run keeps the values that the first scoring
    // left.
    run._customEvent_score();
    runFor(5000);
    EXPECT_TRUE(messagesWith("_customEvent_achievement").empty());
}

TEST_F(RunTallyTest, ChainsRiseOneLevelPerTest) {
    // This wave makes the total 150, and the next one 151.
    attr("total").set("flawless", 149);
    auto& run = tally({.score = 9000, .flawless = true});
    runFor(8000);
    EXPECT_TRUE(unlocked("flawlesstotal1"));
    EXPECT_FALSE(unlocked("flawlesstotal2"));
    EXPECT_FALSE(unlocked("flawless1")) << "one flawless wave in a row";
    EXPECT_EQ(run._flawlessconsec, 1);
    EXPECT_TRUE(unlocked("score1"));
    EXPECT_FALSE(unlocked("score2"));
    // With nothing to add, the game score stays at 9000 + 1800 = 10800. That score2 opens now and
    // not before shows that one scoring raises a chain by a single level.
    run._score = 0;
    run._customEvent_score();
    runFor(8000);
    EXPECT_TRUE(unlocked("flawlesstotal2"));
    EXPECT_TRUE(unlocked("score2"));
    EXPECT_FALSE(unlocked("score3"));
    // A missing key is passed over, never unlocked.
    attr("achglobalmap").ifMap()->remove("score3");
    run._customEvent_score();
    runFor(8000);
    EXPECT_FALSE(attr("achglobalmap").ifMap()->exists("score3"));
    // The chain must not step over the missing score3 to the level after it.
    EXPECT_TRUE(unlocked("score4") == false);
}

} // namespace
} // namespace runtest
