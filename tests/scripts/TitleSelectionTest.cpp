/*
 * Drives the title scene's selection flow with scene messages and simulated milliseconds, then
 * checks script fields, live actors and recorded texts. Six choices in _select feed the summary,
 * _selectcurrent picks the slot whose category fills _chestdrop, and that list in turn becomes the
 * reward cards. Some effects are there as soon as the message returns, others need runFor, and
 * several tests look just before and just after a 320 ms opening delay. The fixture starts a new
 * scene for each test, so flags and lists carry over only within one.
 */
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/scene/Layer.h"
#include "scripts/Design_55_55_title.h"
#include "scripts/TitleHost.h"

#include <algorithm>
#include <cmath>

namespace titletest {
namespace {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

class TitleSelectionTest : public TitleTest {
protected:
    // The base must be set up before the scene starts, and the scene must run before any helper
    // here sends it a message. The layout test also calls this by hand for each card count.
    void SetUp() override {
        TitleTest::SetUp();
        startScene();
    }

    void say(const char* event) { Script::sayToScene("title", event); }

    void slots(std::initializer_list<const char*> keys) {
        Dynamic list = Dynamic::newArray();
        for (const char* key : keys) {
            list.push(key);
        }
        setSceneValue("title", "_select", list);
    }

    std::vector<std::string> chestdrop() {
        std::vector<std::string> texts;
        if (title()._chestdrop) {
            for (const Dynamic& text : *title()._chestdrop) {
                texts.push_back(text.toString());
            }
        }
        return texts;
    }

    // Gives the earliest record with exactly this text, or null. The pointer leads into what
    // drawn() returns, so look the text up again after more drawing.
    const Shown* shown(const std::string& text) const {
        for (const Shown& each : drawn()) {
            if (each.text == text) {
                return &each;
            }
        }
        return nullptr;
    }

