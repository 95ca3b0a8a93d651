/*
 * Pins how the run scene turns its text lists into what is drawn. _customBlock_Draw files a text
 * with its position and spawns a TextActor effect; the text joins textsToDraw() once that effect
 * is over, and _customBlock_RemoveDraw takes out the entry together with its position. A paused
 * game fills lists of its own, and within a set the text, X and Y lists must stay in step, because
 * an index ties them together. The fixture starts a run; the tests then step the clock and look at
 * the resulting list.
 */
#include "com/vantrel/models/Font.h"
#include "scripts/RunTestSupport.h"

namespace runtest {
namespace {

using Drawn = scripts::SceneEvents_0::DrawnText;

class SceneEventsTextsTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        startRun();
        runFor(300);
    }
    // Gives the first match only, and null when the text is not on screen, so copies of one text
    // have to be checked through all().
    const Drawn* shown(const std::string& text) {
        for (const Drawn& drawn : scene().textsToDraw()) {
            if (drawn.text == text) {
                return &drawn;
            }
        }
        return nullptr;
    }
    std::vector<Drawn> all() {
        const auto texts = scene().textsToDraw();
        return {texts.begin(), texts.end()};
    }
};

TEST_F(SceneEventsTextsTest, FontsByStyle) {
    auto& run = scene();
    // Being listed here is what gives these two names their fonts, 169 and 170.
    run._drawachieve.push(std::string("Sea Legs"));
    run._drawachieveblue.push(std::string("Deep Diver"));
    // The last two rows are near misses: containing WAVE is not enough to get font 13 instead of
    // 94.
    const struct {
        const char* text;
        int font;
    } cases[] = {{"WAVE 3", 13},      {"TUTORIAL WAVE", 13}, {"Gold Time Bonus", 13},
                 {"SCORE", 94},       {"+1 Heart", 126},     {"Sea Legs", 169},
                 {"Deep Diver", 170}, {"WAVES 3", 94},       {"A WAVE", 94}};
    for (const auto& c : cases) {
        EXPECT_EQ(run.fontFor(c.text), c.font) << c.text;
    }
}

TEST_F(SceneEventsTextsTest, WidthClasses) {
    // A class begins exactly at its lower bound: 12.99 is still class 0 while 13 is class 1, and
    // 34.99 is class 3 while 35 is class 4.
    const struct {
        double width;
        const char* widthClass;
    } cases[] = {{0, "0"},  {12.99, "0"}, {13, "1"},    {21.9, "1"},
                 {22, "2"}, {26, "3"},    {34.99, "3"}, {35, "4"}};
    for (const auto& c : cases) {
        EXPECT_EQ(scripts::SceneEvents_0::widthClassFor(c.width), c.widthClass) << c.width;
    }
}

TEST_F(SceneEventsTextsTest, ATextShowsAfterItsAppearEffect) {
    auto& run = scene();
    run._customBlock_Draw("SCORE", 10, 20);
    const auto effect = Script::getLastCreatedActor();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getType()->name, "TextActor");
    EXPECT_EQ(effect->getAnimation().substr(1), "in");
    EXPECT_EQ(effect->getY(), 23);
    // The text counts as drawn from the call on, although textsToDraw() leaves it out until the
    // effect has ended.
    EXPECT_TRUE(run._customBlock_isDrawn("SCORE"));
    // At 10 ms a step the last check for absence falls at 100 ms, and the text has to be there
    // after twelve steps, at 120 ms.
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(shown("SCORE"), nullptr) << i;
        step();
    }
    step();
    const Drawn* score = shown("SCORE");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->x, 10);
    EXPECT_EQ(score->y, 20);
    EXPECT_EQ(score->font, 94);
    run._customBlock_RemoveDraw("SCORE");
    EXPECT_EQ(shown("SCORE"), nullptr);
    EXPECT_EQ(Script::getLastCreatedActor()->getAnimation().size(), 1u);
    // Index 0 holds a standing "0" entry, so a list without texts has length 1, not 0.
    EXPECT_EQ(run._Draw.length(), 1);
    EXPECT_EQ(run._DrawX.length(), 1);
}

TEST_F(SceneEventsTextsTest, ADuplicateShowsAtTheFirstPosition) {
    auto& run = scene();
    run._customBlock_Draw("Again", 1, 2);
    run._customBlock_Draw("Again", 5, 6);
    runFor(130);
    auto drawn = all();
    ASSERT_EQ(drawn.size(), 2u);
    // Both copies are listed, but each is drawn at the place of the first entry with that text.
    for (const Drawn& d : drawn) {
        EXPECT_EQ(d.x, 1);
        EXPECT_EQ(d.y, 2);
    }
    // Removal takes the first entry and its position, so the remaining copy moves from (1, 2) to
    // its own (5, 6).
    run._customBlock_RemoveDraw("Again");
    drawn = all();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].x, 5);
    EXPECT_EQ(drawn[0].y, 6);
}

