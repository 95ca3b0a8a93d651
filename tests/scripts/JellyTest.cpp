/*
 * Tests how the Jelly sways, fires sparks and counts quick hits, and how a JellySpark jolts and
 * dashes after it is made. Each random choice is fed from a queue, so the order of the queued
 * numbers must match the order in which the scripts draw them, and `rollsLeft()` at zero confirms
 * that all were used. One step is 10 ms, so a drawn delay of 2 s comes due after 200 steps. A
 * follow-up delay set from within a running task comes one step sooner, as that step is counted
 * too.
 */
#include "EnemyTestHost.h"

#include <cmath>

namespace enemytest {
namespace {

using ActorPtr = std::shared_ptr<com::vantrel::models::Actor>;

class JellyTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        // The maps are filled in after the start, so each test begins with fresh totals and
        // achievements.
        startGame({"scripts.ActorEvents_90", "scripts.ActorEvents_92"});
        freshMap("total");
        freshMap("achglobalmap");
    }
    // A Jelly (20 × 18) with its own draws after its fade-in's.
    ActorPtr jelly(double x, double y, std::initializer_list<double> own) {
        // The fade-in takes its draw first; without this leading 0 it would use up the first of
        // the test's own numbers.
        queueRolls({0});
        queueRolls(own);
        return create("Jelly", x, y);
    }
    // Screen y grows downwards, so a positive angle between 0 and pi points down.
    double angleOf(const ActorPtr& actor) { return std::atan2(actor->getYVelocity(), actor->getXVelocity()); }
    double speedOf(const ActorPtr& actor) { return std::hypot(actor->getXVelocity(), actor->getYVelocity()); }
};

TEST_F(JellyTest, ItSwaysAndSparksAtThePlayerEveryFewSeconds) {
    create("Dolphin", 32, 110); // centre (40, 117)
    const ActorPtr jel = jelly(20, 10, {2});
    EXPECT_EQ(number(jel, "ActorEvents_90", "_spawnX"), 20);
    EXPECT_NEAR(jel->getXVelocity(), 0.75, 1e-6);
    step(100);
    EXPECT_NEAR(jel->getXVelocity(), -0.75, 1e-6);
    // Holds the Jelly still at x = 20, so that the spark's starting point and angle can be worked
    // out exactly.
    jel->setXVelocity(0);
    jel->setX(20);
    // 100 + 99 steps, one short of the 2 s drawn for the first spark.
    step(99);
    clearMessages();
    // The spark: its first heading (speed 5), then at the player (speed 3) with a target 2 to its right;
    // its first jolt after 0.3 s; the Jelly's next spark after 3 s.
    queueRolls({5, 3, 2, 0.3, 3});
    step();
    EXPECT_EQ(rollsLeft(), 0u);
    EXPECT_EQ(messagesWith("_customBlock_effect spark").size(), 1u);
    const auto sparks = liveOfType("JellySpark");
    ASSERT_EQ(sparks.size(), 1u);
    const ActorPtr spark = sparks[0];
    // The player's centre 40 plus the drawn offset 2.
    EXPECT_EQ(number(spark, "ActorEvents_92", "_targetx"), 42);
    EXPECT_NEAR(speedOf(spark), 3, 1e-6);
    // Made at (30 − 2, 10 + 9), aimed from its centre at the player's.
    EXPECT_NEAR(angleOf(spark), std::atan2(117 - 21.0, 40 - 30.0), 1e-6);
    // The next spark 3 s on, scheduled from the task of this one, which counts its own step.
    step(298);
    EXPECT_EQ(liveOfType("JellySpark").size(), 1u);
    step();
    EXPECT_EQ(liveOfType("JellySpark").size(), 2u);
}

