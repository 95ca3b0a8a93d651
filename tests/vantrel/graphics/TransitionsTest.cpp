/*
 * Checks what the transitions have in common: the two flags, the fades' alpha, opaque fills,
 * cleanup, their part in a scene change, and access by name from scripts. Some tests set a
 * transition as the engine's leave, start it and advance it with steps. The scene change tests set
 * leave, enter and sceneToEnter, or call switchScene, and let the application's frames do the
 * rest. There a leaving transition runs to its end, one frame swaps it for the entering one, and
 * the frame after that one completes empties the layer. The last two tests go through the runtime
 * registry.
 */
#include "TransitionFixture.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Universal.h"
#include "com/vantrel/graphics/Handle.h"
#include "com/vantrel/graphics/transitions/BlindsTransition.h"
#include "com/vantrel/graphics/transitions/BubblesTransition.h"
#include "com/vantrel/graphics/transitions/CircleTransition.h"
#include "com/vantrel/graphics/transitions/CrossfadeTransition.h"
#include "com/vantrel/graphics/transitions/FadeInTransition.h"
#include "com/vantrel/graphics/transitions/FadeOutTransition.h"
#include "com/vantrel/graphics/transitions/PixelizeTransition.h"
#include "com/vantrel/graphics/transitions/RectangleTransition.h"
#include "com/vantrel/graphics/transitions/SlideTransition.h"
#include "com/vantrel/graphics/transitions/TransitionClasses.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "platform/app/Application.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "runtime/Registry.h"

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

// A duration of 0 makes a transition active and complete from the start, while -1 is treated like
// a running time and sets neither flag. reset takes back complete but leaves active as it was, and
// deactivate clears active, so the two flags have to be read separately.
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
        // The engine's steps update the transition held in leave, so the fade is put there before
        // time moves.
        engine->leave = fade;
        fade->start();
        EXPECT_TRUE(fade->isActive());
        ASSERT_EQ(layerChildren(), 1);
        EXPECT_EQ(fade->rect->alpha(), c.before);
        // 10 steps are 0.1 s. Fading out that is 0.1 / 0.25 = 0.4, and fading in it is 1 - 0.1 /
        // 0.5 = 0.8.
        steps(c.steps);
        EXPECT_DOUBLE_EQ(fade->rect->alpha(), c.alpha);
        // Runs to one step before the end, 14 more for the first case and 39 for the second, so
        // that the single step below has to be the one that completes the fade.
        steps(c.lastStep - c.steps - 1);
        EXPECT_FALSE(fade->isComplete());
        steps(1);
        EXPECT_TRUE(fade->isComplete());
        // Completing does not clear active; the shape also stays until cleanup, so the last alpha
        // can still be read.
        EXPECT_TRUE(fade->isActive());
        EXPECT_EQ(fade->rect->alpha(), c.end);
        fade->cleanup();
        EXPECT_EQ(fade->rect, nullptr);
        EXPECT_EQ(layerChildren(), 0);
        // The engine must not go on updating a fade that has been cleaned up.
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
    // The alpha byte of the colour is ignored: 0, 0x80000000 and 0xFF000000 fill the same opaque
    // black. The vertex value has red in its lowest byte, so 0x393457 is read back as 0xFF573439.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color);
        FadeInTransition fade(0.25, c.color);
        // start alone builds the shape, so no steps are needed and the engine is not told about
        // this fade.
        fade.start();
        EXPECT_EQ(solidColour(fade.rect->graphics()), c.rgba);
        // The window is 320 x 560, and 4 more units each way make 324 x 564.
        EXPECT_EQ(bounds(fade.rect->graphics(), false), platform::geom::Rectangle(0, 0, 324, 564));
        fade.cleanup();
    }
    // Without a colour argument the fade is black with its alpha byte set, unlike the plain 0 in
    // the cases above.
    FadeOutTransition black(0.25);
    EXPECT_EQ(black.color, static_cast<int>(0xFF000000u));
}

