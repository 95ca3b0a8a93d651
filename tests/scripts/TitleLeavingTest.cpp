/*
 * Checks what becomes of the actors when a title page is left: some are kept, while the others
 * burst into six particles each and are recycled. Most tests place actors by hand, run a step so
 * that the engine knows which are on screen, say the slay event with a key and the prompt flag,
 * and count what is left once the bursts are over. Further tests recycle or reuse an actor while
 * its burst is pending, turn pages quickly, and build the title several times over.
 */
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "scripts/Design_55_55_title.h"
#include "scripts/TitleHost.h"

#include <algorithm>
#include <cmath>

namespace titletest {
namespace {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

class TitleLeavingTest : public TitleTest {
protected:
    void SetUp() override {
        TitleTest::SetUp();
        startScene();
        // The scene's own backdrop is no part of these rows.
        for (const ActorPtr& backdrop : liveOfType("MenuBackdrop")) {
            Script::recycleActor(backdrop);
        }
        // The tests count live actors, so the recycling is given a step to settle first.
        step();
    }

    // The new actor's on-screen state is not refreshed here. A caller must run a step before slay,
    // which passes over actors that are not on screen.
    ActorPtr made(const std::string& type, double x, double y, const std::string& animation = {}) {
        ActorPtr actor = create(type, x, y);
        if (!animation.empty()) {
            actor->switchAnimation(animation);
        }
        return actor;
    }

    // The title screen's actors, on screen once a step has refreshed their state.
    void titleScreen() {
        made("Dolphin", 32, 22);
        made("TitleLogo", 6, 4);
        made("TitleButton", 18, 118, "about");
        made("TitleButton", 48, 118, "stats");
        made("PauseButton", 70, 1);
        made("MuteButton", 62, 2);
        made("DailyChest", 27, 91);
        made("bigbubble", 12, 52, "no");
        made("BackgroundBubble", 20, 130);
        made("Sparkle", 40, 40);
        step();
    }

    // The event has no arguments: the key and the prompt flag are its input and must be written
    // before it is said.
    void slay(const std::string& action, bool reloadsave) {
        setSceneValue("title", "_action", action);
        setSceneValue("title", "_reloadsave", reloadsave);
        Script::sayToScene("title", "_customEvent_slay");
    }

