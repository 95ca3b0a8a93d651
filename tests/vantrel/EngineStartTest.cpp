/*
 * Exercises the engine from its start onwards: the display tree, full screen, screen reloads,
 * shader chains, physics, GL helpers and the refusal of bad game data. Tests on EngineStartTest
 * find the engine already running, while those on the EngineTest aliases call start() themselves,
 * because their physics mode or game files must be in place before it. Much of the state checked
 * is static, in Engine, Config, GLUtil, Data and GameModel. Listeners and probes append to a log
 * vector, so the tests can check both who was told and in which order.
 */
#include "EngineTestSupport.h"
#include "com/vantrel/Config.h"
#include "com/vantrel/Control.h"
#include "com/vantrel/Data.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/Universal.h"
#include "com/vantrel/graphics/BitmapAnimation.h"
#include "com/vantrel/graphics/EngineScaleUpdateListener.h"
#include "com/vantrel/graphics/G.h"
#include "com/vantrel/graphics/GLUtil.h"
#include "com/vantrel/graphics/Scale.h"
#include "com/vantrel/graphics/shaders/BasicShader.h"
#include "com/vantrel/graphics/shaders/PostProcess.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/GameModel.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/models/SoundChannel.h"
#include "com/vantrel/models/actor/Animation.h"
#include "com/vantrel/models/actor/Group.h"
#include "com/vantrel/models/actor/Sprite.h"
#include "com/vantrel/models/scene/Layer.h"
#include "models/actor/ActorTestSupport.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/dynamics/PhWorld.h"
#include "platform/app/Application.h"
#include "platform/app/Lib.h"
#include "platform/app/Window.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/Stats.h"
#include "platform/events/Event.h"
#include "platform/gl/Context3D.h"
#include "platform/gl/RectangleTexture.h"
#include "runtime/Error.h"
#include "vantrel/io/DataTestSupport.h"

#include <gtest/gtest.h>

using namespace com::vantrel;
using runtime::Dynamic;

namespace {

// Starts the engine in SetUp with the fixture's default files. A test that must change files or
// configuration before the start belongs on test::EngineTest instead.
class EngineStartTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        start();
    }
};

