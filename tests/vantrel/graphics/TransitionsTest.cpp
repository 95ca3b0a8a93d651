#include "TransitionFixture.h"

#include "Universal.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/graphics/transitions/BlindsTransition.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/graphics/transitions/BubblesTransition.h"
#include "com/vantrel/graphics/transitions/CircleTransition.h"
#include "com/vantrel/graphics/transitions/CrossfadeTransition.h"
#include "com/vantrel/graphics/transitions/FadeInTransition.h"
#include "com/vantrel/graphics/transitions/FadeOutTransition.h"
#include "com/vantrel/graphics/transitions/PixelizeTransition.h"
#include "com/vantrel/graphics/transitions/RectangleTransition.h"
#include "com/vantrel/graphics/transitions/SlideTransition.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "platform/app/Application.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"

#include <functional>
#include <string>
#include <vector>

using namespace com::vantrel;
using namespace com::vantrel::graphics::transitions;

namespace {

using TransitionTest = test::TransitionTest;

// The game's fade colour.
constexpr int gameColour = 0x393457;

} // namespace

TEST(TransitionBaseTest, FlagsFollowTheDurationAndTheCalls) {
    const struct {
        double duration;
        bool done;
    } cases[] = {{0, true}, {0.5, false}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration);
        Transition transition(c.duration);
        EXPECT_EQ(transition.isActive(), c.done);
        EXPECT_EQ(transition.isComplete(), c.done);
        EXPECT_EQ(transition.getDuration(), c.duration);
        transition.stop();
        EXPECT_TRUE(transition.isComplete());
        transition.reset();
        EXPECT_FALSE(transition.isComplete());
        EXPECT_EQ(transition.isActive(), c.done);
        transition.deactivate();
        EXPECT_FALSE(transition.isActive());
    }
}

TEST_F(TransitionTest, FadesRunTheirAlphaStepByStep) {
    const struct {
        const char* name;
        bool out;
        double duration;
        double before;
        int steps;
        double alpha;
        int lastStep;
        double end;
    } cases[] = {
        {"out", true, 0.25, 0, 10, 0.4, 25, 1},
        {"in", false, 0.5, 1, 10, 0.8, 50, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<FadeTransition> fade;
        if (c.out) {
            fade = std::make_shared<FadeOutTransition>(c.duration);
        } else {
            fade = std::make_shared<FadeInTransition>(c.duration);
        }
        engine->leave = fade;
        fade->start();
        EXPECT_TRUE(fade->isActive());
        ASSERT_EQ(layerChildren(), 1);
        EXPECT_EQ(fade->rect->alpha(), c.before);
        steps(c.steps);
        EXPECT_DOUBLE_EQ(fade->rect->alpha(), c.alpha);
        steps(c.lastStep - c.steps - 1);
        EXPECT_FALSE(fade->isComplete());
        steps(1);
        EXPECT_TRUE(fade->isComplete());
        EXPECT_TRUE(fade->isActive());
        EXPECT_EQ(fade->rect->alpha(), c.end);
        fade->cleanup();
        EXPECT_EQ(fade->rect, nullptr);
        EXPECT_EQ(layerChildren(), 0);
        engine->leave = nullptr;
    }
}

TEST_F(TransitionTest, FadesFillOpaqueFourUnitsPastTheScreen) {
    const struct {
        int color;
        std::uint32_t rgba;
    } cases[] = {
        {static_cast<int>(0xFF000000u), 0xFF000000},
        {0, 0xFF000000},
        {static_cast<int>(0x80000000u), 0xFF000000},
        {gameColour, 0xFF573439},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color);
        FadeInTransition fade(0.25, c.color);
        fade.start();
        EXPECT_EQ(solidColour(fade.rect->graphics()), c.rgba);
        EXPECT_EQ(bounds(fade.rect->graphics(), false), platform::geom::Rectangle(0, 0, 324, 564));
        fade.cleanup();
    }
    FadeOutTransition black(0.25);
    EXPECT_EQ(black.color, static_cast<int>(0xFF000000u));
}

// Every kind, made as the scripting interface makes it.
struct Kind {
    const char* name;
    std::function<std::shared_ptr<Transition>(double duration, int color)> make;
    // Solid fills to look at once a few steps have run (a fill the kind never makes is skipped).
    bool fills;
};

