/*
 * Tests reward cards, the daily chest and achievement cards against the title, game over and run
 * scenes. The base fixture starts the scene and gives the game an inventory map and the title one
 * reward text; the achievement fixture adds its texts, pages and draw lists on top. Scene flags
 * such as _chest, _gameover, _selectone and _game decide what a press or a new card does, so the
 * tests set them before the actor is made or pressed. The results are read from the recorded
 * messages, often with the exact step, and from the changed scene values. Time moves in 10 ms
 * steps.
 */
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/behavior/TimedTask.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Font.h"
#include "runtime/Map.h"
#include "scripts/InterfaceTestSupport.h"

#include <cmath>
#include <limits>

namespace gametest {
namespace {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

// The inventory and texts are put in after the scene has started, and the messages are cleared
// last, so a test begins with an empty record.
class InterfaceRewardsTest : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        startWithStandIns();
        step();
        inventory = Dynamic::newMap();
        setGame("inventory", inventory);
        // The map holds a text for "magnet" alone, so a card of another item finds null and its
        // text comes out as "null".
        setSceneValue("title", "_chestrewardtext", Dynamic::newMap());
        sceneValue("title", "_chestrewardtext").set("magnet", "Rings come to you");
        clearMessages();
    }
    // The animation name is the item a card stands for. It is set right after creation and before
    // a step, in time for what the card decides from it early on.
    ActorPtr reward(const std::string& item, double x = 30, double y = 60) {
        auto made = create("RewardCard", x, y, 0);
        made->switchAnimation(item);
        return made;
    }
    static std::string number(double x) { return Dynamic(x).toString(); }
    // Counts the repeating tasks that still run for one actor. Finished tasks are left out, since
    // they can remain in the list for a while.
    int repeatingTasksOf(const ActorPtr& actor) const {
        int count = 0;
        for (const auto& task : engine->tasks) {
            count += task->actor == actor && task->repeats && !task->done;
        }
        return count;
    }
    // The same map the game attribute holds: a value set here after SetUp is seen by a card, and
    // the card's change can be read back here.
    Dynamic inventory;
};

// --- Reward cards ---

TEST_F(InterfaceRewardsTest, APlacedCardIgnoresPressesAndAFreeOneWithoutFlagsOnlyFlashesAndBursts) {
    const auto placed = reward("speed");
    // An _id that is set marks the card as placed. Slot 0 is a real slot, so 0 must not be taken
    // for "no slot".
    placed->setValue("ActorEvents_127", "_id", 0);
    press(placed);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(placed->bitmapFilters, nullptr);

    const auto free = reward("speed");
    const std::size_t particles = liveOfType("Particle").size();
    press(free);
    EXPECT_EQ(saysTo("soundblocks"), (std::vector<std::string>{"_customBlock_effect bubble1"}));
    // Neither the title nor the game over flag is up, so no reward text is drawn.
    EXPECT_TRUE(saysTo("SceneEvents_0").empty());
    EXPECT_NE(free->bitmapFilters, nullptr);
    runFor(40);
    EXPECT_EQ(free->bitmapFilters, nullptr) << "white for 40 ms";
    // With the 40 ms before it this makes 500 ms, by which time the burst has added its 20
    // particles.
    runFor(460);
    EXPECT_EQ(liveOfType("Particle").size(), particles + 20);
}

TEST_F(InterfaceRewardsTest, OnTheTitleAPressShowsTheRewardTextAndHoldsTheChestFlagOff) {
    // The flag does two jobs: it allows the text, and while a text is showing it is held at false,
    // which blocks a second one.
    setSceneValue("title", "_chest", true);
    const auto card = reward("magnet");
    const auto other = reward("speed");
    press(card);
    const int pressedAt = steps;
    EXPECT_EQ(saysTo("SceneEvents_0"),
              (std::vector<std::string>{"_customBlock_centerit Rings come to you",
                                        "_customBlock_Draw Rings come to you,30," + number(140 * 0.22)}));
    EXPECT_FALSE(Script::asBoolean(sceneValue("title", "_chest")));
    runFor(400);
    clearMessages();
    press(other);
    EXPECT_TRUE(saysTo("SceneEvents_0").empty()) << "no second text while the flag is off";
    // 400 + 260 ms is 66 steps after the press, when the text is taken away.
    runFor(260);
    EXPECT_EQ(stepsOf("say SceneEvents_0 _customBlock_RemoveDraw Rings come to you"),
              (std::vector<int>{pressedAt + 66}));
    // The flag's task is made by the removal, in the same pass.
    while (!Script::asBoolean(sceneValue("title", "_chest"))) {
        step();
    }
    // The flag returns 11 steps after the text has gone, so a new text is possible 770 ms after
    // the press at the earliest.
    EXPECT_EQ(steps, pressedAt + 77);
}