// Every kind, made as the scripting interface makes it.
struct Kind {
    const char* name;
    // Kinds that have no colour accept the second argument and ignore it, so the tests can call
    // them alike.
    std::function<std::shared_ptr<Transition>(double duration, int color)> make;
    // Solid fills to look at once a few steps have run (a fill the kind never makes is skipped).
    bool fills;
};

// Kinds with an "in" and an "out" are listed once for each. The crossfade entry copies root and so
// keeps it alive with the list. The slide entry looks up Engine::engine when make is called, so
// the engine has to exist by then.
std::vector<Kind> everyKind(const std::shared_ptr<Universal>& root) {
    return {
        {"fade out", [](double d, int c) { return std::make_shared<FadeOutTransition>(d, c); }, true},
        {"fade in", [](double d, int c) { return std::make_shared<FadeInTransition>(d, c); }, true},
        {"rectangle out", [](double d, int c) { return std::make_shared<RectangleTransition>("out", d, c); },
         true},
        {"rectangle in", [](double d, int c) { return std::make_shared<RectangleTransition>("in", d, c); },
         true},
        {"pixelize", [](double d, int) { return std::make_shared<PixelizeTransition>(d, 1, 15); }, false},
        {"blinds out", [](double d, int c) { return std::make_shared<BlindsTransition>("out", d, 10, c); },
         true},
        {"blinds in", [](double d, int c) { return std::make_shared<BlindsTransition>("in", d, 10, c); },
         true},
        {"circle out", [](double d, int c) { return std::make_shared<CircleTransition>("out", d, c); }, true},
        {"circle in", [](double d, int c) { return std::make_shared<CircleTransition>("in", d, c); }, true},
        {"bubbles out", [](double d, int c) { return std::make_shared<BubblesTransition>("out", d, 50, c); },
         true},
        {"bubbles in", [](double d, int c) { return std::make_shared<BubblesTransition>("in", d, 50, c); },
         true},
        {"slide",
         [](double d, int) {
             return std::make_shared<SlideTransition>(Engine::engine->master, Engine::engine->colorLayer, d,
                                                      "left");
         },
         false},
        {"crossfade", [root](double d, int) { return std::make_shared<CrossfadeTransition>(root, d); },
         false},
    };
}

// The kinds' own shapes are the transition layer's only children.
const platform::display::Graphics& shapeOf(const platform::display::Sprite& layer) {
    // The cast is not checked, so child 0 has to be a Shape, and the layer must not be empty. The
    // reference is good while the layer keeps that child, so it is not to be used after cleanup.
    return std::static_pointer_cast<platform::display::Shape>(layer.getChildAt(0))->graphics();
}

TEST_F(TransitionTest, EveryKindCompletesInsideStartUnderOneMillisecondAndCleansUp) {
    for (const Kind& kind : everyKind(universal)) {
        SCOPED_TRACE(kind.name);
        // 0.4 ms is more than 0, so the constructor leaves the transition incomplete, but it is
        // under one millisecond, so start finishes it at once.
        std::shared_ptr<Transition> transition = kind.make(0.0004, gameColour);
        EXPECT_FALSE(transition->isComplete());
        engine->leave = transition;
        transition->start();
        EXPECT_TRUE(transition->isActive());
        EXPECT_TRUE(transition->isComplete());
        // A transition that completed inside start still gets a step and a draw here. Neither may
        // fail or add a second child to the layer.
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
        // Pixelize, slide and crossfade take no colour, so there is no fill of theirs to compare.
        if (!kind.fills) {
            continue;
        }
        SCOPED_TRACE(kind.name);
        std::shared_ptr<Transition> transition = kind.make(0.5, static_cast<int>(0x80FF0000u));
        engine->leave = transition;
        transition->start();
        // 0.1 s into 0.5 s strips, circles and openings are part of the way along. A fill has to
        // exist by now, because solidColour also gives 0 when there is no solid vertex.
        steps(10);
        transition->draw();
        // 0x80FF0000 comes out with full alpha: red is the lowest byte, which makes 0xFF0000FF.
        EXPECT_EQ(solidColour(shapeOf(*engine->transitionLayer)), 0xFF0000FFu);
        transition->cleanup();
        engine->leave = nullptr;
    }
}