TEST_F(SceneEventsTextsTest, PauseListsShowOnlyWhilePaused) {
    auto& run = scene();
    poolWithBehaviours("TextActor", 4);
    create("RingCounter", 2, 131, 2);
    run._rings = 7;
    run._drawincoming = true;
    run._gamescore = 40;
    run._score = 12;
    run._customBlock_Draw("Run line", 3, 4);
    runFor(130);
    const Drawn* rings = shown("X 7");
    ASSERT_NE(rings, nullptr);
    // The ring count is placed relative to its counter actor: created at (2, 131), it puts the
    // text 9 right and 1 down.
    EXPECT_EQ(rings->x, 11);
    EXPECT_EQ(rings->y, 132);
    EXPECT_EQ(rings->font, 31);
    EXPECT_TRUE(rings->onHudLayer);
    ASSERT_NE(shown("40"), nullptr);
    EXPECT_EQ(shown("40")->y, 56);
    EXPECT_EQ(shown("40")->font, 94);
    ASSERT_NE(shown("12"), nullptr);
    EXPECT_EQ(shown("12")->y, 68);
    EXPECT_EQ(shown("12")->font, 13);
    ASSERT_NE(shown("Run line"), nullptr);
    EXPECT_TRUE(shown("Run line")->onHudLayer) << "drawn on the layer the ring count pointed at";

    // The drawing listener draws them through the engine's drawing context.
    engine->draw();

    Script::pause();
    // Pausing hides the run's texts at once; the paused list has nothing in it yet.
    EXPECT_TRUE(all().empty());
    run._customBlock_Draw("Paused line", 7, 8);
    EXPECT_TRUE(run._customBlock_isDrawn("Paused line"));
    // The appear effect runs on while the game is paused, or a text of the pause menu would never
    // come.
    runFor(130);
    const auto paused = all();
    ASSERT_EQ(paused.size(), 1u);
    EXPECT_EQ(paused[0].text, "Paused line");
    EXPECT_EQ(paused[0].font, 94);
    EXPECT_EQ(paused[0].x, 7);
    // The run's entries were kept during the pause and show again without a new draw.
    Script::unpause();
    EXPECT_EQ(shown("Paused line"), nullptr);
    EXPECT_NE(shown("Run line"), nullptr);
    run._totitledebug = true;
    EXPECT_TRUE(all().empty());
}

// Departs from the plain lists, where a paused text whose effect is recycled early never comes and the
// texts after it are drawn at another's place.
TEST_F(SceneEventsTextsTest, AnEffectRecycledEarlyTakesItsPlaceWithIt) {
    auto& run = scene();
    poolWithBehaviours("TextActor", 4);
    Script::pause();
    run._customBlock_Draw("First", 1, 1);
    // Has to be taken before the second draw, which makes a newer last created actor.
    const auto first = Script::getLastCreatedActor();
    run._customBlock_Draw("Second", 2, 2);
    kill(first);
    runFor(130);
    const auto drawn = all();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, "Second");
    EXPECT_EQ(drawn[0].x, 2);
    // Equal lengths show that the text left together with both coordinates; one stray coordinate
    // would shift the texts after it.
    EXPECT_EQ(run._PauseDraw.length(), run._PauseDrawX.length());
    EXPECT_EQ(run._PauseDraw.length(), run._PauseDrawY.length());
    Script::unpause();
}

// Departs from the plain removal, which would read the positions at index -1 and remove an entry.
TEST_F(SceneEventsTextsTest, RemovingATextNotListedChangesNothing) {
    auto& run = scene();
    run._customBlock_Draw("Kept", 4, 4);
    runFor(130);
    const auto before = Script::getLastCreatedActor();
    run._customBlock_RemoveDraw("Never drawn");
    EXPECT_EQ(Script::getLastCreatedActor(), before) << "no vanish effect";
    EXPECT_EQ(texts(run._Draw), (std::vector<std::string>{"0", "Kept"}));
    EXPECT_EQ(texts(run._DrawX), (std::vector<std::string>{"0", "4"}));
}

// Departs from the plain removal, which finds nothing within 120 ms of the draw and leaves the text on
// screen for good.
TEST_F(SceneEventsTextsTest, ARemovalWithin120MsCancelsTheText) {
    auto& run = scene();
    // A second text pending at the same moment shows that the cancellation reaches only the one
    // named.
    run._customBlock_Draw("Early", 1, 1);
    run._customBlock_Draw("Quick", 9, 9);
    run._customBlock_RemoveDraw("Quick");
    EXPECT_FALSE(run._customBlock_isDrawn("Quick"));
    runFor(500);
    EXPECT_EQ(shown("Quick"), nullptr);
    ASSERT_NE(shown("Early"), nullptr);
    EXPECT_EQ(texts(run._Draw), (std::vector<std::string>{"0", "Early"}));
    EXPECT_EQ(texts(run._DrawY), (std::vector<std::string>{"0", "1"}));
}

TEST_F(SceneEventsTextsTest, CenteringUsesTheWidthInFont94) {
    auto& run = scene();
    const auto font = Script::getFont(94);
    ASSERT_NE(font, nullptr);
    // getTextWidth counts in scaled pixels, while positions are unscaled. A text 20 wide would
    // start at 40 - 10 = 30.
    const double width = font->getTextWidth("SCORE") / com::vantrel::Engine::SCALE;
    EXPECT_DOUBLE_EQ(run._customBlock_centerit("SCORE"), 40 - width * 0.5);
    // The same block called by name through the script messages must give the same number.
    EXPECT_DOUBLE_EQ(Script::sayToScene("SceneEvents_0", "_customBlock_centerit", list({"SCORE"})).asFloat(),
                     40 - width * 0.5);
}

} // namespace
} // namespace runtest
