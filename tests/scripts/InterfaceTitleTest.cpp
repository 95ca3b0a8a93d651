#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Font.h"
#include "runtime/Map.h"
#include "scripts/InterfaceTestSupport.h"

#include <cmath>

namespace gametest {
namespace {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

class InterfaceTitleTest : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        startSettled();
    }
    // Formats through Dynamic so that expected coordinates are written the same way as numbers in
    // the logged arguments.
    static std::string number(double x) { return Dynamic(x).toString(); }
    static double fontWidth(const std::string& text) {
        // Dividing by SCALE brings the measured text width to the units used for actor positions.
        return Script::getFont(13)->getTextWidth(text) / com::vantrel::Engine::SCALE;
    }
    // The animation name is the button's key: it decides the label and the action handed to the
    // title.
    ActorPtr button(const std::string& key, double x = 33, double y = 40.4) {
        auto made = create("TitleButton", x, y, 0);
        made->switchAnimation(key);
        return made;
    }
    std::vector<std::string> effects() const { return saysTo("soundblocks"); }
};

TEST_F(InterfaceTitleTest, ATitleButtonIgnoresEarlyDisabledAndNonPressStates) {
    const auto early = button("play");
    press(early);
    EXPECT_TRUE(messages().empty()) << "within 120 ms";
    // Past the 120 ms guard, so from here on only the state, and then the disabled behaviour, can
    // explain the silence.
    runFor(120);
    for (int state : {1, 4, 5, -1}) {
        press(early, state);
    }
    early->disableBehavior("ActorEvents_102");
    press(early);
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(sceneValue("title", "_action").isNull());
}

TEST_F(InterfaceTitleTest, ALabelledButtonDrawsItsLabelCentredUnderItsTopAfter100Milliseconds) {
    const auto creatures = button("creatures", 10, 40);
    // A fractional position shows that the rounded y is used: 40.6 becomes 41, and the label is
    // expected at 43.
    creatures->setY(40.6);
    const std::string y = number(creatures->getY(true) + 2);
    runFor(90);
    EXPECT_TRUE(saysTo("SceneEvents_0").empty());
    step();
    // The label is centred on x = 40: a text 20 wide would start at 30.
    const double x = 40 - fontWidth("Creatures") / 2;
    EXPECT_EQ(saysTo("SceneEvents_0"),
              (std::vector<std::string>{"_customBlock_Draw Creatures," + number(x) + "," + y}));
}

TEST_F(InterfaceTitleTest, APressHandsTheKeyToTheTitleAfterTheClick) {
    const auto back = button("back");
    runFor(120);
    press(back);
    EXPECT_TRUE(saysTo("SceneEvents_0").empty()) << "no label";
    EXPECT_EQ(sceneValue("title", "_action"), Dynamic("back"));
    const std::vector<std::string> expected{"say soundblocks _customBlock_effect bubble1",
                                            "say title _customEvent_action"};
    // The step prefixes are cut off because the order of the messages is what counts here: the
    // click first, then the event.
    std::vector<std::string> said;
    for (const std::string& entry : messages()) {
        said.push_back(entry.substr(entry.find(": ") + 2));
    }
    EXPECT_EQ(said, expected);
}

TEST_F(InterfaceTitleTest, AKilledButtonTakesItsLabelOnlyWhileEnabled) {
    const auto enabled = button("achievements");
    const auto disabled = button("leaderboard");
    runFor(120);
    // Both labels have been drawn by now; clearing leaves just what the removal says.
    clearMessages();
    disabled->disableBehavior("ActorEvents_102");
    Script::recycleActor(enabled);
    Script::recycleActor(disabled);
    EXPECT_EQ(saysTo("SceneEvents_0"), (std::vector<std::string>{"_customBlock_RemoveDraw Achievements"}));
}

TEST_F(InterfaceTitleTest, EachSparkStartsItsOwnHalfSecondCycle) {
    const auto sparkling = button("play");
    // Two sparks on one button must give two independent chains, which the paired draws below and
    // the count of two sparkles confirm.
    sparkling->say("ActorEvents_102", "_customEvent_spark");
    sparkling->say("ActorEvents_102", "_customEvent_spark");
    runFor(490);
    // One sparkle each, 100 ms into the cycle.
    queueRolls({1, 0.1, 1, 0.1});
    step();
    runFor(100);
    EXPECT_EQ(liveOfType("Sparkle").size(), 2u);
    // A cycle of none makes nothing.
    runFor(290);
    // One zero for each chain. By the end of the run the two earlier sparkles are gone as well, so
    // the count falls to none.
    queueRolls({0, 0});
    step();
    runFor(300);
    EXPECT_EQ(liveOfType("Sparkle").size(), 0u);
}

// --- Item cards ---