// A pass that records its captures.
class ProbePass : public graphics::shaders::PostProcess {
public:
    // The log is kept by reference, so the vector must outlive the pass; the tests declare it
    // before the effects.
    ProbePass(graphics::shaders::BasicShader* owner, std::vector<std::string>& log, std::string name)
        : PostProcess(owner, "void main() { gl_FragColor = vec4(0.0); }", true), m_log(log),
          m_name(std::move(name)) {}
    // Replaces the inherited capture, so a draw leaves a line such as "a captures" in the log.
    void capture() override { m_log.push_back(m_name + " captures"); }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

// An effect whose pass is a probe.
struct ProbeEffect : graphics::shaders::BasicShader {
    // The probe goes into model, the member the chain test reads and hands to addShader.
    ProbeEffect(std::vector<std::string>& log, const std::string& name) {
        model = std::make_shared<ProbePass>(this, log, name);
    }
};

// A container and a leaf that record when they hear of a new asset scale.
class ScaleProbe : public platform::display::Sprite, public graphics::EngineScaleUpdateListener {
public:
    // Keeps a reference to the log, which must therefore outlive the probe.
    ScaleProbe(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void updateScale() override { m_log.push_back(m_name); }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

} // namespace

// Checks the state right after the start: the order of the root's children, the numbering of the
// sound channels, the built-in controls and the static screen sizes.
TEST_F(EngineStartTest, BuildsTheLayersChannelsAndControls) {
    const std::vector<std::shared_ptr<platform::display::DisplayObject>> expected = {
        engine->colorLayer, engine->master,      engine->hudLayer,      engine->transitionLayer,
        engine->debugLayer, engine->shaderLayer, universal->maskLayer()};
    ASSERT_EQ(universal->numChildren(), 7);
    // The child index is also the drawing order, so colorLayer at 0 lies behind everything and the
    // mask at 6 covers the rest.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(universal->getChildAt(i), expected[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_EQ(engine->hudLayer->layerName, "__hud__");
    // Asserted, not just expected, because the loop below indexes 32 entries.
    ASSERT_EQ(engine->channels.size(), 32u);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(engine->channels[static_cast<std::size_t>(i)]->channelNum, i);
    }
    const struct {
        const char* name;
        int key;
    } internal[] = {{"iSHIFT", 16}, {"iCTRL", 17}, {"iCOMMAND", 15}};
    for (const auto& c : internal) {
        ASSERT_NE(Input::control(c.name), nullptr) << c.name;
        // Comparing the whole vector also fails when a control has a second key bound to it.
        EXPECT_EQ(Input::control(c.name)->keys, std::vector<int>{c.key});
    }
    EXPECT_TRUE(engine->sceneInitialized);
    EXPECT_TRUE(Engine::started);
    EXPECT_EQ(Engine::screenWidth, 80);
    EXPECT_EQ(Engine::screenHeight, 140);
    EXPECT_EQ(Engine::screenWidthHalf, 40);
    EXPECT_EQ(Engine::engine, engine);
}

// Switches twice to the same state, then leaves full screen from outside. Listeners hear of a
// change, not of a call: two calls give two trace lines but one "fullscreen" entry.
TEST_F(EngineStartTest, FullScreenSwitches) {
    std::vector<std::string> log;
    engine->fullscreenListeners.push(test::recorder(log, "fullscreen"));
    traces->clear();
    engine->setFullScreen(true);
    engine->setFullScreen(true);
    EXPECT_EQ(log, std::vector<std::string>{"fullscreen"});
    EXPECT_EQ(std::count(traces->lines().begin(), traces->lines().end(), "Set fullScreen: true"), 2);
    EXPECT_TRUE(engine->isInFullScreen());
    EXPECT_EQ(Engine::screenScaleX, 1080.0 / 560.0);

    // A resize that does not leave full screen keeps it.
    platform::events::Event resize(platform::events::Event::RESIZE);
    // The window is still full screen here, so the handler finds nothing to change and the
    // listeners stay quiet.
    window->stage()->dispatchEvent(resize);
    EXPECT_TRUE(engine->isFullScreen);
    // Leaving through the window's own controls: the record says windowed.
    window->setFullscreen(false);
    // setFullscreen on the window alone does not touch the engine's flag; the resize event is what
    // makes the engine compare the two.
    window->stage()->dispatchEvent(resize);
    EXPECT_FALSE(engine->isFullScreen);
    // The second entry comes from leaving: the same listeners are told in both directions.
    EXPECT_EQ(log, (std::vector<std::string>{"fullscreen", "fullscreen"}));
}

// Dispatches a resize from inside a fullscreen listener, while setFullScreen is still on the
// stack. The window already says windowed, so a handled resize would clear isFullScreen, as the
// previous test shows.
TEST_F(EngineStartTest, ResizeCausedBySetFullScreenIsIgnored) {
    int calls = 0;
    engine->fullscreenListeners.push(Dynamic::newFunction([&](runtime::Args) -> Dynamic {
        // setFullScreen still runs: a resize now must not switch back.
        window->setFullscreen(false);
        platform::events::Event resize(platform::events::Event::RESIZE);
        window->stage()->dispatchEvent(resize);
        ++calls;
        return {};
    }));
    engine->setFullScreen(true);
    EXPECT_TRUE(engine->isFullScreen);
    // One call shows that the nested resize did not notify the listeners a second time.
    EXPECT_EQ(calls, 1);
}

// Size and scale listeners are told separately, and a reload that changes neither tells nobody.
TEST_F(EngineStartTest, ScreenReloadTellsOnlyWhatChanged) {
    std::vector<std::string> log;
    engine->screenSizeListeners.push(test::recorder(log, "size"));
    engine->gameScaleListeners.push(test::recorder(log, "scale"));
    engine->reloadScreen();
    EXPECT_TRUE(log.empty());

    // Writing the field alone has no effect on the engine; the reload below makes
    // Engine::screenHeight follow.
    Config::stageHeight = 150;
    engine->reloadScreen();
    EXPECT_EQ(log, std::vector<std::string>{"size"});
    EXPECT_EQ(Engine::screenHeight, 150);

    log.clear();
    traces->clear();
    // Passing false makes the shipped text the new baseline without telling listeners: the log
    // ends with a single "size", which comes from the second load. It also puts back the height
    // changed above.
    Config::loadFromString(test::shippedConfig(), false);
    std::string wider = test::shippedConfig();
    // 16 is the length of the searched text, from the first quote to the 0 of 80. If the shipped
    // configuration were worded differently, find would return npos and replace would throw.
    wider.replace(wider.find("\"stageWidth\": 80"), 16, "\"stageWidth\": 100");
    Config::loadFromString(wider);
    EXPECT_EQ(traces->lines().front(), "value of stageWidth changed: 80 -> 100");
    // No reloadScreen call is needed here, since loadFromString without the second argument passes
    // the change on to the engine.
    EXPECT_EQ(Engine::screenWidth, 100);
    EXPECT_EQ(log, std::vector<std::string>{"size"});
}

TEST_F(EngineStartTest, ScaleListenersHearChildrenFirstAndNeverTheRoot) {
    std::vector<std::string> log;
    auto outer = std::make_shared<ScaleProbe>(log, "outer");
    // The nesting is what the order check relies on: inner sits in outer, so it must be logged
    // first.
    outer->addChild(std::make_shared<ScaleProbe>(log, "inner"));
    engine->master->addChild(outer);
    engine->reloadScreen();
    // A reload that leaves the scale as it was must not reach the listeners at all.
    EXPECT_TRUE(log.empty());

    // With 1X as the only scale left to choose from, the reload has to settle on SCALE 1, which
    // differs from the scale at the start.
    Config::scales = std::vector<const graphics::Scale*>{graphics::Scale::_1X};
    engine->reloadScreen();
    EXPECT_EQ(Engine::SCALE, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "outer"}));
    EXPECT_EQ(engine->g->scaleX, 1);
}