TEST_F(InterfaceRewardsTest, WithBothScreensFlaggedTheTextIsDrawnTwice) {
    setSceneValue("title", "_chest", true);
    setSceneValue("gameover", "_gameover", true);
    // "revive" has no text, so null is drawn. The title's copy comes first, at 140 * 0.22, and the
    // game over copy second, at 140 * 0.18.
    press(reward("revive"));
    EXPECT_EQ(saysTo("SceneEvents_0"),
              (std::vector<std::string>{
                  "_customBlock_centerit null", "_customBlock_Draw null,30," + number(140 * 0.22),
                  "_customBlock_centerit null", "_customBlock_Draw null,30," + number(140 * 0.18)}));
    EXPECT_FALSE(Script::asBoolean(sceneValue("gameover", "_gameover")));
    // Past the 770 ms after which a flag is raised again; both must come back, not just the
    // title's.
    runFor(800);
    EXPECT_TRUE(Script::asBoolean(sceneValue("title", "_chest")));
    EXPECT_TRUE(Script::asBoolean(sceneValue("gameover", "_gameover")));
}

TEST_F(InterfaceRewardsTest, APlacementFillsTheSlotFliesOntoItsCardAndClearsTheFreeCards) {
    // Six free slots, with _selectone asking for a choice and _selectcurrent naming slot 2 as the
    // one to fill.
    setSceneValue("title", "_select", Dynamic::newArray({"no", "no", "no", "no", "no", "no"}));
    setSceneValue("title", "_selectone", true);
    setSceneValue("title", "_selectcurrent", 2);
    setSceneValue("title", "_action", "Pick a stat");
    inventory.set("firerate", 2);
    const auto slot = create("ItemCard", 54, 14, 0);
    slot->switchAnimation("2");
    // Off the whole numbers on purpose: the chosen card must land at 54 and 14, the rounded place
    // of this slot card.
    slot->setXY(54.4, 13.6);
    const auto chosen = reward("firerate");
    const auto free1 = reward("speed", 10, 80);
    const auto free2 = reward("regen", 30, 80);
    runFor(130);
    clearMessages();
    press(chosen);
    const int pressedAt = steps;
    EXPECT_EQ(sceneValue("title", "_select").at(2), Dynamic("firerate"));
    // Placing uses up one of the two held items.
    EXPECT_EQ(inventory.get("firerate"), Dynamic(1.0));
    // The slot index becomes the card's _id. That marks it as placed, and it is why the last press
    // of this test does nothing.
    EXPECT_EQ(chosen->getValue("ActorEvents_127", "_id"), Dynamic(2.0));
    EXPECT_EQ(chosen->getLayerID(), 2);
    EXPECT_FALSE(Script::asBoolean(sceneValue("title", "_selectone")));
    EXPECT_TRUE(engine->isShaking);
    EXPECT_EQ(saysTo("SceneEvents_0"), (std::vector<std::string>{"_customBlock_RemoveDraw Pick a stat"}));
    // Cards that were not chosen are gone after 200 ms. The chosen one survives because it has an
    // _id by now.
    runFor(200);
    EXPECT_FALSE(free1->isAlive());
    EXPECT_FALSE(free2->isAlive());
    EXPECT_TRUE(chosen->isAlive());
    runFor(120);
    // The selection resumes 320 ms after the press, while the list, the inventory and the flag are
    // already changed at the press itself.
    EXPECT_EQ(stepsOf("say title _customEvent_selectresume"), (std::vector<int>{pressedAt + 32}));
    runFor(700);
    EXPECT_NEAR(chosen->getX(), 54, 1e-6);
    EXPECT_NEAR(chosen->getY(), 14, 1e-6);
    // Placed: later presses do nothing.
    clearMessages();
    press(chosen);
    EXPECT_TRUE(messages().empty());
}

