/*
 * Drives the title behaviour by key presses and checks which page events it then says, and after
 * how many milliseconds. A test raises a page flag, clears the message log, writes a key and says
 * the action event; it then runs the engine and reads the opened pages back out of the log. Engine
 * time moves in steps of 10 ms, so the expected delays are multiples of ten. The fixture starts
 * the scene once for each test, and the tables whose rows need untouched state tear it down and
 * set it up again in their loops.
 */
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "platform/system/System.h"
#include "scripts/Design_55_55_title.h"
#include "scripts/TitleHost.h"

#include <algorithm>

namespace titletest {
namespace {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

class TitleDispatchTest : public TitleTest {
protected:
    void SetUp() override {
        TitleTest::SetUp();
        startScene();
    }

    // The pages the title opened by name since the last clear, with the ms after `from` at which each came.
    std::vector<std::pair<std::string, int>> opened(int from) const {
        std::vector<std::pair<std::string, int>> pages;
        for (const std::string& entry : messagesWith("say title _customEvent_")) {
            // An entry begins with its step number and a colon. At step 150 with `from` at 1000,
            // the page came 150 * 10 - 1000 = 500 ms after the press.
            const int step = std::stoi(entry.substr(0, entry.find(':')));
            // 13 is the length of "_customEvent_", so what is left is the bare event name.
            const std::string event = entry.substr(entry.find("_customEvent_") + 13);
            if (event != "action") {
                pages.emplace_back(event, step * 10 - from);
            }
        }
        return pages;
    }