// Showing the overlay twice must not stack two of them, and hiding it must both remove it from the
// stage and drop the engine's pointer.
TEST_F(EngineStartTest, StatsOverlayIsMadeOnce) {
    engine->setStatsVisible(true);
    engine->setStatsVisible(true);
    int overlays = 0;
    for (const auto& child : window->stage()->children()) {
        // The comparison adds 1 for each child that is a Stats and 0 for the others.
        overlays += dynamic_cast<platform::display::Stats*>(child.get()) != nullptr;
    }
    EXPECT_EQ(overlays, 1);
    // The overlay's right edge meets x = 320.
    EXPECT_EQ(engine->stats->x(), 320 - engine->stats->width());
    engine->setStatsVisible(false);
    EXPECT_EQ(engine->stats, nullptr);
    EXPECT_EQ(window->stage()->numChildren(), 1);
}

// Effect a is combined with b, yet only b's pass is handed to addShader; the engine must find a
// through the link and put it ahead of b.
TEST_F(EngineStartTest, ShaderChainPutsEarlierEffectsFirst) {
    std::vector<std::string> log;
    auto effectA = std::make_shared<ProbeEffect>(log, "a");
    auto effectB = std::make_shared<ProbeEffect>(log, "b");
    effectA->combine(effectB);
    const auto a = effectA->model;
    const auto b = effectB->model;
    traces->clear();
    engine->addShader(*b);
    EXPECT_TRUE(traces->lines().empty());
    ASSERT_EQ(engine->shaders->size(), 2u);
    EXPECT_EQ((*engine->shaders)[0], a);
    EXPECT_EQ((*engine->shaders)[1], b);
    EXPECT_EQ(engine->shaderLayer->numChildren(), 2);
    engine->draw();
    // Only the first pass of the chain captures the drawn scene; b works on what a hands on, so it
    // logs nothing.
    EXPECT_EQ(log, std::vector<std::string>{"a captures"});

    const std::string notice = "Enabling a shader over an existing shader. Clearing existing shader first.";
    // Adding a while the chain a, b is active clears that chain first, so the shader layer goes
    // from two children to one and not to three.
    engine->addShader(*a);
    EXPECT_TRUE(traces->contains(notice));
    EXPECT_EQ(engine->shaderLayer->numChildren(), 1);
    // Emptied so that the notice checked below can only come from the calls after this line.
    traces->clear();
    engine->clearShaders();
    engine->addShader(*a);
    // The notice is expected even after an explicit clearShaders, so it does not tell that passes
    // were still in the chain.
    EXPECT_TRUE(traces->contains(notice));
}