TEST_F(InterfaceRewardsTest, APlacementIndexBeforeTheListWritesNothingAndOnePastItsEndFillsTheGap) {
    struct Case {
        double current;
        std::vector<Dynamic> after;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Index 3 on a list of one entry fills 1 and 2 with "no" and puts "magnet" at 3, so the length
    // becomes 4. With -1 or NaN there is no slot to write and the list stays as it was.
    const std::vector<Case> cases{
        {-1, {"no"}},
        {nan, {"no"}},
        {3, {"no", "no", "no", "magnet"}},
    };
    for (const Case& c : cases) {
        // A new list and a raised _selectone for each case, because a placement changes the list
        // and lowers the flag.
        setSceneValue("title", "_select", Dynamic::newArray({"no"}));
        setSceneValue("title", "_selectone", true);
        setSceneValue("title", "_selectcurrent", c.current);
        press(reward("magnet"));
        const Dynamic slots = sceneValue("title", "_select");
        ASSERT_EQ(slots.length(), static_cast<int>(c.after.size())) << c.current;
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            EXPECT_EQ(slots.at(static_cast<int>(i)), c.after[i]) << c.current;
        }
    }
}

TEST_F(InterfaceRewardsTest, OnlyACardCreatedWithAGlitteringItemGlitters) {
    const auto skip = reward("skip20");
    const auto later = reward("speed");
    // By now the cards have decided whether to glitter, so a switch to "skip20" comes too late for
    // the second card.
    runFor(260);
    later->switchAnimation("skip20");
    runFor(500);
    EXPECT_EQ(repeatingTasksOf(skip), 1);
    EXPECT_EQ(repeatingTasksOf(later), 0);
    Script::recycleActor(skip);
    // The repeating task must end with its card; a task that outlived it would go on working for a
    // recycled actor.
    step();
    EXPECT_EQ(repeatingTasksOf(skip), 0);
}

// --- The daily chest ---

class InterfaceChestTest : public InterfaceRewardsTest {
protected:
    ActorPtr chest() { return create("DailyChest", 27, 91, 0); }
};

TEST_F(InterfaceChestTest, AChestTakesAPressOnlyAfter120MillisecondsAndOnAScreenThatShowsIt) {
    const auto early = chest();
    // The title flag is up, so the early press can fail for no other reason than the first 120 ms.
    setSceneValue("title", "_title", true);
    press(early);
    EXPECT_TRUE(messages().empty());
    // Now the time has passed but no screen shows the chest. The press is refused and leaves
    // _delay false, and the next press proves that the chest still answers.
    setSceneValue("title", "_title", false);
    runFor(120);
    press(early);
    EXPECT_TRUE(messages().empty());
    EXPECT_FALSE(Script::asBoolean(early->getValue("ActorEvents_108", "_delay")));
    // A later press still works.
    setSceneValue("title", "_title", true);
    press(early);
    // The title learns what to do from _action, so the value has to be in place along with the
    // event.
    EXPECT_EQ(sceneValue("title", "_action"), Dynamic("chest"));
    EXPECT_EQ(saysTo("title"), (std::vector<std::string>{"_customEvent_action"}));
}

TEST_F(InterfaceChestTest, OnTheGameOverScreenThePressGoesToGameOverEvenWithTheTitleFlagged) {
    setSceneValue("title", "_title", true);
    setSceneValue("gameover", "_gameover", true);
    const auto box = chest();
    runFor(120);
    press(box);
    EXPECT_EQ(saysTo("gameover"), (std::vector<std::string>{"_customEvent_chest"}));
    EXPECT_TRUE(saysTo("title").empty());
    // The game over screen has priority and is told directly by its own event, so the title's
    // _action is not touched.
    EXPECT_TRUE(sceneValue("title", "_action").isNull());
}

