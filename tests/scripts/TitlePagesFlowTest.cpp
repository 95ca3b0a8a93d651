// The pages reached through the title's dispatcher: presses, leaving, and the listing race.
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "platform/system/System.h"
#include "scripts/TitlePagesTest.h"

#include <algorithm>

namespace titlepages {
namespace {

using com::vantrel::behavior::Script;

// The names serve both as actor types and as the keys that a press sends.
const std::vector<std::string> CREATURE_TYPES = {"WiggleSquid", "Clammer", "StarShooter", "Mantaray",
                                                 "Jelly",       "Octopod", "Puffer"};

class TitlePagesFlowTest : public TitlePagesTest {
protected:
    // Steps until the flag is set; false when it never is within the time.
    bool until(const bool& flag, int ms = 3000) {
        // The flag is a reference to the script's own field, read again after each 10 ms step. The
        // loop ends on the very step that raises it, which the race tests below depend on.
        for (int waited = 0; waited < ms && !flag; waited += 10) {
            step();
        }
        return flag;
    }
    // Ordered by height on the page, because the order of live actors need not match it.
    std::vector<std::string> cardIds() {
        std::vector<std::pair<double, std::string>> found;
        for (const auto& card : liveOfType("AchievementCard")) {
            found.emplace_back(card->getY(false), value(card, "ActorEvents_167", "_id").toString());
        }
        std::sort(found.begin(), found.end());
        std::vector<std::string> ids;
        for (const auto& [y, id] : found) {
            ids.push_back(id);
        }
        return ids;
    }
    std::size_t liveCreatures() {
        std::size_t count = 0;
        for (const std::string& type : CREATURE_TYPES) {
            count += liveOfType(type).size();
        }
        return count;
    }
    std::size_t drawsOf(const std::string& text) {
        return static_cast<std::size_t>(std::count_if(
            drawn().begin(), drawn().end(), [&text](const DrawnText& d) { return d.text == text; }));
    }
};

// --- Achievements pages ---

TEST_F(TitlePagesFlowTest, PagesTurnRoundAtBothEnds) {
    startTitle();
    title()._achpage = 0;
    say("_customEvent_achievements");
    ASSERT_TRUE(until(title()._achievements));
    press("return");
    // The pages run from 0 to 11, and the number changes with the press itself: 0 steps back to
    // 11, and 11 steps on to 0.
    EXPECT_EQ(title()._achpage, 11);
    ASSERT_TRUE(until(title()._achievements));
    runFor(250);
    EXPECT_EQ(cardIds(), (std::vector<std::string>{"rings4", "wavetotal4", "scoretotal4", "ringstotal4",
                                                   "flawless4", "flawlesstotal4"}));
    press("advance");
    EXPECT_EQ(title()._achpage, 0);
    ASSERT_TRUE(until(title()._achievements));
    runFor(250);
    EXPECT_EQ(cardIds().front(), "wave1");
}

TEST_F(TitlePagesFlowTest, PressesBeforeThePageStandsDoNothing) {
    startTitle();
    say("_customEvent_achievements");
    // The page stands by 340 ms. Presses at 320 ms are dropped, not kept for later: a delayed
    // achinfo would have opened the detail, which takes 500 ms, within the last wait.
    runFor(320);
    press("advance");
    press("achinfo");
    EXPECT_EQ(title()._achpage, 0);
    runFor(20);
    EXPECT_TRUE(title()._achievements);
    runFor(600);
    EXPECT_FALSE(title()._achievementsinfo);
    EXPECT_EQ(liveOfType("AchievementCard").size(), 6u);
}

// --- Achievement detail ---

TEST_F(TitlePagesFlowTest, DetailBackReturnsToItsPageOrToTheTitle) {
    startTitle();
    title()._achpage = 3;
    title()._achid = "score2";
    say("_customEvent_achievementsinfo");
    ASSERT_TRUE(until(title()._achievementsinfo));
    press("back");
    ASSERT_TRUE(until(title()._achievements));
    runFor(250);
    EXPECT_EQ(cardIds().front(), "manta2");

    // Set by hand to imitate an opening that did not come from an achievements page; _achtotitle
    // then sends back to the title and is cleared on the way.
    title()._achievements = false;
    title()._achtotitle = true;
    say("_customEvent_achievementsinfo");
    ASSERT_TRUE(until(title()._achievementsinfo));
    press("back");
    runFor(340);
    EXPECT_FALSE(title()._achtotitle);
    EXPECT_FALSE(liveOfType("TitleLogo").empty());
    EXPECT_TRUE(until(title()._title));
}

// --- Chest ---

TEST_F(TitlePagesFlowTest, ADueDailyChestOpensOncePer18Hours) {
    struct Row {
        const char* name;
        runtime::Dynamic rewards;
    };
    // Both a list with just the placeholder and an empty one mean that no reward waits, so the
    // press leads to the daily chest.
    const Row rows[] = {{"the placeholder", list({-1})}, {"an emptied list", list({})}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        startTitle();
        setGame("tutorial", true);
        setGame("lastchest", 0);
        setGame("rewards", row.rewards);
        title()._title = true;
        press("chest");
        // The time is stored on the press itself, not when the chest page stands.
        EXPECT_EQ(game("lastchest").asFloat(), platform::system::System::wallClockMs());
        ASSERT_TRUE(until(title()._chest));
        press("back");
        runFor(600);
        EXPECT_FALSE(title()._chest);
        EXPECT_EQ(drawsOf("DAILY REWARDS"), 1u);
        EXPECT_TRUE(until(title()._title, 3000));
        EXPECT_TRUE(liveOfType("DailyChest").empty());
        // Each row needs a fresh game. The final SetUp matches the TearDown that the test
        // framework runs itself.
        TearDown();
        SetUp();
    }
}

// --- About page ---

TEST_F(TitlePagesFlowTest, AboutLinksKeepThePageAndBackTakesItDown) {
    startTitle();
    say("_customEvent_about");
    ASSERT_TRUE(until(title()._about));
    press("website");
    press("gameby");
    press("kofi2");
    press("twitter");
    ASSERT_EQ(opened().size(), 4u);
    // Two keys share one address; the pair is compared so that the test need not spell it out.
    EXPECT_EQ(opened()[0], opened()[1]);
    EXPECT_TRUE(title()._about);
    EXPECT_EQ(liveOfType("TitleButton").size(), 9u);
    press("back");
    EXPECT_FALSE(title()._about);
    runFor(250);
    EXPECT_TRUE(liveOfType("TitleButton").empty());
    EXPECT_EQ(removed(), (std::vector<std::string>{"TIP US", "ON KOFI"}));
    EXPECT_TRUE(onScreen().empty());
}

// --- Statistics page ---

TEST_F(TitlePagesFlowTest, LeavingTheStatisticsRemovesEveryTextAndButton) {
    for (const char* key : {"back", "creatures", "achievements"}) {
        SCOPED_TRACE(key);
        startTitle();
        say("_customEvent_stats");
        ASSERT_TRUE(until(title()._stats));
        press(key);
        runFor(340);
        // At 340 ms the old page must be gone while the next has not yet put up a button, so one
        // check serves all three ways out.
        EXPECT_TRUE(onScreen().empty());
        EXPECT_EQ(removed().size(), 8u);
        EXPECT_TRUE(liveOfType("TitleButton").empty());
        TearDown();
        SetUp();
    }
}

TEST_F(TitlePagesFlowTest, BackFromTheCreaturesReadsTheTotalsAfresh) {
    startTitle();
    game("total").set("rings", 5);
    say("_customEvent_stats");
    ASSERT_TRUE(until(title()._stats));
    press("creatures");
    ASSERT_TRUE(until(title()._creatures));
    game("total").set("rings", 6);
    press("back");
    ASSERT_TRUE(until(title()._stats));
    // The history holds both visits: one draw of each number shows that the second visit read the
    // total again and did not repeat the 5.
    EXPECT_EQ(drawsOf("Rings: 5"), 1u);
    EXPECT_EQ(drawsOf("Rings: 6"), 1u);
    EXPECT_EQ(liveCreatures(), 0u);
}

// --- Creatures page ---

TEST_F(TitlePagesFlowTest, ACreaturePressBefore500DoesNothing) {
    startTitle();
    say("_customEvent_creatures");
    // This is 100 ms short of the page's 500. The long wait after the press shows that it was
    // dropped rather than delayed.
    runFor(400);
    press("Clammer");
    runFor(1200);
    EXPECT_FALSE(title()._creature2);
    EXPECT_FALSE(drawnText("15 Score"));
    EXPECT_TRUE(title()._creatures);
}

TEST_F(TitlePagesFlowTest, APressOverTwoCreaturesOpensTheOneWrittenLast) {
    startTitle();
    say("_customEvent_creatures");
    ASSERT_TRUE(until(title()._creatures));
    // The touch zone sends one action per creature under the press, in the engine's order.
    press("Clammer");
    // No step runs between the two presses, so the later one has to replace the choice of the
    // first.
    press("Jelly");
    ASSERT_TRUE(until(title()._creature2));
    EXPECT_TRUE(title()._jelly);
    EXPECT_FALSE(title()._clam);
    EXPECT_TRUE(drawnText("35 Score"));
}

TEST_F(TitlePagesFlowTest, TheBestiaryBackActsOnlyAfter500) {
    startTitle();
    say("_customEvent_creatures");
    ASSERT_TRUE(until(title()._creatures));
    press("Octopod");
    runFor(900);
    // 900 ms after the press an Octopod is already there but its flag is not up yet, so back does
    // nothing.
    press("back");
    EXPECT_EQ(liveOfType("Octopod").size(), 1u);
    ASSERT_TRUE(until(title()._octo));
    press("back");
    EXPECT_FALSE(title()._creature2);
    EXPECT_FALSE(title()._octo);
    ASSERT_TRUE(until(title()._creatures));
    // Eleven actors for seven types: the page shows some types more than once.
    EXPECT_EQ(liveCreatures(), 11u);
}

// --- Info blurb, rate page and links ---

TEST_F(TitlePagesFlowTest, TheRateButtonDuringTheBlurbOpensTheStore) {
    startTitle();
    say("_customEvent_title");
    ASSERT_TRUE(until(title()._title, 3000));
    press("infoblerb");
    EXPECT_TRUE(title()._blerb);
    runFor(500);
    // The blurb changes _action by itself; no press has asked for rate.
    EXPECT_EQ(title()._action, "rate");
    runFor(500);
    press("rate2");
    ASSERT_EQ(opened().size(), 1u);
    title().openLink("rate2");
    EXPECT_EQ(opened()[0], opened()[1]);
    // Brings the time since the infoblerb press to 500 + 500 + 3,460 = 4,460 ms. The blurb must be
    // gone 700 ms later, by 5,160 ms.
    runFor(3980 - 500 - 20);
    EXPECT_TRUE(title()._blerb);
    runFor(700);
    EXPECT_FALSE(title()._blerb);
    EXPECT_EQ(removed().size(), 4u);
}

TEST_F(TitlePagesFlowTest, RateShowsItsPageAndOpensTheStoreAt2500) {
    startTitle();
    say("_customEvent_title");
    ASSERT_TRUE(until(title()._title, 3000));
    press("rate");
    runFor(740);
    EXPECT_FALSE(drawnText("Rate Our Game!"));
    runFor(10);
    const auto text = drawnText("Rate Our Game!");
    ASSERT_TRUE(text);
    EXPECT_DOUBLE_EQ(text->y, 63);
    // A task scheduled by a task counts down from the step it was made in: the store opens in the step
    // that ends 2,490 or 2,500 ms after the press.
    runFor(1730);
    // 750 + 1,730 = 2,480 ms after the press, just before the earliest step that may open the
    // store.
    EXPECT_TRUE(opened().empty());
    runFor(20);
    EXPECT_EQ(opened().size(), 1u);
    EXPECT_EQ(removed(), (std::vector<std::string>{"Rate Our Game!"}));
    EXPECT_TRUE(until(title()._title, 3000));
}

TEST_F(TitlePagesFlowTest, LinkKeysActWithoutAnyPage) {
    startTitle();
    for (const char* key : {"discord", "kofi2", "kofi", "rate2", "brinehold"}) {
        press(key);
    }
    // No page has been opened here, so these five keys must work whatever the page flags say.
    EXPECT_EQ(opened().size(), 5u);
    // The about page's own links act only on the about page.
    press("twitter");
    EXPECT_EQ(opened().size(), 5u);
}

// --- The listing race: a press on the very step the page is ready ---

class TitlePagesListingRaceTest : public TitlePagesFlowTest {
protected:
    // Delays of 10 ms for the slay's bursts and the removals of the press.
    void queueQuickLeaving() {
        for (int i = 0; i < 20; ++i) {
            queueRolls({0.01});
        }
    }