// Covers group lookup with its fallbacks and the conversion between pixels and physical units,
// where 10 pixels make one unit.
TEST_F(EngineStartTest, GroupsAndUnits) {
    // An unknown name does not give null but falls back to group 3.
    EXPECT_EQ(engine->getGroupByName("nobody")->ID, 3);
    EXPECT_EQ(engine->getGroupByName("Players")->ID, 0);
    EXPECT_EQ(engine->getGroup(-1000), nullptr);
    EXPECT_EQ(engine->getGroup(-2)->name, "Regions");
    models::Actor actor;
    actor.groupID = 2;
    // -1000 stands for the actor's own group, so it resolves to 2 with this actor and to null, as
    // above, without one.
    EXPECT_EQ(engine->getGroup(-1000, &actor)->name, "Doodads");
    EXPECT_EQ(Engine::toPhysicalUnits(25), 2.5);
    EXPECT_EQ(Engine::toPixelUnits(2.5), 25);
    EXPECT_EQ(engine->getPhysicalWidth(), 0);
    physics::common::math::PhVec2 v(1, 2.5);
    // The vector is converted in place and returned by reference: (1, 2.5) becomes (10, 25), and
    // the call back to physical units restores it. Callers who still need the old values must copy
    // them first.
    EXPECT_EQ(&Engine::vToPixelUnits(v), &v);
    EXPECT_EQ(v.x, 10);
    EXPECT_EQ(v.y, 25);
    Engine::vToPhysicalUnits(v);
    EXPECT_EQ(v.x, 1);
    EXPECT_EQ(v.y, 2.5);
}

// Steps the same resting body for the same time before and after sleeping is enabled, so the
// difference can only come from the switch.
TEST_F(EngineStartTest, BodiesSleepOnlyWithGlobalSleeping) {
    ASSERT_TRUE(engine->world);
    physics::dynamics::PhBodyDef def;
    def.type = 2;
    // A group that collides with nothing: the game's collision table is not loaded here.
    def.groupID = -1;
    physics::dynamics::PhBody* body = engine->world->createBody(def);
    physics::collision::shapes::PhPolygonShape box;
    box.setAsBox(1, 1);
    physics::dynamics::PhFixtureDef fixture;
    // The definition holds a plain pointer, so box must live until createFixture has run.
    fixture.shape = &box;
    fixture.density = 1;
    fixture.groupID = -1;
    body->createFixture(fixture);
    // 100 steps of 0.01 make one second of simulated time, long enough for the body to fall asleep
    // once that is allowed.
    for (int i = 0; i < 100; ++i) {
        engine->world->step(0.01, 3, 3);
    }
    EXPECT_TRUE(body->isAwake());
    engine->enableGlobalSleeping();
    for (int i = 0; i < 100; ++i) {
        engine->world->step(0.01, 3, 3);
    }
    EXPECT_FALSE(body->isAwake());
    engine->disableGlobalSleeping();
    EXPECT_FALSE(engine->world->m_allowSleep);
}

// Checks that GLUtil shares the window's GL context, and that createNewTexture gives a bitmap
// living only on the GPU: not readable, with no pixels in memory, drawn from its own texture.
TEST_F(EngineStartTest, GLUtilKeepsTheWindowsContextAndMakesGpuOnlyBitmaps) {
    EXPECT_EQ(graphics::GLUtil::context(), window);
    ASSERT_NE(graphics::GLUtil::gl(), nullptr);
    EXPECT_EQ(graphics::GLUtil::gl(), window->glContext());

    // The first start decides the BGRA question before any frame; so does a later one left undecided.
    EXPECT_TRUE(platform::display::BitmapData::supportsBGRA().has_value());
    // Both resets are needed: one makes the BGRA question open again, the other lets initialize do
    // its work a second time.
    platform::display::BitmapData::resetBGRASupport();
    graphics::GLUtil::resetForTests();
    graphics::GLUtil::initialize();
    EXPECT_TRUE(platform::display::BitmapData::supportsBGRA().has_value());

    auto* context = window->stage()->context3D();
    const auto made = graphics::GLUtil::createNewTexture(16);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->width(), 16);
    EXPECT_EQ(made->height(), 16);
    EXPECT_FALSE(made->readable());
    EXPECT_TRUE(made->pixels().empty());
    platform::gl::RectangleTexture* texture = made->getTexture(*context);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture, made->ownTexture().get());
    EXPECT_EQ(texture->width(), 16);
    // Drawn into, then given fresh storage of the same size, it still takes a framebuffer.
    context->setRenderToTexture(made->ownTexture());
    context->clear(1, 0, 0, 1);
    // Rendering goes back to the window before the texture's storage is replaced.
    context->setRenderToBackBuffer();
    graphics::GLUtil::clearTexture(*made);
    EXPECT_TRUE(texture->valid());
    EXPECT_NE(texture->glFramebuffer(), 0u);
    // clearTexture renews the storage but keeps the texture object, so pointers taken earlier
    // remain usable.
    EXPECT_EQ(made->getTexture(*context), texture);
}

