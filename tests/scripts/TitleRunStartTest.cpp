/*
 * Follows a press on play to the start of a run and checks which way it takes: directly, through
 * the prompt about an unfinished run, or through the item selection. Tests put the tutorial flag,
 * the inventory and the saved wave in place, press a key, and compare logged messages, actors and
 * flags at set times. `gamestate` is called before `play`, because `play` clears the log and
 * returns the time from which `when` counts. Tests that need several scenes call `TearDown` and
 * `SetUp` themselves, and the framework takes down the last one.
 */
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "runtime/Map.h"
#include "scripts/Design_55_55_title.h"
#include "scripts/TitleHost.h"

#include <algorithm>
#include <cmath>

namespace titletest {
namespace {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

class TitleRunStartTest : public TitleTest {
protected:
    // The scene is started as part of the set-up, so a bare `TearDown` and `SetUp` pair inside a
    // loop gives the next row a running scene.
    void SetUp() override {
        TitleTest::SetUp();
        startScene();
    }

    // Returns the time of the press, to be handed to `when`. `_title` is raised by hand because
    // the title acts on presses while it is set; this spares the tests the wait for the title to
    // build.
    int play() {
        setSceneValue("title", "_title", true);
        // Cleared before the press, so that messages sent during the press itself are kept and
        // count as 0 ms.
        clearMessages();
        const int at = now();
        press("play");
        return at;
    }

    // The ms after `from` of each logged message containing the part.
    std::vector<int> when(std::string_view part, int from) const {
        std::vector<int> times;
        for (const std::string& entry : messagesWith(part)) {
            // An entry begins with its step number and a colon, and a step is 10 ms. An entry of
            // step 150 with `from` at 1000 gives 150 * 10 - 1000 = 500.
            times.push_back(std::stoi(entry.substr(0, entry.find(':'))) * 10 - from);
        }
        return times;
    }

    // Null when no dolphin is live. With several, the first is returned, so tests that care about
    // the number use `count` instead.
    ActorPtr dolphin() const {
        const auto live = liveOfType("Dolphin");
        return live.empty() ? nullptr : live.front();
    }

    // The new event resets the run, its wave included, so the wanted wave is written after it; in
    // the other order it would be lost.
    void gamestate(int wave) {
        Script::sayToScene("SceneEvents_0", "_customEvent_new");
        game("gamestate").set("wave", wave);
    }

    // The two messages are counted since the last `clearMessages`, and one of each is expected, so
    // a caller clears the log before the press that starts the run. The null check ends this
    // helper but not the calling test.
    void expectRunStarted(const ActorPtr& player) {
        ASSERT_NE(player, nullptr);
        EXPECT_TRUE(Script::asBoolean(value(player, "Movement", "_Control")));
        EXPECT_TRUE(Script::asBoolean(sceneValue("SceneEvents_0", "_game")));
        EXPECT_EQ(said("say Movement _customEvent_getstats").size(), 1u);
        EXPECT_EQ(said("shout _customEvent_UI").size(), 1u);
    }

