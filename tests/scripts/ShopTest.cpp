/*
 * Drives the between-waves shop through a running game and checks what the player sees, pays and
 * receives. A shout opens the visit; the "vendor" scene behaviour brings the Shopkeeper, speaks
 * its greeting and puts up ShopButton actors, and pressing one leads through a description to a
 * refusal or to confirm and deny. The tests advance the clock in 10 ms steps and read the drawn
 * texts, the logged messages and the behaviours' fields. Offers and prices depend on wave, rings,
 * health and the player's Movement fields, so these are set before the step that reads them. A
 * derived fixture checks the drawn price labels.
 */
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/G.h"
#include "com/vantrel/models/Actor.h"
#include "runtime/Map.h"
#include "scripts/MenuTestSupport.h"

#include <algorithm>
#include <set>

namespace gametest {
namespace {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

class ShopTest : public MenuGameTest {
protected:
    // The defaults let a plain heart sale succeed: health 3 is below the full 5, and 10 rings
    // cover the price of 2 or 3 asked in wave 5.
    void SetUp() override {
        MenuGameTest::SetUp();
        startRunningGame();
        setSceneValue("SceneEvents_0", "_currentwave", 5);
        setSceneValue("SceneEvents_0", "_rings", 10);
        setSceneValue("SceneEvents_0", "_health", 3);
        player = makePlayer();
        stats(3, 3, 3, 2);
        setValue(player, "Movement", "_unlockedpowers", Dynamic::newArray({1}));
    }

    void stats(int speed, int firerate, int regen, int buffdura) {
        setValue(player, "Movement", "_speed", speed);
        setValue(player, "Movement", "_firerate", firerate);
        setValue(player, "Movement", "_regen", regen);
        setValue(player, "Movement", "_buffdura", buffdura);
    }

    double stat(const char* field) const { return value(player, "Movement", field).asFloat(); }
    double run(const char* field) const { return sceneValue("SceneEvents_0", field).asFloat(); }
    std::string vendor(const char* field) const { return sceneValue("vendor", field).toString(); }