TEST_F(InterfaceChestTest, TheOpeningHopsShowsOpenThenSparkleAndGlittersOnce) {
    setSceneValue("title", "_title", true);
    const auto box = chest();
    runFor(120);
    clearMessages();
    // The first eight sparkles at once.
    queueRolls({0, 0, 0, 0, 0, 0, 0, 0});
    press(box);
    EXPECT_EQ(saysTo("soundblocks"), (std::vector<std::string>{"_customBlock_effect chest1"}));
    EXPECT_EQ(box->getAnimation(), "open");
    step();
    EXPECT_EQ(liveOfType("Sparkle").size(), 8u);
    runFor(150);
    // The hop ends one above the 91 the chest was made at, with x unchanged.
    EXPECT_NEAR(box->getY(), 90, 1e-6);
    EXPECT_NEAR(box->getX(), 27, 1e-6);
    // A second press does nothing.
    clearMessages();
    press(box);
    EXPECT_TRUE(messages().empty());
    // The press is now 490 ms back; the next step completes 500 and changes the look. The first
    // eight sparkles lived 200 ms and are gone, so the count of 5 is the new burst alone.
    runFor(330);
    queueRolls({0, 0, 0, 0, 0});
    step();
    EXPECT_EQ(box->getAnimation(), "sparkle");
    EXPECT_EQ(liveOfType("Sparkle").size(), 5u);
    // The glitter's period is started within the task pass, which counts that step.
    runFor(480);
    // The first roll is the number of sparkles, followed by one delay for each of them.
    queueRolls({2, 0, 0});
    step();
    EXPECT_EQ(liveOfType("Sparkle").size(), 2u);
    runFor(490);
    // A count of zero: this round adds no sparkle, and 200 ms later the screen is empty.
    queueRolls({0});
    step();
    runFor(200);
    EXPECT_EQ(liveOfType("Sparkle").size(), 0u);
}

// --- Achievement cards ---

class InterfaceAchievementTest : public InterfaceRewardsTest {
protected:
    void SetUp() override {
        InterfaceRewardsTest::SetUp();
        const Dynamic info = Dynamic::newMap();
        // A backslash separates the parts of an entry, and the first part is the title. Commas
        // inside the title mark its line breaks, so "Just Under,the Surface" gives two lines.
        info.set("surface", "Just Under,the Surface\\Reach wave 5\\Waves");
        info.set("solo", "Alone\\Win\\Runs");
        info.set("three", "A,Bb,Ccc\\x\\y");
        setSceneValue("title", "_achinfo", info);
        // Each string is one page of keys, and its index is the page number. "surface" stands on
        // pages 1 and 2, which lets a test see that the first match wins.
        setSceneValue("title", "_achievementslist",
                      Dynamic::newArray({"solo,three", "x,surface,y", "surface"}));
        for (const char* list : {"_Draw", "_drawachieve", "_drawachieveblue"}) {
            setSceneValue("SceneEvents_0", list, Dynamic::newArray());
        }
    }
    // The key and the reward flag are written after creation, so the card has to read them later;
    // a test must not step before both are set.
    ActorPtr card(const std::string& key, bool reward, double x = 2, double y = 20) {
        auto made = create("AchievementCard", x, y, 2);
        made->setValue("ActorEvents_167", "_id", key);
        made->setValue("ActorEvents_167", "_rew", reward);
        return made;
    }
    // Width of the text in font 13, divided by SCALE to match the units of the card's position.
    static double width(const std::string& text) {
        return Script::getFont(13)->getTextWidth(text) / com::vantrel::Engine::SCALE;
    }
    std::vector<std::string> draws() const {
        std::vector<std::string> found;
        for (const std::string& entry : saysTo("SceneEvents_0")) {
            // Compares the start of the entry, so removals do not match. The prefix with its space
            // is 18 characters long, and what remains is "text,x,y".
            if (entry.rfind("_customBlock_Draw ", 0) == 0) {
                found.push_back(entry.substr(18));
            }
        }
        return found;
    }
};

