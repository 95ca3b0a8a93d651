/*
 * Checks how a squid wiggles, charges, turns, touches the player and is recycled, in steps of 10
 * ms. Random draws come from a queue the tests fill: `queueRolls` sets the next values in the
 * order the squid draws them, and `rollsLeft` at 0 shows that they were used up. Rolls therefore
 * have to be queued before the step or message that draws them. Several delays are tested from
 * both sides, by stepping to just before a task is due and then once more.
 */
#include "EnemyTestHost.h"

#include <cmath>

namespace enemytest {
namespace {

using ActorPtr = std::shared_ptr<com::vantrel::models::Actor>;

class WiggleSquidTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        startGame({"scripts.ActorEvents_2"});
        freshMap("total");
    }
    // A squid that fades in at once and wiggles every `interval` seconds.
    ActorPtr squid(double x = 30, double y = 40, double interval = 0.4) {
        // Making the squid draws both values, so they have to be queued before `create`: first the
        // fade's, then the interval.
        queueRolls({0, interval});
        return create("WiggleSquid", x, y);
    }
    void still(const ActorPtr& actor, double x, double y) {
        // The speeds are cleared along with the move, so the next step starts from exactly (x, y)
        // without drift.
        actor->setXVelocity(0);
        actor->setYVelocity(0);
        actor->setX(x);
        actor->setY(y);
    }
    bool sheetFlag(const ActorPtr& actor, std::string_view field) {
        return flag(actor, "ActorEvents_2", field);
    }
};

TEST_F(WiggleSquidTest, OnItsSpawnPointTheWiggleTossesACoinForEachAxis) {
    struct Row {
        double xCoin;
        double yCoin;
        const char* animation;
        double vx;
        double vy;
    };
    // Rolls are drawn as x coin, x speed, y coin, y speed. A coin of 1 picks left or up, 0 right
    // or down: coins 1 and 0 with speeds 4 and 1 give -4 and +1.
    for (const Row row : {Row{1, 1, "left", -4, -1}, Row{0, 0, "right", 4, 1}, Row{1, 0, "left", -4, 1}}) {
        SCOPED_TRACE(row.animation);
        const ActorPtr actor = squid(30, 40, 0.3);
        EXPECT_EQ(number(actor, "ActorEvents_2", "_spawnX"), 30);
        EXPECT_EQ(number(actor, "ActorEvents_2", "_spawnY"), 40);
        // 0.3 s is 30 steps: 29 pass without a move and the next one wiggles.
        step(29);
        EXPECT_EQ(actor->getXVelocity(), 0);
        queueRolls({row.xCoin, 4, row.yCoin, 1});
        step();
        EXPECT_EQ(rollsLeft(), 0u);
        EXPECT_EQ(actor->getAnimation(), row.animation);
        EXPECT_NEAR(actor->getXVelocity(), row.vx, 1e-6);
        EXPECT_NEAR(actor->getYVelocity(), row.vy, 1e-6);
        // `_rand` keeps the coin drawn last, the one for y.
        EXPECT_EQ(number(actor, "ActorEvents_2", "_rand"), row.yCoin);
        // Gone before the next row, so that its later wiggles cannot take rolls queued for the
        // next squid.
        Script::recycleActor(actor);
    }
}

TEST_F(WiggleSquidTest, OffItsSpawnPointTheWiggleTurnsBackTowardsIt) {
    struct Row {
        double dx;
        double dy;
        const char* animation;
        double vx;
        double vy;
    };
    // Only the two speeds are rolled, as the offset decides the signs: 3 right of and 2 above the
    // spawn point gives -3.5 and +0.5, so left and down.
    for (const Row row : {Row{3, -2, "left", -3.5, 0.5}, Row{-3, 2, "right", 3.5, -0.5}}) {
        SCOPED_TRACE(row.animation);
        const ActorPtr actor = squid(30, 40, 0.3);
        step(29);
        still(actor, 30 + row.dx, 40 + row.dy);
        queueRolls({3.5, 0.5});
        step();
        EXPECT_EQ(rollsLeft(), 0u);
        EXPECT_EQ(actor->getAnimation(), row.animation);
        EXPECT_NEAR(actor->getXVelocity(), row.vx, 1e-6);
        EXPECT_NEAR(actor->getYVelocity(), row.vy, 1e-6);
        Script::recycleActor(actor);
    }
}