// Each kind as the entering transition of a scene change, driven by the frame loop alone: started in the
// frame that reloads, updated and drawn until it completes, and taken off the layer in the frame after.
TEST_F(TransitionTest, EveryKindPlaysOverASceneChange) {
    // Painted once for the whole loop: the colour layer keeps its picture through the reloads, as
    // the last check of each round shows.
    paintScene(green);
    for (const Kind& kind : everyKind(universal)) {
        SCOPED_TRACE(kind.name);
        std::shared_ptr<Transition> in = kind.make(0.1, gameColour);
        // A plain transition of duration 0 is complete from the start, so the next frame can go
        // straight to the change. The scene's own ID makes it a reload of the same scene.
        engine->leave = std::make_shared<Transition>(0);
        engine->enter = in;
        engine->sceneToEnter = engine->scene->ID;
        application->stepFrame(10);
        // That one frame has dropped the leaving transition, started the entering one and put its
        // shape on the layer.
        EXPECT_EQ(engine->leave, nullptr);
        EXPECT_TRUE(in->isActive());
        EXPECT_EQ(layerChildren(), 1);
        int frames = 0;
        // 0.1 s takes about 10 frames of 10 ms. The limit of 20 ends the loop if the transition
        // does not complete, and the check after it then fails.
        while (!in->isComplete() && frames < 20) {
            application->stepFrame(10);
            ++frames;
        }
        EXPECT_TRUE(in->isComplete());
        // The lower bound is a little under 10, as the frame that started the transition may
        // already have run a step of it.
        EXPECT_GE(frames, 8);
        // Completion alone does not take the shape away; this further frame clears enter, the
        // active flag and the layer.
        application->stepFrame(10);
        EXPECT_EQ(engine->enter, nullptr);
        EXPECT_FALSE(in->isActive());
        EXPECT_EQ(layerChildren(), 0);
        EXPECT_EQ(shown()->getPixel32(160, 280), green);
    }
}

// The game's way back to the title, through the engine's frame loop: no frame shows the scene between the
// fade-out's end and the fade-in's start, and the fade-in's shape goes in the frame after it completes.
TEST_F(TransitionTest, AFadePairCoversTheReloadWithoutABreak) {
    for (double duration : {0.25, 0.5}) {
        SCOPED_TRACE(duration);
        paintScene(green);
        // The colours are read at (160, 280), the middle of the window at this scale.
        EXPECT_EQ(Engine::SCALE, 4);
        EXPECT_EQ(shown()->getPixel32(160, 280), green);
        auto out = std::make_shared<FadeOutTransition>(duration, gameColour);
        auto in = std::make_shared<FadeInTransition>(duration, gameColour);
        engine->leave = out;
        engine->enter = in;
        engine->sceneToEnter = engine->scene->ID;
        // The fields were set directly, so the test starts the fade-out itself. The fade-in is
        // left to the engine, which starts it when the scene is entered.
        out->start();
        const int ms = static_cast<int>(duration * 1000);
        // gameColour has no alpha byte, while a pixel read from the window does.
        const std::uint32_t covered = 0xFF000000u | gameColour;

        // Frames of one step each, once the accumulator holds a step.
        application->stepFrame(10);
        int frames = 0;
        // The limit is the duration in milliseconds, 250 or 500, far above the 25 or 50 frames the
        // fade needs.
        while (!out->isComplete() && frames < ms) {
            application->stepFrame(10);
            ++frames;
        }
        ASSERT_TRUE(out->isComplete());
        // The fade-out is complete but not yet swapped, so its opaque shape still hides the scene.
        EXPECT_EQ(shown()->getPixel32(160, 280), covered);
        // The next frame swaps the fades and reloads under the fade-in.
        application->stepFrame(10);
        EXPECT_EQ(engine->leave, nullptr);
        // The leaving fade has been cleaned up in the same frame in which the entering one went
        // on, so the layer holds one shape and not two.
        EXPECT_EQ(out->rect, nullptr);
        ASSERT_EQ(layerChildren(), 1);
        EXPECT_EQ(engine->transitionLayer->getChildAt(0), in->rect);
        // Opaque when it went on, and at most this frame's one step into its fade.
        EXPECT_GE(in->rect->alpha(), 1 - 10.0 / ms);

        // Counted afresh for the fade-in, with the same limit.
        frames = 0;
        while (!in->isComplete() && frames < ms) {
            application->stepFrame(10);
            ++frames;
        }
        ASSERT_TRUE(in->isComplete());
        // Complete means alpha 0 here, so the shape is invisible but still a child until the next
        // frame.
        EXPECT_EQ(layerChildren(), 1);
        EXPECT_EQ(in->rect->alpha(), 0);
        application->stepFrame(10);
        EXPECT_EQ(engine->enter, nullptr);
        EXPECT_EQ(layerChildren(), 0);
        EXPECT_EQ(shown()->getPixel32(160, 280), green);
    }
}