    // Gives one name for each live actor, so two title buttons appear twice. Particles are left
    // out, as they are counted on their own.
    std::vector<std::string> left() const {
        std::vector<std::string> names;
        for (const char* type : {"Dolphin", "TitleLogo", "TitleButton", "PauseButton", "MuteButton",
                                 "DailyChest", "bigbubble", "BackgroundBubble", "Sparkle"}) {
            for (std::size_t i = 0; i < count(type); ++i) {
                names.emplace_back(type);
            }
        }
        return names;
    }
};

TEST_F(TitleLeavingTest, TheKeepTableDecidesWhatBursts) {
    struct Row {
        const char* action;
        bool reloadsave;
        std::vector<std::string> kept;
        std::size_t bursts;
    };
    const std::vector<std::string> background = {"bigbubble", "BackgroundBubble", "Sparkle"};
    const auto with = [&](std::initializer_list<std::string> extra) {
        std::vector<std::string> names(extra);
        names.insert(names.end(), background.begin(), background.end());
        std::sort(names.begin(), names.end());
        return names;
    };
    // titleScreen() makes ten actors, three of them background, which every row keeps. That leaves
    // seven to burst: "deny" bursts them all, "play" keeps the dolphin and bursts six, and "chest"
    // over the prompt keeps two and bursts five.
    const std::vector<Row> rows = {
        {"play", false, with({"Dolphin"}), 6},
        {"chest", false, with({"DailyChest"}), 6},
        {"chest", true, with({"Dolphin", "DailyChest"}), 5},
        {"deny", false, with({}), 7},
        {"stats", true, with({"Dolphin"}), 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.action) + (row.reloadsave ? " over the prompt" : ""));
        TearDown();
        SetUp();
        titleScreen();
        slay(row.action, row.reloadsave);
        runFor(200);
        std::vector<std::string> kept = left();
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(kept, row.kept);
        // The count is exact because a particle lives 601 ms and only 200 have passed, so none has
        // gone yet: six bursts give 36.
        EXPECT_EQ(count("Particle"), 6 * row.bursts) << "six particles each";
    }
}

TEST_F(TitleLeavingTest, BackOverThePromptBurstsEveryBackgroundBubbleWithin330Ms) {
    titleScreen();
    // This bubble is far off screen. Unlike the button in the next test, it has to go as well.
    made("BackgroundBubble", 500, 500);
    step();
    slay("back", true);
    runFor(330);
    EXPECT_EQ(count("BackgroundBubble"), 0u) << "on screen or not";
    EXPECT_EQ(count("Dolphin"), 1u);
    EXPECT_EQ(count("TitleButton"), 0u);
}

TEST_F(TitleLeavingTest, ActorsOffScreenAreLeftAlone) {
    titleScreen();
    const ActorPtr away = made("TitleButton", 300, 400, "play");
    step();
    // The test means something only if the button really counts as off screen, so this is checked
    // first.
    ASSERT_FALSE(away->isOnScreenCache);
    slay("play", false);
    runFor(200);
    EXPECT_FALSE(away->recycled);
    EXPECT_EQ(count("TitleButton"), 1u);
}

TEST_F(TitleLeavingTest, ABurstOfAnActorRecycledMeanwhileComesWhereItStood) {
    const ActorPtr button = made("TitleButton", 18, 118, "about");
    step();
    const double x = button->getXCenter();
    const double y = button->getYCenter();
    // A burst for an actor recycled meanwhile still gives its particles where it stood.
    queueRolls({0.1});
    slay("stats", false);
    // slay has only scheduled the burst, as no step has run since. The particles can therefore
    // come at the right place only if the position was noted when slay was said.
    Script::recycleActor(button);
    runFor(100);
    EXPECT_EQ(count("Particle"), 6u);
    for (const ActorPtr& particle : liveOfType("Particle")) {
        EXPECT_LE(std::abs(particle->getX() - x), 7.0);
        EXPECT_LE(std::abs(particle->getY() - y), 7.0);
    }
}

TEST_F(TitleLeavingTest, ABurstLeavesAnActorHandedOutAgainAlone) {
    const ActorPtr again = made("TitleButton", 18, 118, "about");
    step();
    queueRolls({0.2});
    slay("stats", false);
    Script::recycleActor(again);
    const ActorPtr reused = Script::createRecycledActorOnLayer(Script::getActorTypeByName("TitleButton"), 48,
                                                               118, engine->getLayerById(0));
    // With a different object the test would prove nothing. As the pointer is the same, the
    // pending burst needs more than the pointer to tell that the actor it was meant for is gone.
    ASSERT_EQ(reused, again) << "the pool hands the same actor out";
    runFor(300);
    EXPECT_FALSE(reused->recycled);
    EXPECT_EQ(count("Particle"), 0u);
}

TEST_F(TitleLeavingTest, QuickPageTurnsDoNotMultiplyParticlesDepartingFromTheWrittenKeepTable) {
    // The written table bursts particles too: at one turn every 660 ms each live particle would give six.
    std::size_t most = 0;
    for (int turn = 0; turn < 10; ++turn) {
        for (int card = 0; card < 9; ++card) {
            made("TitleButton", 5 + 8 * card, 60, "advance");
        }
        step();
        // Each press uses up the page flag, so it is raised again for every turn.
        setSceneValue("title", "_achievements", true);
        press("advance");
        for (int ms = 0; ms < 660; ms += 10) {
            step();
            // Sampled at every step, since the peak falls within a turn and could be missed at its
            // end.
            most = std::max(most, count("Particle"));
        }
    }
    EXPECT_LT(most, 2000u);
    // Nine buttons give 9 * 6 = 54 particles a turn, and those of two turns may overlap, which
    // makes 108 the limit.
    EXPECT_LE(most, 9u * 6u * 2u);
}

TEST_F(TitleLeavingTest, TitleBuildsReuseTheirBigBubbleDepartingFromMakingOneEachTime) {
    const ActorPtr sheet = create("bigbubble", 8, 30, 2);
    for (int build = 0; build < 5; ++build) {
        Script::sayToScene("title", "_customEvent_title");
        runFor(600);
    }
    const auto bubbles = snapshot({"bigbubble"});
    // Five builds leave two bubbles: the one made above on layer 2, and a single one that the
    // title made and then reused.
    ASSERT_EQ(bubbles.size(), 2u);
    EXPECT_EQ(bubbles[0].layer, 2) << "the character sheet's bubble is not taken";
    EXPECT_EQ(bubbles[0].animation, sheet->getAnimation());
    EXPECT_EQ(bubbles[1].layer, 0);
    EXPECT_EQ(bubbles[1].animation, "no");
    EXPECT_EQ(std::round(bubbles[1].x), 12);
    EXPECT_EQ(std::round(bubbles[1].y), 52);
}

} // namespace
} // namespace titletest
