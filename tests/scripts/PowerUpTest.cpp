/*
 * Checks how a dropped power-up picks its kind, falls, trails particles and is handed to the
 * player. The random numbers are queued before the drop is created, because it draws them during
 * creation in a fixed order: trail interval, fall speed, then the kind. The kind also depends on
 * the player's hearts, energy and upgrade levels, so these are set before the drop is made. A
 * pickup runs over several steps: both actors flash first, and the kind is handed over afterwards.
 */
#include "PlayerTestHost.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"

namespace playertest {
namespace {

using com::vantrel::behavior::Script;

class PowerUpTest : public PlayerGame {
protected:
    void SetUp() override {
        PlayerGame::SetUp();
        leaveOut({"scripts.ActorEvents_9"});
        startRun();
    }
    // A drop with its rolls: trail interval, fall speed, then the kind's.
    ActorPtr drop(std::initializer_list<double> kindRolls, double x = 10, double y = 20) {
        queueRolls({0.2, 3});
        queueRolls(kindRolls);
        return create("PowerUp", x, y);
    }
};

TEST_F(PowerUpTest, TheKindFollowsTheRollsAndThePlayersState) {
    struct Row {
        std::vector<double> rolls;
        double hearts, energy, regen, firerate, speed;
        bool inverted;
        std::string kind;
    };
    // The first roll picks a band: 97 is hyper, 86 to 96 invert. 85 gives a heart at 4 hearts, and
    // 46 to 70 energy below 10. Otherwise a second roll picks an upgrade: 67 gives regen, 34
    // firerate, 33 speed. Level 6 shuts an upgrade out: with regen at 6, 67 gives firerate, and
    // with all three at 6 energy remains. While the controls are inverted the kind is invert
    // without a roll.
    const std::vector<Row> rows = {
        {{97}, 5, 30, 1, 1, 1, false, "hyper"},        {{96}, 5, 30, 1, 1, 1, false, "invert"},
        {{86}, 5, 30, 1, 1, 1, false, "invert"},       {{85}, 4, 30, 1, 1, 1, false, "heart"},
        {{70}, 5, 9, 1, 1, 1, false, "energy"},        {{70, 67}, 5, 10, 1, 1, 1, false, "regen"},
        {{46}, 5, 9, 1, 1, 1, false, "energy"},        {{45, 67}, 5, 0, 1, 1, 1, false, "regen"},
        {{20, 67}, 5, 30, 6, 1, 1, false, "firerate"}, {{20, 34}, 5, 30, 1, 1, 1, false, "firerate"},
        {{20, 33}, 5, 30, 1, 1, 1, false, "speed"},    {{20, 33}, 5, 30, 1, 1, 6, false, "energy"},
        {{85, 100}, 5, 10, 6, 6, 6, false, "energy"},  {{1, 50}, 5, 10, 6, 6, 6, false, "energy"},
        {{}, 5, 30, 1, 1, 1, true, "invert"},
    };
    makePlayer();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind + " " + (row.rolls.empty() ? std::string("-") : std::to_string(row.rolls[0])));
        setSceneValue("SceneEvents_0", "_health", row.hearts);
        setMovement("_energy", row.energy);
        setMovement("_regen", row.regen);
        setMovement("_firerate", row.firerate);
        setMovement("_speed", row.speed);
        setMovement("_Invert", row.inverted);
        queueRolls({0.2, 3});
        for (double roll : row.rolls) {
            queueRolls({roll});
        }
        const auto made = create("PowerUp", 10, 20);
        EXPECT_EQ(made->getAnimation(), row.kind);
        // An empty queue shows that the drop drew exactly the listed rolls, so a row with one
        // number also proves that no second roll was made.
        EXPECT_EQ(rollsLeft(), 0u);
        if (!row.rolls.empty()) {
            // The field keeps the last number drawn, which is the second roll where there was one.
            EXPECT_EQ(value(made, "ActorEvents_51", "_random").asFloat(), row.rolls.back());
        }
        Script::recycleActor(made);
    }
}

TEST_F(PowerUpTest, WithoutAPlayerTheDropIsSpeed) {
    const auto made = drop({});
    EXPECT_EQ(made->getAnimation(), "speed");
    EXPECT_EQ(rollsLeft(), 0u);
}

TEST_F(PowerUpTest, ADropFallsAndTrailsParticles) {
    const auto made = drop({});
    EXPECT_NEAR(made->getYVelocity(), 3, 1e-9);
    // The interval of 0.2 s is 20 steps of 10 ms, so 45 steps have room for two particles.
    EXPECT_EQ(particleSteps(45), (std::vector<int>{20, 40}));
}

TEST_F(PowerUpTest, APickupFlashesThenHandsItsKindOverAndGoesBack) {
    makePlayer();
    setMovement("_energy", 30);
    // The first 20 leads on to the upgrade roll, and the second 20 falls into the speed part. The
    // place near the dolphin's middle makes them touch at once.
    const auto made = drop({20, 20}, player->getXCenter() - 3, player->getYCenter() - 3);
    ASSERT_EQ(made->getAnimation(), "speed");
    // Without a fall speed the drop stays in contact while the flash runs.
    made->setYVelocity(0);
    clearMessages();
    step();
    EXPECT_EQ(filterCount(made), 1);
    EXPECT_EQ(filterCount(player), 1);
    // The flash comes first: both actors carry a filter now, but the kind has not been handed
    // over.
    EXPECT_TRUE(messagesWith("_customEvent_powerup").empty());
    step(2);
    EXPECT_EQ(filterCount(player), 0);
    EXPECT_EQ(messagesWith("shout _customEvent_powerup").size(), 1u);
    EXPECT_EQ(movement("_powertext").toString(), "speed");
    EXPECT_TRUE(made->recycled);
    EXPECT_EQ(liveOfType("BuffIcon").size(), 1u);
    // Reused, it is taken again.
    queueRolls({0.2, 3, 20, 20});
    const auto again =
        Script::createRecycledActorOnLayer(Script::getActorTypeByName("PowerUp"), player->getXCenter() - 3,
                                           player->getYCenter() - 3, engine->getLayerById(0));
    EXPECT_EQ(again, made);
    again->setYVelocity(0);
    step(3);
    // The log was not cleared, so the count of 2 is the first pickup plus exactly one for the
    // reused drop.
    EXPECT_EQ(messagesWith("shout _customEvent_powerup").size(), 2u);
}

TEST_F(PowerUpTest, ADropThatLeavesTheScreenMeanwhileGivesNothing) {
    makePlayer();
    const auto made = drop({20, 20}, player->getXCenter() - 3, player->getYCenter() - 3);
    made->setYVelocity(0);
    step();
    // Recycled between the flash and the hand-over. The five steps that follow are more than a
    // normal pickup needs, so a hand-over still pending would show.
    Script::recycleActor(made);
    step(5);
    EXPECT_TRUE(messagesWith("_customEvent_powerup").empty());
}

} // namespace
} // namespace playertest
