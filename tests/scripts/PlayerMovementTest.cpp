/*
 * Drives the dolphin's "Movement" sheet through held keys, the tilt value and the speed level, and
 * reads back the horizontal velocity and position after single engine steps. Each test starts the
 * run, makes the player, writes sheet fields by name and then steps. A push shows in the velocity
 * one step after it is given, so the steering tests run two or more steps before they read.
 * Expected forces are compared as ratios, which keeps damping and mass out of the numbers.
 */
#include "PlayerTestHost.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"

#include <cmath>

namespace playertest {
namespace {

using com::vantrel::behavior::Script;

class PlayerMovementTest : public PlayerGame {
protected:
    // The x velocity after one step from rest with "right" held at the speed level.
    double firstStepSpeed(double level) {
        setMovement("_speedmult", level);
        player->setXVelocity(0);
        holdKey("right");
        // The first step gives the push and the second shows it in the velocity; one step would
        // read too early.
        step(2);
        releaseKey("right");
        const double speed = player->getXVelocity();
        // The second step's push is still on its way. This step lets it land before the next call
        // starts from zero again.
        player->setXVelocity(0);
        step();
        return speed;
    }
};

TEST_F(PlayerMovementTest, TheSpeedLevelSetsTheForceAndTheLimit) {
    startRun();
    makePlayer();
    const double base = firstStepSpeed(1);
    ASSERT_GT(base, 0);
    struct Row {
        double level, force, limit;
    };
    // The rows fit a force of 15 + 1.5 x level and a limit of 5 + level / 2: level 6 gives 24 and
    // 8, level -4 gives 9 and 3.
    for (const Row& row :
         {Row{1, 16.5, 5.5}, Row{6, 24, 8}, Row{7, 25.5, 8.5}, Row{8, 27, 9}, Row{-4, 9, 3}}) {
        SCOPED_TRACE(row.level);
        EXPECT_NEAR(firstStepSpeed(row.level) / base, row.force / 16.5, 1e-6);
        // The limit holds with the controls off too.
        setMovement("_Control", false);
        // 50 lies far above each limit, so the step has to cut it. The lower bound leaves room for
        // damping: at level 6 the result lies between 7.2 and 8.
        for (double start : {50.0, -50.0}) {
            player->setXVelocity(start);
            step();
            EXPECT_LE(std::abs(player->getXVelocity()), row.limit + 1e-9);
            EXPECT_GT(std::abs(player->getXVelocity()), row.limit * 0.9);
        }
        player->setXVelocity(0);
        // The next row's firstStepSpeed steers with a key, which needs the control back on.
        setMovement("_Control", true);
        setValue(player, "Movement", "_speedmult", 1);
    }
}

TEST_F(PlayerMovementTest, BothKeysHeldDecayTheVelocityAndTiltMovesTheThresholds) {
    startRun();
    makePlayer();
    // Damping alone, with the controls off.
    setMovement("_Control", false);
    player->setXVelocity(4);
    step();
    const double damped = player->getXVelocity() / 4;
    setMovement("_Control", true);
    holdKey("left");
    holdKey("right");
    player->setXVelocity(4);
    step();
    EXPECT_EQ(number("_Move"), 0);
    // Opposite keys cancel to no push but still brake by 0.92 on top of the damping: 4 becomes
    // 3.68 times the damping factor.
    EXPECT_NEAR(player->getXVelocity() / 4, damped * 0.92, 1e-9);
    releaseKey("left");
    releaseKey("right");
    // With the keys scheme off, `_Move` keeps its value; tiltsens 5 moves the thresholds to +-0.04.
    Script::setGameAttribute("control", 0);
    struct Row {
        double tilt, move;
        int sign;
    };
    for (const Row& row :
         {Row{5, 0.05, 1}, Row{5, -0.05, -1}, Row{5, 0.03, 0}, Row{0, 0.05, 0}, Row{0, 0.1, 1}}) {
        SCOPED_TRACE(row.move);
        Script::setGameAttribute("tiltsens", row.tilt);
        // A push shows in the velocity one step later: the last row's settles first.
        setMovement("_Move", 0);
        step(2);
        player->setXVelocity(0);
        setMovement("_Move", row.move);
        step(2);
        const double vx = player->getXVelocity();
        // Gives 1, -1 or 0 for the direction, taking speeds within 1e-9 as rest.
        EXPECT_EQ((vx > 1e-9) - (vx < -1e-9), row.sign);
    }
}

TEST_F(PlayerMovementTest, InvertedControlsSteerTheOtherWay) {
    startRun();
    makePlayer();
    setMovement("_Invert", true);
    holdKey("right");
    step(3);
    EXPECT_EQ(number("_Move"), -1);
    EXPECT_LT(player->getXVelocity(), 0);
}

TEST_F(PlayerMovementTest, TheMarginsHoldTheDolphinThreePixelsOffScreenAtMost) {
    startRun();
    makePlayer();
    // The margins must hold with the control off too, so both states run the same checks.
    for (bool control : {true, false}) {
        setMovement("_Control", control);
        player->setX(-10);
        player->setXVelocity(-2);
        step();
        EXPECT_NEAR(player->getX(), Script::getScreenX() - 3, 1e-6);
        EXPECT_EQ(player->getXVelocity(), 0);
        player->setX(75);
        player->setXVelocity(2);
        step();
        EXPECT_NEAR(player->getX(),
                    Script::getScreenX() + (Script::getScreenWidth() - player->getWidth()) + 3, 1e-6);
        EXPECT_EQ(player->getXVelocity(), 0);
    }
}

TEST_F(PlayerMovementTest, NoSteeringWithoutControl) {
    startRun();
    makePlayer(32, 110, false);
    holdKey("right");
    holdKey("fire");
    step(5);
    EXPECT_EQ(player->getXVelocity(), 0);
    EXPECT_TRUE(liveOfType("SoundShot").empty());
}

} // namespace
} // namespace playertest
