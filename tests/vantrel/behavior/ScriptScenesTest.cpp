/*
 * Checks the script calls that build transitions and change scenes, using a started engine. The
 * factory test inspects transitions that are made but not played; the reload tests hand
 * transitions to a switch and step the application in 10 ms frames while engine->leave holds the
 * leaving one. Trace lines tell how many switches were accepted, and a changed engine->topLayer
 * tells that a load took place. Once the leaving transition is gone, the entering one may still
 * run, so settle() waits for both.
 */
#include "../EngineTestSupport.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Universal.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/transitions/BlindsTransition.h"
#include "com/vantrel/graphics/transitions/BubblesTransition.h"
#include "com/vantrel/graphics/transitions/CircleTransition.h"
#include "com/vantrel/graphics/transitions/CrossfadeTransition.h"
#include "com/vantrel/graphics/transitions/FadeInTransition.h"
#include "com/vantrel/graphics/transitions/FadeOutTransition.h"
#include "com/vantrel/graphics/transitions/PixelizeTransition.h"
#include "com/vantrel/graphics/transitions/RectangleTransition.h"
#include "com/vantrel/graphics/transitions/SlideTransition.h"
#include "com/vantrel/models/Scene.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"

#include <functional>
#include <gtest/gtest.h>

using namespace com::vantrel;
using namespace com::vantrel::graphics::transitions;
using behavior::Script;

namespace {

class ScriptScenesTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        start();
    }
    // Counts accepted switches since the traces were last cleared. With a start position of 0,
    // rfind can match only at the beginning of a line, so the same words later in a line do not
    // count.
    int switches() const {
        int count = 0;
        for (const std::string& line : traces->lines()) {
            count += line.rfind("Switching to scene ", 0) == 0 ? 1 : 0;
        }
        return count;
    }
    // Frames until no change is under way; false when it never ends.
    bool settle(int limit = 200) {
        // Both conditions are needed, because engine->leave is already null while an entering
        // transition still plays. The default limit is 200 frames of 10 ms, or 2 seconds, enough
        // for a half-second fade out followed by a half-second fade in.
        for (int i = 0; i < limit && (engine->leave || Script::isTransitioning()); ++i) {
            application->stepFrame(10);
        }
        // The loop can also end by reaching its limit, so the state is read again here.
        return !engine->leave && !Script::isTransitioning();
    }
};

// Gives null when the transition is of another kind, so a null check on the result is also the
// check of the kind. The pointer is borrowed: the shared pointer passed in must outlive it.
template <class T>
T* as(const Script::TransitionPtr& transition) {
    return dynamic_cast<T*>(transition.get());
}

