/*
 * Checks the title's links, its rate, about and statistics pages and the rotating blurb by driving
 * the real title behaviour and reading what the fixture recorded. A test starts the title, says an
 * event or calls a method on `title()`, moves time on with `runFor`, then looks at live actors,
 * drawn and removed texts, opened addresses and traces. Several waits are split so that one check
 * falls just before a deadline and the next just after it. `startTitle` has to come first, since
 * the other helpers work on the running title.
 */
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Font.h"
#include "platform/net/URLNavigator.h"
#include "runtime/Trace.h"
#include "scripts/TitlePagesTest.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace titlepages {
namespace {

using com::vantrel::behavior::Script;
using scripts::Design_55_55_title;

class TitlePagesInfoTest : public TitlePagesTest {
protected:
    // The live title buttons as animation → (x, y) unrounded.
    std::map<std::string, std::pair<double, double>> buttons() {
        // Keyed by animation, so two buttons with the same animation would collapse into one
        // entry. The size of the result therefore counts distinct animations, not actors.
        std::map<std::string, std::pair<double, double>> found;
        for (const auto& button : liveOfType("TitleButton")) {
            found[button->getAnimation()] = {button->getX(false), button->getY(false)};
        }
        return found;
    }
    static double font13(const std::string& text) {
        // The font measures in scaled pixels, and dividing by the engine's scale gives the units
        // in which texts are placed. A text centred on x = 40 starts at 40 minus half this width.
        return Script::getFont(13)->getTextWidth(text) / com::vantrel::Engine::SCALE;
    }
    static double font94(const std::string& text) {
        return Script::getFont(94)->getTextWidth(text) / com::vantrel::Engine::SCALE;
    }
};

// --- Links ---

TEST_F(TitlePagesInfoTest, EachLinkKeyOpensItsOneAddressOnce) {
    startTitle();
    const std::vector<std::string> keys = {"discord",   "kofi",    "kofi2",     "rate2",
                                           "brinehold", "twitter", "instagram", "facebook",
                                           "website",   "gameby",  "quillon"};
    std::map<std::string, std::string> addressOf;
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        // Addresses pile up over the loop, so the count is taken anew for each key. The assertion
        // on it must come before `back()`, which needs a list that is not empty.
        const std::size_t before = opened().size();
        title().openLink(key);
        ASSERT_EQ(opened().size(), before + 1);
        addressOf[key] = opened().back();
        EXPECT_TRUE(Design_55_55_title::isSafeLinkAddress(addressOf[key]));
    }
    // Keys that lead to one page share its address; the nine pages are all different.
    EXPECT_EQ(addressOf["kofi"], addressOf["kofi2"]);
    EXPECT_EQ(addressOf["website"], addressOf["gameby"]);
    std::set<std::string> pages;
    for (const auto& [key, address] : addressOf) {
        pages.insert(address);
    }
    // Eleven keys less the two that share a page leave 9. Together with the two equalities above,
    // this count also rules out any further sharing.
    EXPECT_EQ(pages.size(), 9u);
}

TEST_F(TitlePagesInfoTest, AKeyWithoutAnAddressOpensNothingAndTraces) {
    startTitle();
    title().openLink("nosuch");
    title().openLink("");
    EXPECT_TRUE(opened().empty());
    // The unknown key and the empty key leave one trace each.
    EXPECT_EQ(tracesWith("no address for the link").size(), 2u);
}