// A used fade-in passed again is complete before the change starts: the leaving fade still goes off the
// layer when the scene is entered.
TEST_F(TransitionTest, AnAlreadyCompleteEnterLeavesNothingOnTheLayer) {
    paintScene(green);
    auto in = std::make_shared<FadeInTransition>(0.05, gameColour);
    in->start();
    // The fade is not handed to the engine here, so what moves it on is the tween pass of the
    // steps. 0.05 s needs 5 of them, and 10 leave room.
    steps(10);
    ASSERT_TRUE(in->isComplete());
    // Takes the shape off but leaves the fade complete, which is the state the engine gets it in.
    in->cleanup();
    auto out = std::make_shared<FadeOutTransition>(0.05, gameColour);
    // Unlike the tests that fill in the engine's fields, this one does not call start on the
    // fade-out; switchScene is given both transitions and the fade-out runs from there.
    engine->switchScene(engine->scene->ID, out, in);
    EXPECT_TRUE(engine->isTransitioning());
    int frames = 0;
    while (!out->isComplete() && frames < 100) {
        application->stepFrame(10);
        ++frames;
    }
    ASSERT_TRUE(out->isComplete());
    application->stepFrame(10);
    // The scene is entered in this frame. The fade-out goes off the layer, and the used fade-in
    // adds no shape of its own, so the layer is already empty although enter is still set.
    EXPECT_EQ(engine->leave, nullptr);
    EXPECT_EQ(layerChildren(), 0);
    // One more frame is needed to let go of the entering fade.
    application->stepFrame(10);
    EXPECT_EQ(engine->enter, nullptr);
    EXPECT_EQ(layerChildren(), 0);
}