TEST_F(EngineStartTest, GLUtilReadsTheLimitOnce) {
    // The engine's start initialised it; a second call is silent.
    const int limit = window->stage()->context3D()->maxTextureSize();
    // The engine uses half of the GL limit, but at most 4096: a limit of 16384 gives min(8192,
    // 4096) = 4096, and a limit of 4096 gives 2048.
    EXPECT_EQ(graphics::GLUtil::textureMaxSize(), std::min(limit / 2, 4096));
    traces->clear();
    graphics::GLUtil::initialize();
    EXPECT_TRUE(traces->lines().empty());
    // Forgets the earlier initialisation, so the next call reads the limit again and traces it
    // once.
    graphics::GLUtil::resetForTests();
    graphics::GLUtil::initialize();
    EXPECT_EQ(traces->lines(),
              std::vector<std::string>{"GL value of MAX_TEXTURE_SIZE: " + std::to_string(limit)});

    // By default an upload keeps the pixels in memory; with true as the second argument they are
    // given up and only the texture remains.
    platform::display::BitmapData kept(4, 4, true, 0xFF00FF00);
    graphics::GLUtil::uploadTexture(kept);
    EXPECT_TRUE(kept.readable());
    auto dropped = std::make_shared<platform::display::BitmapData>(4, 4, true, 0xFF00FF00);
    graphics::GLUtil::uploadTexture(*dropped, true);
    EXPECT_FALSE(dropped->readable());
    // Still drawn from its texture.
    auto bitmap = std::make_shared<platform::display::Bitmap>(dropped);
    engine->master->addChild(bitmap);
    application->runFrames(1);
    // getPixel returns the colour without alpha, so 0xFF00FF00 reads as 0x00FF00. Point (1, 1)
    // lies inside the 4 by 4 bitmap.
    EXPECT_EQ(window->stage()->readPixels()->getPixel(1, 1), 0x00FF00u);
}

// Sets several statics to values other than their defaults and expects all but inFocus to return;
// the focus flag must survive a reset.
TEST_F(EngineStartTest, ResetStaticsKeepsFocus) {
    Engine::inFocus = false;
    Engine::SCALE = 3;
    Engine::resetStatics();
    EXPECT_EQ(Engine::SCALE, 1);
    EXPECT_EQ(Engine::IMG_BASE, "");
    EXPECT_EQ(Engine::engine, nullptr);
    EXPECT_FALSE(Engine::inFocus);
    EXPECT_TRUE(Engine::limitCameraToScene);
}

using EnginePhysicsModeTest = test::EngineTest;

// Mode 1 creates no physics world at all, so code that uses engine->world must first rule this
// mode out.
TEST_F(EnginePhysicsModeTest, SimplePhysicsTurnsPhysicsOff) {
    // The mode is handed over through start's callback so that it is set by the time the engine
    // decides whether to build a world.
    start([] { Config::physicsMode = 1; });
    EXPECT_TRUE(Engine::NO_PHYSICS);
    EXPECT_EQ(engine->world, nullptr);
}

// Mode 2 differs from mode 1 in that rigid bodies stay available and NO_PHYSICS remains false.
TEST_F(EnginePhysicsModeTest, MinimalPhysicsKeepsTheWorld) {
    start([] { Config::physicsMode = 2; });
    EXPECT_FALSE(Engine::NO_PHYSICS);
    EXPECT_NE(engine->world, nullptr);
}

using EngineDataTest = test::EngineTest;