TEST_F(TitlePagesInfoTest, OnlyWebAddressesWithoutShellCharactersAreSafe) {
    struct Row {
        const char* name;
        const char* address;
        bool safe;
    };
    const Row rows[] = {
        {"https", "https://wobblefin.example/store", true},
        {"http", "http://wobblefin.example/", true},
        {"a file", "file:///etc/passwd", false},
        {"a space", "https://wobblefin.example/a b", false},
        {"a command", "https://wobblefin.example/$(reboot)", false},
        {"a quote", "https://wobblefin.example/\"x", false},
        {"a backtick", "https://wobblefin.example/`x`", false},
        {"a line break", "https://wobblefin.example/\nx", false},
        {"no host", "https:///etc/passwd", false},
        {"a handler", "javascript:alert(1)", false},
        {"too long", nullptr, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A null address marks the length case, which is built here: a prefix of 26 characters and
        // 600 letters give 626 characters with nothing else in them to refuse.
        const std::string address =
            row.address ? row.address : "https://wobblefin.example/" + std::string(600, 'a');
        EXPECT_EQ(Design_55_55_title::isSafeLinkAddress(address), row.safe);
    }
}

// --- Rate page ---

TEST_F(TitlePagesInfoTest, RatePageShowsItsTextThenOpensTheStore) {
    startTitle();
    title().openLink("rate2");
    // The store's address is learned from the link itself, so the test needs no fixed copy of it.
    // The record is then cleared, or this first opening would spoil the emptiness check below.
    const std::string store = opened().back();
    platform::net::URLNavigator::clearRecordedURLs();
    title().ratePage();
    const auto text = drawnText("Rate Our Game!");
    ASSERT_TRUE(text);
    EXPECT_DOUBLE_EQ(text->x, 40 - font94("Rate Our Game!") * 0.5);
    EXPECT_DOUBLE_EQ(text->y, 63);
    // At 1740 ms the text still stands and nothing is opened. The next step, at 1750 ms, must both
    // open the store and remove the text.
    runFor(1740);
    EXPECT_TRUE(opened().empty());
    EXPECT_TRUE(removed().empty());
    runFor(10);
    EXPECT_EQ(opened(), (std::vector<std::string>{store}));
    EXPECT_EQ(removed(), (std::vector<std::string>{"Rate Our Game!"}));
    // The title screen builds itself again: its logo stands at once.
    EXPECT_FALSE(liveOfType("TitleLogo").empty());
}

// --- About page ---

TEST_F(TitlePagesInfoTest, AboutPlacesNineButtonsAndTheTipCaption) {
    startTitle();
    say("_customEvent_about");
    // The caption's two lines are in `_chestdrop` as soon as the event is said, before any time
    // has passed.
    EXPECT_EQ(texts(runtime::Dynamic(title()._chestdrop)), (std::vector<std::string>{"TIP US", "ON KOFI"}));
    // By 340 ms the buttons and the caption stand, but `_about` is still false. It has to be true
    // at 340 + 160 = 500 ms.
    runFor(340);
    const std::map<std::string, std::pair<double, double>> expected = {
        {"twitter", {12, 5.6}},  {"instagram", {35, 5.6}}, {"facebook", {57, 5.6}},
        {"website", {17, 30.8}}, {"discord", {51, 30.8}},  {"kofi2", {33, 60.2}},
        {"gameby", {34, 84}},    {"quillon", {34, 100.8}}, {"back", {34, 117.6}},
    };
    const auto placed = buttons();
    ASSERT_EQ(placed.size(), expected.size());
    for (const auto& [key, place] : expected) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(placed.count(key));
        EXPECT_TRUE(standsAt(placed.at(key), place));
    }
    // This line sits one unit right of the exact centre. The second line is drawn 17 lower: 56.2 +
    // 17 = 73.2.
    EXPECT_DOUBLE_EQ(drawnText("TIP US")->x, 40 - font94("TIP US") * 0.5 + 1);
    EXPECT_NEAR(drawnText("TIP US")->y, 56.2, 1e-9);
    EXPECT_NEAR(drawnText("ON KOFI")->y, 73.2, 1e-9);
    EXPECT_FALSE(title()._about);
    runFor(160);
    EXPECT_TRUE(title()._about);
}

// --- Statistics page ---

TEST_F(TitlePagesInfoTest, StatisticsShowTheTotalsCentredOnTheirWidth) {
    startTitle();
    game("total").set("rings", 1520);
    // Stored kinds differ while the shown form must not: 87.0 reads "87" without decimals, and the
    // text "12" is taken as the number 12.
    game("total").set("waves", 87.0);
    game("total").set("score", 45210);
    game("best").set("rings", 300);
    game("best").set("waves", "12");
    game("best").set("score", 9999.0);
    say("_customEvent_stats");
    runFor(340);
    // Lines step down by 7. The second heading leaves a wider gap of 16.8 after the last total, 35
    // + 16.8 = 51.8, and the step of 7 then goes on to 72.8.
    const std::vector<std::pair<std::string, double>> lines = {
        {"Totals Stats", 14},        {"Rings: 1520", 21},       {"Waves: 87", 28},
        {"Score: 45210", 35},        {"Best Stats", 51.8},      {"Rings Collected: 300", 58.8},
        {"Waves Cleared: 12", 65.8}, {"Top Score: 9999", 72.8},
    };
    for (const auto& [text, y] : lines) {
        SCOPED_TRACE(text);
        const auto shown = drawnText(text);
        ASSERT_TRUE(shown);
        EXPECT_NEAR(shown->y, y, 1e-9);
        EXPECT_DOUBLE_EQ(shown->x, 40 - font13(text) * 0.5);
    }
    std::vector<std::string> expected;
    for (const auto& [text, y] : lines) {
        expected.push_back(text);
    }
    EXPECT_EQ(title().statsTexts(), expected);
    // Eight draws for eight lines: none was drawn twice and no other text came with them.
    EXPECT_EQ(drawn().size(), 8u);
    const auto placed = buttons();
    EXPECT_TRUE(standsAt(placed.at("back"), {32, 117.6}));
    // The two captioned buttons are lower than the icons and keep the centre of the 14 × 14 icon they
    // were made as.
    for (const auto& button : liveOfType("TitleButton")) {
        // Half of 14 is 7, so the centre less 7 gives back the corner the icon was made at,
        // whatever the size of the present animation. A `creatures` button centred on (40, 101)
        // gives (33, 94).
        const std::pair<double, double> madeAt = {button->getXCenter() - 7, button->getYCenter() - 7};
        if (button->getAnimation() == "creatures") {
            EXPECT_EQ(madeAt, std::make_pair(33.0, 94.0));
        } else if (button->getAnimation() == "achievements") {
            EXPECT_EQ(madeAt, std::make_pair(33.0, 105.0));
        }
    }
    runFor(160);
    EXPECT_TRUE(title()._stats);
}