TEST_F(InterfaceAchievementTest, ATitleSplitsAtCommasIntoLinesCentredOnTheCard) {
    struct Case {
        const char* key;
        std::vector<std::string> lines;
        std::vector<double> offsets;
    };
    // Lines are 7 apart, and the first sits 3 above the centre for each line of the title: -3 for
    // one, -6 and 1 for two, -9, -2 and 5 for three. An unknown key gives the single line "null".
    const std::vector<Case> cases{
        {"surface", {"Just Under", "the Surface"}, {-6, 1}},
        {"solo", {"Alone"}, {-3}},
        {"three", {"A", "Bb", "Ccc"}, {-9, -2, 5}},
        {"unknown", {"null"}, {-3}},
    };
    for (const Case& c : cases) {
        clearMessages();
        sceneValue("SceneEvents_0", "_drawachieve").ifArray()->clear();
        const auto made = card(c.key, true, 2.4, 20);
        const double centre = made->getYCenter();
        runFor(100);
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            // A line is centred 49 to the right of the card's left edge: half its width is taken
            // off to get its start.
            const double x = made->getX(true) + 49 - width(c.lines[i]) / 2;
            expected.push_back(c.lines[i] + "," + number(x) + "," + number(centre + c.offsets[i]));
        }
        EXPECT_EQ(draws(), expected) << c.key;
        // Every line drawn is also entered in _drawachieve, so the counts must agree.
        EXPECT_EQ(sceneValue("SceneEvents_0", "_drawachieve").length(), static_cast<int>(c.lines.size()));
        Script::recycleActor(made);
    }
}

TEST_F(InterfaceAchievementTest, ARunNoticeDrawsFadesAndGoesByItself) {
    setSceneValue("SceneEvents_0", "_game", true);
    // Not a reward card, so its drawing and its departure come from the run flag alone.
    const auto notice = card("solo", false);
    const int madeAt = steps;
    runFor(100);
    EXPECT_EQ(stepsOf("say SceneEvents_0 _customBlock_Draw Alone," + number(2 + 49 - width("Alone") / 2) +
                      "," + number(notice->getYCenter() - 3)),
              (std::vector<int>{madeAt + 10}));
    // With the first 100 ms this makes 1500: the line is removed and its list entry goes with it,
    // before the card itself has faded.
    runFor(1400);
    EXPECT_EQ(stepsOf("say SceneEvents_0 _customBlock_RemoveDraw Alone"), (std::vector<int>{madeAt + 150}));
    EXPECT_EQ(sceneValue("SceneEvents_0", "_drawachieve").length(), 0);
    // At 1710 ms the card is nearly invisible but alive; the next step, the 172nd, removes it.
    runFor(210);
    EXPECT_TRUE(notice->isAlive());
    EXPECT_LT(notice->alpha(), 0.1);
    step();
    EXPECT_FALSE(notice->isAlive());
    EXPECT_EQ(steps, madeAt + 172);
}

TEST_F(InterfaceAchievementTest, ARewardCardDuringARunDrawsItsLinesTwice) {
    setSceneValue("SceneEvents_0", "_game", true);
    card("solo", true);
    runFor(100);
    // The title has one line, but being a reward card and being in a run each lead to a drawing,
    // so the line and its list entry come twice.
    EXPECT_EQ(draws().size(), 2u);
    EXPECT_EQ(sceneValue("SceneEvents_0", "_drawachieve").length(), 2);
}

