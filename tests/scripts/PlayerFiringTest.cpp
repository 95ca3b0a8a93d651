/*
 * Checks when the player may fire, what a shot costs, where shots appear and how the ability icon
 * follows. Most tests hold a key and step, which takes a shot through the energy and cooldown
 * checks; the placement test shouts a power's event directly and so passes them by. The basic shot
 * and the powers have separate cooldown flags, and the icon reacts to both the energy left and the
 * power cooldown. Timings are counted in steps of 10 ms.
 */
#include "PlayerTestHost.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/actor/ActorType.h"

#include <cmath>

namespace playertest {
namespace {

using com::vantrel::behavior::Script;

class PlayerFiringTest : public PlayerGame {
protected:
    // Steps until the next "vrennshot", at most `limit` steps; the number of steps taken.
    int stepsToNextShot(int limit) {
        // Compares against the log as it stands now, so earlier shots are not counted and the log
        // need not be cleared. Without a new shot within the limit the result is -1.
        const std::size_t before = messagesWith("vrennshot").size();
        for (int i = 1; i <= limit; ++i) {
            step();
            if (messagesWith("vrennshot").size() > before) {
                return i;
            }
        }
        return -1;
    }
};

TEST_F(PlayerFiringTest, FireSpendsThreeEnergyForOneBasicShot) {
    startRun();
    makePlayer();
    const auto bar = create("EnergyBar", 46, 5, 2);
    setMovement("_energy", 3);
    // Taken before the step, so that the shot is compared with the place the player fired from.
    // The vertical place is rounded to the nearest whole number, the horizontal one is not.
    const double cx = player->getXCenter();
    const double ty = std::floor(player->getY() + 0.5);
    holdKey("fire");
    step();
    const auto shots = liveOfType("SoundShot");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(shots[0]->getX(), cx - 5, 1e-6);
    EXPECT_NEAR(shots[0]->getY(), ty - 4, 1e-6);
    EXPECT_NEAR(shots[0]->getYVelocity(), -8, 1e-6);
    EXPECT_EQ(number("_energy"), 0);
    // The bar's frame counts missing points, so no energy shows as frame 30.
    EXPECT_EQ(bar->getCurrentFrame(), 30);
    EXPECT_EQ(messagesWith("say soundblocks _customBlock_effect vrennshot").size(), 1u);
    EXPECT_TRUE(movement("_firecooldown").asBool());
}

TEST_F(PlayerFiringTest, TwoEnergyFiresNothing) {
    startRun();
    makePlayer();
    setMovement("_energy", 2);
    holdKey("fire");
    // Three steps are too few for regeneration to add the point that would make the shot
    // affordable.
    step(3);
    EXPECT_TRUE(liveOfType("SoundShot").empty());
    EXPECT_EQ(number("_energy"), 2);
}

TEST_F(PlayerFiringTest, TheBasicShotCoolsDownByTheFireRateLevel) {
    struct Row {
        double level;
        int pass;
    };
    for (const Row& row : {Row{1, 90}, Row{6, 40}, Row{7, 30}, Row{8, 20}}) {
        SCOPED_TRACE(row.level);
        startRun();
        makePlayer();
        setMovement("_firerate", row.level);
        setMovement("_fireratemult", row.level);
        holdKey("fire");
        // Pins the first shot to the first step, so the next count measures the cooldown alone.
        ASSERT_EQ(stepsToNextShot(1), 1);
        // The rows fit 100 ms times (10 - level): level 1 waits 900 ms or 90 steps, level 8 waits
        // 200 ms or 20.
        EXPECT_EQ(stepsToNextShot(200), row.pass);
        releaseKey("fire");
        TearDown();
        SetUp();
    }
}

TEST_F(PlayerFiringTest, Ammo1FiresTheSelectedPowerAtItsCost) {
    startRun();
    makePlayer();
    setMovement("_power", 1);
    setMovement("_energy", 7);
    holdKey("ammo1");
    step();
    EXPECT_EQ(number("_energy"), 0);
    EXPECT_EQ(liveOfType("SoundShot").size(), 2u);
    EXPECT_EQ(messagesWith("doubleshot").size(), 1u);
}

TEST_F(PlayerFiringTest, PowerZeroOnAmmo1FiresTheBasicShotEveryStep) {
    startRun();
    makePlayer();
    setMovement("_power", 0);
    setMovement("_energy", 10);
    holdKey("ammo1");
    step(5);
    // Only the power cooldown gates "ammo1", and the basic shot sets the other one.
    EXPECT_EQ(messagesWith("vrennshot").size(), 3u);
    EXPECT_EQ(number("_energy"), 1);
}

TEST_F(PlayerFiringTest, APowerOutsideTheListCostsNothingAndFiresNothing) {
    startRun();
    makePlayer();
    // One value past the last power, one below zero, one between two powers and one too large for
    // an integer.
    for (double power : {9.0, -1.0, 2.5, 1e300}) {
        SCOPED_TRACE(power);
        setMovement("_power", power);
        setMovement("_energy", 5);
        // Cleared in each round so that a cooldown cannot be the reason why nothing is fired.
        setMovement("_powercooldown", false);
        holdKey("ammo1");
        step();
        releaseKey("ammo1");
        EXPECT_EQ(number("_energy"), 5);
    }
    EXPECT_TRUE(liveOfType("SoundShot").empty());
}

TEST_F(PlayerFiringTest, EachPowerPlacesItsShots) {
    struct Shot {
        // Offsets from the player's centre and rounded top, followed by the velocity.
        double dx, dy, vx, vy;
    };
    struct Row {
        int power;
        std::string type;
        std::vector<Shot> shots;
        std::vector<std::string> sounds;
        bool trip;
    };
    const std::vector<Row> rows = {
        {0, "SoundShot", {{-5, -4, 0, -8}}, {"vrennshot"}, false},
        {1, "SoundShot", {{-8, -4, 0, -8}, {0, -4, 0, -8}}, {"doubleshot"}, false},
        {2, "SoundShot", {{-11, 2, 0, -8}, {3, 2, 0, -8}, {-4, -4, 0, -8}}, {"tripleshot"}, true},
        {3,
         "SoundShot",
         {{-4, -4, 0, -8}, {-8, 0, -0.9, -8}, {0, 0, 0.9, -8}, {-11, 3, -1.8, -8}, {3, 3, 1.8, -8}},
         {"doubleshot", "doubleshot"},
         false},
        {4, "PierceWave", {{-8, -4, 0, -8}}, {"piercingwave"}, false},
        {5, "BubbleShield", {{-6, -4, 0, 0}}, {"bubbleshield"}, false},
        {6, "ExplosiveShot", {{-4, -4, 0, -8}}, {"explosiveshot"}, false},
        {7, "WhirlpoolBlast", {{-6, -2, 0, -12}}, {"whirlpoolblast"}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.power);
        startRun();
        // Fractions make the rounding visible: a top of 100.4 becomes floor(100.9) = 100, while
        // the centre keeps its fraction.
        makePlayer(30.5, 100.4);
        const double cx = player->getXCenter();
        const double ty = std::floor(player->getY() + 0.5);
        clearMessages();
        const int at = steps;
        player->shout("_customEvent_" + std::to_string(row.power));
        const auto shots = liveOfType(row.type);
        ASSERT_EQ(shots.size(), row.shots.size());
        for (std::size_t i = 0; i < shots.size(); ++i) {
            // Shots are matched by index, so the rows have to list them in the order liveOfType
            // returns them.
            EXPECT_NEAR(shots[i]->getX(), cx + row.shots[i].dx, 1e-6) << i;
            EXPECT_NEAR(shots[i]->getY(), ty + row.shots[i].dy, 1e-6) << i;
            EXPECT_NEAR(shots[i]->getXVelocity(), row.shots[i].vx, 1e-6) << i;
            EXPECT_NEAR(shots[i]->getYVelocity(), row.shots[i].vy, 1e-6) << i;
            // The _trip flag is read only from this shot type; for the other types the row's value
            // is not used.
            if (row.type == "SoundShot") {
                EXPECT_EQ(value(shots[i], "ActorEvents_7", "_trip").asBool(), row.trip);
            }
        }
        // The second "doubleshot" of the spread comes 200 ms later.
        step(20);
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < row.sounds.size(); ++i) {
            expected.push_back(std::to_string(at + (i == 0 ? 0 : 20)) + " " + row.sounds[i]);
        }
        EXPECT_EQ(effects(), expected);
        // Still set after 200 ms. Power 0 blocks only the basic shot, the others block the powers.
        EXPECT_TRUE(movement(row.power == 0 ? "_firecooldown" : "_powercooldown").asBool());
        TearDown();
        SetUp();
    }
}

TEST_F(PlayerFiringTest, TheIconEndsThenEmptiesWhenThePowerIsNoLongerAffordable) {
    startRun();
    makePlayer();
    setMovement("_power", 1);
    setMovement("_energy", 7);
    // Created after power and energy are set, because the icon picks its first animation when it
    // is made.
    const auto icon = create("AbilityIcon", 46, 0, 2);
    ASSERT_EQ(icon->getAnimation(), "full");
    holdKey("ammo1");
    step();
    releaseKey("ammo1");
    EXPECT_EQ(icon->getAnimation(), "end");
    // The "end" animation holds for 25 steps before the icon turns "empty".
    step(24);
    EXPECT_EQ(icon->getAnimation(), "end");
    step(1);
    EXPECT_EQ(icon->getAnimation(), "empty");
}

TEST_F(PlayerFiringTest, TheBubbleShieldKeepsTheIconEmptyUntilItsCooldownEnds) {
    startRun();
    makePlayer();
    setMovement("_power", 5);
    const auto icon = create("AbilityIcon", 46, 0, 2);
    ASSERT_EQ(icon->getAnimation(), "full");
    holdKey("ammo1");
    step();
    releaseKey("ammo1");
    // The shield costs 16 of the full 30, so 14 is left and two regained points make it affordable
    // again.
    EXPECT_EQ(number("_energy"), 14);
    step(25);
    EXPECT_EQ(icon->getAnimation(), "empty");
    // Regeneration makes the shield affordable long before its 6900 ms are over.
    runFor(6900 - 260);
    EXPECT_GE(number("_energy"), 16);
    EXPECT_EQ(icon->getAnimation(), "empty");
    EXPECT_TRUE(movement("_powercooldown").asBool());
    step(1);
    EXPECT_FALSE(movement("_powercooldown").asBool());
    EXPECT_EQ(icon->getAnimation(), "fill");
    step(25);
    EXPECT_EQ(icon->getAnimation(), "full");
}

TEST_F(PlayerFiringTest, ASnareTintsForATenthOfASecondAndStartsItsTimer) {
    startRun();
    makePlayer();
    player->shout("_customEvent_snare");
    EXPECT_EQ(filterCount(player), 1);
    EXPECT_EQ(movement("_bufflist").get("snare").asInt(), 5);
    step(5);
    // Comes halfway through the first tint. The first snare's task is due after 10 steps, so it
    // runs 5 steps from here.
    player->shout("_customEvent_snare");
    EXPECT_EQ(filterCount(player), 2);
    // The first snare's task clears both tints.
    step(5);
    EXPECT_EQ(filterCount(player), 0);
    setMovement("_invuln", true);
    // Starts again from 0, so a timer of 5 left by the snares above cannot hide whether this one
    // was ignored.
    movement("_bufflist").set("snare", 0);
    player->shout("_customEvent_snare");
    EXPECT_EQ(filterCount(player), 0);
    EXPECT_EQ(movement("_bufflist").get("snare").asInt(), 0);
}

TEST_F(PlayerFiringTest, SteeringComesBeforeFiring) {
    startRun();
    makePlayer();
    // Past the left margin: the steering puts the dolphin back before the shot is placed from it.
    player->setX(-10);
    holdKey("fire");
    step();
    const auto shots = liveOfType("SoundShot");
    ASSERT_EQ(shots.size(), 1u);
    // The player is put back to -3, and the basic shot starts 5 left of its centre. Firing before
    // steering would place the shot 7 further left.
    EXPECT_NEAR(shots[0]->getX(), -3 + player->getWidth() / 2 - 5, 1e-6);
}

} // namespace
} // namespace playertest