TEST_F(TitlePagesInfoTest, StatisticsOfBadTotalsShowZeroWithATrace) {
    startTitle();
    // With a list in place of the whole map, the three reads of `total` fail and leave one trace
    // each. In `best`, infinity and "abc" are present but unusable and make the two other traces,
    // while the removed `waves` shows zero without adding to them.
    setGame("total", list({1, 2}));
    game("best").set("score", std::numeric_limits<double>::infinity());
    game("best").set("rings", "abc");
    game("best").ifMap()->remove("waves");
    const std::vector<std::string> shown = title().statsTexts();
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Totals Stats", "Rings: 0", "Waves: 0", "Score: 0", "Best Stats",
                                        "Rings Collected: 0", "Waves Cleared: 0", "Top Score: 0"}));
    EXPECT_EQ(tracesWith("total is no map").size(), 3u);
    EXPECT_EQ(tracesWith("is no count").size(), 2u);
}

// --- Info blurb ---

TEST_F(TitlePagesInfoTest, BlurbsRotateThroughTheRows) {
    startTitle();
    // Four passes over three rows show the wrap. The row used goes to the end of `_infoblerb`, so
    // `rate` comes round again on the fourth pass and the list ends as kofi, brinehold, rate.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"rate", "rate2"}, {"kofi", "kofi"}, {"brinehold", "brinehold"}, {"rate", "rate2"}};
    for (const auto& [row, button] : rows) {
        SCOPED_TRACE(row);
        say("_customEvent_info");
        EXPECT_EQ(title()._action, row);
        EXPECT_EQ(animationsOf("TitleButton"), (std::vector<std::string>{button}));
        for (const auto& actor : liveOfType("TitleButton")) {
            // Takes this blurb's button away, so that the next pass finds just its own.
            Script::recycleActor(actor);
        }
    }
    EXPECT_EQ(texts(runtime::Dynamic(title()._infoblerb)),
              (std::vector<std::string>{"kofi", "brinehold", "rate"}));
}

TEST_F(TitlePagesInfoTest, BlurbLinesAppearEvery120MsAndCloseOnTime) {
    startTitle();
    say("_customEvent_info");
    const auto button = liveOfType("TitleButton").at(0);
    EXPECT_NEAR(button->getX(false), 40 - button->getWidth() * 0.5, 1e-9);
    EXPECT_NEAR(button->getY(false), 91, 1e-9);
    // A step number, which hides the fixture's method of the same name; that is why the method is
    // reached through `this` further down.
    const int opened = steps;
    runFor(400);
    const std::vector<std::pair<std::string, double>> lines = {
        {"Enjoying", 29}, {"Wobblefin?", 39}, {"Don't forget to", 49}, {"rate our game!", 59}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].first);
        const auto shown = drawnText(lines[i].first);
        ASSERT_TRUE(shown);
        EXPECT_NEAR(shown->y, lines[i].second, 1e-9);
        // A step is 10 ms. The first line has no delay but is expected one step after the event,
        // at 10 ms; the others follow at 120, 240 and 360 ms, inside the 400 ms already run.
        EXPECT_EQ((shown->step - opened) * 10, std::max<int>(10, 120 * static_cast<int>(i)));
    }
    // A press on the row's link opens the store, and the blurb keeps standing.
    title().openLink("rate2");
    EXPECT_EQ(this->opened().size(), 1u);

    // Another button on the scene bursts with the blurb's own.
    create("TitleButton", 10, 10);
    // Brings the blurb to 3970 ms, one step short of the 3980 ms from which its closing is
    // counted, so all four lines and both buttons must still be there.
    runFor(3980 - 400 - 10);
    EXPECT_TRUE(removed().empty());
    EXPECT_EQ(liveOfType("TitleButton").size(), 2u);
    runFor(510);
    EXPECT_EQ(removed().size(), 4u);
    EXPECT_TRUE(liveOfType("TitleButton").empty());
    EXPECT_GE(liveOfType("Particle").size(), 12u);
    clearMessages();
    // The clock stands at 3970 + 510 = 4480 ms, and 140 more lead to 4620 without a call for the
    // title. The call has to come within the 20 ms after that, by 3980 + 660 = 4640 ms.
    runFor(660 - 510 - 10);
    EXPECT_TRUE(messagesWith("say title _customEvent_title").empty());
    runFor(20);
    EXPECT_EQ(messagesWith("say title _customEvent_title").size(), 1u);
}

} // namespace
} // namespace titlepages