TEST_F(JellyTest, TheSparkJoltsAndDashesBelowTheScreenOrAboveOnceWhirled) {
    queueRolls({5, 0.3});
    const ActorPtr spark = create("JellySpark", 30, 20);
    // No player: (40, 150) at 5.
    EXPECT_NEAR(speedOf(spark), 5, 1e-6);
    EXPECT_NEAR(angleOf(spark), std::atan2(150 - 22.0, 40 - 32.0), 1e-6);
    EXPECT_EQ(number(spark, "ActorEvents_92", "_targetx"), 40);
    // The jolt's x and y velocities, then the 0.05 s until the dash.
    queueRolls({-9, -0.5, 0.05});
    step(30);
    EXPECT_NEAR(spark->getXVelocity(), -9, 1e-6);
    EXPECT_NEAR(spark->getYVelocity(), -0.5, 1e-6);
    // The dash's speed, then the wait until the next jolt. Without `_whirld` it goes down.
    queueRolls({4, 0.1});
    step(4);
    EXPECT_NEAR(speedOf(spark), 4, 1e-6);
    EXPECT_GT(spark->getYVelocity(), 0);
    setValue(spark, "projectile", "_whirld", true);
    // The next jolt's velocity (9, 0), 0.04 s until the dash, then the dash at speed 6 and a
    // further wait that does not run out here. With `_whirld` set, the dash goes up.
    queueRolls({9, 0, 0.04, 6, 0.1});
    step(9);
    step(4);
    EXPECT_EQ(rollsLeft(), 0u);
    EXPECT_NEAR(speedOf(spark), 6, 1e-6);
    EXPECT_LT(spark->getYVelocity(), 0);
}

TEST_F(JellyTest, WithNoPlayerItNeitherSwaysNorSparksUntilToldAndTwoShootsGiveTwoChains) {
    const ActorPtr jel = jelly(20, 10, {});
    EXPECT_EQ(jel->getXVelocity(), 0);
    step(400);
    EXPECT_TRUE(liveOfType("JellySpark").empty());
    EXPECT_EQ(rollsLeft(), 0u);
    // Each shot: the spark's heading and first jolt, then the chain's next delay.
    queueRolls({5, 0.5, 3, 5, 0.5, 4});
    jel->shout("_customEvent_shoot");
    jel->shout("_customEvent_shoot");
    EXPECT_EQ(liveOfType("JellySpark").size(), 2u);
    // All six draws are gone, three for each shout, so the second shout set its own next delay and
    // did not share the first one's.
    EXPECT_EQ(rollsLeft(), 0u);
}

TEST_F(JellyTest, TheTripWindowCountsQuickHitsAndClosesAfter250Ms) {
    const ActorPtr jel = jelly(20, 10, {});
    // Does by hand what a hit does to the two attributes: it opens the window if it is closed,
    // then adds one to the count.
    const auto qualifyingHit = [&] {
        if (!flag(jel, "ActorEvents_90", "_trip")) {
            setValue(jel, "ActorEvents_90", "_trip", true);
        }
        setValue(jel, "ActorEvents_90", "_tripcount", number(jel, "ActorEvents_90", "_tripcount") + 1);
    };
    qualifyingHit();
    step(10);
    qualifyingHit();
    qualifyingHit();
    EXPECT_EQ(number(jel, "ActorEvents_90", "_tripcount"), 3);
    qualifyingHit();
    EXPECT_EQ(number(jel, "ActorEvents_90", "_tripcount"), 4);
    // 10 + 14 steps make 240 ms since the first hit, and the next one reaches 250. The later hits
    // have not extended the window.
    step(14);
    EXPECT_TRUE(flag(jel, "ActorEvents_90", "_trip"));
    step();
    EXPECT_FALSE(flag(jel, "ActorEvents_90", "_trip"));
    EXPECT_EQ(number(jel, "ActorEvents_90", "_tripcount"), 0);
}

TEST_F(JellyTest, TripleNeedsAJellyKilledAtATripCountOfExactlyThree) {
    for (const double count : {2.0, 3.0, 4.0}) {
        SCOPED_TRACE(count);
        // A new map for each count, so a "triple" earned at 3 cannot carry over to the case of 4.
        runtime::Map& ach = freshMap("achglobalmap");
        ach.set("triple", 0);
        const ActorPtr jel = jelly(20, 10, {});
        // With a health of 1 a single damage event kills, and the trip count is the value that
        // differs between the cases.
        setValue(jel, "Enemy", "_health", 1);
        setValue(jel, "ActorEvents_90", "_tripcount", count);
        queueRolls({10});
        jel->shout("_customEvent_dmg");
        EXPECT_EQ(Script::asNumber(ach.get("triple")) != 0, count == 3);
        step(5);
    }
}

} // namespace
} // namespace enemytest