TEST_F(WiggleSquidTest, AChargeAimsAtThePlayerAndSwervesInTheUpperHalf) {
    const ActorPtr player = create("Dolphin", 52, 100); // centre (60, 107)
    const ActorPtr actor = squid(27, 20);               // centre (30, 24)
    // The first roll is the speed of the charge, the second the 0.3 s until its next turn.
    queueRolls({5, 0.3});
    actor->shout("_customEvent_assault");
    EXPECT_TRUE(sheetFlag(actor, "_assault"));
    // From (30, 24) to (60, 107) is 30 across and 83 down, about 70 degrees, so speed 5 splits
    // into about 1.70 and 4.70.
    const double angle = std::atan2(107 - 24, 60 - 30);
    EXPECT_NEAR(actor->getXVelocity(), 5 * std::cos(angle), 1e-6);
    EXPECT_NEAR(actor->getYVelocity(), 5 * std::sin(angle), 1e-6);
    EXPECT_EQ(actor->getAnimation(), "redright");
    // The wiggle is over: its turn draws nothing.
    step(29);
    EXPECT_EQ(rollsLeft(), 0u);
    still(actor, 40, 70);
    // Drawn as y speed, x speed and delay: y is taken with its sign, x comes out as -4, and the
    // 0.2 s lead to the next charge.
    queueRolls({-0.5, 4, 0.2});
    step();
    EXPECT_EQ(rollsLeft(), 0u);
    EXPECT_NEAR(actor->getYVelocity(), -0.5, 1e-6);
    EXPECT_NEAR(actor->getXVelocity(), -4, 1e-6);
    EXPECT_EQ(actor->getAnimation(), "redleft");
    // A new charge 200 ms later, aimed anew: scheduled from a task, it counts the step it was made in.
    queueRolls({2, 0.3});
    step(18);
    EXPECT_EQ(rollsLeft(), 2u);
    step();
    EXPECT_EQ(rollsLeft(), 0u);
    // Only the length is checked: speed 2, whichever way the new aim points.
    EXPECT_NEAR(std::hypot(actor->getXVelocity(), actor->getYVelocity()), 2, 1e-6);
    // Below the middle it keeps its heading.
    step(28);
    // At y 70 the squid still swerved, at 71 it does not. The x speed of 1 is a mark that a swerve
    // would overwrite.
    still(actor, 40, 71);
    actor->setXVelocity(1);
    step();
    EXPECT_NEAR(actor->getXVelocity(), 1, 1e-6);
    EXPECT_EQ(rollsLeft(), 0u);
    Script::recycleActor(player);
}

TEST_F(WiggleSquidTest, APlayerOnTheLeftGivesRedleft) {
    // The player's centre is at x 8, left of the squid's at 53, so the aim has a negative x.
    create("Dolphin", 0, 100);
    const ActorPtr actor = squid(50, 20);
    queueRolls({3, 0.3});
    actor->shout("_customEvent_assault");
    EXPECT_LT(actor->getXVelocity(), 0);
    EXPECT_EQ(actor->getAnimation(), "redleft");
}

TEST_F(WiggleSquidTest, WithNoPlayerAChargeOnlyStopsTheWiggle) {
    const ActorPtr actor = squid(30, 40, 0.3);
    // 1.5 is a mark: the 60 steps below cover two intervals of 0.3 s, and a wiggle in either would
    // replace it.
    actor->setXVelocity(1.5);
    actor->shout("_customEvent_assault");
    EXPECT_TRUE(sheetFlag(actor, "_assault"));
    step(60);
    EXPECT_EQ(rollsLeft(), 0u);
    EXPECT_NEAR(actor->getXVelocity(), 1.5, 1e-6);
}