class InterfaceItemCardTest : public InterfaceTitleTest {
protected:
    void SetUp() override {
        InterfaceTitleTest::SetUp();
        // Six slots, where "no" marks an empty one; a filled slot holds the name of its item.
        setSceneValue("title", "_select", Dynamic::newArray({"no", "no", "no", "no", "no", "no"}));
        // The test keeps a handle to the same map that the game attribute holds, so later changes
        // through `inventory` are seen by the cards, and theirs by the test.
        inventory = Dynamic::newMap();
        setGame("inventory", inventory);
    }
    ActorPtr card(const std::string& slot, double x = 30, double y = 40) {
        auto made = create("ItemCard", x, y, 0);
        made->switchAnimation(slot);
        return made;
    }
    // An overlay is itself an ItemCard, told apart by the animation "yes", and its `_id` holds the
    // number of the slot it covers.
    int overlaysOf(double slot) const {
        int count = 0;
        for (const auto& each : liveOfType("ItemCard")) {
            count += each->getAnimation() == "yes" &&
                     Script::asNumber(each->getValue("ActorEvents_131", "_id")) == slot;
        }
        return count;
    }
    Dynamic inventory;
};

TEST_F(InterfaceItemCardTest, ASlotIsAvailableOnlyWhileItsCategorySumsAboveZero) {
    struct Case {
        const char* slot;
        std::vector<std::pair<const char*, Dynamic>> items;
        bool available;
    };
    // The first case sums to 1 - 1 = 0 and is not available. A count given as text still adds up,
    // an item of another category does not count (magnet for slot 4), and the names "7" and "x"
    // match no category.
    const std::vector<Case> cases{
        {"0", {{"regen", 1}, {"speed", -1}}, false},
        {"1", {{"firerate", "2"}}, true},
        {"3", {{"revive", 1}}, true},
        {"4", {{"whirlpoolblast", 1}}, true},
        {"4", {{"magnet", 3}}, false},
        {"5", {{"skip5", 0}, {"skip10", 0}, {"skip15", 0}, {"skip20", 1}}, true},
        {"7", {{"regen", 5}, {"skip20", 5}}, false},
        {"x", {{"regen", 5}}, false},
    };
    for (const Case& c : cases) {
        // Emptied in place: a new map would not be the one the game attribute refers to.
        inventory.ifMap()->clear();
        for (const auto& [key, count] : c.items) {
            inventory.set(key, count);
        }
        const auto slot = card(c.slot);
        // The data has no looks "7" or "x": the name is all the card reads.
        slot->currAnimationName = c.slot;
        runFor(130);
        EXPECT_EQ(Script::asBoolean(slot->getValue("ActorEvents_131", "_boo")), c.available) << c.slot;
        Script::recycleActor(slot);
    }
}

TEST_F(InterfaceItemCardTest, EveryAvailableRunLaysAnOverlayAndAnEmptyRunRemovesThemAll) {
    inventory.set("magnet", 1);
    const auto relic = card("3", 30, 40);
    runFor(130);
    // The first overlay was laid by the card's own run during the 130 ms; this second run adds
    // another on top and does not replace it.
    relic->say("ActorEvents_131", "_customEvent_items");
    EXPECT_EQ(overlaysOf(3), 2);
    // Overlays lie 2 up and 2 left of the card, so (30, 40) gives (28, 38).
    EXPECT_EQ(countAt("ItemCard", 28, 38), 2);
    // Cards of no slot remove nothing.
    const auto none = card("5");
    none->currAnimationName = "7";
    runFor(130);
    none->say("ActorEvents_131", "_customEvent_items");
    EXPECT_EQ(overlaysOf(3), 2);
    inventory.set("magnet", 0);
    relic->say("ActorEvents_131", "_customEvent_items");
    EXPECT_EQ(overlaysOf(3), 0);
}

TEST_F(InterfaceItemCardTest, AFilledSlotShowsItsItemOnARewardCard) {
    sceneValue("title", "_select").setAt(2, "tripleshot");
    // Moved before the 120 ms are over, so the reward card takes the new position, rounded to (30,
    // 41).
    card("2")->setXY(30.4, 40.6);
    runFor(120);
    const auto cards = liveOfType("RewardCard");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]->getAnimation(), "tripleshot");
    EXPECT_EQ(cards[0]->getValue("ActorEvents_127", "_id"), Dynamic(2.0));
    EXPECT_EQ(cards[0]->getLayerID(), 2);
    EXPECT_EQ(cards[0]->getX(true), 30);
    EXPECT_EQ(cards[0]->getY(true), 41);
}