    // Opens the selection as "play" does with an item owned, then waits for the summary to stand.
    void openSelection() {
        setGame("tutorial", true);
        setGame("inventory",
                map({{"speed", 2}, {"regen", 1}, {"magnet", 1}, {"bubbleshield", 1}, {"skip10", 1}}));
        gamestate(1);
        play();
        // The selection opens 500 ms after the press, and its summary gets another 320 ms to
        // stand.
        runFor(500 + 320);
        ASSERT_TRUE(title()._selectscreen);
    }
};

TEST_F(TitleRunStartTest, AFirstPlayStartsTheTutorialRunAtOnce) {
    setGame("tutorial", false);
    // Items are owned, yet the missing tutorial decides: the run starts without a selection.
    setGame("inventory", map({{"speed", 3}}));
    const int at = play();
    EXPECT_EQ(said("say SceneEvents_0 _customEvent_new").size(), 1u);
    const ActorPtr player = dolphin();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(std::round(player->getX()), 32);
    EXPECT_EQ(std::round(player->getY()), 22);
    expectRunStarted(player);
    EXPECT_EQ(title()._random, 1);
    runFor(370);
    // The way leads from y = 22 down to y = 102, with its middle at 62, so at 370 ms the dolphin
    // must be well clear of both ends. At 370 + 380 = 750 ms it has arrived.
    EXPECT_GT(player->getY(), 40) << "half way";
    EXPECT_LT(player->getY(), 85);
    runFor(380);
    EXPECT_NEAR(player->getX(), 34, 0.5);
    EXPECT_NEAR(player->getY(), 102, 0.5);
    EXPECT_EQ(when("shout _customEvent_wave", at), std::vector<int>{500});
    EXPECT_EQ(count("ItemCard"), 0u) << "no selection";
}

TEST_F(TitleRunStartTest, ThePathTableOfPlay) {
    struct Row {
        const char* name;
        bool tutorial;
        Dynamic inventory;
        int wave;
        bool selecton;
        const char* path;
        bool reset;
    };
    // The wave decides first: above 1 the prompt comes, whatever the tutorial and the inventory
    // say. At wave 1 a finished tutorial with something owned gives the selection, and otherwise
    // the run starts directly. Amounts of 0 and "0" count as nothing owned.
    const std::vector<Row> rows = {
        {"no tutorial yet", false, map({{"speed", 1}}), 1, false, "direct", true},
        {"nothing owned, first wave", true, map({{"speed", 0}, {"regen", "0"}}), 1, false, "direct", true},
        // A new run would overwrite the saved one, so it is offered whatever is owned.
        {"nothing owned, over an unfinished run", true, map({{"speed", 0}, {"regen", "0"}}), 4, false,
         "prompt", false},
        {"tutorials reset, over an unfinished run", false, map({{"speed", 1}}), 6, false, "prompt", false},
        {"items owned, first wave", true, map({{"speed", 1}, {"regen", true}}), 1, false, "selection", true},
        {"items owned, selection already open once", true, map({{"speed", 1}}), 1, true, "selection", false},
        {"items owned, wave 2", true, map({{"skip5", 2}}), 2, false, "prompt", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Replaces the scene of the framework or of the row before. The settings below belong to
        // the new scene, so they come after it.
        TearDown();
        SetUp();
        setGame("tutorial", row.tutorial);
        setGame("inventory", row.inventory);
        gamestate(row.wave);
        title()._selecton = row.selecton;
        const int at = play();
        runFor(500);
        // The order of these checks matters. A direct run also has one dolphin, so the shout of
        // the first wave is looked for before a single dolphin is read as the prompt.
        const std::string path = title()._selecton                          ? "selection"
                                 : !said("shout _customEvent_wave").empty() ? "direct"
                                 : count("Dolphin") == 1                    ? "prompt"
                                                                            : "none";
        EXPECT_EQ(path, row.path);
        // `play` has cleared the log, so the new event that `gamestate` says is not counted here.
        // The prompt leaves the saved run alone until it is answered.
        EXPECT_EQ(when("_customEvent_new", at).size(), row.reset ? 1u : 0u);
        if (std::string(row.path) == "selection") {
            // The selection resets the run when it opens, at 500 ms, and not at the press.
            EXPECT_EQ(when("_customEvent_new", at), row.reset ? std::vector<int>{500} : std::vector<int>{});
        }
    }
}

TEST_F(TitleRunStartTest, TheUnfinishedRunPromptAndItsAnswers) {
    setGame("tutorial", true);
    setGame("inventory", map({{"speed", 1}}));
    gamestate(3);
    int at = play();
    // The prompt begins 500 ms after the press, and its six texts are drawn within the next 330
    // ms.
    runFor(500 + 330);
    std::vector<std::string> texts = drawnTexts();
    // Sorting keeps the check free of the drawing order. Capitals sort before small letters, which
    // puts "to continue?" last.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"In Progress", "New", "Resume", "Unfinished Game",
                                               "Would you like", "to continue?"}));
    for (const Shown& text : drawn()) {
        EXPECT_LE(text.ms - at, 500 + 330) << text.text;
    }
    EXPECT_FALSE(title()._reloadsave);
    runFor(170);
    EXPECT_TRUE(title()._reloadsave) << "at 500 ms of the prompt";
    const auto buttons = snapshot({"TitleButton"});
    ASSERT_EQ(buttons.size(), 2u);
    for (const Snapshot& button : buttons) {
        // Finds the caption belonging to the button: `back` carries Resume and the other one New.
        // From (56, 112) the offsets -5 and -6 put Resume at (51, 106); from (9, 112) the offsets
        // 1 and -6 put New at (10, 106).
        const Shown* word = nullptr;
        for (const Shown& text : drawn()) {
            if (text.text == (button.animation == "back" ? "Resume" : "New")) {
                word = &text;
            }
        }
        ASSERT_NE(word, nullptr) << button.animation;
        EXPECT_EQ(word->x - std::round(button.x), button.animation == "back" ? -5 : 1);
        EXPECT_EQ(word->y - std::round(button.y), -6);
        EXPECT_EQ(std::round(button.y), 112);
        EXPECT_EQ(std::round(button.x), button.animation == "back" ? 56 : 9);
    }
    for (const Shown& text : drawn()) {
        if (text.text != "Resume" && text.text != "New") {
            // The four lines besides the answers must stand where the scene's own centring block
            // puts the same text.
            EXPECT_DOUBLE_EQ(
                text.x,
                Script::sayToScene("SceneEvents_0", "_customBlock_centerit", list({text.text})).asFloat());
        }
    }

