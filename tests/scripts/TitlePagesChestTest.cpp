/*
 * Tests what a chest on the title pages holds, pays and shows, driven through the script's own
 * events. A chest test sets the "rewards" game attribute, queues the random rolls where the
 * contents matter, says _customEvent_chest and can read _chestdrop at once, since the contents are
 * settled before time moves on. Cards, headings, the save and the back button come later, so those
 * checks first move time on with runFor, in milliseconds. Tests of the drop alone fill _chestdrop
 * by hand and say _customEvent_chestdrop. Tables of rows run on one title, so a row has to let its
 * page finish before the next starts.
 */
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Font.h"
#include "platform/net/SharedObject.h"
#include "scripts/TitlePagesTest.h"

#include <algorithm>
#include <cmath>

namespace titlepages {
namespace {

using com::vantrel::behavior::Script;

class TitlePagesChestTest : public TitlePagesTest {
protected:
    // Opens a daily chest on the scripted rolls and gives what it holds.
    std::vector<std::string> dailyChest(std::initializer_list<double> rolls) {
        // A list with nothing after its first entry means no achievement waits, and the daily
        // chest opens. The rolls have to be queued before the event, because the contents are
        // drawn while say runs.
        setGame("rewards", list({-1}));
        queueRolls(rolls);
        say("_customEvent_chest");
        return texts(runtime::Dynamic(title()._chestdrop));
    }
    // Opens the reward chest of the achievement on the scripted pool draws.
    std::vector<std::string> rewardChest(const std::string& key, std::initializer_list<double> rolls) {
        // Index 0 is a placeholder, and the key at index 1 picks the rewards. With nothing after
        // the -1 the script would open a daily chest instead.
        setGame("rewards", list({-1, key}));
        queueRolls(rolls);
        say("_customEvent_chest");
        return texts(runtime::Dynamic(title()._chestdrop));
    }
    // Reads the live game attribute, while saved() reads the stored copy, so a test can tell a
    // count raised in memory from one already written.
    double count(const std::string& key) { return game("inventory").get(key).asFloat(); }
    runtime::Dynamic saved(const std::string& name) {
        return platform::net::SharedObject::getLocal("mySave")->data().get(name);
    }
    // The reward cards as (x, y, animation), in creation order.
    struct Card {
        double x;
        double y;
        std::string animation;
    };
    std::vector<Card> rewardCards() {
        std::vector<Card> found;
        for (const auto& card : liveOfType("RewardCard")) {
            found.push_back({card->getX(false), card->getY(false), card->getAnimation()});
        }
        return found;
    }
};

// --- Daily chest ---

TEST_F(TitlePagesChestTest, DailyRollsMeetTheirEdges) {
    // The rows start from a baseline of ones, which gives revive, skip5, piercingwave and speed,
    // and move one roll at a time. The relic changes at 50, the skip at 40, 70 and 90, the ability
    // at 6, 11, 15, 19 and 22, the stat at 10, 20 and 30. A count roll of 80 adds a second skip or
    // ability, so those two rows carry one more roll, with a value that tells the two items apart.
    startTitle();
    struct Row {
        const char* name;
        // An initializer_list only points at its numbers. They live as long as rows does because
        // Row is an aggregate filled with braces; with a constructor of its own, Row would be left
        // pointing at numbers that are gone.
        std::initializer_list<double> rolls;
        std::vector<std::string> holds;
    };
    // relic, skip count, skips, ability count, abilities, stat roll, stats.
    const Row rows[] = {
        {"relic 49", {49, 1, 1, 1, 1, 1, 1}, {"revive", "skip5", "piercingwave", "speed"}},
        {"relic 50", {50, 1, 1, 1, 1, 1, 1}, {"magnet", "skip5", "piercingwave", "speed"}},
        {"skip 39", {1, 1, 39, 1, 1, 1, 1}, {"revive", "skip5", "piercingwave", "speed"}},
        {"skip 40", {1, 1, 40, 1, 1, 1, 1}, {"revive", "skip10", "piercingwave", "speed"}},
        {"skip 69", {1, 1, 69, 1, 1, 1, 1}, {"revive", "skip10", "piercingwave", "speed"}},
        {"skip 70", {1, 1, 70, 1, 1, 1, 1}, {"revive", "skip15", "piercingwave", "speed"}},
        {"skip 89", {1, 1, 89, 1, 1, 1, 1}, {"revive", "skip15", "piercingwave", "speed"}},
        {"skip 90", {1, 1, 90, 1, 1, 1, 1}, {"revive", "skip20", "piercingwave", "speed"}},
        {"ability 5", {1, 1, 1, 1, 5, 1, 1}, {"revive", "skip5", "piercingwave", "speed"}},
        {"ability 6", {1, 1, 1, 1, 6, 1, 1}, {"revive", "skip5", "tripleshot", "speed"}},
        {"ability 10", {1, 1, 1, 1, 10, 1, 1}, {"revive", "skip5", "tripleshot", "speed"}},
        {"ability 11", {1, 1, 1, 1, 11, 1, 1}, {"revive", "skip5", "whirlpoolblast", "speed"}},
        {"ability 14", {1, 1, 1, 1, 14, 1, 1}, {"revive", "skip5", "whirlpoolblast", "speed"}},
        {"ability 15", {1, 1, 1, 1, 15, 1, 1}, {"revive", "skip5", "bubbleshield", "speed"}},
        {"ability 18", {1, 1, 1, 1, 18, 1, 1}, {"revive", "skip5", "bubbleshield", "speed"}},
        {"ability 19", {1, 1, 1, 1, 19, 1, 1}, {"revive", "skip5", "explosiveshot", "speed"}},
        {"ability 21", {1, 1, 1, 1, 21, 1, 1}, {"revive", "skip5", "explosiveshot", "speed"}},
        {"ability 22", {1, 1, 1, 1, 22, 1, 1}, {"revive", "skip5", "spreadshot", "speed"}},
        {"stat 9", {1, 1, 1, 1, 1, 1, 9}, {"revive", "skip5", "piercingwave", "speed"}},
        {"stat 10", {1, 1, 1, 1, 1, 1, 10}, {"revive", "skip5", "piercingwave", "firerate"}},
        {"stat 19", {1, 1, 1, 1, 1, 1, 19}, {"revive", "skip5", "piercingwave", "firerate"}},
        {"stat 20", {1, 1, 1, 1, 1, 1, 20}, {"revive", "skip5", "piercingwave", "buffdura"}},
        {"stat 29", {1, 1, 1, 1, 1, 1, 29}, {"revive", "skip5", "piercingwave", "buffdura"}},
        {"stat 30", {1, 1, 1, 1, 1, 1, 30}, {"revive", "skip5", "piercingwave", "regen"}},
        {"skip count 79", {1, 79, 1, 1, 1, 1, 1}, {"revive", "skip5", "piercingwave", "speed"}},
        {"skip count 80", {1, 80, 1, 90, 1, 1, 1, 1}, {"revive", "skip5", "skip20", "piercingwave", "speed"}},
        {"ability count 80",
         {1, 1, 1, 80, 1, 22, 1, 1},
         {"revive", "skip5", "piercingwave", "spreadshot", "speed"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(dailyChest(row.rolls), row.holds);
        // Shows that the chest drew every roll of its row. A roll left over would go to the next
        // chest and shift its results.
        EXPECT_EQ(rollsLeft(), 0u);
        // Runs past the save and the back button, both due by 340 ms, before the next row opens a
        // chest on the same title.
        runFor(400);
    }
}

// The relic is one item; skips and abilities give one each, or two from a count roll of 80. The
// stat roll asks for one stat below 50, two from 50 and three from 80, but the total stops at six.
// With two skips and one ability, a stat roll of 80 gives 1 + 2 + 1 + 2 = 6, so that row queues
// only two stat draws.
TEST_F(TitlePagesChestTest, DailyChestHoldsFourToSixItems) {
    startTitle();
    struct Row {
        const char* name;
        std::initializer_list<double> rolls;
        std::size_t items;
    };
    const Row rows[] = {
        // Two skips and two abilities leave room for exactly one stat, whatever the stat roll.
        {"two and two, stat roll 100", {1, 80, 1, 1, 80, 1, 1, 100, 1}, 6},
        {"one and one, stat roll 80", {1, 1, 1, 1, 1, 80, 1, 1, 1}, 6},
        {"one and one, stat roll 79", {1, 1, 1, 1, 1, 79, 1, 1}, 5},
        {"two and one, stat roll 50", {1, 80, 1, 1, 1, 1, 50, 1, 1}, 6},
        {"two and one, stat roll 80", {1, 80, 1, 1, 1, 1, 80, 1, 1}, 6},
        {"one and one, stat roll 49", {1, 1, 1, 1, 1, 49, 1}, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(dailyChest(row.rolls).size(), row.items);
        EXPECT_EQ(rollsLeft(), 0u);
        runFor(400);
    }
}

TEST_F(TitlePagesChestTest, DailyChestShowsItsHeadingAndNoCard) {
    struct Row {
        const char* name;
        runtime::Dynamic rewards;
    };
    // All three values open a daily chest: a key counts only from index 1 on, so "wave1" at index
    // 0 is passed over, and a value that is no list holds no key.
    const Row rows[] = {
        {"the placeholder alone", list({-1})},
        {"one achievement key", list({"wave1"})},
        {"no list at all", runtime::Dynamic("broken")},
    };
    startTitle();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The drawn texts pile up over the rows, so the heading is measured against the number
        // before this chest.
        const std::size_t before = drawn().size();
        setGame("rewards", row.rewards);
        say("_customEvent_chest");
        // No rolls are queued in this test, so the contents vary and only their range can be
        // checked.
        EXPECT_GE(title()._chestdrop->size(), 4u);
        EXPECT_LE(title()._chestdrop->size(), 6u);
        runFor(400);
        ASSERT_EQ(drawn().size(), before + 1);
        EXPECT_EQ(drawn().back().text, "DAILY REWARDS");
        EXPECT_DOUBLE_EQ(drawn().back().y, 14);
        // Starting half the text width left of 40 centres the heading there. The width is divided
        // by SCALE to bring it to the units of x.
        EXPECT_DOUBLE_EQ(drawn().back().x, 40 - Script::getFont(94)->getTextWidth("DAILY REWARDS") /
                                                    com::vantrel::Engine::SCALE * 0.5);
        EXPECT_TRUE(liveOfType("AchievementCard").empty());
    }
    // Only the last row sets a value that is no list, and its whole run, drop and save included,
    // logs that once.
    EXPECT_EQ(tracesWith("rewards is no list").size(), 1u);
}

// --- Reward chests ---

TEST_F(TitlePagesChestTest, RewardListsPayTheirItemsThenTheirTokensDraws) {
    // Plain items go in first, even where the list names a token before them: "rl2,magnet" gives
    // magnet, then the two draws of rl2.
    startTitle();
    struct Row {
        const char* name;
        std::string key;
        // The draws are indexes into the pools. In the general pool 0 to 3 are the stats, 4 to 9
        // the abilities and 10 to 13 the skips, so 9 is whirlpoolblast and 13 is skip20. The last
        // draw of rl4 is from the relic pool, where 1 is revive.
        std::initializer_list<double> rolls;
        std::vector<std::string> holds;
    };
    // Stat pool "speed,regen,buffdura,firerate"; the general pool starts with it, then the six
    // abilities and the four skips; relic pool "magnet,revive".
    const Row rows[] = {
        {"rl1,skip5", "wave1", {3}, {"skip5", "firerate"}},
        {"rl2,magnet", "rings3", {1, 13}, {"magnet", "regen", "skip20"}},
        {"rl1,rl1", "allstat2", {0, 2}, {"speed", "buffdura"}},
        {"rl3,rl1", "double", {0, 1, 4, 3}, {"speed", "regen", "tripleshot", "firerate"}},
        {"rl4", "score4", {0, 1, 2, 9, 1}, {"speed", "regen", "buffdura", "whirlpoolblast", "revive"}},
        {"items only",
         "eachpower",
         {},
         {"tripleshot", "spreadshot", "piercingwave", "bubbleshield", "explosiveshot", "whirlpoolblast"}},
        {"repeated items", "wave4", {0, 1, 0}, {"skip20", "skip20", "skip20", "speed", "regen", "speed"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(rewardChest(row.key, row.rolls), row.holds);
        EXPECT_EQ(rollsLeft(), 0u);
        runFor(400);
    }
}

TEST_F(TitlePagesChestTest, RewardChestShowsItsAchievementCardAndPaysOneReward) {
    startTitle();
    // Two keys wait, and the chest pays just the one at index 1: score1 leaves the list, and wave1
    // stays for a later chest.
    setGame("rewards", list({-1, "score1", "wave1"}));
    say("_customEvent_chest");
    // The card appears and the key goes between 240 and 260 ms. Until then the list still has its
    // three entries.
    runFor(240);
    EXPECT_TRUE(liveOfType("AchievementCard").empty());
    EXPECT_EQ(game("rewards").length(), 3);
    runFor(20);
    const auto cards = liveOfType("AchievementCard");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]->getX(false), 2);
    EXPECT_EQ(cards[0]->getY(false), 6);
    EXPECT_EQ(cards[0]->getAnimation(), "1");
    EXPECT_EQ(value(cards[0], "ActorEvents_167", "_id").toString(), "score1");
    EXPECT_TRUE(value(cards[0], "ActorEvents_167", "_rew").asBool());
    EXPECT_EQ(texts(game("rewards")), (std::vector<std::string>{"-1", "wave1"}));
    // This makes 460 ms in all. A daily chest has its heading drawn within 400 ms, so none is
    // coming.
    runFor(200);
    EXPECT_FALSE(drawnText("DAILY REWARDS"));
}

TEST_F(TitlePagesChestTest, AWaitingKeyWithoutRewardsPaysNothingButLeaves) {
    startTitle();
    setGame("rewards", list({-1, "nosuch", "wave1"}));
    say("_customEvent_chest");
    // A key with no rewards gives an empty drop but is still taken off the list. Left at index 1,
    // it would keep wave1 from ever being reached.
    EXPECT_TRUE(title()._chestdrop->empty());
    runFor(400);
    EXPECT_EQ(texts(game("rewards")), (std::vector<std::string>{"-1", "wave1"}));
    EXPECT_FALSE(tracesWith("no rewards listed for nosuch").empty());
    EXPECT_TRUE(title()._chest);
}

// --- Save and back button ---

TEST_F(TitlePagesChestTest, SavesOnceAt330WithTheRaisedInventoryAndShortenedRewards) {
    startTitle();
    setGame("rewards", list({-1, "eachpower", "wave1"}));
    // The eachpower reward holds tripleshot once, so the saved count has to be one above this,
    // whatever the title starts with.
    const double before = count("tripleshot");
    say("_customEvent_chest");
    runFor(320);
    // At 320 ms nothing is stored, _chest is down and no button stands. By 340 ms all three have
    // changed.
    EXPECT_TRUE(saved("inventory").isNull());
    EXPECT_FALSE(title()._chest);
    EXPECT_TRUE(liveOfType("TitleButton").empty());
    runFor(20);
    ASSERT_TRUE(saved("inventory").ifMap());
    EXPECT_EQ(saved("inventory").get("tripleshot").asFloat(), before + 1);
    // The paid key is already missing from the saved list, so loading this save does not pay
    // eachpower a second time.
    EXPECT_EQ(texts(saved("rewards")), (std::vector<std::string>{"-1", "wave1"}));
    EXPECT_TRUE(title()._chest);
    const auto buttons = liveOfType("TitleButton");
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->getAnimation(), "back");
    EXPECT_EQ(buttons[0]->getX(false), 32);
    EXPECT_EQ(buttons[0]->getY(false), 118);
}

TEST_F(TitlePagesChestTest, AFailedSaveStillGivesTheBackButton) {
    startTitle();
    platform::net::SharedObject::forgetAll();
    // The folder has to change before the chest comes to save. Linux lets no ordinary directory be
    // made under /proc, so the write fails, and the page still has to raise _chest and show its
    // button.
    platform::net::SharedObject::setFolderOverride("/proc/titlepages-nowhere/");
    dailyChest({1, 1, 1, 1, 1, 1, 1});
    runFor(340);
    EXPECT_TRUE(title()._chest);
    EXPECT_EQ(animationsOf("TitleButton"), (std::vector<std::string>{"back"}));
}

// --- Chest drop ---

TEST_F(TitlePagesChestTest, DropRaisesTheInventoryBeforeAnyCard) {
    startTitle();
    // Three starting points: a count of 2, a text that is no number, and a missing entry. The last
    // two count as 0, so one item makes each of them 1, while two magnets make 2 + 2 = 4.
    game("inventory").set("magnet", 2);
    game("inventory").set("revive", "abc");
    game("inventory").ifMap()->remove("skip5");
    title()._chestdrop =
        std::make_shared<runtime::Array>(runtime::Array{"magnet", "magnet", "skip5", "revive"});
    say("_customEvent_chestdrop");
    // No step has run since the event, so the counts below were raised within it and did not wait
    // for the card delays.
    EXPECT_TRUE(liveOfType("RewardCard").empty());
    EXPECT_EQ(count("magnet"), 4);
    EXPECT_EQ(count("skip5"), 1);
    EXPECT_EQ(count("revive"), 1);
    runFor(260);
    std::vector<std::string> shown;
    for (const Card& card : rewardCards()) {
        shown.push_back(card.animation);
    }
    // The cards appear after random delays, so their order is not fixed and the names are compared
    // sorted.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"magnet", "magnet", "revive", "skip5"}));
}

TEST_F(TitlePagesChestTest, ADropIntoAnInventoryThatIsNoMapAddsNothingButShowsItsCards) {
    startTitle();
    setGame("inventory", list({}));
    title()._chestdrop = std::make_shared<runtime::Array>(runtime::Array{"magnet", "speed"});
    say("_customEvent_chestdrop");
    runFor(260);
    EXPECT_EQ(game("inventory").length(), 0);
    EXPECT_EQ(liveOfType("RewardCard").size(), 2u);
    // The drop holds two items, but the wrong type is logged once, not once per item.
    EXPECT_EQ(tracesWith("inventory is no map").size(), 1u);
}

TEST_F(TitlePagesChestTest, AnEmptyDropPlacesNoCard) {
    startTitle();
    const runtime::Dynamic before = Script::getGameAttribute("inventory");
    // Kept as text, so a change inside the map would show even if before refers to that same map.
    const std::string counts = before.toString();
    title()._chestdrop = std::make_shared<runtime::Array>();
    say("_customEvent_chestdrop");
    runFor(300);
    EXPECT_TRUE(liveOfType("RewardCard").empty());
    EXPECT_EQ(game("inventory").toString(), counts);
}

TEST_F(TitlePagesChestTest, CardsFlyToTheLayoutOfTheirNumber) {
    startTitle();
    struct Row {
        std::size_t cards;
        std::vector<std::pair<double, double>> targets;
    };
    // Up to three cards stand in one row at 53.2, more of them in two rows at 39.2 and 60.2: four
    // as 2 + 2, five as 3 + 2, seven as 4 + 3. Eight fill two rows of three, and the two cards
    // beyond those six places end at (-8, 0).
    const Row rows[] = {
        {1, {{32, 53.2}}},
        {3, {{12, 53.2}, {32, 53.2}, {52, 53.2}}},
        {4, {{18.4, 39.2}, {44.8, 39.2}, {18.4, 60.2}, {44.8, 60.2}}},
        {5, {{12, 39.2}, {32, 39.2}, {52, 39.2}, {18.4, 60.2}, {44.8, 60.2}}},
        {7, {{8, 39.2}, {24, 39.2}, {40, 39.2}, {56, 39.2}, {12, 60.2}, {32, 60.2}, {52, 60.2}}},
        {8, {{12, 39.2}, {32, 39.2}, {52, 39.2}, {12, 60.2}, {32, 60.2}, {52, 60.2}, {-8, 0}, {-8, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cards);
        title()._chestdrop = std::make_shared<runtime::Array>(row.cards, runtime::Dynamic("speed"));
        // Cards appear in index order: delays of 0, 10, 20 ... ms.
        for (std::size_t i = 0; i < row.cards; ++i) {
            queueRolls({0.01 * static_cast<double>(i)});
        }
        say("_customEvent_chestdrop");
        // The last of eight cards starts after 70 ms and flies for 750 ms, so all of them are at
        // rest by now.
        runFor(1100);
        std::vector<std::pair<double, double>> placed;
        // The rounding also lets the exact comparison below work: 18.4 comes back as 184 / 10,
        // which is the same double as the literal.
        for (const Card& card : rewardCards()) {
            // To a tenth of a pixel: the layout's fractions are decimals.
            placed.emplace_back(std::round(card.x * 10) / 10, std::round(card.y * 10) / 10);
        }
        std::vector<std::pair<double, double>> expected = row.targets;
        // Both sides are sorted, so the test fixes the set of places, not which card takes which.
        std::sort(placed.begin(), placed.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(placed, expected);
        // Landed cards stay live. Without recycling them, the next row would count them among its
        // own.
        for (const auto& card : liveOfType("RewardCard")) {
            Script::recycleActor(card);
        }
        step();
    }
}

TEST_F(TitlePagesChestTest, ACardOvershootsBeforeItSettles) {
    startTitle();
    title()._chestdrop = std::make_shared<runtime::Array>(1, runtime::Dynamic("speed"));
    queueRolls({0});
    say("_customEvent_chestdrop");
    step();
    const auto card = liveOfType("RewardCard").at(0);
    // The flight starts at 140 * 0.51 = 71.4, and the tolerance leaves room for the first step of
    // movement. A smaller y is higher up, so the card climbs 18.2 to its target.
    EXPECT_NEAR(card->getY(false), 140 * 0.51, 1.5);
    double highest = 0;
    // 80 steps of 10 ms are 800 ms, just past the end of the flight. While the card is below its
    // target, 53.2 - y is negative and highest stays 0, so only an overshoot raises it.
    for (int i = 0; i < 80; ++i) {
        step();
        highest = std::max(highest, 53.2 - card->getY(false));
    }
    // Elastic out: past the target on the way, at it after 750 ms.
    EXPECT_GT(highest, 0.1);
    EXPECT_NEAR(card->getY(false), 53.2, 1e-9);
}

} // namespace
} // namespace titlepages
