/*
 * Checks the achievement detail page: its texts and their rows, the card, and the date or progress
 * at the bottom. A typical page test starts the title, puts records or totals into the game
 * attributes, opens a key and reads back what was drawn. Opening remembers how many texts existed
 * before, so one test can open several keys in a row and still read just the newest bottom lines.
 * The date conversion is also called directly, under a fixed time zone.
 */
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "scripts/TitlePagesTest.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace titlepages {
namespace {

using com::vantrel::behavior::Script;
using scripts::Design_55_55_title;

// A fixed local zone nine hours east of UTC, written as a rule so no zone database is needed.
class LocalZone {
public:
    // The old value is copied before setenv, since setenv may overwrite the memory getenv pointed
    // to. tzset then makes the C library take up the new zone.
    explicit LocalZone(const char* zone) {
        if (const char* was = std::getenv("TZ")) {
            previous = was;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Runs also when an ASSERT leaves the test early, so the zone does not leak into later tests
    // of the process.
    ~LocalZone() {
        if (previous) {
            ::setenv("TZ", previous->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    // Empty when TZ was not set at all, which the destructor restores by unsetting it instead of
    // writing an empty value.
    std::optional<std::string> previous;
};

class TitlePagesDetailTest : public TitlePagesTest {
protected:
    // Opens the detail of the key and lets it build.
    void open(const std::string& key) {
        openedAt = drawn().size();
        title()._achid = key;
        say("_customEvent_achievementsinfo");
        // The page flag goes up 500 ms after the event, so 510 ms leaves one more 10 ms step.
        runFor(510);
    }
    // The texts drawn below the description since the last opening, top to bottom.
    std::vector<std::string> bottom() {
        std::vector<std::pair<double, std::string>> lines;
        for (std::size_t i = openedAt; i < drawn().size(); ++i) {
            // The limit is 77: description lines stand between 52.8 and 60.8, bottom lines at 89.2
            // and 98.2.
            if (drawn()[i].y > 140 * 0.55) {
                lines.emplace_back(drawn()[i].y, drawn()[i].text);
            }
        }
        std::sort(lines.begin(), lines.end());
        std::vector<std::string> texts;
        for (const auto& line : lines) {
            texts.push_back(line.second);
        }
        return texts;
    }
    std::size_t openedAt = 0;
};

// 2024-03-07 20:00 UTC: already the 8th of March in a zone nine hours east.
constexpr double EVENING_OF_THE_7TH = 1709841600000.0;

TEST_F(TitlePagesDetailTest, ADoneAchievementShowsItsLocalCompletionDate) {
    // In this notation a minus sign means east, so 20:00 UTC becomes 05:00 on the next day.
    LocalZone zone("XST-9");
    startTitle();
    game("achglobalmap").set("score2", EVENING_OF_THE_7TH);
    open("score2");
    EXPECT_EQ(bottom(), (std::vector<std::string>{"You Completed On", "3/8/2024"}));
    EXPECT_EQ(title()._yx->size(), 4u);
    const auto cards = liveOfType("AchievementCard");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]->getAnimation(), "1");
    EXPECT_EQ(cards[0]->getX(true), 2);
    EXPECT_EQ(cards[0]->getY(true), 14);
    EXPECT_EQ(styleList("_drawachieve"), (std::vector<std::string>{"Skilled", "Dolphin"}));
    EXPECT_TRUE(styleList("_drawachieveblue").empty());
}

TEST_F(TitlePagesDetailTest, CompletionDatesFollowTheCalendar) {
    LocalZone zone("UTC0");
    struct Row {
        double record;
        std::optional<std::string> date;
    };
    // The last accepted millisecond is the end of the year 9999; one more gives no date, as do
    // negative, infinite and NaN records. Zero still counts as a date.
    const Row rows[] = {
        {EVENING_OF_THE_7TH, "3/7/2024"},
        {0, "1/1/1970"},
        {253402300799999.0, "12/31/9999"},
        {253402300800000.0, std::nullopt},
        {-1, std::nullopt},
        {1e300, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.record);
        EXPECT_EQ(Design_55_55_title::completionDate(row.record), row.date);
    }
}

TEST_F(TitlePagesDetailTest, ARecordThatIsNoDateShowsTheHeadingAlone) {
    startTitle();
    // The record makes the achievement count as done, but 1e300 is past the last date, so the date
    // line is left out and a trace is written.
    game("achglobalmap").set("score2", 1e300);
    open("score2");
    EXPECT_EQ(bottom(), (std::vector<std::string>{"You Completed On"}));
    EXPECT_FALSE(tracesWith("is no date").empty());
}

TEST_F(TitlePagesDetailTest, ANotDoneAchievementShowsItsProgress) {
    struct Row {
        const char* key;
        const char* powers;
        std::vector<std::string> bottom;
    };
    const Row rows[] = {
        {"score2", "", {"Your Best Score", "1234"}},
        {"flawless1", "", {}},
        {"allpower", "", {"You~x2019ve Obtained"}},
        {"eachpower", "a,b,c", {"You~x2019ve Equipped", "3"}},
        // The split list counts the starting Double Shot.
        {"eachpower", "", {"You~x2019ve Equipped", "1"}},
        {"wig3", "", {"You~x2019ve Annihilated", "77"}},
        {"wavetotal2", "", {"You~x2019ve cleared", "87"}},
    };
    startTitle();
    game("best").set("score", 1234);
    game("total").set("WiggleSquid", 77);
    game("total").set("waves", 87.0);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " " + row.powers);
        game("total").set("powers", row.powers);
        open(row.key);
        EXPECT_EQ(bottom(), row.bottom);
        const auto cards = liveOfType("AchievementCard");
        ASSERT_EQ(cards.size(), 1u);
        EXPECT_NE(cards[0]->getAnimation(), "1");
        // The card is recycled by hand because the page is never left between rows; otherwise the
        // next opening would find two.
        Script::recycleActor(cards[0]);
    }
    EXPECT_TRUE(styleList("_drawachieve").empty());
    EXPECT_FALSE(styleList("_drawachieveblue").empty());
}

TEST_F(TitlePagesDetailTest, LinesStandAtTheirRowsAndThePageOpensAt500) {
    startTitle();
    title()._achinfo->set("oneline", std::string("One,Title\\A single line\\no"));
    game("best").set("score", 5);
    title()._achid = "score2";
    say("_customEvent_achievementsinfo");
    runFor(490);
    EXPECT_FALSE(title()._achievementsinfo);
    runFor(10);
    EXPECT_TRUE(title()._achievementsinfo);
    EXPECT_DOUBLE_EQ(drawnText("Your Best Score")->y, 89.2);
    EXPECT_DOUBLE_EQ(drawnText("5")->y, 98.2);
    // Two description lines stand at 52.8 and 60.8; the single line further down stands at 55.8, 3
    // below the first of two.
    EXPECT_DOUBLE_EQ(drawnText("Reach score 2000")->y, 58.8 - 6);
    EXPECT_DOUBLE_EQ(drawnText("in a single run")->y, 58.8 - 6 + 8);
    const auto back = liveOfType("TitleButton");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->getAnimation(), "back");
    EXPECT_EQ(back[0]->getX(true), 33);
    EXPECT_EQ(back[0]->getY(true), 123);
    // Every description and bottom line is listed for removal, in drawing order.
    EXPECT_EQ(title()._yx->size(), 4u);

