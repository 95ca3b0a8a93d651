/*
 * Checks the run's values and their way into and out of the saved game: the defaults after the
 * start, what a new run writes into the gamestate map, what a save copies there with and without a
 * live player, and what comes back from the store. Several checks ask for a value's type as well
 * as its content, because the number 1 and the text "1" must stay distinct.
 */
#include "scripts/RunTestSupport.h"

namespace runtest {
namespace {

// Adds nothing to RunTest but the suite's name, so each test has to call startRun() itself before
// it uses scene().
class RunStateTest : public RunTest {};

TEST_F(RunStateTest, DefaultsOfTheRunState) {
    startRun();
    auto& run = scene();
    EXPECT_EQ(run._currentwave, 1);
    EXPECT_EQ(run._health, 5);
    EXPECT_FALSE(run._game);
    EXPECT_EQ(run._achtext1, "");
    for (const Dynamic* placeholder :
         {&run._Draw, &run._DrawX, &run._DrawY, &run._PauseDraw, &run._PauseDrawX, &run._PauseDrawY}) {
        ASSERT_EQ(placeholder->length(), 1);
        // Asked apart from the value, so that an entry which merely converts to 0 does not pass.
        EXPECT_TRUE(placeholder->at(0).isNumber());
        EXPECT_EQ(placeholder->at(0).asFloat(), 0);
    }
    EXPECT_EQ(run._drawachieve.at(0).asFloat(), -52);
    EXPECT_EQ(run._drawachieveblue.at(0).asFloat(), -876);
    EXPECT_EQ(run._achdisplaylist.length(), 1);
    EXPECT_EQ(run._achdisplaylist.at(0).asFloat(), -95);
    EXPECT_EQ(run._drawgreen.length(), 5);
    EXPECT_EQ(run._drawred.length(), 11);
    EXPECT_EQ(run._drawblue.length(), 16);
    EXPECT_EQ(texts(run._tracklist), (std::vector<std::string>{"Shallow Bay", "Kelp Forest", "Reef Runner",
                                                               "Wobble Tide", "Deep Current"}));
    // Every attribute is reachable by name through the scene.
    EXPECT_EQ(sceneValue("SceneEvents_0", "_currentwave").asFloat(), 1);
    // This lookup uses the other spelling of an attribute's name, with no leading underscore; both
    // forms must reach the scene's values.
    EXPECT_EQ(sceneValue("SceneEvents_0", "wave_points").asFloat(), 0);
}

TEST_F(RunStateTest, ANewRunWritesItsSeventeenKeysAndLeavesTheRest) {
    startRun();
    auto& run = scene();
    Dynamic state = Dynamic::newMap();
    // An old wave that must be overwritten, beside a key the new run does not know and must leave
    // alone.
    state.set("wave", 9);
    state.set("kept", std::string("yes"));
    setAttr("gamestate", state);
    run._enemies = 7;
    run._customEvent_new();
    const Dynamic now = attr("gamestate");
    const std::pair<const char*, Dynamic> expected[] = {
        {"wave", 1},      {"score", 0},         {"rings", 0},      {"health", 5},         {"regen", 1},
        {"buffdura", 1},  {"speed", 1},         {"firerate", 1},   {"power", 1},          {"sincevendor", 0},
        {"gamewaves", 0}, {"enemies", "no"},    {"totalrings", 0}, {"unlockedpowers", 1}, {"magnet", 0},
        {"revive", 0},    {"flawlessconsec", 0}};
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(now.get(key) == value);
        // Compares the kind as well: "enemies" must be text, while "unlockedpowers" must be the
        // number 1 and not "1".
        EXPECT_EQ(now.get(key).isString(), value.isString());
    }
    EXPECT_EQ(now.get("kept").toString(), "yes");
    EXPECT_EQ(texts(scene<TitleStandIn>("title")._select),
              (std::vector<std::string>{"no", "no", "no", "no", "no", "no"}));
    // The 17 keys of the new run plus "kept"; "wave" was there already and is replaced, not added.
    EXPECT_EQ(now.ifMap()->size(), 18);
    EXPECT_EQ(run._enemies, 0);
}

TEST_F(RunStateTest, SaveJoinsThePlayersPowersAndCopiesTheRun) {
    startRun();
    auto& run = scene();
    auto player = actorWithBehaviours("Dolphin", 40, 100);
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->hasBehavior("Movement"));
    struct Case {
        const char* name;
        Dynamic powers;
        const char* stored;
    };
    // An empty list is stored as "new" and several powers are joined with commas. A single "1"
    // must stay text, although a new run stores the number 1 under the same key.
    const Case cases[] = {{"empty", list({}), "new"},
                          {"two", list({"doubleshot", "tripleshot"}), "doubleshot,tripleshot"},
                          {"new run read back", list({"1"}), "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh map for each case, so that no key can be left over from the save before.
        setAttr("gamestate", Dynamic::newMap());
        player->setValue("Movement", "_unlockedpowers", c.powers);
        player->setValue("Movement", "_regen", 4);
        run._customEvent_save();
        EXPECT_EQ(attr("gamestate").get("unlockedpowers").toString(), c.stored);
        EXPECT_TRUE(attr("gamestate").get("unlockedpowers").isString());
        EXPECT_EQ(attr("gamestate").get("regen").asFloat(), 4);
        EXPECT_EQ(attr("gamestate").get("power").asFloat(), 2);
    }
}

TEST_F(RunStateTest, WithNoLivePlayerOnlyTheEightSceneKeysChange) {
    startRun();
    auto& run = scene();
    Dynamic state = Dynamic::newMap();
    // These two keys come from a player when there is one. Here they must survive the save as they
    // are, the number 1 included.
    state.set("regen", 3);
    state.set("unlockedpowers", 1);
    setAttr("gamestate", state);
    run._currentwave = 7;
    // The saved "score" is taken from _gamescore, the total of the run, and not from the current
    // wave's _score.
    run._gamescore = 120;
    run._rings = 3;
    run._health = 2;
    run._sincevendor = 1;
    run._gamewaves = 6;
    run._flawlessconsec = 2;
    run._totalrings = 9;
    run._customEvent_save();
    const Dynamic now = attr("gamestate");
    // The 8 copied keys and the 2 that were there before.
    EXPECT_EQ(now.ifMap()->size(), 10);
    EXPECT_EQ(now.get("regen").asFloat(), 3);
    EXPECT_TRUE(now.get("unlockedpowers").isNumber());
    const std::pair<const char*, double> copied[] = {
        {"wave", 7},        {"score", 120},   {"rings", 3},          {"health", 2},
        {"sincevendor", 1}, {"gamewaves", 6}, {"flawlessconsec", 2}, {"totalrings", 9}};
    for (const auto& [key, value] : copied) {
        EXPECT_EQ(now.get(key).asFloat(), value) << key;
    }
}

TEST_F(RunStateTest, ARoundTripThroughTheSaveStoreKeepsTheNumberOneApartFromTheText) {
    startRun();
    Dynamic state = Dynamic::newMap();
    setAttr("gamestate", state);
    scene()._customEvent_new();
    // The text "1" goes in beside the number 1 that the new run wrote under "unlockedpowers"; both
    // must come back with their own type.
    attr("gamestate").set("text", std::string("1"));
    Script::saveGame("mySave");
    // Emptied between saving and loading, so that the values checked below can only come from the
    // store.
    setAttr("gamestate", Dynamic::newMap());
    Script::loadGame("mySave");
    const Dynamic back = attr("gamestate");
    EXPECT_TRUE(back.get("unlockedpowers").isNumber());
    EXPECT_TRUE(back.get("text").isString());
    EXPECT_EQ(back.get("enemies").toString(), "no");
}

} // namespace
} // namespace runtest

namespace runtest {
namespace {

// A loaded save is outside input: run values written by name are read as numbers.
TEST_F(RunStateTest, RunValuesAreReadAsNumbers) {
    startRun();
    // Text that is no number and an unset value both read as 0 and true reads as 1, while 2.5
    // keeps its fraction, so the value is not cut to a whole number.
    const struct {
        Dynamic written;
        double read;
    } cases[] = {{std::string("7"), 7}, {std::string("abc"), 0}, {Dynamic(), 0}, {true, 1}, {2.5, 2.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written.toString());
        setSceneValue("SceneEvents_0", "_currentwave", c.written);
        EXPECT_EQ(scene()._currentwave, c.read);
        // Written under one spelling of the name and read under the other, to show that both reach
        // the same value.
        EXPECT_EQ(sceneValue("SceneEvents_0", "current_wave").asFloat(), c.read);
    }
}

} // namespace
} // namespace runtest
