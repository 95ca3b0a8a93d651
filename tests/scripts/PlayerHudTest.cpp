/*
 * Checks the animations and lifetimes of the player's sprite and the small actors around it. The
 * fixture starts a run for each test but makes no player, since some of these actors are tested
 * without one. Tests set a velocity, an energy level or a prepared roll, then step and compare the
 * animation.
 */
#include "PlayerTestHost.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"

namespace playertest {
namespace {

using com::vantrel::behavior::Script;

class PlayerHudTest : public PlayerGame {
protected:
    void SetUp() override {
        PlayerGame::SetUp();
        startRun();
    }
};

TEST_F(PlayerHudTest, TheDolphinTurnsWhenItsDirectionReverses) {
    makePlayer(32, 110, false);
    ASSERT_EQ(player->getAnimation(), "right");
    player->setXVelocity(-0.1);
    step();
    EXPECT_EQ(player->getAnimation(), "turnleft");
    EXPECT_TRUE(value(player, "ActorEvents_0", "_turn").asBool());
    // Whatever the velocity does meanwhile, the turn ends facing left.
    player->setXVelocity(2);
    step(10);
    EXPECT_EQ(player->getAnimation(), "turnleft");
    // Stopped before the turn ends; with the rightward velocity still set, the next turn could
    // begin before "left" is seen.
    player->setXVelocity(0);
    step(10);
    EXPECT_EQ(player->getAnimation(), "left");
    EXPECT_FALSE(value(player, "ActorEvents_0", "_turn").asBool());
    player->setXVelocity(2);
    step(1);
    EXPECT_EQ(player->getAnimation(), "turnright");
}

TEST_F(PlayerHudTest, ADisabledSheetNeverTurns) {
    makePlayer(32, 110, false);
    player->disableBehavior("ActorEvents_0");
    player->setXVelocity(-2);
    // Long enough for a whole turn, so a turn that had started would show as "turnleft" or "left".
    step(30);
    EXPECT_EQ(player->getAnimation(), "right");
}

TEST_F(PlayerHudTest, TheAbilityIconStartsFullOnlyWhenThePowerIsAffordable) {
    // Without a player there is no power to afford, so the icon starts empty.
    EXPECT_EQ(create("AbilityIcon", 46, 0, 2)->getAnimation(), "empty");
    makePlayer();
    setMovement("_power", 1);
    for (auto [energy, shown] : {std::pair{7.0, "full"}, std::pair{6.0, "empty"}}) {
        setMovement("_energy", energy);
        // A new icon for each energy value, because the starting animation is chosen at creation.
        // Power 1 costs 7, so 6 is one short.
        EXPECT_EQ(create("AbilityIcon", 46, 0, 2)->getAnimation(), shown) << energy;
    }
}

TEST_F(PlayerHudTest, ABuffIconIsFaintAndAlwaysSimulated) {
    const auto icon = create("BuffIcon", 70, 74, 0);
    EXPECT_DOUBLE_EQ(icon->alpha(), 0.35);
    EXPECT_TRUE(icon->alwaysSimulates());
}

TEST_F(PlayerHudTest, ReviveSparksLiveByTheirAnimation) {
    const std::vector<int> lifetimes = {600, 825, 825, 375};
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        queueRolls({static_cast<double>(kind)});
        const auto spark = create("ReviveSpark", 30, 60);
        EXPECT_EQ(spark->getAnimation(), std::to_string(kind));
        // Rounds the lifetime up to whole steps and stops one short: 825 ms gives 83 - 1 = 82
        // steps, and the next step ends the spark.
        step((lifetimes[kind] + 9) / 10 - 1);
        EXPECT_FALSE(spark->recycled);
        step(1);
        EXPECT_TRUE(spark->recycled);
    }
}

} // namespace
} // namespace playertest
