/*
 * Checks how the title screen builds itself: when and where its actors arrive, when it begins to
 * take presses, whether it offers a play button or a chest, which achievements it lists and where
 * count labels stand. Queued rolls replace the random delays, so arrivals can be compared exactly
 * in ms from the build. `buildTitle` queues them before it says the event that uses them, and
 * `watch` then steps the engine and keeps first sightings. Values that the build reads are set
 * before it.
 */
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/G.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Font.h"
#include "platform/system/System.h"
#include "runtime/Map.h"
#include "scripts/Design_55_55_title.h"
#include "scripts/TitleHost.h"

#include <cmath>
#include <map>

namespace titletest {
namespace {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

class TitleScreenTest : public TitleTest {
protected:
    // The title built from outside a step, as the run scene's task would; rolls give the seven button
    // delays in seconds, in their order of drawing.
    void buildTitle(std::initializer_list<double> buttonDelays) {
        queueRolls(buttonDelays);
        start = now();
        Script::sayToScene("title", "_customEvent_title");
    }
    int since() const { return now() - start; }

    // Steps until `ms` after the build, noting when each actor first shows and where.
    std::map<std::string, std::pair<int, Snapshot>> watch(int ms) {
        std::map<std::string, std::pair<int, Snapshot>> seen;
        const auto note = [&] {
            for (const Snapshot& shot : snapshot(
                     {"TitleLogo", "bigbubble", "PauseButton", "MuteButton", "TitleButton", "DailyChest"})) {
                // Title buttons share one type and are told apart by their animation; the other
                // actors go by their type.
                const std::string name = shot.type == "TitleButton" ? shot.animation : shot.type;
                // `emplace` leaves an existing entry alone, so the first sighting is kept and
                // later movement does not replace it.
                seen.emplace(name, std::make_pair(since(), shot));
            }
        };
        // Noted once before the first step, or an actor made by the event itself, such as the logo
        // at 0 ms, would be dated a step late.
        note();
        while (since() < ms) {
            step();
            note();
        }
        return seen;
    }
    // Set by `buildTitle`; `since` and `watch` measure from it, so they are of use after a build.
    int start = 0;
};

struct Place {
    const char* name;
    int at;
    double x;
    double y;
};

TEST_F(TitleScreenTest, ItsActorsArriveInTheirPlacesAtTheirDrawnDelays) {
    for (double big : {0.0, 2.0, 5.0}) {
        SCOPED_TRACE(big);
        TearDown();
        SetUp();
        startScene();
        // `_big` moves the upper actors down and leaves the four lower buttons where they are.
        // With 2, the logo goes from 4.2 to 6.2 and the bubble from 51.8 to 53.8, compared below
        // as 6 and 54.
        setSceneValue("SceneEvents_0", "_big", big);
        // The rolls belong, in order, to the pause button, the mute button, `about`, `play`,
        // `stats`, `infoblerb` and `rate`, and count from 500 ms after the build. The second,
        // 0.25, puts the mute button at 500 + 250 = 750 ms.
        buildTitle({1.5, 0.25, 0.9, 0.4, 1.2, 0.6, 1.0});
        const auto seen = watch(2400);
        const std::vector<Place> places = {
            {"TitleLogo", 0, 6, 4.2 + big},     {"bigbubble", 500, 12, 51.8 + big},
            {"PauseButton", 2000, 70, 1 + big}, {"MuteButton", 750, 62, 2 + big},
            {"about", 1400, 18, 118},           {"play", 900, 33, 98},
            {"stats", 1700, 48, 118},           {"infoblerb", 1100, 33, 118},
            {"rate", 1500, 6, big - 3},
        };
        for (const Place& place : places) {
            ASSERT_TRUE(seen.count(place.name)) << place.name;
            const auto& [at, shot] = seen.at(place.name);
            EXPECT_EQ(at, place.at) << place.name;
            EXPECT_EQ(std::round(shot.x), std::floor(place.x + 0.5)) << place.name;
            EXPECT_EQ(std::round(shot.y), std::floor(place.y + 0.5)) << place.name;
        }
        EXPECT_EQ(seen.at("PauseButton").second.layer, 2);
        EXPECT_EQ(seen.at("about").second.layer, 0);
        EXPECT_EQ(seen.at("bigbubble").second.animation, "no");
        EXPECT_FALSE(seen.count("DailyChest"));
        EXPECT_EQ(said("_customEvent_spark"), (std::vector<std::string>{"shout _customEvent_spark"}));
    }
}

TEST_F(TitleScreenTest, TheTitleTakesPressesFromExactly2330Ms) {
    startScene();
    buildTitle({0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25});
    runFor(2320);
    EXPECT_FALSE(title()._title);
    press("stats");
    // The early press leaves its key in `_action` but is not acted on: one step later `_title`
    // still rises and the five buttons are there.
    EXPECT_EQ(title()._action, "stats");
    step();
    EXPECT_TRUE(title()._title) << "the early press was not taken";
    EXPECT_EQ(count("TitleButton"), 5u);
    press("stats");
    // Taking the press lowers the flag at once, while the buttons get up to 200 ms to leave.
    EXPECT_FALSE(title()._title);
    runFor(200);
    EXPECT_EQ(count("TitleButton"), 0u) << "taken down";
}

TEST_F(TitleScreenTest, TheChestRuleDecidesBetweenThePlayButtonAndTheChest) {
    struct Row {
        const char* name;
        double lastAgo;
        bool tutorial;
        Dynamic rewards;
        bool preset;
        bool chest;
    };
    // 18 hours are 18 * 3600 * 1000 = 64800000 ms, and reaching that is not enough: it takes one
    // ms more, and the tutorial as well. A second entry in `rewards`, or a chest already waiting,
    // brings the chest without either.
    const std::vector<Row> rows = {
        {"exactly 18 hours", 64800000, true, list({-1}), false, false},
        {"18 hours and 1 ms", 64800001, true, list({-1}), false, true},
        {"18 hours and 1 ms, no tutorial", 64800001, false, list({-1}), false, false},
        {"two rewards", 0, false, list({-1, "wave1"}), false, true},
        {"one reward entry", 0, false, list({-1}), false, false},
        {"a chest waits", 0, false, list({-1}), true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        startScene();
        // The rule is evaluated when the play-or-chest delay (the fourth) runs out: 900 ms from now.
        const double evaluated = platform::system::System::wallClockMs() + 900;
        // Counted back from the moment of the decision, which is 500 ms plus the roll of 0.4 s.
        // Counted from now, the row of exactly 18 hours would be 900 ms over the limit by then and
        // get a chest.
        setGame("lastchest", evaluated - row.lastAgo);
        setGame("tutorial", row.tutorial);
        setGame("rewards", row.rewards);
        setGame("chest", row.preset);
        // The rolls of 1.5 bring their buttons at 2000 ms, past the 1000 ms watched, so the fourth
        // roll's choice is the one button that can be seen.
        buildTitle({1.5, 1.5, 1.5, 0.4, 1.5, 1.5, 1.5});
        const auto seen = watch(1000);
        EXPECT_EQ(seen.count("DailyChest"), row.chest ? 1u : 0u);
        EXPECT_EQ(seen.count("play"), row.chest ? 0u : 1u);
        EXPECT_EQ(Script::asBoolean(game("chest")), row.chest);
        if (row.chest) {
            EXPECT_NEAR(seen.at("DailyChest").second.x, 27, 1e-3);
            EXPECT_NEAR(seen.at("DailyChest").second.y, 91, 1e-3);
            // The spark goes with the play button; when a chest takes its place, no spark is
            // shouted.
            EXPECT_TRUE(said("_customEvent_spark").empty());
        } else {
            EXPECT_EQ(said("_customEvent_spark").size(), 1u);
        }
    }
}

TEST_F(TitleScreenTest, TheScanListsTheAchievementsWhoseValueReadsAboveZero) {
    startScene();
    setGame(
        "achglobalmap",
        map({{"wave1", "no"}, {"wave2", 0}, {"wave3", 1}, {"wave4", true}, {"score1", "3"}, {"score2", -5}}));
    buildTitle({0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25});
    // The list is still null at 820 ms and stands one step later, at 830 ms.
    runFor(820);
    EXPECT_EQ(title()._chestdrop, nullptr);
    runFor(10);
    ASSERT_NE(title()._chestdrop, nullptr);
    std::vector<std::string> keys;
    for (const Dynamic& key : *title()._chestdrop) {
        keys.push_back(key.toString());
    }
    // Texts are read as numbers where they can be, so "3" passes as 1 and `true` do, while "no", 0
    // and -5 fall out. The keys keep the order in which the map was written.
    EXPECT_EQ(keys, (std::vector<std::string>{"wave3", "wave4", "score1"}));
}

TEST_F(TitleScreenTest, CountLabelsStandUnderTheOfferedCardsWhileTheyAreOn) {
    startScene();
    setGame("inventory", map({{"tripleshot", 3}, {"speed", 12}, {"magnet", 1}}));
    const ActorPtr offered = create("RewardCard", 20, 30);
    offered->switchAnimation("tripleshot");
    const ActorPtr other = create("RewardCard", 50, 30);
    other->switchAnimation("speed");
    const ActorPtr blank = create("RewardCard", 20, 80);
    blank->switchAnimation("no");
    const ActorPtr chosen = create("RewardCard", 50, 80);
    chosen->switchAnimation("magnet");
    // A changed `_id` takes a card out of the offer, whether it holds 0 as here or a key as on the
    // next card. Both show `magnet`, of which one is owned, so the missing label is not due to a
    // missing count.
    setValue(chosen, "ActorEvents_127", "_id", 0);
    const ActorPtr keyed = create("RewardCard", 5, 5);
    keyed->switchAnimation("magnet");
    setValue(keyed, "ActorEvents_127", "_id", "magnet");
    step();

    EXPECT_TRUE(title().countLabels().empty()) << "off while the layout is not placed";
    setSceneValue("title", "_chestdraw", true);
    const auto labels = title().countLabels();
    ASSERT_EQ(labels.size(), 2u);
    const auto font = Script::getFont(13);
    ASSERT_NE(font, nullptr);
    // Brought to scene units, since the label's x is the card's centre less half the text's width,
    // plus 1.
    const double w3 = font->getTextWidth("3") / com::vantrel::Engine::SCALE;
    EXPECT_EQ(labels[0].text, "3");
    EXPECT_DOUBLE_EQ(labels[0].x, offered->getXCenter() - w3 * 0.5 + 1);
    EXPECT_DOUBLE_EQ(labels[0].y, offered->getY(true) + offered->getHeight() + 1);
    // The same place in plain numbers: a card at y = 30 that is 20 high, with the label 1 below
    // it, gives 51.
    EXPECT_DOUBLE_EQ(labels[0].y, 30 + 20 + 1);
    EXPECT_EQ(labels[1].text, "12");

    // The scene's drawing pass reaches the listener.
    com::vantrel::graphics::G::drawnStringCacheKeys().clear();
    // The record of drawn strings was just emptied, so a key that begins with "12" comes from this
    // pass and is the label of the speed card.
    engine->draw();
    const auto& keys = com::vantrel::graphics::G::drawnStringCacheKeys();
    EXPECT_TRUE(
        std::any_of(keys.begin(), keys.end(), [](const std::string& key) { return key.find("12") == 0; }));
}

} // namespace
} // namespace titletest