TEST_F(ScriptScenesTest, FactoriesMakeTheirKindsWithTheFixedSettings) {
    struct Row {
        const char* name;
        Script::TransitionPtr made;
        // A std::function, because some checks are plain lambdas and others capture an expected
        // value or the fixture.
        std::function<void(const Script::TransitionPtr&)> check;
    };
    const int colour = 0x393457;
    const auto direction = [](const std::string& expected) {
        // The expected word is captured by copy, since the check runs long after this call's
        // argument is gone.
        return [expected](const Script::TransitionPtr& t) { EXPECT_EQ(t->direction, expected); };
    };
    // The direction shows in the sign of the live image's end offset.
    const auto slide = [](int x, int y) {
        return [x, y](const Script::TransitionPtr& t) {
            // A failed ASSERT leaves only this lambda, so the rows after it are still checked.
            ASSERT_NE(as<SlideTransition>(t), nullptr);
            // The difference of the two comparisons is 1, 0 or -1. Slide up expects 0 for x and 1
            // for y, whatever the distance is.
            EXPECT_EQ((as<SlideTransition>(t)->tx > 0) - (as<SlideTransition>(t)->tx < 0), x);
            EXPECT_EQ((as<SlideTransition>(t)->ty > 0) - (as<SlideTransition>(t)->ty < 0), y);
        };
    };
    // All transitions are created while this table is built, so they exist side by side before the
    // first check runs.
    const Row rows[] = {
        {"pixelize out", Script::createPixelizeOut(0.5, 7),
         [](const Script::TransitionPtr& t) {
             ASSERT_NE(as<PixelizeTransition>(t), nullptr);
             EXPECT_EQ(as<PixelizeTransition>(t)->beginPixelSize, 1);
             // The 7 passed in is not the size read back: out runs from 1 to 15, and in, made
             // without that argument, runs from 15 to 1.
             EXPECT_EQ(as<PixelizeTransition>(t)->endPixelSize, 15);
         }},
        {"pixelize in", Script::createPixelizeIn(0.5),
         [](const Script::TransitionPtr& t) {
             ASSERT_NE(as<PixelizeTransition>(t), nullptr);
             EXPECT_EQ(as<PixelizeTransition>(t)->beginPixelSize, 15);
             EXPECT_EQ(as<PixelizeTransition>(t)->endPixelSize, 1);
         }},
        {"bubbles out", Script::createBubblesOut(0.5, colour),
         [](const Script::TransitionPtr& t) {
             ASSERT_NE(as<BubblesTransition>(t), nullptr);
             EXPECT_EQ(t->direction, "out");
             // The script gives only a duration and a colour; the number of bubbles is fixed by
             // the factory, as is the number of blinds below.
             EXPECT_EQ(as<BubblesTransition>(t)->numBubbles, 50);
             EXPECT_EQ(as<BubblesTransition>(t)->color, 0x393457);
         }},
        {"bubbles in", Script::createBubblesIn(0.5), direction("in")},
        {"blinds in", Script::createBlindsIn(0.5, colour),
         [](const Script::TransitionPtr& t) {
             ASSERT_NE(as<BlindsTransition>(t), nullptr);
             EXPECT_EQ(t->direction, "in");
             EXPECT_EQ(as<BlindsTransition>(t)->numBlinds, 10);
             EXPECT_EQ(as<BlindsTransition>(t)->color, 0x393457);
         }},
        {"blinds out without a colour", Script::createBlindsOut(0.5),
         [](const Script::TransitionPtr& t) {
             EXPECT_EQ(t->direction, "out");
             // Leaving out the colour must give opaqueBlack, not a colour left over from another
             // call.
             EXPECT_EQ(as<BlindsTransition>(t)->color, opaqueBlack);
         }},
        {"rectangle out", Script::createRectangleOut(0.5),
         [](const Script::TransitionPtr& t) {
             ASSERT_NE(as<RectangleTransition>(t), nullptr);
             EXPECT_EQ(t->direction, "out");
             EXPECT_EQ(as<RectangleTransition>(t)->color, opaqueBlack);
         }},
        {"rectangle in", Script::createRectangleIn(0.5, colour), direction("in")},
        {"circle out", Script::createCircleOut(0.5, colour),
         [](const Script::TransitionPtr& t) {
             ASSERT_NE(as<CircleTransition>(t), nullptr);
             EXPECT_EQ(t->direction, "out");
             EXPECT_EQ(as<CircleTransition>(t)->color, 0x393457);
         }},
        {"circle in", Script::createCircleIn(0.5), direction("in")},
        {"fade out without a colour", Script::createFadeOut(0.5),
         [](const Script::TransitionPtr& t) {
             ASSERT_NE(as<FadeOutTransition>(t), nullptr);
             EXPECT_EQ(as<FadeOutTransition>(t)->color, opaqueBlack);
         }},
        {"fade in", Script::createFadeIn(0.5, colour),
         [](const Script::TransitionPtr& t) {
             ASSERT_NE(as<FadeInTransition>(t), nullptr);
             EXPECT_EQ(as<FadeInTransition>(t)->color, 0x393457);
         }},
        {"slide up", Script::createSlideUpTransition(0.5), slide(0, 1)},
        {"slide down", Script::createSlideDownTransition(0.5), slide(0, -1)},
        {"slide left", Script::createSlideLeftTransition(0.5), slide(1, 0)},
        {"slide right", Script::createSlideRightTransition(0.5),
         [this](const Script::TransitionPtr& t) {
             ASSERT_NE(as<SlideTransition>(t), nullptr);
             EXPECT_LT(as<SlideTransition>(t)->tx, 0);
             // The slide works on the engine's own display objects, not on copies, so the identity
             // of both is checked.
             EXPECT_EQ(as<SlideTransition>(t)->sceneSpr, engine->master);
             EXPECT_EQ(as<SlideTransition>(t)->sceneCol, engine->colorLayer);
         }},
        {"crossfade", Script::createCrossfadeTransition(0.5),
         [this](const Script::TransitionPtr& t) {
             ASSERT_NE(as<CrossfadeTransition>(t), nullptr);
             EXPECT_EQ(as<CrossfadeTransition>(t)->oldImg.get(), universal.get());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Fatal on purpose: the lines below dereference the transition.
        ASSERT_NE(row.made, nullptr);
        // 0.5 has an exact binary form, so plain equality is enough.
        EXPECT_EQ(row.made->duration, 0.5);
        // Only made: nothing starts until a switch plays it.
        EXPECT_FALSE(row.made->isActive());
        EXPECT_FALSE(row.made->isComplete());
        row.check(row.made);
    }
    // No factory may put anything on the transition layer by itself.
    EXPECT_EQ(engine->transitionLayer->numChildren(), 0);
}

TEST_F(ScriptScenesTest, AnUnknownSlideDirectionIsTracedAndReturned) {
    // A word the factory does not know still yields an object, so callers need no null check for
    // this case.
    Script::TransitionPtr slide = Script::createSlideTransition(0.5, "Up");
    ASSERT_NE(slide, nullptr);
    EXPECT_TRUE(traces->contains("Invalid slide direction: Up"));
    // Complete at once, so a switch given it simply leaves.
    EXPECT_TRUE(slide->isComplete());
}

TEST_F(ScriptScenesTest, SceneQueriesReadTheCurrentScene) {
    ASSERT_NE(engine->scene, nullptr);
    EXPECT_EQ(Script::getScene(), engine->scene);
    EXPECT_EQ(Script::getCurrentScene(), engine->scene->ID);
    EXPECT_EQ(Script::getCurrentSceneName(), engine->scene->name);
    EXPECT_EQ(Script::getSceneWidth(), engine->scene->sceneWidth);
    EXPECT_EQ(Script::getTileHeight(), engine->scene->tileHeight);
    // An unknown name gives 0 rather than a negative number.
    EXPECT_EQ(Script::getIDForScene("no scene has this name"), 0);
}

TEST_F(ScriptScenesTest, ASwitchWithoutTransitionsLeavesAtTheNextFrameWithoutAnEffect) {
    // The scene model stays; its layers are built anew by every load.
    const auto before = engine->topLayer;
    ASSERT_NE(before, nullptr);
    // The target is the scene already shown, and that still causes a full load.
    Script::switchScene(engine->scene->ID, nullptr, nullptr);
    // The trace is written by the call itself, before any frame has run.
    EXPECT_EQ(switches(), 1);
    EXPECT_TRUE(Script::isTransitioning());
    application->stepFrame(10);
    EXPECT_EQ(engine->leave, nullptr);
    EXPECT_FALSE(Script::isTransitioning());
    EXPECT_NE(engine->topLayer, before);
    EXPECT_EQ(engine->transitionLayer->numChildren(), 0);
}

TEST_F(ScriptScenesTest, ASecondReloadInTheSameFrameIsIgnored) {
    Script::TransitionPtr first = Script::createFadeOut(0.1);
    Script::reloadCurrentScene(first, nullptr);
    Script::reloadCurrentScene(Script::createFadeOut(0.1), nullptr);
    EXPECT_EQ(switches(), 1);
    // The second call must not replace the transition that is already leaving.
    EXPECT_EQ(engine->leave, first);
    // Also when the first has no leaving transition: the stand-in is active from its creation.
    ASSERT_TRUE(settle());
    // Starts the count from zero again, so the switch above is not included in the next check.
    traces->clear();
    Script::reloadCurrentScene();
    Script::reloadCurrentScene(Script::createFadeOut(0.1), Script::createFadeIn(0.1));
    EXPECT_EQ(switches(), 1);
    EXPECT_EQ(engine->leave->duration, 0);
}

TEST_F(ScriptScenesTest, TheGamesFadePairReloadsTheScene) {
    // The scene model stays; its layers are built anew by every load.
    const auto before = engine->topLayer;
    ASSERT_NE(before, nullptr);
    auto out = Script::createFadeOut(0.5, 0x393457);
    auto in = Script::createFadeIn(0.5, 0x393457);
    Script::reloadCurrentScene(out, in);
    // The fade out is active from the request on, without waiting for a frame.
    EXPECT_TRUE(out->isActive());
    int frames = 0;
    // The cap of 100 frames keeps a fade that never ends from hanging the test. Half a second in
    // 10 ms frames takes 50, hence the lower bound checked below.
    while (engine->leave && frames < 100) {
        application->stepFrame(10);
        ++frames;
    }
    EXPECT_TRUE(out->isComplete());
    EXPECT_GE(frames, 50);
    EXPECT_NE(engine->topLayer, before);
    // By the time engine->leave is null, the layers are rebuilt and the entering fade has begun.
    EXPECT_TRUE(in->isActive());
    ASSERT_TRUE(settle());
    EXPECT_TRUE(in->isComplete());
    EXPECT_EQ(engine->transitionLayer->numChildren(), 0);
}

} // namespace