TEST_F(TransitionTest, KindsAreMadeAndReadByClassName) {
    runtime::Registry registry;
    graphics::transitions::registerTransitionClasses(registry);
    const std::string path = "com.vantrel.graphics.transitions.";
    // Direction and duration are given and the rest is left out, so the defaults show below: 10
    // blinds and colour 0.
    const runtime::Dynamic blindsArgs[] = {runtime::Dynamic("in"), runtime::Dynamic(0.5)};
    auto blinds =
        std::dynamic_pointer_cast<BlindsTransition>(registry.create(path + "BlindsTransition", blindsArgs));
    ASSERT_NE(blinds, nullptr);
    EXPECT_EQ(blinds->numBlinds, 10);
    EXPECT_EQ(blinds->color, 0);
    // "in" begins with strips as wide as their slots, 320 / 10 = 32 at SCALE 4.
    EXPECT_EQ(blinds->beginBlindWidth, 32);
    const runtime::ClassInfo& info = registry.get(path + "BlindsTransition");
    EXPECT_EQ(info.getField(*blinds, "duration").asFloat(), 0.5);
    EXPECT_EQ(info.getField(*blinds, "direction").toString(), "in");
    // The write by name has to reach the same flag that isComplete reads, called directly or by
    // name.
    info.setField(*blinds, "complete", true);
    EXPECT_TRUE(blinds->isComplete());
    EXPECT_TRUE(info.callMethod(*blinds, "isComplete", {}).asBool());
    // The constants read by name, and stay what the kinds compare with.
    const runtime::ClassInfo& base = registry.get(path + "Transition");
    EXPECT_EQ(base.getStatic("OUT").toString(), "out");
    // A script must not be able to change a constant, because the kinds compare their direction
    // with it. The attempt throws, and IN still reads "in" afterwards.
    EXPECT_THROW(base.setStatic("IN", runtime::Dynamic("out")), std::exception);
    EXPECT_EQ(Transition::IN, "in");
    EXPECT_EQ(registry.get(path + "SlideTransition").getStatic("SLIDE_LEFT").toString(), "left");

    const runtime::Dynamic fadeArgs[] = {runtime::Dynamic(0.25)};
    auto fade =
        std::dynamic_pointer_cast<FadeOutTransition>(registry.create(path + "FadeOutTransition", fadeArgs));
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->color, static_cast<int>(0xFF000000u));
    // An integer is passed where the duration is a floating point number, so this covers the
    // conversion too. 0 then gives the base transition that is active and complete at once.
    const runtime::Dynamic zero[] = {runtime::Dynamic(0)};
    auto plain = std::dynamic_pointer_cast<Transition>(registry.create(path + "Transition", zero));
    EXPECT_TRUE(plain->isActive() && plain->isComplete());
    // The slide takes the layers in handles; anything else arrives as none.
    const runtime::Dynamic slideArgs[] = {
        runtime::Dynamic(
            std::make_shared<graphics::Handle<platform::display::DisplayObject>>(engine->master)),
        runtime::Dynamic(3), runtime::Dynamic(0.5), runtime::Dynamic("down")};
    auto slide =
        std::dynamic_pointer_cast<SlideTransition>(registry.create(path + "SlideTransition", slideArgs));
    ASSERT_NE(slide, nullptr);
    // The handle is unwrapped to the very layer it was made from. The number 3 is no handle, so
    // the second layer becomes null and the object is created all the same.
    EXPECT_EQ(slide->sceneSpr, engine->master);
    EXPECT_EQ(slide->sceneCol, nullptr);
    // "down" moves both images up by one screen, 140 * 4 = 560.
    EXPECT_EQ(slide->ty, -560);
}