    void SetUp() override {
        TitlePagesFlowTest::SetUp();
        // Must be set before startTitle, which reads it while clearing the registry. With the real
        // card kept, its own drawing and removing of lines takes part in the race.
        keptClasses = {"scripts.ActorEvents_167", "scripts.ActorEvents_102"};
    }
};

TEST_F(TitlePagesListingRaceTest, APressAsTheDetailStandsLeavesNoText) {
    startTitle();
    game("best").set("score", 12);
    title()._achid = "score2";
    // Button, card, title lines at 200 ms; two description lines; the two bottom lines as late as they
    // come, listed in the step the page stands.
    queueRolls({0, 0, 0.2, 0, 0, 0.098, 0.098});
    say("_customEvent_achievementsinfo");
    ASSERT_TRUE(until(title()._achievementsinfo));
    // An empty queue shows that the page used up all seven delays, as the timing above assumes.
    EXPECT_EQ(rollsLeft(), 0u);

    queueQuickLeaving();
    press("back");
    runFor(300);
    // onScreen also counts pending texts; after 300 ms a text missed by the removal would long
    // have moved into the list.
    EXPECT_EQ(onScreen().size(), 0u) << ::testing::PrintToString(onScreen());
    EXPECT_TRUE(styleList("_drawachieve").empty());
    EXPECT_TRUE(styleList("_drawachieveblue").empty());
}

TEST_F(TitlePagesListingRaceTest, APressAsTheStatisticsStandLeavesNoText) {
    startTitle();
    // The captioned buttons come last, at 330 ms: their captions are listed only at 550 ms.
    queueRolls({0, 0, 0, 0, 0, 0, 0, 0, 0.33, 0.33, 0});
    say("_customEvent_stats");
    ASSERT_TRUE(until(title()._stats));
    // Makes sure the race is real: some texts are drawn but still pending when the press comes.
    EXPECT_GT(onScreen().size(), listed().size());
    queueQuickLeaving();
    press("back");
    runFor(400);
    EXPECT_EQ(onScreen().size(), 0u) << ::testing::PrintToString(onScreen());
}

// The reward chest draws no text of its own: its card's lines are the card's, and the card must take
// them off while they are still pending.
TEST_F(TitlePagesListingRaceTest, APressAsTheRewardChestStandsLeavesNoText) {
    startTitle();
    // A name after the placeholder is a waiting reward, so this opens the reward chest and not the
    // daily one.
    setGame("rewards", list({-1, "score1"}));
    // The card's lines are drawn at 360 ms and listed at 480 ms; the card bursts at 380 ms.
    say("_customEvent_chest");
    ASSERT_TRUE(until(title()._chest));
    // Slower than in the other races: each roll is 50 ms, so that the burst falls between drawing
    // and listing.
    for (int i = 0; i < 20; ++i) {
        queueRolls({0.05});
    }
    press("back");
    runFor(400);
    EXPECT_EQ(onScreen().size(), 0u) << ::testing::PrintToString(onScreen());
    EXPECT_TRUE(styleList("_drawachieve").empty());
}

// --- The tour ---

TEST_F(TitlePagesListingRaceTest, TheTourLeavesNothingBehind) {
    startTitle();
    say("_customEvent_stats");
    ASSERT_TRUE(until(title()._stats));
    press("creatures");
    ASSERT_TRUE(until(title()._creatures));
    // Each type goes from the creatures page to its own page and back, so leftovers of one visit
    // would add up by the end.
    for (const std::string& type : CREATURE_TYPES) {
        SCOPED_TRACE(type);
        press(type);
        ASSERT_TRUE(until(title()._creature2));
        press("back");
        ASSERT_TRUE(until(title()._creatures));
    }
    press("back");
    ASSERT_TRUE(until(title()._stats));
    press("back");
    ASSERT_TRUE(until(title()._title, 4000));
    // Longer than the 120 ms from drawing to listing, so a text that nothing cancelled would show
    // up in listed.
    runFor(500);
    EXPECT_TRUE(listed().empty()) << ::testing::PrintToString(listed());
    EXPECT_TRUE(onScreen().empty());
    EXPECT_EQ(liveCreatures(), 0u);
}

} // namespace
} // namespace titlepages