// Follows game data from the files into the running engine: the scene model, the groups, the
// atlases and the shared animation clocks.
TEST_F(EngineDataTest, BeginReadsTheGameData) {
    using datatest::array;
    using datatest::map;
    // Only atlas 1 is marked for all scenes. Atlas 2 is listed but no scene asks for it, so it
    // must not show up among the loaded ones.
    gameFiles->game(datatest::record(
        "JomGame", {{"groups", array({map({{"id", 4}, {"name", "Fish"}})})},
                    {"atlases", array({map({{"id", 1}, {"name", "All"}, {"allScenes", true}}),
                                       map({{"id", 2}, {"name", "Reef"}})})}}));
    gameFiles->scenes(array({map({{"id", 0}, {"name", "Title"}})}));
    start();
    // The first scene is the scene list's own model of it.
    EXPECT_EQ(engine->scene, models::GameModel::get()->scenes.at(0));
    EXPECT_EQ(engine->scene->name, "Title");
    EXPECT_EQ(engine->getGroupByName("Fish")->ID, 4);
    // The data names group 4 only, so group 3 is one the engine provides itself.
    EXPECT_EQ(engine->getGroup(3)->name, "Actors");
    // The atlas of every scene was requested at the start and loaded with the first scene.
    EXPECT_TRUE(engine->atlasesToLoad.empty());
    EXPECT_EQ(engine->loadedAtlases, (std::map<int, int>{{1, 1}}));

    // Every step advances the shared animation clocks by the step.
    models::actor::Sprite sprite(7, 0, "Fish", 1, false);
    using models::actor::Animation;
    // The animation keeps a pointer to sprite, which is declared first and so destroyed last. No
    // actor shows swim, hence its clock advances without one. Each frame lasts 10: the first step
    // brings the timer to 10, and after the second the frame index is 1.
    Animation swim(1, "swim", &sprite, Animation::SimpleShapes{}, Animation::PhysicsShapes{}, true, true, 20,
                   10, 0, 0, {10, 10}, 2, 2, 1);
    engine->update(Engine::STEP_SIZE);
    EXPECT_EQ(swim.sharedTimer, 10);
    engine->update(Engine::STEP_SIZE);
    EXPECT_EQ(swim.sharedFrameIndex, 1);
}

// The start reads the data first: without the game file it ends with the registry's error, and no registry
// or game model is left behind.
TEST_F(EngineDataTest, WithoutAGameFileTheStartRaisesTheRegistrysError) {
    // Removed before start(), which is where the data is read.
    gameFiles->remove(com::vantrel::Data::gameFile);
    try {
        start();
        // Reached only if start() did not throw, which would be the failure this test looks for.
        FAIL() << "the engine started without its game file";
    } catch (const runtime::TextError& error) {
        EXPECT_EQ(error.text(), "Data - Could not load game. Check your logs for a possible cause.");
    }
    // Both statics must be null again, or later code would take a half-built registry or model for
    // a loaded one.
    EXPECT_EQ(models::GameModel::instance, nullptr);
    EXPECT_EQ(com::vantrel::Data::instance, nullptr);
}