TEST_F(InterfaceItemCardTest, APressOutsideTheSelectionOrOnAnOverlayDoesNothing) {
    sceneValue("title", "_select").setAt(1, "speed");
    const auto slot = card("1");
    runFor(130);
    clearMessages();
    // `_selectscreen` has not been set, so even a filled slot must stay silent and keep its item.
    press(slot);
    EXPECT_TRUE(messages().empty());
    EXPECT_FALSE(engine->isShaking);
    EXPECT_EQ(sceneValue("title", "_select").at(1), Dynamic("speed"));

    setSceneValue("title", "_selectscreen", true);
    inventory.set("regen", 1);
    slot->say("ActorEvents_131", "_customEvent_items");
    // Makes sure that the loop below has an overlay to press; without one it would pass without
    // testing anything.
    ASSERT_EQ(overlaysOf(1), 1);
    clearMessages();
    for (const auto& each : liveOfType("ItemCard")) {
        if (each->getAnimation() == "yes") {
            press(each);
        }
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(InterfaceItemCardTest, WithTheChoiceOfASlotOpenPressingItGoesBackAndAnotherOpensThatOne) {
    struct Case {
        const char* pressed;
        double current;
        const char* event;
    };
    for (const Case& c :
         {Case{"3", 3, "_customEvent_selectresume"}, Case{"1", 1, "_customEvent_selectone"}}) {
        // Set again for each case, because the press clears `_selectone` and may change
        // `_selectcurrent`. Slot 3 is the open one: pressing 3 resumes, pressing 1 moves the
        // choice to 1.
        setSceneValue("title", "_selectone", true);
        setSceneValue("title", "_selectcurrent", 3);
        setSceneValue("title", "_action", "Pick a relic");
        const auto slot = card(c.pressed);
        runFor(130);
        clearMessages();
        press(slot);
        EXPECT_EQ(sceneValue("title", "_selectcurrent"), Dynamic(c.current)) << c.pressed;
        EXPECT_FALSE(Script::asBoolean(sceneValue("title", "_selectone")));
        EXPECT_EQ(saysTo("SceneEvents_0"),
                  (std::vector<std::string>{"_customBlock_RemoveDraw Pick a relic"}));
        const int pressedAt = steps;
        runFor(320);
        EXPECT_TRUE(saysTo("title").empty());
        step();
        // The event is due 330 ms after the press, which is 33 steps: 32 in the silent run and one
        // more.
        EXPECT_EQ(stepsOf(std::string("say title ") + c.event), (std::vector<int>{pressedAt + 33}))
            << c.pressed;
        Script::recycleActor(slot);
    }
}

TEST_F(InterfaceItemCardTest, PressingAFilledSlotReturnsItsItemAndClearsTheScreen) {
    sceneValue("title", "_select").setAt(4, "tripleshot");
    inventory.set("tripleshot", 2);
    setSceneValue("title", "_selectscreen", true);
    setSceneValue("title", "_chestdrop", Dynamic::newArray({"Items", "Pick"}));
    const auto slot = card("4");
    const auto free = create("RewardCard", 10, 10, 0);
    const auto title = create("TitleButton", 50, 10, 0);
    runFor(120);
    ASSERT_EQ(liveOfType("RewardCard").size(), 2u);
    ActorPtr shown;
    // The slot made its own reward card, which is found as the one that is not `free`. The two
    // must be told apart because they leave at different times.
    for (const auto& each : liveOfType("RewardCard")) {
        if (each != free) {
            shown = each;
        }
    }
    clearMessages();
    press(slot);
    const int pressedAt = steps;
    // The item goes back to the stock, 2 + 1 = 3, and its slot reads "no" again.
    EXPECT_EQ(inventory.get("tripleshot"), Dynamic(3.0));
    EXPECT_EQ(sceneValue("title", "_select").at(4), Dynamic("no"));
    EXPECT_FALSE(Script::asBoolean(sceneValue("title", "_selectscreen")));
    EXPECT_EQ(sceneValue("title", "_selectcurrent"), Dynamic(4.0));
    EXPECT_EQ(effects(), (std::vector<std::string>{"_customBlock_effect bubble1"}));
    EXPECT_TRUE(engine->isShaking);
    runFor(200);
    EXPECT_FALSE(free->isAlive()) << "a free card bursts and goes";
    EXPECT_FALSE(title->isAlive()) << "the title buttons go after 200 ms";
    EXPECT_TRUE(shown->isAlive());
    EXPECT_EQ(saysTo("SceneEvents_0").size(), 2u);
    // 200 + 1040 = 1240 ms since the press, one step short of the moment the shown card goes.
    runFor(1040);
    EXPECT_TRUE(shown->isAlive());
    step();
    EXPECT_FALSE(shown->isAlive()) << "gone at 1250 ms";
    EXPECT_EQ(stepsOf("say title _customEvent_selectone"), (std::vector<int>{pressedAt + 33}));
}

TEST_F(InterfaceItemCardTest, ARandomDelayIsCutToWholeMilliseconds) {
    setSceneValue("title", "_selectscreen", true);
    // No sparkles at creation; then the press: 20 particles, the first after 0.4999 s.
    queueRolls({0, 2});
    const auto slot = card("0");
    runFor(130);
    const std::size_t before = liveOfType("Particle").size();
    queueRolls({0.4999});
    for (int i = 1; i < 20; ++i) {
        // Nineteen draws of 0.9 s keep the other particles out of the way, so a single new one is
        // expected at 500 ms.
        queueRolls({0.9});
    }
    press(slot);
    runFor(490);
    // 0.4999 s is 499.9 ms, cut to 499. That is still ahead at 490 ms and is reached in the step
    // to 500 ms.
    EXPECT_EQ(liveOfType("Particle").size(), before);
    step();
    EXPECT_EQ(liveOfType("Particle").size(), before + 1);
}

} // namespace
} // namespace gametest
