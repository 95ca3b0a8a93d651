// The engine started on a small content set, as the game starts: data files, images, a registered
// behaviour, then frames drawn and read back.
#include "EngineTestSupport.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/ActorScript.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "io/DataTestSupport.h"
#include "jomwrite/ScnWriter.h"
#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "runtime/Registry.h"

#include <gtest/gtest.h>

using namespace com::vantrel;
using datatest::array;
using datatest::listOf;
using datatest::map;
using datatest::record;
using runtime::Dynamic;

namespace {

// Walks its actor one scene pixel right per step, up to x 40.
class BootMover : public behavior::ActorScript {
public:
    using ActorScript::ActorScript;
    void init() override {
        // The listener captures this, so the script has to live as long as the actor keeps calling
        // it. The check comes before the move: at 39 the actor still steps to 40, and from then on
        // it stays.
        addWhenUpdatedListener(nullptr, Dynamic::newFunction([this](runtime::Args) -> Dynamic {
                                   if (actor->getX() < 40) {
                                       actor->setX(actor->getX() + 1);
                                   }
                                   return {};
                               }));
    }
};

// Makes an image of one colour. The colour has its alpha in the top byte, so 0xFFFF0000 is opaque
// red.
std::shared_ptr<platform::display::BitmapData> filled(int w, int h, std::uint32_t argb) {
    auto image = std::make_shared<platform::display::BitmapData>(w, h, true, argb);
    return image;
}

// Writes a whole small game to gameFiles before anything is started. The parts refer to each other
// by id, so a changed id has to be changed wherever it is used; the test itself then calls
// start().
class EngineBootTest : public test::EngineTest {
protected:
    void SetUp() override {
        // The base fixture goes first, since everything below writes through the gameFiles member
        // it provides.
        test::EngineTest::SetUp();
        runtime::Registry& registry = runtime::Registry::global();
        // The registry is global to the process and keeps its classes between tests, so each is
        // registered only if it is not there yet.
        if (!registry.contains("com.vantrel.behavior.Script")) {
            behavior::Script::registerClasses(registry);
        }
        if (!registry.contains("scripts.BootMover")) {
            // The name has to equal the classname in the behaviour data below, which is how the
            // data reaches this C++ class.
            registry.define<BootMover>("scripts.BootMover", "com.vantrel.behavior.ActorScript");
        }
        // Images load with their atlas.
        gameFiles->game(record(
            "JomGame",
            {{"atlases",
              array({map(
                  {{"id", 0}, {"name", "Default"}, {"allScenes", true}, {"members", array({50, 3})}})})}}));
        // Behaviour 1 is the link between the data and BootMover: the actor type below lists this
        // id among its snippets.
        gameFiles->behaviors(listOf("JomSnippetDef", array({map({{"id", 1},
                                                                 {"name", "Mover"},
                                                                 {"classname", "scripts.BootMover"},
                                                                 {"type", "actor"},
                                                                 {"attachedEvent", false},
                                                                 {"attributes", array({})}})})));
        // Actor type 20 draws sprite 50 and carries behaviour 1. Sprite 50 and tileset 3 are the
        // two members of atlas 0 above; without that entry their images would not load.
        gameFiles->resources(array(
            {record("JomSprite", {{"id", 50},
                                  {"name", "Fish"},
                                  {"atlasID", 0},
                                  {"defaultAnimation", 0},
                                  {"animations", array({map({{"id", 0},
                                                             {"name", "idle"},
                                                             {"width", 8},
                                                             {"height", 8},
                                                             {"across", 1},
                                                             {"down", 1},
                                                             {"numFrames", 1},
                                                             {"originX", 0},
                                                             {"originY", 0},
                                                             {"durations", array({100})},
                                                             {"shapes", array({})}})})}}),
             record("JomActorType",
                    {{"id", 20},
                     {"name", "Fish"},
                     {"groupID", 3},
                     {"sprite", 50},
                     {"eventSnippetID", -1},
                     {"snippets", array({map({{"id", 1}, {"enabled", true}, {"properties", array({})}})})}}),
             record("JomTileset", {{"id", 3},
                                   {"atlasID", 0},
                                   {"name", "Rock"},
                                   {"across", 1},
                                   {"down", 1},
                                   {"tileWidth", 16},
                                   {"tileHeight", 16},
                                   {"tiles", array({map({{"id", 0},
                                                         {"collision", -1},
                                                         {"frames", 0},
                                                         {"durations", array({100})},
                                                         {"autotile", -1}})})}})}));
        // Id 0 is also the number in the names of the two scene files written below.
        gameFiles->scenes(array({map({{"id", 0}, {"name", "Sea"}})}));
        // The scene is 80 x 140 scene pixels. The actor instance has two ids: aid 1 is the one the
        // test passes to getActor, id 20 names the actor type. It starts at x 0, y 80, well below
        // the rock tile, so the two never overlap on screen.
        gameFiles->write(
            "assets/data/scene-0.jom",
            datatest::text(datatest::fileWithRoot(record(
                "JomScene", {{"id", 0},
                             {"width", 80},
                             {"height", 140},
                             {"tileWidth", 16},
                             {"tileHeight", 16},
                             {"depth", 1},
                             {"atlasMembers", array({0})},
                             {"eventSnippetID", -1},
                             {"layers", array({record("JomGradientBackground",
                                                      {{"color1", 0x000080}, {"color2", 0x0000FF}}),
                                               record("JomInteractiveLayer", {{"id", 1},
                                                                              {"name", "Front"},
                                                                              {"order", 0},
                                                                              {"opacity", 100},
                                                                              {"blendmode", "normal"},
                                                                              {"scrollFactorX", 1.0},
                                                                              {"scrollFactorY", 1.0}})})},
                             {"actorInstances", array({map({{"aid", 1},
                                                            {"id", 20},
                                                            {"x", 0},
                                                            {"y", 80},
                                                            {"z", 1},
                                                            {"orderInLayer", 0},
                                                            {"angle", 0},
                                                            {"scaleX", 1.0},
                                                            {"scaleY", 1.0},
                                                            {"groupID", 3},
                                                            {"customized", false}})})}}))));
        // One rock tile in the top-left cell of the 5 x 8 grid.
        const jomwrite::ScnWriter::Layer block{1, {{0, 3, 0, 1}, {0, -1, -1, 39}}};
        gameFiles->write("assets/data/scene-0.scn",
                         datatest::text(jomwrite::ScnWriter::write(std::span(&block, 1))));
        // Images at the game's asset scale, 4x.
        gameFiles->writePng("assets/graphics/4x/sprite-50-0.png", *filled(32, 32, 0xFFFF0000));
        gameFiles->writePng("assets/graphics/4x/tileset-3.png", *filled(64, 64, 0xFF00FF00));
    }
};

TEST_F(EngineBootTest, TheSceneShowsItsBackgroundTilesAndAMovedActor) {
    // Everything is on disk by now, as SetUp has run; start() reads it.
    start();
    // All window coordinates below are scene coordinates times 4, so with another scale there is
    // no point in going on.
    ASSERT_EQ(Engine::SCALE, 4);
    ASSERT_NE(engine->getActor(1), nullptr);
    // No frame has run yet, so the actor still stands where the scene data put it.
    EXPECT_EQ(engine->getActor(1)->getX(), 0);
    // The walk needs 40 steps. The frames beyond that show that the actor stops at 40 and does not
    // run on.
    application->runFrames(120);
    EXPECT_EQ(engine->getActor(1)->getX(), 40);
    auto pixels = window->stage()->readPixels();
    ASSERT_NE(pixels, nullptr);
    // Drops the alpha byte, so only the colours are compared.
    const auto rgb = [&](int x, int y) { return pixels->getPixel(x, y) & 0xFFFFFF; };
    // The tile covers the scene's (0, 0)-(16, 16), 64 x 64 window pixels.
    EXPECT_EQ(rgb(2, 2), 0x00FF00u);
    // Together with (2, 2) this samples two opposite corners, each two pixels inside the tile, so
    // that the tile's size is checked without relying on its very edge.
    EXPECT_EQ(rgb(61, 61), 0x00FF00u);
    // The actor walked from x 0 to 40: 8 x 8 scene pixels at (40, 80).
    EXPECT_EQ(rgb(162, 322), 0xFF0000u);
    // Times 4 the actor covers x 160 to 191 and y 320 to 351; the samples again lie two pixels
    // inside.
    EXPECT_EQ(rgb(189, 349), 0xFF0000u);
    // At the start the actor covered x 0 to 31 in this row, so red here would mean an image left
    // behind or a second one.
    EXPECT_NE(rgb(4, 322), 0xFF0000u) << "no longer where it started";
    // The gradient runs from its first colour at the top to its second at the bottom.
    const std::uint32_t top = rgb(300, 1);
    // x 300 lies to the right of both the tile and the actor, so only the background is seen. The
    // window is 560 pixels high, which puts row 558 just above the last one.
    const std::uint32_t bottom = rgb(300, 558);
    // The samples are taken one row in from the ends and the blend is rounded, hence the tolerance
    // of 3.
    EXPECT_NEAR(static_cast<int>(top & 0xFF), 0x80, 3);
    EXPECT_NEAR(static_cast<int>(bottom & 0xFF), 0xFF, 3);
    // Both gradient colours are pure blue, so red and green must stay at zero.
    EXPECT_EQ(top & 0xFFFF00, 0u);
    // Looks for parts of the messages, so that a missing asset or behaviour fails the test
    // whatever id or path the line names.
    for (const std::string& line : traces->lines()) {
        EXPECT_EQ(line.find("doesn't exist"), std::string::npos) << line;
        EXPECT_EQ(line.find("Could not load a background"), std::string::npos) << line;
        EXPECT_EQ(line.find("Non-Existent Behavior ID"), std::string::npos) << line;
    }
}

} // namespace