    // Resume goes on with the saved run: its first wave a second after the press.
    clearMessages();
    at = now();
    press("back");
    EXPECT_FALSE(title()._reloadsave);
    EXPECT_EQ(count("Dolphin"), 1u) << "the dolphin stays";
    runFor(1000);
    EXPECT_EQ(when("shout _customEvent_wave", at), std::vector<int>{1000});
    expectRunStarted(dolphin());
    // Six removals take down the whole prompt, and the wave still at 3 shows that the saved run
    // was not reset.
    EXPECT_EQ(removed().size(), 6u);
    EXPECT_EQ(Script::asNumber(game("gamestate").get("wave")), 3);
}

TEST_F(TitleRunStartTest, NewOnThePromptResetsTheRunAndOpensTheSelection) {
    setGame("tutorial", true);
    setGame("inventory", map({{"speed", 1}}));
    gamestate(5);
    play();
    runFor(1000);
    clearMessages();
    const int at = now();
    press("deny");
    EXPECT_FALSE(title()._reloadsave);
    // The reset comes with the press itself, while the old screen is still up. The dolphin is gone
    // at 200 ms, and one stands again with the selection at 500 ms.
    EXPECT_EQ(when("say SceneEvents_0 _customEvent_new", at), std::vector<int>{0});
    EXPECT_EQ(Script::asNumber(game("gamestate").get("wave")), 1);
    runFor(200);
    EXPECT_EQ(count("Dolphin"), 0u) << "the dolphin leaves with the rest";
    runFor(300);
    EXPECT_TRUE(title()._selecton);
    EXPECT_EQ(count("Dolphin"), 1u);
}

// With nothing to choose, "New" starts the run at once, as "play" does then; "Resume" keeps the saved run.
TEST_F(TitleRunStartTest, WithNothingToChooseTheUnfinishedRunIsStillOffered) {
    // Both answers bring the first wave 1000 ms after the press, against 500 ms for a direct
    // start. They differ in the run: `back` keeps wave 6 and sends no new event, while `deny`
    // sends it at once and goes back to wave 1.
    for (const char* answer : {"back", "deny"}) {
        SCOPED_TRACE(answer);
        TearDown();
        SetUp();
        setGame("tutorial", false);
        setGame("inventory", map({}));
        gamestate(6);
        play();
        runFor(1000);
        ASSERT_TRUE(title()._reloadsave);
        EXPECT_EQ(Script::asNumber(game("gamestate").get("wave")), 6) << "nothing reset before the answer";
        clearMessages();
        const int at = now();
        press(answer);
        runFor(1000);
        ASSERT_EQ(count("Dolphin"), 1u);
        expectRunStarted(dolphin());
        EXPECT_FALSE(title()._selecton);
        EXPECT_EQ(count("ItemCard"), 0u) << "no selection";
        if (std::string(answer) == "back") {
            EXPECT_EQ(when("shout _customEvent_wave", at), std::vector<int>{1000});
            EXPECT_EQ(Script::asNumber(game("gamestate").get("wave")), 6);
            EXPECT_TRUE(said("_customEvent_new").empty());
        } else {
            EXPECT_EQ(when("say SceneEvents_0 _customEvent_new", at), std::vector<int>{0});
            EXPECT_EQ(when("shout _customEvent_wave", at), std::vector<int>{1000});
            EXPECT_EQ(Script::asNumber(game("gamestate").get("wave")), 1);
        }
    }
}

TEST_F(TitleRunStartTest, OtherKeysTakeThePromptsTextsOrTheSelectionDownAndStartNothing) {
    setGame("tutorial", true);
    setGame("inventory", map({{"speed", 1}}));
    gamestate(2);
    play();
    runFor(1000);
    ASSERT_TRUE(title()._reloadsave);
    clearMessages();
    // A key that is no answer still clears the six texts, but `_reloadsave` stays set, the dolphin
    // remains and no wave follows.
    press("other");
    EXPECT_TRUE(title()._reloadsave) << "the prompt keeps its flag";
    runFor(1000);
    EXPECT_EQ(removed().size(), 6u);
    EXPECT_EQ(count("Dolphin"), 1u);
    EXPECT_TRUE(said("_customEvent_wave").empty());

    TearDown();
    SetUp();
    openSelection();
    press("other");
    // Unlike the prompt, the selection drops its flag at once. Cards and buttons then go, and the
    // missing logo shows that the title is not built in their place.
    EXPECT_FALSE(title()._selectscreen);
    runFor(1500);
    EXPECT_EQ(count("ItemCard"), 0u);
    EXPECT_EQ(count("TitleButton"), 0u);
    EXPECT_EQ(count("Dolphin"), 1u);
    EXPECT_TRUE(said("_customEvent_wave").empty());
    EXPECT_EQ(count("TitleLogo"), 0u);
}