TEST_F(WiggleSquidTest, OnlyAChargingSquidTurnsAndATurnedOneRefusesCharges) {
    const ActorPtr actor = squid(30, 40);
    // Sent before any charge, so it has to be ignored; the same message after
    // `_customEvent_assault` is taken.
    actor->shout("_customEvent_reverse");
    EXPECT_FALSE(sheetFlag(actor, "_reverse"));
    actor->shout("_customEvent_assault");
    actor->shout("_customEvent_reverse");
    EXPECT_TRUE(sheetFlag(actor, "_reverse"));
    actor->setXVelocity(0.2);
    // The turned squid gets its new speed on the 75th step; until then the 0.2 shows that nothing
    // has touched it.
    step(74);
    EXPECT_NEAR(actor->getXVelocity(), 0.2, 1e-6);
    queueRolls({-7, 1});
    step();
    EXPECT_EQ(rollsLeft(), 0u);
    EXPECT_NEAR(actor->getYVelocity(), -7, 1e-6);
    EXPECT_NEAR(actor->getXVelocity(), 1, 1e-6);
    actor->shout("_customEvent_assault");
    EXPECT_NEAR(actor->getYVelocity(), -7, 1e-6);
    EXPECT_EQ(rollsLeft(), 0u);
}

TEST_F(WiggleSquidTest, ItIsRecycledOnlyBeyondFivePixelsPastTheTopOrBottom) {
    for (const double y : {145.0, -5.0, 146.0, -6.0}) {
        SCOPED_TRACE(y);
        const ActorPtr actor = squid(30, 40);
        still(actor, 30, y);
        step();
        // The limits themselves are still inside: 145 and -5 stay, 146 and -6 go.
        EXPECT_EQ(actor->isAlive(), y == 145 || y == -5);
        Script::recycleActor(actor);
    }
}

TEST_F(WiggleSquidTest, ADisabledSquidPastTheEdgeStaysUntilItsSheetIsEnabledAgain) {
    for (const double y : {146.0, -6.0}) {
        SCOPED_TRACE(y);
        const ActorPtr actor = squid(30, 40);
        // Switched off before the squid is put past the edge, so the edge check doesn't run in the
        // three steps below.
        actor->disableBehavior("ActorEvents_2");
        still(actor, 30, y);
        step(3);
        EXPECT_TRUE(actor->isAlive());
        actor->enableBehavior("ActorEvents_2");
        step();
        EXPECT_FALSE(actor->isAlive());
    }
}

TEST_F(WiggleSquidTest, TouchingThePlayerHurtsItAndTheSquidGoesFiftyMsLater) {
    create("Dolphin", 30, 40);
    const ActorPtr actor = squid(33, 43);
    clearMessages();
    const int start = steps;
    const int gone = start + stepsUntilGone(actor, 20);
    const auto hurts = messagesWith("shout _customEvent_dmg");
    ASSERT_EQ(hurts.size(), 1u);
    // A recorded message starts with its step number, which `stoi` reads up to the first character
    // that is no digit; 5 steps are the 50 ms.
    EXPECT_EQ(gone - std::stoi(hurts[0]), 5);
}

TEST_F(WiggleSquidTest, AKilledRecycledAndReusedSquidTouchesAndIsHurtAgain) {
    const ActorPtr first = squid(10, 20);
    queueRolls({10});
    first->shout("_customEvent_dmg");
    step(5);
    ASSERT_FALSE(first->isAlive());
    // The player comes only after the first squid is gone, so the touch counted below belongs to
    // the reused one.
    create("Dolphin", 40, 60);
    // A reused squid draws its fade and interval again, so both are queued once more.
    queueRolls({0, 0.4});
    const ActorPtr again = Script::createRecycledActor(first->getType(), 43, 63, 0);
    ASSERT_EQ(again, first);
    EXPECT_EQ(number(again, "Enemy", "_health"), 1);
    clearMessages();
    step(3);
    EXPECT_EQ(messagesWith("shout _customEvent_dmg").size(), 1u);
}

TEST_F(WiggleSquidTest, ATurnedSquidHurtsItselfAndTheEnemiesItTouches) {
    const ActorPtr other = squid(30, 40);
    setValue(other, "Enemy", "_maxhealth", 3);
    setValue(other, "Enemy", "_health", 3);
    const ActorPtr turned = squid(31, 41);
    setValue(turned, "Enemy", "_health", 3);
    // The flags are set directly, so no charge message or player is needed; the squids stand one
    // pixel apart and touch within a step.
    setValue(turned, "ActorEvents_2", "_assault", true);
    setValue(turned, "ActorEvents_2", "_reverse", true);
    step();
    EXPECT_LT(number(turned, "Enemy", "_health"), 3);
    EXPECT_LT(number(other, "Enemy", "_health"), 3);
}

} // namespace
} // namespace enemytest