    double centred(const std::string& text) {
        return Script::sayToScene("SceneEvents_0", "_customBlock_centerit", list({text})).asFloat();
    }
};

TEST_F(TitleSelectionTest, TheSelectionPlacesTheDolphinAndTheSlotCardsAndOpensAt320Ms) {
    say("_customEvent_selectscreen");
    EXPECT_TRUE(title()._selecton);
    EXPECT_TRUE(title()._jig);
    const auto dolphins = liveOfType("Dolphin");
    ASSERT_EQ(dolphins.size(), 1u);
    const ActorPtr dolphin = dolphins[0];
    EXPECT_EQ(dolphin->getWidth(), 16);
    EXPECT_NEAR(dolphin->getX(), 34, 1e-6) << "moved at once from where it was made";
    EXPECT_NEAR(dolphin->getY(), 22, 1e-6);
    EXPECT_NEAR(dolphin->getXVelocity(), 0.33, 1e-9);
    runFor(200);
    // Sorted by animation name because the snapshot's own order is not relied on. The names are
    // the single digits 0 to 5, so text order equals slot order and cards match places by index.
    std::vector<Snapshot> cards = snapshot({"ItemCard"});
    std::sort(cards.begin(), cards.end(),
              [](const Snapshot& a, const Snapshot& b) { return a.animation < b.animation; });
    const std::vector<std::tuple<std::string, double, double>> places = {
        {"0", 6, 14}, {"1", 30, 3}, {"2", 54, 14}, {"3", 6, 35}, {"4", 30, 46}, {"5", 54, 35}};
    ASSERT_EQ(cards.size(), places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(cards[i].animation, std::get<0>(places[i]));
        EXPECT_EQ(std::round(cards[i].x), std::get<1>(places[i]));
        EXPECT_EQ(std::round(cards[i].y), std::get<2>(places[i]));
        EXPECT_EQ(cards[i].layer, 0);
    }
    EXPECT_TRUE(shown("Select Your Stats")) << "the summary comes at once";
    // 200 + 110 = 310 ms leaves the screen closed; the next 10 ms reach 320 and open it.
    runFor(110);
    EXPECT_FALSE(title()._selectscreen);
    runFor(10);
    EXPECT_TRUE(title()._selectscreen);
    EXPECT_EQ(title()._selectcurrent, -1);
}

TEST_F(TitleSelectionTest, TheDolphinSwaysUntilTheJigIsCleared) {
    say("_customEvent_selectscreen");
    const ActorPtr dolphin = liveOfType("Dolphin").at(0);
    runFor(990);
    EXPECT_GT(dolphin->getXVelocity(), 0);
    runFor(10);
    EXPECT_LT(dolphin->getXVelocity(), 0) << "reversed at 1,000 ms";
    runFor(1990);
    EXPECT_LT(dolphin->getXVelocity(), 0);
    runFor(10);
    EXPECT_GT(dolphin->getXVelocity(), 0) << "and every 2,000 ms after";
    // Writing the field calls nothing, so the sway can react only when it next reads the flag;
    // 2,000 ms covers one whole period.
    title()._jig = false;
    runFor(2000);
    EXPECT_EQ(dolphin->getXVelocity(), 0);
    // This velocity is a probe: a repeating step that still saw the cleared flag would zero it
    // again, and 4,000 ms leaves room for two such steps.
    dolphin->setXVelocity(0.5);
    runFor(4000);
    EXPECT_NE(dolphin->getXVelocity(), 0) << "the sway has ended";
}

TEST_F(TitleSelectionTest, TheSummaryShowsTheLevelsAndChoicesOfTheSlots) {
    struct Row {
        const char* name;
        std::vector<const char*> slots;
        std::vector<std::string> texts;
    };
    // Levels start at 1 and each slot holding the stat adds one, so speed three times gives SPD:
    // 4. With no power chosen the text is Double Shot, with no skip it is Start on 1st Wave, and a
    // relic adds a line only when chosen.
    const std::vector<Row> rows = {
        {"empty slots",
         {"no", "no", "no", "no", "no", "no"},
         {"Select Your Stats", "Double Shot", "FIR: 1", "SPD: 1", "REG: 1", "BUF: 1", "Start on 1st Wave"}},
        {"one stat thrice and a relic",
         {"speed", "speed", "speed", "magnet", "tripleshot", "skip10"},
         {"Select Your Stats", "Triple Shot", "FIR: 1", "SPD: 4", "REG: 1", "BUF: 1", "Skip to Wave 10",
          "Magnet Relic"}},
        {"three stats",
         {"regen", "firerate", "buffdura", "no", "no", "skip5"},
         {"Select Your Stats", "Double Shot", "FIR: 2", "SPD: 1", "REG: 2", "BUF: 2", "Skip to Wave 5"}},
    };
    // Made by hand because the resume event makes no player, and the summary draws nothing without
    // one.
    const ActorPtr player = create("Dolphin", 32, 22);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Dynamic list = Dynamic::newArray();
        for (const char* key : row.slots) {
            list.push(key);
        }
        setSceneValue("title", "_select", list);
        // Twice: every visit starts the levels from 1.
        say("_customEvent_selectresume");
        runFor(320);
        // Empties the message log after the first visit, so the spark message counted at the end
        // comes from the last visit alone. Drawn texts survive this; the second row's Magnet Relic
        // is still looked up after the loop.
        clearMessages();
        const int from = now();
        say("_customEvent_selectresume");
        runFor(200);
        std::vector<std::string> texts = chestdrop();
        std::vector<std::string> expected = row.texts;
        std::sort(texts.begin(), texts.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(texts, expected);
        for (const Shown& text : drawn()) {
            if (text.ms >= from) {
                EXPECT_LE(text.ms - from, 200);
            }
        }
        runFor(120);
        EXPECT_TRUE(title()._selectscreen);
        EXPECT_FALSE(title()._chestdraw);
        title()._selectscreen = false;
    }
    // Unlike shown(), this runs to the end and returns the latest match, since the same text is
    // drawn again on later visits.
    const auto at = [&](const std::string& text) {
        const Shown* found = nullptr;
        for (const Shown& each : drawn()) {
            if (each.text == text) {
                found = &each;
            }
        }
        return found;
    };
    ASSERT_TRUE(at("FIR: 2"));
    EXPECT_EQ(at("FIR: 2")->x, 14);
    EXPECT_NEAR(at("FIR: 2")->y, 85.2, 1e-9);
    EXPECT_EQ(at("BUF: 2")->x, 48);
    EXPECT_NEAR(at("BUF: 2")->y, 94.2, 1e-9);
    EXPECT_NEAR(at("Select Your Stats")->x, centred("Select Your Stats"), 1e-9);
    EXPECT_NEAR(at("Select Your Stats")->y, 67.2, 1e-9);
    EXPECT_NEAR(at("Magnet Relic")->y, 112.2, 1e-9);
    EXPECT_NEAR(at("Skip to Wave 5")->y, 103.2, 1e-9);
    // One regen slot over a base of 1 gives 2; had the second visit built on the first, it would
    // be 3.
    EXPECT_EQ(Script::asNumber(value(player, "Movement", "_regen")), 2);
    EXPECT_EQ(Script::asNumber(value(player, "Movement", "_power")), 1);
    // On the front layer by layer order.
    const std::string front = std::to_string(engine->getLayerByOrder(0)->ID);
    const auto buttons = snapshot({"TitleButton"});
    std::vector<std::string> looks;
    for (const Snapshot& button : buttons) {
        looks.push_back(button.animation + " " + std::to_string(static_cast<int>(std::round(button.x))) +
                        "," + std::to_string(static_cast<int>(std::round(button.y))) + " " +
                        std::to_string(button.layer));
    }
    // Three rows with two visits each leave six of either button, as nothing here recycles them.
    EXPECT_EQ(std::count(looks.begin(), looks.end(), "back 56,120 " + front), 6);
    EXPECT_EQ(std::count(looks.begin(), looks.end(), "return 9,120 " + front), 6);
    EXPECT_EQ(said("_customEvent_spark"),
              (std::vector<std::string>{"say ActorEvents_102 _customEvent_spark"}));
}

TEST_F(TitleSelectionTest, WithoutAPlayerTheSummaryDrawsNothingAndNeverOpens) {
    say("_customEvent_selectresume");
    runFor(500);
    EXPECT_TRUE(drawn().empty());
    EXPECT_EQ(count("TitleButton"), 0u);
    EXPECT_FALSE(title()._selectscreen);
}

TEST_F(TitleSelectionTest, APressOnTheSummaryBefore320MsDoesNothing) {
    say("_customEvent_selectscreen");
    runFor(300);
    // At 300 ms the screen is 20 ms from opening. The flag staying set and the silence of the next
    // 1,500 ms show that the press is not kept for later.
    press("back");
    EXPECT_TRUE(title()._jig);
    runFor(1500);
    EXPECT_TRUE(said("_customEvent_wave").empty());
}

TEST_F(TitleSelectionTest, TheOfferedCardsFollowTheLayoutForOneToSevenCards) {
    const std::vector<std::vector<double>> xs = {{.5},
                                                 {.33, .66},
                                                 {.25, .5, .75},
                                                 {.33, .66, .33, .66},
                                                 {.25, .5, .75, .33, .66},
                                                 {.25, .5, .75, .25, .5, .75},
                                                 {.25, .5, .75, .2, .4, .6, .8}};
    const std::vector<std::string> keys = {"doubleshot",   "tripleshot",    "spreadshot",     "piercingwave",
                                           "bubbleshield", "explosiveshot", "whirlpoolblast", "speed"};
    for (std::size_t n = 0; n <= 8; ++n) {
        SCOPED_TRACE(n);
        // Restarts the fixture so that no cards remain from the last count. The calls stay paired,
        // as the framework runs its own SetUp before the loop and TearDown after it.
        TearDown();
        SetUp();
        Dynamic offered = Dynamic::newArray();
        for (std::size_t i = 0; i < n; ++i) {
            offered.push(keys[i]);
        }
        setSceneValue("title", "_chestdrop", offered);
        say("_customEvent_selectwave");
        runFor(200);
        const auto cards = snapshot({"RewardCard"});
        // Counts 0 and 8 have no layout; the bounds also keep xs[n - 1] in range.
        if (n >= 1 && n <= 7) {
            ASSERT_EQ(cards.size(), n);
            for (std::size_t i = 0; i < n; ++i) {
                const auto card = std::find_if(cards.begin(), cards.end(), [&](const Snapshot& shot) {
                    return shot.animation == keys[i];
                });
                ASSERT_NE(card, cards.end());
                // The fraction is scaled to 80, shifted by 8 and rounded: for two cards, .33 gives
                // 26.4 - 8 = 18.4, so 18, and .66 gives 44.8, so 45.
                EXPECT_EQ(std::round(card->x), std::floor(80 * xs[n - 1][i] - 8 + 0.5)) << keys[i];
                // Four cards split two and two; other counts put up to three in the upper row at
                // 84.
                EXPECT_EQ(std::round(card->y), (n == 4 ? i < 2 : i < 3) ? 84 : 108) << keys[i];
            }
        } else {
            EXPECT_EQ(title()._xy->size(), 0u);
            EXPECT_EQ(title()._yx->size(), 0u);
        }
        EXPECT_FALSE(title()._selectone);
        runFor(120);
        EXPECT_TRUE(title()._chestdraw);
        EXPECT_TRUE(title()._selectone);
    }
}

TEST_F(TitleSelectionTest, TheItemChoiceOffersWhatIsOwnedOrChosenInTheCategorysOrder) {
    struct Row {
        double slot;
        const char* current;
        std::vector<std::string> offered;
        const char* title;
    };
    setGame("inventory", map({{"speed", 2},
                              {"regen", 0},
                              {"firerate", "1"},
                              {"revive", 1},
                              {"magnet", 0},
                              {"whirlpoolblast", 1},
                              {"doubleshot", 3},
                              {"tripleshot", 1},
                              {"spreadshot", 1},
                              {"piercingwave", 1},
                              {"bubbleshield", 1},
                              {"explosiveshot", 1},
                              {"skip20", "abc"}}));
    // regen has a count of 0 yet is offered in the second row because the slot already holds it.
    // The order is the category's: firerate comes before speed although the inventory above names
    // speed first.
    const std::vector<Row> rows = {
        {0, "no", {"firerate", "speed"}, "Stat Increase"},
        {2, "regen", {"regen", "firerate", "speed"}, "Stat Increase"},
        {3, "no", {"revive"}, "Relic"},
        {4,
         "no",
         {"doubleshot", "tripleshot", "spreadshot", "piercingwave", "bubbleshield", "explosiveshot",
          "whirlpoolblast"},
         "Vrenn Ability"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        // Puts all slots back to no before one is set, or the second row's regen would still be
        // there for later rows.
        slots({"no", "no", "no", "no", "no", "no"});
        title()._select->at(static_cast<std::size_t>(row.slot)) = Dynamic(row.current);
        setSceneValue("title", "_selectcurrent", row.slot);
        say("_customEvent_selectone");
        EXPECT_EQ(chestdrop(), row.offered);
        EXPECT_EQ(title()._action, row.title);
        ASSERT_TRUE(shown(row.title));
        EXPECT_NEAR(shown(row.title)->y, 70, 1e-9);
        runFor(330);
        EXPECT_EQ(count("RewardCard"), row.offered.size());
        for (const ActorPtr& card : liveOfType("RewardCard")) {
            Script::recycleActor(card);
        }
    }
}

TEST_F(TitleSelectionTest, AnEmptyCategorySaysSoAndGoesBackToTheSummary) {
    // Needed for the way back, since the summary draws only with a player.
    create("Dolphin", 32, 22);
    setGame("inventory", map({{"skip5", 0}}));
    slots({"no", "no", "no", "no", "no", "no"});
    setSceneValue("title", "_selectcurrent", 5);
    const int from = now();
    say("_customEvent_selectone");
    ASSERT_TRUE(shown("Wave Skip"));
    ASSERT_TRUE(shown("No Items Available"));
    EXPECT_NEAR(shown("No Items Available")->y, 90, 1e-9);
    // Long enough for both removals, at 1,100 and 1,220 ms, and for the summary that follows them.
    runFor(1500);
    ASSERT_EQ(removed().size(), 2u);
    EXPECT_EQ(removed()[0].text, "No Items Available");
    EXPECT_EQ(removed()[0].ms - from, 1100);
    EXPECT_EQ(removed()[1].text, "Wave Skip");
    EXPECT_EQ(removed()[1].ms - from, 1220);
    ASSERT_TRUE(shown("Select Your Stats"));
    EXPECT_GE(shown("Select Your Stats")->ms - from, 1220);
}

} // namespace
} // namespace titletest