TEST_F(TitleRunStartTest, TheChoicesGoIntoTheNewRunAndTheFirstWaveComesAt1160Ms) {
    openSelection();
    // The slots are written directly, without moving cards, so the inventory is not reduced. Two
    // speed slots bring speed to 3, one regen slot brings regen to 2, `skip10` makes the first
    // wave 10, and `bubbleshield` gives power 5, which then leads `unlockedpowers`.
    setSceneValue("title", "_select", list({"speed", "speed", "regen", "magnet", "bubbleshield", "skip10"}));
    clearMessages();
    const int at = now();
    press("back");
    EXPECT_FALSE(title()._selectscreen);
    EXPECT_FALSE(title()._jig);
    const Dynamic state = game("gamestate");
    EXPECT_EQ(Script::asNumber(state.get("wave")), 10);
    EXPECT_EQ(Script::asNumber(state.get("power")), 5);
    EXPECT_EQ(state.get("unlockedpowers").toString(), "5,1");
    EXPECT_EQ(Script::asNumber(state.get("magnet")), 1);
    EXPECT_EQ(Script::asNumber(state.get("speed")), 3);
    EXPECT_EQ(Script::asNumber(state.get("regen")), 2);
    runFor(1160);
    EXPECT_EQ(when("shout _customEvent_wave", at), std::vector<int>{1160});
    expectRunStarted(dolphin());
    EXPECT_FALSE(title()._selecton);
    EXPECT_EQ(count("ItemCard"), 0u);
    EXPECT_EQ(count("TitleButton"), 0u);
    EXPECT_EQ(removed().size(), 7u) << "the summary's texts";
}

TEST_F(TitleRunStartTest, ADoubleShotSlotKeepsThePower) {
    openSelection();
    // The 3 is set before the press, so a kept power can be told from a newly chosen one.
    // `doubleshot` leaves it alone, where `bubbleshield` would write 5, and without a skip item
    // the wave stays at 1.
    game("gamestate").set("power", 3);
    setSceneValue("title", "_select", list({"no", "no", "no", "no", "doubleshot", "no"}));
    press("back");
    EXPECT_EQ(Script::asNumber(game("gamestate").get("power")), 3);
    EXPECT_EQ(game("gamestate").get("unlockedpowers").toString(), "3,1");
    EXPECT_EQ(Script::asNumber(game("gamestate").get("wave")), 1);
}

TEST_F(TitleRunStartTest, ReturnGivesTheSlottedItemsBackDepartingFromKeepingTheSlots) {
    openSelection();
    // As the cards do: an item leaves the inventory when its card is placed in a slot.
    game("inventory").set("speed", 1);
    game("inventory").set("magnet", 0);
    setSceneValue("title", "_select", list({"speed", "no", "no", "magnet", "no", "no"}));
    press("return");
    // The selection began with 2 speed and 1 magnet, less one of each for the filled slots. Return
    // adds them back: 1 + 1 = 2 and 0 + 1 = 1.
    EXPECT_EQ(Script::asNumber(game("inventory").get("speed")), 2);
    EXPECT_EQ(Script::asNumber(game("inventory").get("magnet")), 1);
    // All six slots remain but are set to "no". A slot still holding its item would leave that
    // item both there and in the inventory.
    EXPECT_EQ(title()._select->size(), 6u);
    EXPECT_TRUE(std::all_of(title()._select->begin(), title()._select->end(),
                            [](const Dynamic& slot) { return slot == Dynamic("no"); }));
    EXPECT_FALSE(title()._selecton);
    bool answered = false;
    bool saved = false;
    // The callback writes to locals of this test, so it has to answer before the test ends. The
    // waits below give it time, and `answered` is asserted after them.
    Script::saveGame("mySave", [&](bool ok) {
        answered = true;
        saved = ok;
    });
    runFor(200);
    EXPECT_EQ(count("Dolphin"), 0u);
    runFor(300);
    EXPECT_EQ(count("TitleLogo"), 1u) << "the title at 500 ms";
    EXPECT_TRUE(said("_customEvent_wave").empty());
    // Emptied after the save, so that the 2 speed read at the end come from the loaded data and
    // not from what was still in memory.
    setGame("inventory", map({}));
    Script::loadGame("mySave", [](bool) {});
    runFor(100);
    ASSERT_TRUE(answered);
    ASSERT_TRUE(saved);
    EXPECT_EQ(Script::asNumber(game("inventory").get("speed")), 2) << "the save holds the items";
}

} // namespace
} // namespace titletest