    // Returns the time of the press, which is the zero point that opened() needs. The log is
    // cleared after the flag is set and before the key is pressed, so what is read later follows
    // from this key alone.
    int pressOn(const char* flag, const std::string& key) {
        setSceneValue("title", flag, true);
        clearMessages();
        const int at = now();
        press(key);
        return at;
    }
};

using Pages = std::vector<std::pair<std::string, int>>;

// A key that opens no page by name, such as "rate" or an unknown one, still has to drop `_title`
// at once. "infoblerb" opens the page "info" and is the one key in the table that raises `_blerb`.
TEST_F(TitleDispatchTest, TheTitleScreensKeysOpenTheirPagesAfterTheirDelays) {
    struct Row {
        const char* key;
        Pages pages;
    };
    const std::vector<Row> rows = {
        {"stats", {{"stats", 500}}},
        {"about", {{"about", 500}}},
        {"infoblerb", {{"info", 500}}},
        {"chest", {{"chest", 0}}},
        {"rate", {}},
        {"nothing", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        const int at = pressOn("_title", row.key);
        EXPECT_FALSE(title()._title);
        runFor(1000);
        EXPECT_EQ(opened(at), row.pages);
        EXPECT_EQ(title()._blerb, std::string(row.key) == "infoblerb");
        // The rows share one scene, so a `_blerb` left at true by one row could fail the check of
        // the next.
        title()._blerb = false;
    }
}

TEST_F(TitleDispatchTest, OnlyTheFirstSetPageFlagIsHandledAndTheDetailStepsComeFirst) {
    setSceneValue("title", "_chest", true);
    setSceneValue("title", "_about", true);
    // Three page flags are up now, and the press may use up only `_title`. The other two must
    // survive it, and neither may open a page of its own.
    int at = pressOn("_title", "stats");
    EXPECT_FALSE(title()._title);
    EXPECT_TRUE(title()._chest);
    EXPECT_TRUE(title()._about);
    runFor(600);
    EXPECT_EQ(opened(at), (Pages{{"stats", 500}}));

    // Steps 1 and 2 each test their own flag: one press leaves both pages.
    setSceneValue("title", "_chest", false);
    setSceneValue("title", "_about", false);
    setSceneValue("title", "_achievementsinfo", true);
    // With `_achtotitle` false, "back" on the detail leads to the achievements page; with true it
    // would lead to the title.
    setSceneValue("title", "_achtotitle", false);
    setSceneValue("title", "_achpage", 4);
    at = pressOn("_achievements", "back");
    EXPECT_FALSE(title()._achievementsinfo);
    EXPECT_FALSE(title()._achievements);
    runFor(600);
    EXPECT_EQ(opened(at), (Pages{{"achievements", 330}, {"stats", 500}}));
}

// The first press has dropped `_title` and the statistics page opens only at 500 ms, so at 300 ms
// no page is ready to take the second key. The run then goes on to 1000 ms, past the 800 ms at
// which an accepted "about" would have opened its page.
TEST_F(TitleDispatchTest, APressBetweenPagesIsIgnored) {
    const int at = pressOn("_title", "stats");
    runFor(300);
    press("about");
    runFor(700);
    EXPECT_EQ(opened(at), (Pages{{"stats", 500}}));
}

TEST_F(TitleDispatchTest, TheAchievementsPagesWrapAroundAndTheDetailReturnsWhereItCameFrom) {
    struct Row {
        double page;
        const char* key;
        double next;
        Pages pages;
    };
    // Pages run from 0 to 11 and wrap at both ends: "return" on 0 gives 11 and "advance" on 11
    // gives 0. The detail key and an unknown key leave the number as it is.
    const std::vector<Row> rows = {
        {0, "return", 11, {{"achievements", 330}}},
        {11, "advance", 0, {{"achievements", 330}}},
        {5, "advance", 6, {{"achievements", 330}}},
        {5, "achinfo", 5, {{"achievementsinfo", 330}}},
        {5, "other", 5, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        setSceneValue("title", "_achpage", row.page);
        const int at = pressOn("_achievements", row.key);
        runFor(600);
        EXPECT_EQ(title()._achpage, row.next);
        EXPECT_EQ(opened(at), row.pages);
    }

    // From the chest page's card to the detail, and back to the title screen once.
    int at = pressOn("_chest", "goach");
    runFor(600);
    EXPECT_TRUE(title()._achtotitle);
    EXPECT_EQ(opened(at), (Pages{{"achievementsinfo", 500}}));
    // These stand for the detail's drawn lines, which leaving it has to remove.
    title()._yx = list({"Line one", "Line two"}).arrayPtr();
    at = pressOn("_achievementsinfo", "back");
    runFor(400);
    EXPECT_EQ(opened(at), (Pages{{"title", 330}}));
    EXPECT_FALSE(title()._achtotitle);
    std::vector<std::string> gone;
    for (const Shown& text : removed()) {
        EXPECT_LE(text.ms - at, 200);
        gone.push_back(text.text);
    }
    // The lines may go at different moments within the 200 ms, so their order is not part of the
    // rule.
    std::sort(gone.begin(), gone.end());
    EXPECT_EQ(gone, (std::vector<std::string>{"Line one", "Line two"}));
    // The first way back has cleared `_achtotitle`, so the same key now leads to the achievements
    // page.
    at = pressOn("_achievementsinfo", "back");
    runFor(400);
    EXPECT_EQ(opened(at), (Pages{{"achievements", 330}}));
}

TEST_F(TitleDispatchTest, TheChestKeyStampsTheTimeWhenADailyChestOpensDepartingFromExactlyOneEntry) {
    struct Row {
        const char* name;
        Dynamic rewards;
        bool stamped;
    };
    const std::vector<Row> rows = {
        {"the placeholder alone", list({-1}), true},
        {"an empty list, repaired", list({}), true},
        {"no list, repaired", 5, true},
        {"a reward waits", list({-1, "wave1"}), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setGame("rewards", row.rewards);
        // 7 serves as a marker: if it is still there after the press, no time was stamped.
        setGame("lastchest", 7);
        setGame("chest", true);
        // Building the title repairs `rewards` before the key is pressed. The empty list and the
        // plain number 5 both become a list with -1 in entry 0, so they then count as one entry
        // and are stamped.
        Script::sayToScene("title", "_customEvent_title");
        runFor(10);
        EXPECT_TRUE(game("rewards").isArray());
        EXPECT_TRUE(game("rewards").at(0) == Dynamic(-1)) << "entry 0 is the placeholder";
        const int at = pressOn("_title", "chest");
        EXPECT_FALSE(Script::asBoolean(game("chest")));
        EXPECT_EQ(Script::asNumber(game("lastchest")),
                  row.stamped ? platform::system::System::wallClockMs() : 7.0);
        EXPECT_EQ(opened(at), (Pages{{"chest", 0}}));
        runFor(2500);
        setSceneValue("title", "_title", false);
    }
    // The repair of the empty list must be traced as well as made.
    EXPECT_TRUE(std::any_of(traces->begin(), traces->end(), [](const std::string& line) {
        return line.find("rewards is empty") != std::string::npos;
    }));
}

TEST_F(TitleDispatchTest, BackOnTheChestPageOpensTheNextChestWhileOneIsDue) {
    struct Row {
        const char* name;
        Dynamic rewards;
        double lastAgo;
        bool chest;
        bool stamped;
    };
    // 18 hours are 18 * 3600 * 1000 = 64800000 ms, and a chest is due only when more than that has
    // passed. A list with more than one entry opens the next chest whether due or not, and leaves
    // `lastchest` alone.
    const std::vector<Row> rows = {
        {"one entry, exactly 18 hours", list({-1}), 64800000, false, false},
        {"one entry, 18 hours and 1 ms", list({-1}), 64800001, true, true},
        {"empty, 18 hours and 1 ms", list({}), 64800001, true, true},
        {"missing, not due", Dynamic(), 0, false, false},
        {"two entries, not due", list({-1, "wave1"}), 0, true, false},
        {"three entries, due", list({-1, "wave1", "score1"}), 64800001, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        // The age of the last chest is judged 500 ms after the press, so it is counted from that
        // moment. Counted from the press, the row of exactly 18 hours would be 500 ms over and its
        // chest would be due.
        const double at500 = platform::system::System::wallClockMs() + 500;
        setGame("rewards", row.rewards);
        setGame("tutorial", true);
        setGame("lastchest", at500 - row.lastAgo);
        const std::size_t chests = count("DailyChest");
        const int at = pressOn("_chest", "back");
        runFor(500);
        EXPECT_EQ(count("DailyChest"), chests + (row.chest ? 1 : 0));
        EXPECT_EQ(opened(at), (Pages{{row.chest ? "chest" : "title", 500}}));
        EXPECT_EQ(said("shout _customEvent_things").size(), row.chest ? 1u : 0u);
        EXPECT_EQ(Script::asNumber(game("lastchest")), row.stamped ? at500 : at500 - row.lastAgo);
    }
}

TEST_F(TitleDispatchTest, TheChestPageTakesItsHeadingAwayWhenItIsListed) {
    Script::sayToScene("SceneEvents_0", "_customBlock_Draw", list({"DAILY REWARDS", 10, 10}));
    // A drawn text is listed after 120 ms; without this wait the list would be empty before the
    // press and the check would prove nothing.
    runFor(120);
    pressOn("_chest", "other");
    EXPECT_EQ(listed(), std::vector<std::string>{});
    EXPECT_FALSE(title()._chest);
}

TEST_F(TitleDispatchTest, TheAboutPageKeepsItsLinksAndGoesBackToTheTitle) {
    for (const char* link : {"kofi2", "twitter", "other"}) {
        SCOPED_TRACE(link);
        const int at = pressOn("_about", link);
        runFor(600);
        EXPECT_TRUE(title()._about);
        EXPECT_EQ(opened(at), Pages{});
    }
    title()._chestdrop = list({"About us", "Thanks"}).arrayPtr();
    const int at = pressOn("_about", "back");
    EXPECT_FALSE(title()._about);
    // The link presses above must have removed nothing, since the log still counts from the start
    // of the scene. Both texts go in the press itself, before a step is run.
    ASSERT_EQ(removed().size(), 2u);
    EXPECT_EQ(removed()[0].text, "About us");
    EXPECT_EQ(removed()[0].ms, at);
    runFor(600);
    EXPECT_EQ(opened(at), (Pages{{"title", 500}}));
}

TEST_F(TitleDispatchTest, TheStatisticsAndCreaturesPagesLeadOn) {
    struct Row {
        const char* flag;
        const char* key;
        Pages pages;
    };
    const std::vector<Row> rows = {
        {"_stats", "back", {{"title", 500}}},
        {"_stats", "creatures", {{"creatures", 500}}},
        {"_stats", "achievements", {{"achievements", 500}}},
        {"_stats", "other", {}},
        {"_creatures", "back", {{"stats", 500}}},
        {"_creatures", "Clammer", {}},
        {"_creature2", "back", {{"creatures", 500}}},
    };
    int creatures = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.flag) + " " + row.key);
        TearDown();
        SetUp();
        const int at = pressOn(row.flag, row.key);
        EXPECT_FALSE(Script::asBoolean(sceneValue("title", row.flag)));
        runFor(600);
        EXPECT_EQ(opened(at), row.pages);
        // SetUp empties the removal log for each row, so the counts can be added up. The total of
        // 2 comes from the two `_creatures` rows, one of which presses a key that opens no page by
        // name.
        creatures +=
            static_cast<int>(std::count_if(removed().begin(), removed().end(), [at](const Shown& text) {
                return text.text == "Creatures" && text.ms - at <= 330;
            }));
    }
    EXPECT_EQ(creatures, 2) << "the creatures page takes its heading away";
}

TEST_F(TitleDispatchTest, RateShowsItsPageAt750MsAndLeavingTheStatisticsRemovesTheirEightTexts) {
    const int at = pressOn("_title", "rate");
    // Stops one step short of 750 ms, so that a page drawn too early is caught as well as a late
    // one.
    runFor(740);
    EXPECT_TRUE(drawn().empty());
    runFor(10);
    ASSERT_EQ(drawn().size(), 1u);
    EXPECT_EQ(drawn()[0].ms - at, 750);

    // The rate page is open by now, so the second half needs a fresh scene.
    TearDown();
    SetUp();
    const std::vector<std::string> texts = title().statsTexts();
    ASSERT_EQ(texts.size(), 8u);
    const int left = pressOn("_stats", "back");
    runFor(330);
    std::vector<std::string> gone;
    for (const Shown& text : removed()) {
        EXPECT_LE(text.ms - left, 330);
        gone.push_back(text.text);
    }
    EXPECT_TRUE(std::is_permutation(gone.begin(), gone.end(), texts.begin(), texts.end()));
}

} // namespace
} // namespace titletest