    open("oneline");
    EXPECT_DOUBLE_EQ(drawnText("A single line")->y, 55.8);
}

// A key without an entry still opens the page, and its lone text is not listed for removal.
TEST_F(TitlePagesDetailTest, AnUnknownKeyShowsNullAndNothingElse) {
    startTitle();
    open("nosuch");
    std::vector<std::string> all;
    for (const DrawnText& text : drawn()) {
        all.push_back(text.text);
    }
    EXPECT_EQ(all, (std::vector<std::string>{"null"}));
    EXPECT_TRUE(title()._yx->empty());
    EXPECT_TRUE(title()._achievementsinfo);
}

TEST_F(TitlePagesDetailTest, BadTotalsShowNoNaN) {
    startTitle();
    game("best").set("score", std::numeric_limits<double>::quiet_NaN());
    open("score2");
    EXPECT_EQ(bottom(), (std::vector<std::string>{"Your Best Score", "0"}));
    // The whole attribute is replaced by a string here, so the page has to cope with a total that
    // is no map, not just with a bad entry.
    setGame("total", "broken");
    open("wig2");
    EXPECT_EQ(bottom().back(), "0");
    EXPECT_FALSE(tracesWith("total is no map").empty());
    EXPECT_FALSE(tracesWith("best score is no count").empty());
}

} // namespace
} // namespace titlepages
