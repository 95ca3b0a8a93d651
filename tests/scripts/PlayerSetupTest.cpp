#include "PlayerTestHost.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "runtime/Map.h"

namespace playertest {
namespace {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

class PlayerSetupTest : public PlayerGame {};

// Turns each entry into text, so that a list can be compared whatever types its entries have.
std::vector<std::string> texts(const Dynamic& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.length(); ++i) {
        out.push_back(list.at(i).toString());
    }
    return out;
}

TEST_F(PlayerSetupTest, InitSetsTheCostsEmptiesTheBuffsAndStartsTheChains) {
    startRun();
    makePlayer();
    EXPECT_TRUE(player->alwaysSimulates());
    EXPECT_EQ(number("_energy"), 30);
    EXPECT_EQ(texts(movement("_powercost2")),
              (std::vector<std::string>{"3", "7", "9", "13", "7", "16", "16", "12"}));
    EXPECT_EQ(movement("_buffs").length(), 0);
    EXPECT_EQ(movement("bufflist").get("hyper").toString(), "0");
    // The regeneration step is due in 360 ms: at 29 energy it adds one on pass 36, not before.
    setMovement("_energy", 29);
    step(35);
    EXPECT_EQ(number("_energy"), 29);
    step(1);
    EXPECT_EQ(number("_energy"), 30);
}

TEST_F(PlayerSetupTest, TheTickRunsEverySecond) {
    startRun();
    makePlayer();
    setMovement("_firerate", 4);
    // 99 steps are 990 ms, one short of the tick. The multiplier takes the new rate on step 100
    // and not when the field is written.
    step(99);
    EXPECT_EQ(number("_fireratemult"), 1);
    step(1);
    EXPECT_EQ(number("_fireratemult"), 4);
}

TEST_F(PlayerSetupTest, EveryAttributeIsReachableByFieldAndDisplayName) {
    startRun();
    makePlayer();
    setMovement("_buff", true);
    // "buff?" is the display name and "_buff" the field name of one attribute, so the value
    // written through one is read through both.
    EXPECT_TRUE(movement("buff?").asBool());
    EXPECT_TRUE(movement("_buff").asBool());
    EXPECT_EQ(movement("Actor"), player->asValue());
    EXPECT_EQ(movement("poweruptext").get("regen").toString(), "Vrenn Regen Boost");
    EXPECT_EQ(movement("pickuplist").at(0).asInt(), -5);
    const auto shot = create("SoundShot", 10, 10);
    EXPECT_TRUE(value(shot, "projectile", "enemy").asBool());
    EXPECT_FALSE(value(shot, "projectile", "whirld").asBool());
    EXPECT_FALSE(value(shot, "ActorEvents_7", "trip").asBool());
    // Messages without a method are dropped.
    player->shout("_customEvent_nothing");
}

TEST_F(PlayerSetupTest, GetstatsReadsTheRunStateAsNumbersAndCopiesTheRunValues) {
    startRun();
    makePlayer();
    // The values mix types on purpose. Numeric text and booleans convert ("4" to 4, true to 1),
    // while "fast" and the missing "magnet" both read as 0.
    Dynamic state = Dynamic::newMap();
    state.set("firerate", "4");
    state.set("buffdura", true);
    state.set("regen", 6);
    state.set("speed", "fast");
    state.set("power", 5.0);
    // "magnet" missing.
    state.set("revive", 2);
    state.set("wave", "7");
    state.set("score", 1200);
    state.set("health", 4);
    state.set("unlockedpowers", "1,3");
    // The attribute has to be in place before the shout, because the message reads it at that
    // moment.
    Script::setGameAttribute("gamestate", state);
    player->shout("_customEvent_getstats");
    EXPECT_EQ(number("_firerate"), 4);
    EXPECT_EQ(number("_buffdura"), 1);
    EXPECT_EQ(number("_regen"), 6);
    EXPECT_EQ(number("_speed"), 0);
    EXPECT_EQ(number("_power"), 5);
    EXPECT_EQ(number("_magnet"), 0);
    EXPECT_EQ(number("_revive"), 2);
    // Unconverted: the text stays a text, a missing key writes nothing there.
    EXPECT_TRUE(sceneValue("SceneEvents_0", "_currentwave").isString());
    EXPECT_EQ(sceneValue("SceneEvents_0", "_gamescore").asInt(), 1200);
    EXPECT_EQ(sceneValue("SceneEvents_0", "_health").asInt(), 4);
    EXPECT_TRUE(sceneValue("SceneEvents_0", "_rings").isNull());
    EXPECT_EQ(texts(movement("_unlockedpowers")), (std::vector<std::string>{"1", "3"}));
    // The attribute holds this same map, so the change reaches the next getstats without being set
    // again.
    state.set("unlockedpowers", "");
    player->shout("_customEvent_getstats");
    EXPECT_EQ(texts(movement("_unlockedpowers")), (std::vector<std::string>{""}));
}

TEST_F(PlayerSetupTest, AStateThatIsNoMapReadsAsZero) {
    startRun();
    makePlayer();
    // A text in place of the map must not stop the message: the numbers fall back to 0 and the
    // powers list still gets one entry.
    Script::setGameAttribute("gamestate", "broken");
    player->shout("_customEvent_getstats");
    EXPECT_EQ(number("_firerate"), 0);
    EXPECT_EQ(movement("_unlockedpowers").length(), 1);
}

} // namespace
} // namespace playertest
