/*
 * Tests the title's achievements: ordering the record map into a list, judging whether a record is
 * done, and laying out a page of cards with its buttons and labels. Records go into the
 * `achglobalmap` game attribute, an event is said, and the engine runs while the page is built in
 * stages, so the length of each run decides what can be checked. Results are read from the live
 * actors, the draw log and the two style lists. A test that says an event has to call startTitle
 * first.
 */
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Font.h"
#include "scripts/TitlePagesTest.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace titlepages {
namespace {

using com::vantrel::behavior::Script;
using scripts::Design_55_55_title;

class TitlePagesAchievementsTest : public TitlePagesTest {
protected:
    // The live cards, top to bottom, as (id, x, y, animation).
    struct Card {
        std::string id;
        double x;
        double y;
        std::string animation;
    };
    std::vector<Card> cards() {
        std::vector<Card> found;
        for (const auto& card : liveOfType("AchievementCard")) {
            found.push_back({value(card, "ActorEvents_167", "_id").toString(), card->getX(true),
                             card->getY(true), card->getAnimation()});
        }
        // The engine's order of live actors is not the layout order. The cards of a page share one
        // x and differ in y, so y alone sorts them.
        std::sort(found.begin(), found.end(), [](const Card& a, const Card& b) { return a.y < b.y; });
        return found;
    }
    // Changes the map that the attribute holds, so the title sees the record without a call to
    // setGame.
    void record(const std::string& key, const runtime::Dynamic& value) {
        game("achglobalmap").set(key, value);
    }
    // Width of a text in font 13, divided by SCALE to be in the same units as the drawn positions.
    static double font13(const std::string& text) {
        return Script::getFont(13)->getTextWidth(text) / com::vantrel::Engine::SCALE;
    }
};

// --- Achievement check ---

TEST_F(TitlePagesAchievementsTest, CheckPutsTheAchievedFirstAndLeavesFractionsOut) {
    startTitle();
    struct Row {
        const char* name;
        std::vector<std::pair<std::string, runtime::Dynamic>> records;
        std::vector<std::string> expected;
    };
    // Two passes over the map build the list, and each keeps the map's order. True goes with the
    // times, false with the zeros, and the text "3" is read as a number. So a and c come first and
    // b after them, while "no" and -2, like 0.5, are in neither pass.
    const std::vector<Row> rows = {
        {"times then zeros, in map order",
         {{"wave1", 1700000000000.0}, {"score1", 0}, {"rings1", 1700000000000.0}},
         {"wave1", "rings1", "score1"}},
        {"a fraction is in neither pass", {{"wave1", 0.5}, {"score1", 0}}, {"score1"}},
        {"flags and texts", {{"a", true}, {"b", false}, {"c", "3"}, {"d", "no"}, {"e", -2}}, {"a", "c", "b"}},
        {"an empty map", {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        runtime::Dynamic records = runtime::Dynamic::newMap();
        for (const auto& [key, value] : row.records) {
            records.set(key, value);
        }
        setGame("achglobalmap", records);
        say("_customEvent_achievementcheck");
        EXPECT_EQ(texts(runtime::Dynamic(title()._achievementslist)), row.expected);
    }
}

TEST_F(TitlePagesAchievementsTest, CheckOfANonMapLeavesAnEmptyListAndTraces) {
    startTitle();
    setGame("achglobalmap", "broken");
    say("_customEvent_achievementcheck");
    // The list must exist even when there is nothing to put in it, and the next line dereferences
    // it.
    ASSERT_NE(title()._achievementslist, nullptr);
    EXPECT_TRUE(title()._achievementslist->empty());
    EXPECT_FALSE(tracesWith("achglobalmap is no map").empty());
}

// --- The done test ---

TEST_F(TitlePagesAchievementsTest, DoneTestReadsNumbersFlagsAndTexts) {
    struct Row {
        const char* name;
        runtime::Dynamic record;
        bool done;
    };
    const Row rows[] = {
        {"zero", 0, false},
        {"a time", 1700000000000.0, true},
        {"the text 3", "3", true},
        {"true", true, true},
        {"the text no", "no", false},
        {"false", false, false},
        {"missing", runtime::Dynamic(), false},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), false},
        {"negative", -5, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Design_55_55_title::isAchievementDone(row.record), row.done);
    }
}

// --- Achievements pages ---

TEST_F(TitlePagesAchievementsTest, PageZeroPlacesItsSixCardsTopToBottom) {
    startTitle();
    title()._achpage = 0;
    say("_customEvent_achievements");
    // By 210 ms the cards and buttons are in place, which is all this test looks at.
    runFor(210);
    const std::vector<Card> placed = cards();
    const std::vector<std::string> keys = {"wave1",      "score1",      "rings1",
                                           "wavetotal1", "scoretotal1", "ringstotal1"};
    ASSERT_EQ(placed.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(placed[i].id, keys[i]);
        EXPECT_EQ(placed[i].x, 2);
        // Cards are 20 apart, so the six stand at y 2, 22, 42, 62, 82 and 102, above the buttons
        // at 123.
        EXPECT_EQ(placed[i].y, 2 + 20.0 * static_cast<double>(i));
    }
    EXPECT_EQ(animationsOf("TitleButton").size(), 3u);
    std::vector<std::pair<double, std::string>> buttons;
    for (const auto& button : liveOfType("TitleButton")) {
        buttons.emplace_back(button->getX(true), button->getAnimation());
        EXPECT_EQ(button->getY(true), 123);
    }
    // Pairs sort by their first member, so the buttons are compared from left to right, in
    // whatever order they were made.
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(buttons,
              (std::vector<std::pair<double, std::string>>{{9, "return"}, {33, "back"}, {57, "advance"}}));
}

TEST_F(TitlePagesAchievementsTest, DoneCardsShowTheDoneLookAndStyle) {
    startTitle();
    record("wave1", 0);
    record("score1", 1700000000000.0);
    record("rings1", "3");
    record("wavetotal1", "no");
    record("scoretotal1", true);
    record("ringstotal1", false);
    title()._achpage = 0;
    say("_customEvent_achievements");
    runFor(250);
    const std::vector<Card> placed = cards();
    ASSERT_EQ(placed.size(), 6u);
    // In card order from the top: score1, rings1 and scoretotal1 count as done through a time, a
    // numeric text and a true flag.
    const std::vector<bool> done = {false, true, true, false, true, false};
    for (std::size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(placed[i].id);
        EXPECT_EQ(placed[i].animation == "1", done[i]);
    }
    // "wave1" is "Just Under,the Surface", "score1" "Novice,Dolphin", "rings1" "Buy Something, Nice" (the
    // space stays), "scoretotal1" "Fresh Dolphin".
    // The cards are labelled in the engine's order, each card's lines together.
    std::vector<std::string> doneLines = styleList("_drawachieve");
    std::vector<std::string> notDoneLines = styleList("_drawachieveblue");
    std::sort(doneLines.begin(), doneLines.end());
    std::sort(notDoneLines.begin(), notDoneLines.end());
    // " Nice" comes first because a space sorts before the letters. The five lines here and the
    // six below make up the eleven texts of the page.
    EXPECT_EQ(doneLines,
              (std::vector<std::string>{" Nice", "Buy Something", "Dolphin", "Fresh Dolphin", "Novice"}));
    EXPECT_EQ(notDoneLines, (std::vector<std::string>{"Ancient", "Just Under", "Ring Metal", "Traveler",
                                                      "Welcome", "the Surface"}));
}

TEST_F(TitlePagesAchievementsTest, TitleLinesStandAroundTheCardsCentre) {
    startTitle();
    title()._achpage = 0;
    say("_customEvent_achievements");
    runFor(250);
    // Card 0 (y 2, centre 11) has two lines; card 4 ("Fresh Dolphin", y 82, centre 91) one.
    const auto first = drawnText("Just Under");
    const auto second = drawnText("the Surface");
    const auto single = drawnText("Fresh Dolphin");
    ASSERT_TRUE(first && second && single);
    // The card's centre is at x 2 + 49 = 51, and half the text's width is taken off that. Two
    // lines start 6 above the vertical centre and stand 7 apart, at y 5 and 12; a single line
    // starts 3 above it, at 88.
    EXPECT_DOUBLE_EQ(first->x, 2 + 49 - font13("Just Under") * 0.5);
    EXPECT_DOUBLE_EQ(first->y, 11 - 6);
    EXPECT_DOUBLE_EQ(second->y, 11 - 6 + 7);
    EXPECT_DOUBLE_EQ(single->y, 91 - 3);
    // Labelled once, at 200 ms, and ready at 330 ms.
    EXPECT_EQ(drawn().size(), 11u);
    // At 250 ms the labels are drawn but the page does not take keys yet. The flag goes up only at
    // 330 ms, which the further 100 ms covers.
    EXPECT_FALSE(title()._achievements);
    runFor(100);
    EXPECT_TRUE(title()._achievements);
}

TEST_F(TitlePagesAchievementsTest, APooledCardComesBackInTheNotDoneLook) {
    startTitle();
    record("wave1", 1700000000000.0);
    title()._achpage = 0;
    say("_customEvent_achievements");
    runFor(350);
    for (const auto& card : liveOfType("AchievementCard")) {
        // The cards return to the pool, with the first one still in its done look. The second
        // build may get that same actor back, so it must set the look for cards that are not done
        // as well.
        Script::recycleActor(card);
    }
    step();
    record("wave1", 0);
    say("_customEvent_achievements");
    runFor(350);
    const std::vector<Card> placed = cards();
    ASSERT_EQ(placed.size(), 6u);
    for (const Card& card : placed) {
        EXPECT_NE(card.animation, "1") << card.id;
    }
}

TEST_F(TitlePagesAchievementsTest, APageNumberOffThePagesPlacesOnlyTheButtons) {
    startTitle();
    // The pages end at 11, so 12 and -1 are just outside. Converting 1e300 or NaN to an int is
    // undefined in C++, so the range has to be tested on the double, before any conversion.
    for (double page : {12.0, -1.0, 1e300, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(page);
        title()._achpage = page;
        say("_customEvent_achievements");
        runFor(350);
        EXPECT_TRUE(cards().empty());
        for (const auto& button : liveOfType("TitleButton")) {
            // The buttons are made even without a page, so they are cleared away before the next
            // number is tried.
            Script::recycleActor(button);
        }
    }
    // One trace for each of the four numbers.
    EXPECT_EQ(tracesWith("no achievements page").size(), 4u);
}

} // namespace
} // namespace titlepages