TEST_F(InterfaceAchievementTest, APressAsksForTheInfoOrThePageThatHoldsTheKey) {
    struct Case {
        bool pages;
        bool reward;
        bool chest;
        const char* key;
        std::vector<std::string> actions;
        Dynamic page;
    };
    // The info needs _achievements; the page jump needs both a reward card and _chest. With
    // everything on, both are asked for, the info first. "surface" is found on page 1, "three" on
    // page 0, and a key on no page still asks for the jump but leaves the page alone.
    const std::vector<Case> cases{
        {true, false, false, "surface", {"achinfo"}, 9}, {false, true, true, "surface", {"goach"}, 1},
        {false, true, true, "nowhere", {"goach"}, 9},    {true, true, true, "three", {"achinfo", "goach"}, 0},
        {false, true, false, "surface", {}, 9},          {false, false, true, "surface", {}, 9},
    };
    for (const Case& c : cases) {
        setSceneValue("title", "_achievements", c.pages);
        setSceneValue("title", "_chest", c.chest);
        // No page has the number 9, so a 9 at the end means that the press did not write a page.
        setSceneValue("title", "_achpage", 9);
        setSceneValue("title", "_achid", Dynamic());
        const auto made = card(c.key, c.reward);
        runFor(20);
        clearMessages();
        std::vector<std::string> actions;
        std::string last;
        // Each action is said right after it is written.
        press(made);
        EXPECT_EQ(saysTo("soundblocks"), (std::vector<std::string>{"_customBlock_effect bubble1"})) << c.key;
        EXPECT_EQ(saysTo("title").size(), c.actions.size()) << c.key;
        if (!c.actions.empty()) {
            // A second action overwrites the first, so what remains is the last one expected.
            EXPECT_EQ(sceneValue("title", "_action"), Dynamic(c.actions.back())) << c.key;
            EXPECT_EQ(sceneValue("title", "_achid"), Dynamic(c.key)) << c.key;
        }
        EXPECT_EQ(sceneValue("title", "_achpage"), Dynamic(Script::asNumber(c.page))) << c.key;
        Script::recycleActor(made);
    }
}

// One function: what "shown" means is the Draw block's answer, which counts a text still waiting to be
// listed.
TEST_F(InterfaceAchievementTest, AKilledCardTakesItsLinesOnlyWhenItsFirstLineIsShownOrPending) {
    const auto removals = [this] {
        std::vector<std::string> found;
        for (const std::string& entry : saysTo("SceneEvents_0")) {
            if (entry.rfind("_customBlock_RemoveDraw ", 0) == 0) {
                found.push_back(entry);
            }
        }
        return found;
    };
    // Gone before the split: nothing to take.
    const auto early = card("surface", true);
    // Recycled before a step was made, so the title is not yet split into lines.
    Script::recycleActor(early);
    EXPECT_TRUE(saysTo("SceneEvents_0").empty());

    const std::vector<std::string> bothLines{"_customBlock_RemoveDraw Just Under",
                                             "_customBlock_RemoveDraw the Surface"};
    // The first line counts as shown if it stands in either list; the two rounds try one list at a
    // time.
    for (const char* list : {"_Draw", "_pendingDraw"}) {
        SCOPED_TRACE(list);
        setSceneValue("SceneEvents_0", "_pendingDraw", Dynamic::newArray());
        const auto shown = card("surface", true);
        runFor(100);
        // Just the first line is listed, yet both must be removed: the first line decides for the
        // whole title.
        sceneValue("SceneEvents_0", list).push("Just Under");
        // The second line now stands in the blue list as well, and the removal has to clear it
        // from there too.
        sceneValue("SceneEvents_0", "_drawachieveblue").push("the Surface");
        clearMessages();
        Script::recycleActor(shown);
        EXPECT_EQ(removals(), bothLines);
        EXPECT_EQ(sceneValue("SceneEvents_0", "_drawachieve").length(), 0);
        EXPECT_EQ(sceneValue("SceneEvents_0", "_drawachieveblue").length(), 0);
        // Emptied so that the second round depends on _pendingDraw alone.
        sceneValue("SceneEvents_0", "_Draw").ifArray()->clear();
    }

    setSceneValue("SceneEvents_0", "_pendingDraw", Dynamic::newArray());
    // Its first line is in neither list, so the card leaves without a removal and its two
    // _drawachieve entries stay.
    const auto hidden = card("surface", true);
    runFor(100);
    clearMessages();
    Script::recycleActor(hidden);
    EXPECT_TRUE(removals().empty());
    EXPECT_EQ(sceneValue("SceneEvents_0", "_drawachieve").length(), 2);
}

} // namespace
} // namespace gametest