// The physics refuses a body in a group its table has no row for, but only when the body is made, long into
// play: the start refuses such an actor type or sprite shape at once, naming the file, the record and the
// group. The table here has rows 0 to 4; -1, -2 and, for a shape, -1000 (the body's group) are no rows
// but are valid. Without rigid bodies nothing is refused. No sprite is built by the check.
TEST_F(EngineDataTest, AGroupWithoutARowInTheTableIsRefusedAtTheStart) {
    using datatest::array;
    using datatest::map;
    using datatest::record;
    const std::string noRow = ", which the game's group table (assets/data/game.jom) has no row for";
    // Each case sets the group of one actor type and of one shape in its sprite. The 5 in the
    // sprite case is the first number after the last row, 4, while its actor type stays valid, so
    // the message has to name the shape.
    const struct Case {
        const char* name;
        int typeGroup;
        int shapeGroup;
        int physicsMode;
        std::string refused; // empty: the game starts
    } cases[] = {
        {"groups with rows", 4, 0, 0, ""},
        {"no group and the regions", -1, -2, 0, ""},
        {"a shape in the body's group", 3, -1000, 0, ""},
        {"an actor type past the table", 201, -1000, 0,
         "assets/data/resources.jom: actor type 'Eel' has collision group 201" + noRow},
        {"an actor type in the body's group", -1000, -1000, 0,
         "assets/data/resources.jom: actor type 'Eel' has collision group -1000" + noRow},
        {"a sprite's shape past the table", 4, 5, 0,
         "assets/data/resources.jom: sprite 'Eel', animation 'swim', shape 3 has collision group 5" + noRow},
        {"without rigid bodies", 201, 5, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so each case tears down first and builds
        // afresh. The pairs stay balanced, as the framework's own TearDown closes the last one.
        TearDown();
        SetUp();
        gameFiles->game(record("JomGame", {{"groups", array({map({{"id", 4}, {"name", "Fish"}})})}}));
        // The shape's own id, 3, is what the error message quotes as "shape 3".
        const Dynamic shape =
            map({{"id", 3}, {"groupID", c.shapeGroup}, {"shape", record("JomCircle", {{"radius", 4.0}})}});
        gameFiles->resources(
            array({record("JomActorType", {{"id", 6},
                                           {"name", "Eel"},
                                           {"groupID", c.typeGroup},
                                           {"sprite", 7},
                                           {"eventSnippetID", -1}}),
                   record("JomSprite",
                          {{"id", 7},
                           {"name", "Eel"},
                           {"animations",
                            array({map({{"id", 1}, {"name", "swim"}, {"shapes", array({shape})}})})}})}));
        // Copied into a local so that the callback can capture it by value.
        const int mode = c.physicsMode;
        // Stays empty when the start succeeds, so one comparison covers both outcomes: the
        // accepted cases carry an empty refused text.
        std::string said;
        try {
            start([mode] { Config::physicsMode = mode; });
        } catch (const runtime::TextError& error) {
            said = error.text();
        }
        EXPECT_EQ(said, c.refused);
        // The registry is asked only after a successful start. Sprite 7 must not be in its map
        // yet, which shows that the check read the raw records and did not build the sprite.
        if (c.refused.empty()) {
            EXPECT_EQ(Data::get()->resources.map->count(7), 0U);
        }
    }
}

namespace {

class EngineActorScaleTest : public test::ActorTest {};

} // namespace

// A new asset scale brings new frame images; every actor's shown animation, live or recycled, takes them and
// is centred again on the actor at the new scale.
TEST_F(EngineActorScaleTest, ReloadGivesActorAnimationsTheNewFrames) {
    const double oldScale = Engine::SCALE;
    // The fixture's scale has to differ from 1, or the reload below would change nothing and prove
    // nothing.
    ASSERT_NE(oldScale, 1);
    auto s = sprite(0);
    // The frames are 20 by 10, so centring on the actor puts the image at -10 and -5 times the
    // scale.
    auto idle = animation(*s, 0, "idle", 20, 10, {});
    auto live = actorWith(s, 0, 0);
    auto spare = actorWith(s, 0, 0);
    ASSERT_NE(live->currAnimation, nullptr);
    EXPECT_EQ(live->currAnimation->x(), -10 * oldScale);
    // The two actors are placed where the engine keeps them: live among all actors, spare flagged
    // and in the pool of its type. The reload has to go through both places.
    engine->allActors.set(live->ID, live);
    spare->recycled = true;
    engine->recycledActorsOfType[spare->typeID].push_back(spare);

    // What reloading the scaled resources does to the model.
    auto fresh = std::make_shared<platform::display::BitmapData>(20, 10);
    // The new frames must be in the model before reloadScreen, since the actors take their images
    // from there during the reload.
    idle->frames = {fresh};
    Config::scales = std::vector<const graphics::Scale*>{graphics::Scale::_1X};
    engine->reloadScreen();
    ASSERT_EQ(Engine::SCALE, 1);
    for (const auto& actor : {live, spare}) {
        // Compares the bitmap itself, so a rescaled copy of the old frame would fail.
        EXPECT_EQ(actor->currAnimation->bitmapData(), fresh);
        EXPECT_EQ(actor->currAnimation->x(), -10);
        EXPECT_EQ(actor->currAnimation->y(), -5);
    }
    // Empties the pool so that the engine no longer holds spare when the fixture is torn down.
    engine->recycledActorsOfType.clear();
}
