/*
 * Plays the game over with scores from each chest tier and checks the reward title, the number of
 * items and where they come from. The tier test follows the screen in its fixed order: results, a
 * cont press, the chest, the save of the inventory, a second cont press and the end screen. Random
 * rolls are queued just before the chest opens, which makes the draw repeatable. A score without a
 * tier goes straight to the two end buttons, and a chest press there must change nothing.
 */
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "runtime/Map.h"
#include "scripts/MenuTestSupport.h"

#include <map>
#include <set>

namespace gametest {
namespace {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

class GameOverTiersTest : public MenuGameTest {
protected:
    void SetUp() override {
        MenuGameTest::SetUp();
        startRunningGame();
        setSceneValue("SceneEvents_0", "_currentwave", 12);
        setSceneValue("SceneEvents_0", "_totalrings", 40);
    }

    // Keeps the order of the title's list, so items[0] is the first entry in it.
    std::vector<std::string> chestItems() const {
        std::vector<std::string> items;
        const Dynamic list = sceneValue("title", "_chestdrop");
        for (int i = 0; i < list.length(); ++i) {
            items.push_back(list.at(i).toString());
        }
        return items;
    }

    // The inventory's entries, after seeding one item when it is empty.
    std::map<std::string, double> inventory() {
        Dynamic held = attr("inventory");
        // Anything that is not a map is replaced by a new map, which becomes the game attribute
        // before an item is put in.
        if (!held.ifMap()) {
            held = Dynamic::newMap();
            Script::setGameAttribute("inventory", held);
        }
        if (held.ifMap()->size() == 0) {
            held.set("speed", 1);
        }
        // This is a plain copy that later changes to the attribute cannot reach, so one taken
        // before an action can be compared with one taken after it.
        std::map<std::string, double> entries;
        for (const runtime::Map::Entry& entry : *held.ifMap()) {
            entries[entry.key] = Script::asNumber(entry.value);
        }
        return entries;
    }
};

// The chest holds fewest items when the extra roll is 0 and most when it is 1. Every item drawn
// must be in the pool.
struct TierRow {
    int score;
    const char* title;
    int fewest;
    int most;
    std::set<std::string> pool;
};

// The scores stand on both sides of each border: 7500 is still gold and 7501 platinum, 3000 is
// silver and 3001 gold, 1250 is bronze and 1251 silver. 501 is the lowest score with a chest.
const TierRow TIER_ROWS[] = {
    {7501,
     "Platinum Rewards",
     4,
     5,
     {"skip20", "buffdura", "regen", "bubbleshield", "speed", "revive", "firerate"}},
    {7500,
     "Gold Rewards",
     3,
     4,
     {"explosiveshot", "skip15", "regen", "magnet", "buffdura", "firerate", "speed"}},
    {3001,
     "Gold Rewards",
     3,
     4,
     {"explosiveshot", "skip15", "regen", "magnet", "buffdura", "firerate", "speed"}},
    {3000,
     "Silver Rewards",
     2,
     3,
     {"regen", "whirlpoolblast", "spreadshot", "buffdura", "speed", "firerate", "skip10"}},
    {1251,
     "Silver Rewards",
     2,
     3,
     {"regen", "whirlpoolblast", "spreadshot", "buffdura", "speed", "firerate", "skip10"}},
    {1250, "Bronze Rewards", 1, 2, {"firerate", "tripleshot", "piercingwave", "speed", "skip5"}},
    {501, "Bronze Rewards", 1, 2, {"firerate", "tripleshot", "piercingwave", "speed", "skip5"}},
};

// The parameter pairs a tier row with the roll for the extra item, 0 or 1.
class GameOverTierRows : public GameOverTiersTest,
                         public ::testing::WithParamInterface<std::pair<TierRow, int>> {};

TEST_P(GameOverTierRows, TheChestOfTheTier) {
    const TierRow& row = GetParam().first;
    const int extra = GetParam().second;
    setSceneValue("SceneEvents_0", "_gamescore", row.score);
    Script::shoutToScene("_customEvent_gameover");
    runFor(3000 + 1300);
    ASSERT_EQ(liveOfType("GameOverButton").size(), 1u);
    EXPECT_EQ(liveOfType("GameOverButton")[0]->getAnimation(), "cont");
    Script::sayToScene("gameover", "_customEvent_cont");
    runFor(520);
    ASSERT_EQ(liveOfType("DailyChest").size(), 1u);
    // The first cont press takes the rings line away but leaves the score up until the chest is
    // opened.
    EXPECT_FALSE(isShown("Rings Collected: 40"));
    EXPECT_TRUE(isShown("Total Score: " + std::to_string(row.score)));
    // Starting from no inventory, each item drawn must end with a count of exactly 1.
    setAttr("inventory", Dynamic());
    // The extra item, then an index of the first entry at every draw.
    queueRolls({static_cast<double>(extra), 0, 0, 0, 0, 0});
    Script::sayToScene("gameover", "_customEvent_chest");
    EXPECT_TRUE(liveOfType("GameOverBanner").empty());
    EXPECT_FALSE(isShown("Total Score: " + std::to_string(row.score)));
    const DrawnText* title = drawnText(row.title);
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->y, 8.4, 1e-9);
    const std::vector<std::string> items = chestItems();
    EXPECT_EQ(static_cast<int>(items.size()), extra ? row.most : row.fewest);
    // A set drops duplicates, so equal sizes mean that no item was drawn twice, even though each
    // roll asks for the first entry.
    EXPECT_EQ(std::set<std::string>(items.begin(), items.end()).size(), items.size());
    for (const std::string& item : items) {
        EXPECT_EQ(row.pool.count(item), 1u) << item;
        EXPECT_EQ(attr("inventory").get(item).asInt(), 1) << item;
    }
    // The items are in the live inventory at once, but the saved copy follows later: at 1490 ms it
    // still has none of the first item, and at 1510 ms it has one and the button is back.
    runFor(1490);
    EXPECT_EQ(saved("inventory").get(items[0]).asInt(), 0);
    EXPECT_TRUE(liveOfType("GameOverButton").empty());
    runFor(20);
    EXPECT_EQ(saved("inventory").get(items[0]).asInt(), 1);
    ASSERT_EQ(liveOfType("GameOverButton").size(), 1u);
    // A reused button keeps its centre when its animation changes size.
    EXPECT_NEAR(liveOfType("GameOverButton")[0]->getX(), 32, 1);
    EXPECT_NEAR(liveOfType("GameOverButton")[0]->getY(), 117.6, 0.61); // whole pixels when new
    EXPECT_TRUE(sceneValue("gameover", "_ch").asBool());
    // Stage 2: the end screen, with the tier title gone.
    Script::sayToScene("gameover", "_customEvent_cont");
    EXPECT_FALSE(isShown(row.title));
    runFor(700);
    ASSERT_EQ(liveOfType("GameOverBanner").size(), 1u);
    EXPECT_NEAR(liveOfType("GameOverBanner")[0]->getY(), 29.4, 0.41); // whole pixels when new
    EXPECT_NE(drawnText("Title"), nullptr);
    EXPECT_NE(drawnText("Again"), nullptr);
}

// Each tier is run with both values of the extra roll, though not at each of its border scores:
// gold takes 1 at 7500 and 0 at 3001.
INSTANTIATE_TEST_SUITE_P(Tiers, GameOverTierRows,
                         ::testing::Values(std::pair{TIER_ROWS[0], 0}, std::pair{TIER_ROWS[0], 1},
                                           std::pair{TIER_ROWS[1], 1}, std::pair{TIER_ROWS[2], 0},
                                           std::pair{TIER_ROWS[3], 1}, std::pair{TIER_ROWS[4], 0},
                                           std::pair{TIER_ROWS[5], 0}, std::pair{TIER_ROWS[6], 1}),
                         [](const ::testing::TestParamInfo<std::pair<TierRow, int>>& info) {
                             // GoogleTest needs a unique name of letters, digits or underscores
                             // for each parameter, such as Score7501OneMore.
                             return "Score" + std::to_string(info.param.first.score) +
                                    (info.param.second ? "OneMore" : "BaseCount");
                         });

// Departs: a score of exactly 500 takes the end screen, since no tier takes it.
TEST_F(GameOverTiersTest, FiveHundredGetsTheEndScreenWithoutAChest) {
    setSceneValue("SceneEvents_0", "_gamescore", 500);
    Script::shoutToScene("_customEvent_gameover");
    runFor(3000 + 1300);
    const auto buttons = liveOfType("GameOverButton");
    ASSERT_EQ(buttons.size(), 2u);
    for (const ActorPtr& button : buttons) {
        EXPECT_NE(button->getAnimation(), "cont");
    }
    // Even a chest press out of turn draws nothing from an empty pool, and the inventory stays as it was.
    const std::map<std::string, double> before = inventory();
    // With nothing in the inventory, the comparison at the end could not show a lost item.
    ASSERT_FALSE(before.empty());
    clearMessages();
    Script::sayToScene("gameover", "_customEvent_chest");
    runFor(2000);
    EXPECT_TRUE(chestItems().empty());
    EXPECT_TRUE(messagesWith("_customEvent_chestdrop").empty());
    EXPECT_EQ(inventory(), before);
}

} // namespace
} // namespace gametest