    // Notes the step of the shout, so that tests can turn a later step into a time: (step -
    // opened) * 10 ms.
    void openShop() {
        Script::shoutToScene("_customEvent_vendor");
        opened = steps;
    }
    // Opened and waiting in the main menu.
    void openToMenu() {
        openShop();
        // The last line of the greeting comes at 2450 ms, and by 2560 ms the buttons are up.
        runFor(2560);
    }
    // A button's animation name is the key of its offer. Null means that no such button stands,
    // which tests use to check for absence too.
    ActorPtr shopButton(const std::string& key) const {
        for (const ActorPtr& button : liveOfType("ShopButton")) {
            if (button->getAnimation() == key) {
                return button;
            }
        }
        return nullptr;
    }
    std::vector<std::string> buttonKeys() const {
        std::vector<std::string> keys;
        for (const ActorPtr& button : liveOfType("ShopButton")) {
            keys.push_back(button->getAnimation());
        }
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    // A press, and the time for the phrase to go and the answer to come.
    void choose(const std::string& key) {
        const ActorPtr button = shopButton(key);
        // A failed ASSERT leaves only this helper; the calling test goes on, so look at the first
        // failure reported.
        ASSERT_NE(button, nullptr) << key;
        press(button);
        runFor(1000);
    }
    // Leaves the player with enough time after the confirmation for the sale to be done and the
    // main menu to stand again, so purchases can follow one another.
    void buy(const std::string& key) {
        choose(key);
        choose("confirm");
        runFor(1500);
    }
    // Replaces the left offer only in the vendor's field. Set right after openShop it is in time
    // for the first menu; with a menu already standing, it shows from the next one on.
    void sellOnly(const std::string& key) { setValueForScene("vendor", "_button1", key); }
    void setValueForScene(const char* behavior, const char* field, const Dynamic& to) {
        setSceneValue(behavior, field, to);
    }
    Dynamic achievements() const { return attr("achglobalmap"); }
    bool unlocked(const std::string& key) const { return achievements().get(key).asFloat() != 0; }

    ActorPtr player;
    int opened = 0;
};

TEST_F(ShopTest, TheVisitsTimeline) {
    openShop();
    ASSERT_EQ(liveOfType("Shopkeeper").size(), 1u);
    EXPECT_EQ(liveOfType("Shopkeeper")[0]->getX(), 110);
    EXPECT_EQ(liveOfType("Shopkeeper")[0]->getY(), 20);
    runFor(2560);
    // drawnText also finds texts that have since gone, which is why isShown is asked separately
    // below.
    const DrawnText* welcome = drawnText("Welcome Traveler!");
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ((welcome->step - opened) * 10, 750);
    EXPECT_EQ(welcome->y, 44);
    EXPECT_FALSE(isShown("Welcome Traveler!"));
    // The greeting's three lines, 100 ms apart, after the welcome went at 2000 ms.
    std::vector<DrawnText> lines(drawn().end() - 3, drawn().end());
    for (int i = 0; i < 3; ++i) {
        // Each a task started from a task, started from a task: the chain fires at the sum of its delays.
        EXPECT_EQ((lines[static_cast<std::size_t>(i)].step - opened) * 10, 2250 + 100 * i) << i;
        EXPECT_EQ(lines[static_cast<std::size_t>(i)].y, 44 + 8 * i) << i;
    }
    std::set<std::pair<double, double>> places;
    for (const ActorPtr& button : liveOfType("ShopButton")) {
        places.insert({button->getX(), button->getY()});
    }
    // Compared as a set, because the order in which the buttons are created does not matter.
    EXPECT_EQ(places, (std::set<std::pair<double, double>>{{13, 79}, {33, 79}, {53, 79}, {33, 107}}));
    EXPECT_NE(shopButton("goodbye"), nullptr);
    EXPECT_NE(shopButton("heart"), nullptr);
    EXPECT_TRUE(sceneValue("vendor", "_main").asBool());
    // The Shopkeeper has swum to the middle.
    EXPECT_EQ(liveOfType("Shopkeeper")[0]->getX(), 29);
}

TEST_F(ShopTest, TheOffersFollowWhatThePlayerOwnsAndTheRings) {
    struct Row {
        const char* name;
        int speed, firerate, regen, buffdura;
        bool allAbilities;
        int magnet, revive;
        int wave, rings;
        const char* button1;
        const char* button2;
    };
    // A null button means the row does not check that side. The rows come in pairs around a price:
    // 11 rings get no magnet and 12 do; a revive needs 14 rings in wave 5 and 17 in wave 12.
    const Row rows[] = {
        {"stats full", 6, 6, 6, 4, false, 0, 0, 5, 10, "no", nullptr},
        {"all abilities, 11 rings", 3, 3, 3, 2, true, 0, 0, 5, 11, nullptr, "no"},
        {"all abilities, 12 rings", 3, 3, 3, 2, true, 0, 0, 5, 12, nullptr, "magnet"},
        {"revive at 14 in wave 5", 3, 3, 3, 2, true, 1, 0, 5, 14, nullptr, "revive"},
        {"no revive at 13 in wave 5", 3, 3, 3, 2, true, 1, 0, 5, 13, nullptr, "no"},
        {"revive at 17 in wave 12", 3, 3, 3, 2, true, 1, 0, 12, 17, nullptr, "revive"},
        {"no revive at 16 in wave 12", 3, 3, 3, 2, true, 1, 0, 12, 16, nullptr, "no"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        stats(row.speed, row.firerate, row.regen, row.buffdura);
        // The owned list mixes whole numbers, a text and a fraction, so ownership has to be
        // recognised by value and not by kind.
        setValue(player, "Movement", "_unlockedpowers",
                 row.allAbilities ? Dynamic::newArray({1, "2", 3, 4.0, 5, 6, 7}) : Dynamic::newArray());
        setValue(player, "Movement", "_magnet", row.magnet);
        setValue(player, "Movement", "_revive", row.revive);
        setSceneValue("SceneEvents_0", "_currentwave", row.wave);
        setSceneValue("SceneEvents_0", "_rings", row.rings);
        openToMenu();
        if (row.button1) {
            EXPECT_EQ(vendor("_button1"), row.button1);
        }
        if (row.button2) {
            EXPECT_EQ(vendor("_button2"), row.button2);
        }
        // An offer of "no" gets no button. With the left side empty and the middle filled, 4 - 1 -
        // 0 = 3 buttons stand.
        const bool leftEmpty = vendor("_button1") == "no";
        const bool middleEmpty = vendor("_button2") == "no";
        EXPECT_EQ(liveOfType("ShopButton").size(), 4u - leftEmpty - middleEmpty);
        const Dynamic cost = sceneValue("vendor", "_cost");
        EXPECT_EQ(cost.get("revive").asInt(), row.wave < 10 ? 14 : 17);
        // The heart's price varies within a range of two, so only its bounds are checked: 2 to 3
        // before wave 10, 3 to 4 from then on.
        const int heart = cost.get("heart").asInt();
        EXPECT_GE(heart, row.wave < 10 ? 2 : 3);
        EXPECT_LE(heart, row.wave < 10 ? 3 : 4);
        // The rows share one run. Clearing the keeper, the buttons and the menu flag keeps this
        // visit out of the next row's count.
        Script::recycleActor(liveOfType("Shopkeeper")[0]);
        for (const ActorPtr& button : liveOfType("ShopButton")) {
            Script::recycleActor(button);
        }
        setSceneValue("vendor", "_main", false);
    }
}

TEST_F(ShopTest, RefusalsAndTheConfirmation) {
    // Full health: the heart is described and priced like any offer, but a refusal follows in
    // place of the confirmation.
    setSceneValue("SceneEvents_0", "_health", 5);
    openToMenu();
    choose("heart");
    EXPECT_TRUE(drawnText("Heart") && drawnText("Restores 1 Health"));
    const int heart = sceneValue("vendor", "_cost").get("heart").asInt();
    EXPECT_NE(drawnText("Costs " + std::to_string(heart) + " rings"), nullptr);
    runFor(1500);
    EXPECT_NE(drawnText("You're full"), nullptr);
    EXPECT_NE(drawnText("on hearts!"), nullptr);
    runFor(1500);
    // After a refusal the menu comes back. Only the middle place may be empty, as stats of 3 leave
    // something to sell on the left.
    ASSERT_EQ(liveOfType("ShopButton").size(), 4u - (vendor("_button2") == "no"));
    // A price equal to the rings is affordable; one ring short is refused.
    setSceneValue("SceneEvents_0", "_health", 3);
    setSceneValue("SceneEvents_0", "_rings", heart);
    choose("heart");
    ASSERT_NE(shopButton("deny"), nullptr);
    EXPECT_EQ(shopButton("deny")->getX(), 13);
    EXPECT_EQ(shopButton("deny")->getY(), 91);
    EXPECT_EQ(shopButton("confirm")->getX(), 53);
    choose("deny");
    runFor(500);
    // Denying costs nothing, even though the rings would have been enough.
    EXPECT_EQ(run("_rings"), heart);
    EXPECT_NE(shopButton("heart"), nullptr);
    // With a price of 2 this leaves 1 ring, and no confirm button may come up.
    setSceneValue("SceneEvents_0", "_rings", heart - 1);
    choose("heart");
    EXPECT_EQ(shopButton("confirm"), nullptr);
    runFor(1000);
    EXPECT_NE(drawnText("enough rings"), nullptr);
    EXPECT_TRUE(drawnText("You don't have") && drawnText("for that!"));
}

TEST_F(ShopTest, AHeartInWaveTwelve) {
    setSceneValue("SceneEvents_0", "_currentwave", 12);
    setSceneValue("SceneEvents_0", "_health", 4);
    setSceneValue("SceneEvents_0", "_rings", 10);
    openToMenu();
    Dynamic cost = sceneValue("vendor", "_cost");
    // The Dynamic refers to the vendor's own map, so setting it here fixes the price the sale will
    // use: 10 - 3 leaves 7 rings.
    cost.set("heart", 3);
    clearMessages();
    buy("heart");
    EXPECT_EQ(run("_rings"), 7);
    EXPECT_EQ(run("_health"), 5);
    EXPECT_EQ(effects("pickup1"), 1u);
    std::vector<double> icons;
    for (const ActorPtr& icon : liveOfType("HeartIcon")) {
        icons.push_back(icon->getX());
        // One icon is made, for the heart just gained, and its _id is the new health, 4 + 1 = 5.
        EXPECT_EQ(value(icon, "ActorEvents_11", "_id").asInt(), 5);
    }
    EXPECT_EQ(icons, std::vector<double>{33});
    // The price is drawn anew after a sale, within the range for waves from 10 on.
    const int next = sceneValue("vendor", "_cost").get("heart").asInt();
    EXPECT_GE(next, 3);
    EXPECT_LE(next, 4);
    // Back in the main menu with the heart still offered.
    EXPECT_NE(shopButton("heart"), nullptr);
}

TEST_F(ShopTest, GoodbyeSendsTheShopkeeperOffAndTheNextWaveStarts) {
    openToMenu();
    // Held here because a recycled Shopkeeper no longer turns up among the live actors, and its
    // flag is read at the end.
    const ActorPtr keeper = liveOfType("Shopkeeper")[0];
    choose("goodbye");
    EXPECT_NE(drawnText("Shall I be"), nullptr);
    // Leaving is free, so the line with the price is left out.
    EXPECT_EQ(drawnText("Costs 0 rings"), nullptr);
    clearMessages();
    press(shopButton("confirm"));
    runFor(1000);
    EXPECT_TRUE(messagesWith("shout _customEvent_wave").empty());
    // The wave is called between 1000 and 1700 ms after the confirmation, once, while the keeper
    // is still on the way out; the keeper is gone by 3200 ms.
    runFor(700);
    EXPECT_EQ(messagesWith("shout _customEvent_wave").size(), 1u);
    EXPECT_FALSE(keeper->recycled);
    runFor(1500);
    EXPECT_TRUE(keeper->recycled);
    EXPECT_EQ(run("_rings"), 10);
}

// Departs: a run that ended while the shop stood does not start a wave on the game-over screen.
TEST_F(ShopTest, NoWaveAfterTheGameOver) {
    openToMenu();
    choose("goodbye");
    press(shopButton("confirm"));
    // Stops short of the moment the wave is due, so the run ends while that call is still pending.
    runFor(500);
    setSceneValue("SceneEvents_0", "_game", false);
    runFor(3000);
    EXPECT_TRUE(messagesWith("_customEvent_wave").empty());
}

TEST_F(ShopTest, TheAchievementsOfASale) {
    const auto locked = [this](std::initializer_list<const char*> keys) {
        // The handle shares the attribute's map, so these writes lock the achievements for the
        // game itself.
        Dynamic map = attr("achglobalmap");
        for (const char* key : keys) {
            map.set(key, 0);
        }
    };
    ASSERT_TRUE(attr("achglobalmap").isMap());
    locked({"stat6", "bothrelic", "allstat2", "allstat3", "allpower", "eachpower", "maxstat"});
    setSceneValue("SceneEvents_0", "_rings", 100);
    // buffdura 4 with the rest at 5 or less: no stat6.
    stats(5, 5, 5, 3);
    openShop();
    // After the shout and before the buttons appear, so the first menu already sells it.
    sellOnly("buffdura");
    runFor(2560);
    buy("buffdura");
    EXPECT_EQ(stat("_buffdura"), 4);
    EXPECT_FALSE(unlocked("stat6"));
    EXPECT_TRUE(unlocked("allstat2"));
    EXPECT_FALSE(unlocked("allstat3")) << "tested from the next sale only";
    sellOnly("speed");
    // The offer shows at the next main menu.
    choose("heart");
    // Opening the heart and denying it is a free way round to a fresh menu. It needs health below
    // 5 and enough rings, or a refusal would come without a deny button.
    choose("deny");
    runFor(500);
    buy("speed");
    EXPECT_EQ(stat("_speed"), 6);
    EXPECT_TRUE(unlocked("stat6"));
    EXPECT_TRUE(unlocked("allstat3"));
    EXPECT_EQ(sceneValue("SceneEvents_0", "_achtext1").toString(), "allstat3");
}

TEST_F(ShopTest, RelicsAndAbilities) {
    Dynamic map = attr("achglobalmap");
    map.set("bothrelic", 0);
    map.set("eachpower", 0);
    Dynamic total = Dynamic::newMap();
    total.set("powers", "");
    setAttr("total", total);
    setSceneValue("SceneEvents_0", "_rings", 100);
    // One relic is already owned, so buying the magnet completes the pair.
    setValue(player, "Movement", "_revive", 1);
    openToMenu();
    setSceneValue("vendor", "_button2", "magnet");
    choose("heart");
    choose("deny");
    runFor(500);
    buy("magnet");
    EXPECT_EQ(stat("_magnet"), 1);
    EXPECT_TRUE(unlocked("bothrelic"));
    // A sold relic leaves its place empty.
    EXPECT_EQ(vendor("_button2"), "no");
    // Five abilities recorded from earlier runs; a repeat is not recorded; the sixth new one unlocks.
    total.set("powers", ",doubleshot,tripleshot,spreadshot,piercingwave,explosiveshot");
    for (const char* ability : {"doubleshot", "bubbleshield", "whirlpoolblast"}) {
        setSceneValue("vendor", "_button2", ability);
        choose("heart");
        choose("deny");
        runFor(500);
        buy(ability);
    }
    // doubleshot was on record already and bubbleshield is the sixth. whirlpoolblast, bought after
    // the unlock, is not added.
    EXPECT_EQ(attr("total").get("powers").toString(),
              ",doubleshot,tripleshot,spreadshot,piercingwave,explosiveshot,bubbleshield");
    EXPECT_TRUE(unlocked("eachpower"));
    // A bought ability joins the owned list as its number and is selected.
    const Dynamic owned = value(player, "Movement", "_unlockedpowers");
    // The starting ability plus three bought ones. Index 2 is the second purchase, bubbleshield,
    // stored as the whole number 5; the last one, 7, is the selected power.
    ASSERT_EQ(owned.length(), 4);
    EXPECT_TRUE(owned.at(2).isInt());
    EXPECT_EQ(owned.at(2).asInt(), 5);
    EXPECT_EQ(stat("_power"), 7);
}

TEST_F(ShopTest, TheShopkeeperSoundsUntilRecycled) {
    clearMessages();
    openShop();
    // Just past the third sound, due at 7000 ms.
    runFor(7050);
    std::vector<int> times;
    for (const std::string& entry : messagesWith("_customBlock_effect vendorsound")) {
        // A log entry starts with its step number, and stoi stops at the first character after it.
        times.push_back((std::stoi(entry) - opened) * 10);
    }
    ASSERT_EQ(times.size(), 3u);
    EXPECT_EQ(times[0], 0);
    EXPECT_NEAR(times[1], 3500, 10);
    EXPECT_NEAR(times[2], 7000, 10);
    Script::recycleActor(liveOfType("Shopkeeper")[0]);
    // Longer than the 3500 ms between sounds, so a fourth would have been heard if the repetition
    // had survived.
    runFor(4000);
    EXPECT_EQ(messagesWith("vendorsound").size(), 3u);
}

TEST_F(ShopTest, APausedShopWaitsAndGoesOn) {
    openShop();
    runFor(2560);
    const ActorPtr heart = shopButton("heart");
    ASSERT_NE(heart, nullptr);
    engine->pause();
    clearMessages();
    // A press during the pause must be dropped, not kept: after the real press below, exactly one
    // action is counted.
    press(heart);
    runFor(2000);
    EXPECT_TRUE(messagesWith("_customEvent_action").empty());
    engine->unpause();
    // Holding the button over it is no press.
    com::vantrel::Engine::invokeListeners2(heart->mouseOverListeners, 4);
    runFor(100);
    EXPECT_TRUE(messagesWith("_customEvent_action").empty());
    press(heart);
    runFor(1000);
    EXPECT_EQ(messagesWith("say vendor _customEvent_action").size(), 1u);
    EXPECT_NE(drawnText("Restores 1 Health"), nullptr);
}

TEST_F(ShopTest, PausingMidWelcomeHoldsTheDialogue) {
    openShop();
    runFor(1000);
    engine->pause();
    // Without the pause the welcome would have gone 1000 ms into this wait.
    runFor(3000);
    EXPECT_TRUE(isShown("Welcome Traveler!"));
    engine->unpause();
    // 1000 ms before the pause and 1600 after it make 2600 ms of shop time, enough for the
    // greeting and the buttons.
    runFor(1600);
    EXPECT_FALSE(isShown("Welcome Traveler!"));
    EXPECT_FALSE(liveOfType("ShopButton").empty());
}

} // namespace
} // namespace gametest

namespace gametest {
namespace {

class ShopPriceLabelsTest : public ShopTest {
protected:
    // Draws one frame and looks among the cached strings for a key beginning with the price, for
    // example "72:13:". The colon keeps 7 from matching 72. Checks for absence use a price not
    // drawn before, so that an entry from an earlier frame cannot answer for it.
    bool drawnPrice(int price) {
        engine->draw();
        const std::string prefix = std::to_string(price) + ":13:";
        for (const std::string& key : com::vantrel::graphics::G::drawnStringCacheKeys()) {
            if (key.rfind(prefix, 0) == 0) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(ShopPriceLabelsTest, PricesShowUnderTheOffersOnlyInTheRunningMainMenu) {
    openShop();
    runFor(2000);
    Dynamic cost = sceneValue("vendor", "_cost");
    // Even the leave button gets a price here, to show that its label is held back and not just
    // empty.
    cost.set("goodbye", 71);
    cost.set("heart", 72);
    EXPECT_FALSE(drawnPrice(72)) << "not before the main menu";
    runFor(560);
    EXPECT_TRUE(drawnPrice(72));
    EXPECT_FALSE(drawnPrice(71)) << "the leave button has no price";
    engine->pause();
    cost.set("heart", 73);
    EXPECT_FALSE(drawnPrice(73));
    engine->unpause();
    // No step has run since the price changed: the label reads the vendor's map at the moment of
    // drawing.
    EXPECT_TRUE(drawnPrice(73));
    setSceneValue("SceneEvents_0", "_totitledebug", true);
    cost.set("heart", 74);
    EXPECT_FALSE(drawnPrice(74));
}

} // namespace
} // namespace gametest