std::vector<Kind> everyKind(const std::shared_ptr<Universal>& root) {
    return {
        {"fade out", [](double d, int c) { return std::make_shared<FadeOutTransition>(d, c); }, true},
        {"fade in", [](double d, int c) { return std::make_shared<FadeInTransition>(d, c); }, true},
        {"rectangle out", [](double d, int c) { return std::make_shared<RectangleTransition>("out", d, c); }, true},
        {"rectangle in", [](double d, int c) { return std::make_shared<RectangleTransition>("in", d, c); }, true},
        {"pixelize", [](double d, int) { return std::make_shared<PixelizeTransition>(d, 1, 15); }, false},
        {"blinds out", [](double d, int c) { return std::make_shared<BlindsTransition>("out", d, 10, c); }, true},
        {"blinds in", [](double d, int c) { return std::make_shared<BlindsTransition>("in", d, 10, c); }, true},
        {"circle out", [](double d, int c) { return std::make_shared<CircleTransition>("out", d, c); }, true},
        {"circle in", [](double d, int c) { return std::make_shared<CircleTransition>("in", d, c); }, true},
        {"bubbles out", [](double d, int c) { return std::make_shared<BubblesTransition>("out", d, 50, c); }, true},
        {"bubbles in", [](double d, int c) { return std::make_shared<BubblesTransition>("in", d, 50, c); }, true},
        {"slide",
         [](double d, int) {
             return std::make_shared<SlideTransition>(Engine::engine->master, Engine::engine->colorLayer, d, "left");
         },
         false},
        {"crossfade", [root](double d, int) { return std::make_shared<CrossfadeTransition>(root, d); }, false},
    };
}

// The kinds' own shapes are the transition layer's only children.
const platform::display::Graphics& shapeOf(const platform::display::Sprite& layer) {
    return std::static_pointer_cast<platform::display::Shape>(layer.getChildAt(0))->graphics();
}

TEST_F(TransitionTest, EveryKindCompletesInsideStartUnderOneMillisecondAndCleansUp) {
    for (const Kind& kind : everyKind(universal)) {
        SCOPED_TRACE(kind.name);
        std::shared_ptr<Transition> transition = kind.make(0.0004, gameColour);
        EXPECT_FALSE(transition->isComplete());
        engine->leave = transition;
        transition->start();
        EXPECT_TRUE(transition->isActive());
        EXPECT_TRUE(transition->isComplete());
        steps(1);
        transition->draw();
        EXPECT_EQ(layerChildren(), 1);
        transition->cleanup();
        EXPECT_EQ(layerChildren(), 0);
        engine->leave = nullptr;
    }
}

TEST_F(TransitionTest, HalfTransparentColoursFillOpaque) {
    for (const Kind& kind : everyKind(universal)) {
        if (!kind.fills) {
            continue;
        }
        SCOPED_TRACE(kind.name);
        std::shared_ptr<Transition> transition = kind.make(0.5, static_cast<int>(0x80FF0000u));
        engine->leave = transition;
        transition->start();
        steps(10);
        transition->draw();
        EXPECT_EQ(solidColour(shapeOf(*engine->transitionLayer)), 0xFF0000FFu);
        transition->cleanup();
        engine->leave = nullptr;
    }
}

// The game's way back to the title, through the engine's frame loop: no frame shows the scene between the
// fade-out's end and the fade-in's start, and the fade-in's shape goes in the frame after it completes.
TEST_F(TransitionTest, AFadePairCoversTheReloadWithoutABreak) {
    for (double duration : {0.25, 0.5}) {
        SCOPED_TRACE(duration);
        paintScene(green);
        EXPECT_EQ(Engine::SCALE, 4);
        EXPECT_EQ(shown()->getPixel32(160, 280), green);
        auto out = std::make_shared<FadeOutTransition>(duration, gameColour);
        auto in = std::make_shared<FadeInTransition>(duration, gameColour);
        engine->leave = out;
        engine->enter = in;
        engine->sceneToEnter = engine->scene->ID;
        out->start();
        const int ms = static_cast<int>(duration * 1000);
        const std::uint32_t covered = 0xFF000000u | gameColour;

        // Frames of one step each, once the accumulator holds a step.
        application->stepFrame(10);
        int frames = 0;
        while (!out->isComplete() && frames < ms) {
            application->stepFrame(10);
            ++frames;
        }
        ASSERT_TRUE(out->isComplete());
        EXPECT_EQ(shown()->getPixel32(160, 280), covered);
        // The next frame swaps the fades and reloads under the fade-in.
        application->stepFrame(10);
        EXPECT_EQ(engine->leave, nullptr);
        EXPECT_EQ(out->rect, nullptr);
        ASSERT_EQ(layerChildren(), 1);
        EXPECT_EQ(engine->transitionLayer->getChildAt(0), in->rect);
        // Opaque when it went on, and at most this frame's one step into its fade.
        EXPECT_GE(in->rect->alpha(), 1 - 10.0 / ms);

        frames = 0;
        while (!in->isComplete() && frames < ms) {
            application->stepFrame(10);
            ++frames;
        }
        ASSERT_TRUE(in->isComplete());
        EXPECT_EQ(layerChildren(), 1);
        EXPECT_EQ(in->rect->alpha(), 0);
        application->stepFrame(10);
        EXPECT_EQ(engine->enter, nullptr);
        EXPECT_EQ(layerChildren(), 0);
        EXPECT_EQ(shown()->getPixel32(160, 280), green);
    }
}