// Every field each kind declares can be reached by name.
TEST_F(TransitionTest, KindsOfferEveryFieldByName) {
    runtime::Registry registry;
    graphics::transitions::registerTransitionClasses(registry);
    const std::string path = "com.vantrel.graphics.transitions.";
    const std::pair<const char*, std::vector<const char*>> kinds[] = {
        {"Transition", {"duration", "direction", "active", "complete"}},
        {"FadeOutTransition", {"color", "rect", "rectAlpha"}},
        {"FadeInTransition", {"color", "rect", "rectAlpha"}},
        {"RectangleTransition",
         {"rectangleImg", "graphics", "color", "size", "beginWidth", "endWidth", "beginHeight", "endHeight",
          "rect"}},
        {"PixelizeTransition",
         {"pixelSizeTween", "beginPixelSize", "endPixelSize", "srcImg", "displayImg", "displayBitmap", "c",
          "r", "xOverflow", "yOverflow", "pixelRect", "halfSize"}},
        {"BlindsTransition",
         {"color", "numBlinds", "blindWidth", "beginBlindWidth", "endBlindWidth", "blindRect", "rect",
          "graphics"}},
        {"SlideTransition",
         {"sceneSpr", "sceneCol", "oldBitmap", "newBitmap", "drawBitmap", "graphics", "oldSceneMatrix",
          "newSceneMatrix", "osm_xy", "nsm_xy", "tx", "ty", "rect"}},
        {"CircleTransition", {"color", "radius", "beginRadius", "endRadius", "circleImg", "s"}},
        {"CrossfadeTransition", {"oldImg", "bitmap", "rect", "rectAlpha"}},
        {"BubblesTransition",
         {"color", "numBubbles", "radius", "beginRadius", "endRadius", "rect", "graphics", "drawBitmap",
          "bubblePositions", "screenWidth", "screenHeight"}},
    };
    for (const auto& [kind, fields] : kinds) {
        const runtime::ClassInfo& info = registry.get(path + kind);
        for (const char* field : fields) {
            EXPECT_TRUE(info.hasField(field)) << kind << "." << field;
        }
        // The base's fields come first, then the kind's own in declaration order.
        const std::vector<std::string> names = info.fieldNames();
        // Takes as many names from the end of the list as the kind has fields of its own and
        // compares them in order. A field registered out of place fails here even though hasField
        // finds it.
        EXPECT_EQ(std::vector<std::string>(names.end() - std::ptrdiff_t(fields.size()), names.end()),
                  std::vector<std::string>(fields.begin(), fields.end()))
            << kind;
    }

    // Objects cross in handles and geometry as maps, both ways.
    const runtime::Dynamic pixelArgs[] = {runtime::Dynamic(0.5), runtime::Dynamic(1), runtime::Dynamic(8)};
    auto pixelize = registry.create(path + "PixelizeTransition", pixelArgs);
    const runtime::ClassInfo& info = registry.get(path + "PixelizeTransition");
    // The map sets x and width and leaves the other two sides out, so a partial map has to be
    // accepted as a rectangle.
    auto rect = runtime::Dynamic::newMap();
    rect.set("x", 2);
    rect.set("width", 5);
    info.setField(*pixelize, "pixelRect", rect);
    EXPECT_EQ(info.getField(*pixelize, "pixelRect").get("x").asFloat(), 2);
    EXPECT_EQ(info.getField(*pixelize, "pixelRect").get("width").asFloat(), 5);
    const runtime::Dynamic fadeArgs[] = {runtime::Dynamic(0.25)};
    auto fade =
        std::dynamic_pointer_cast<FadeOutTransition>(registry.create(path + "FadeOutTransition", fadeArgs));
    const runtime::ClassInfo& fadeInfo = registry.get(path + "FadeOutTransition");
    // Before start there is no shape, and a null pointer reads as an empty Dynamic, not as a
    // handle with nothing in it.
    EXPECT_EQ(fadeInfo.getField(*fade, "rect"), runtime::Dynamic());
    fade->start();
    const auto shape =
        fadeInfo.getField(*fade, "rect").objectAs<graphics::Handle<platform::display::DisplayObject>>();
    // The handle is dereferenced next, so a field of another type has to end the test here.
    ASSERT_NE(shape, nullptr);
    // The handle leads to the fade's own shape and not to a copy, so a script that changes it
    // changes what is on the layer.
    EXPECT_EQ(shape->object, fade->rect);
    ASSERT_NE(fade->rectAlpha, nullptr);
    const runtime::Dynamic alpha = fadeInfo.getField(*fade, "rectAlpha");
    // A second pointer to the tween, taken while the field still holds it, to compare with after
    // the field has been emptied and filled again.
    const auto tween = fade->rectAlpha;
    // An empty Dynamic clears the field. Writing back the value read earlier has to restore the
    // same tween object.
    fadeInfo.setField(*fade, "rectAlpha", runtime::Dynamic());
    EXPECT_EQ(fade->rectAlpha, nullptr);
    fadeInfo.setField(*fade, "rectAlpha", alpha);
    EXPECT_EQ(fade->rectAlpha, tween);
    // The tween is back in its field before cleanup runs, so the fade is taken down from the state
    // that start left.
    fade->cleanup();
}
