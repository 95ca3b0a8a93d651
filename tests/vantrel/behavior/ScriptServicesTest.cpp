/*
 * Checks the service calls of the scripting interface on a started engine: fixed-answer stubs,
 * atlas requests, and the table of statics that scripts reach by name. The first two tests call
 * Script's C++ functions directly, while the third goes through a class entry that registerStatics
 * has filled and compares the answers with the direct ones. Values cross that second path as
 * Dynamic, so the conversions of text, numbers, layers and missing arguments are tested along with
 * the functions. Engine, model and static Script fields are shared state, so tests clear, reseed
 * or restore what they touch.
 */
#include "../EngineTestSupport.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/Handle.h"
#include "com/vantrel/graphics/transitions/FadeOutTransition.h"
#include "com/vantrel/models/Atlas.h"
#include "com/vantrel/models/GameModel.h"
#include "com/vantrel/models/scene/layers/RegularLayer.h"
#include "platform/display/DisplayObject.h"
#include "runtime/ClassInfo.h"
#include "runtime/Registry.h"

#include <gtest/gtest.h>

using namespace com::vantrel;
using behavior::Script;
using runtime::Dynamic;

namespace {

class ScriptServicesTest : public test::EngineTest {
protected:
    // Traces are cleared only after start(), so any line found later comes from the test's own
    // calls. The class entry has to be added before registerStatics can fill it.
    void SetUp() override {
        test::EngineTest::SetUp();
        start();
        traces->clear();
        script = &registry.add("com.vantrel.behavior.Script", nullptr);
        Script::registerStatics(*script);
    }
    // Runs a static the way a script would, by name and with Dynamic arguments. Args is built from
    // a pointer and a count; the braces at the call site keep the values alive until the whole
    // call expression has ended.
    Dynamic call(std::string_view name, std::initializer_list<Dynamic> args = {}) const {
        return script->callStatic(name, runtime::Args(args.begin(), args.size()));
    }

    runtime::Registry registry;
    // Points at the entry that add() returned by reference from the registry above; the fixture
    // does not own it.
    runtime::ClassInfo* script = nullptr;
};

TEST_F(ScriptServicesTest, StubsGiveTheirFixedAnswers) {
    EXPECT_TRUE(Script::kongregateIsGuest());
    EXPECT_EQ(Script::kongregateGetUsername(), "Guest");
    EXPECT_EQ(Script::kongregateGetUserID(), 0);
    EXPECT_FALSE(Script::getGPGConnectionInfo(1));
    EXPECT_FALSE(Script::gameCenterIsAuthenticated());
    EXPECT_EQ(Script::gameCenterGetPlayerName(), "None");
    EXPECT_EQ(Script::gameCenterGetPlayerID(), "None");
    // The two answers are distinct arrays, so pushing into the first must not show up in a later
    // answer. A shared array would make the last length 1.
    Dynamic first = Script::getCompletedGPGQuests();
    Dynamic second = Script::getCompletedGPGQuests();
    EXPECT_EQ(first.length(), 0);
    EXPECT_NE(first.arrayPtr(), second.arrayPtr());
    first.push("changed");
    EXPECT_EQ(Script::getCompletedGPGQuests().length(), 0);
    Script::newgroundsSubmitScore("board", 3);
    Script::gameCenterSubmitScore(3, "board");
    Script::incrementGPGAchievement("id", 2);
    // The three submitting stubs above are silent: they leave no trace line.
    EXPECT_TRUE(traces->lines().empty());
}

TEST_F(ScriptServicesTest, AtlasRequestsWaitForTheNextSceneAndARefusalWins) {
    auto model = models::GameModel::get();
    ASSERT_NE(model, nullptr);
    auto atlas = std::make_shared<models::Atlas>(7, "Seven", false, std::vector<int>{});
    // The loaded answer follows the atlas's active flag, not its mere presence in the model; an id
    // the model lacks, such as 123456, gives false.
    atlas->active = true;
    model->atlases[7] = atlas;
    EXPECT_TRUE(Script::atlasIsLoaded(7));
    atlas->active = false;
    EXPECT_FALSE(Script::atlasIsLoaded(7));
    EXPECT_FALSE(Script::atlasIsLoaded(123456));

    Script::loadAtlas(7);
    // Asking twice leaves the same request as asking once, and the unload request is recorded
    // beside the load request instead of cancelling it.
    Script::loadAtlas(7);
    Script::unloadAtlas(7);
    EXPECT_EQ(engine->atlasesToLoad, (Engine::AtlasSet{{7, 7}}));
    EXPECT_EQ(engine->atlasesToUnload, (Engine::AtlasSet{{7, 7}}));
    // Nothing changes before the scene load; then the refusal wins over the request.
    EXPECT_FALSE(Script::atlasIsLoaded(7));
    // The plan is worked out by hand from the two recorded request sets, as the test makes no
    // scene change. Atlas 7 stands in both sets and must come out under unload only.
    const Engine::AtlasPlan plan = Engine::settleAtlases(
        {{7, 7}}, false, [](int) { return false; }, {}, engine->atlasesToLoad, engine->atlasesToUnload);
    EXPECT_EQ(plan.unload, std::vector<int>{7});
    EXPECT_TRUE(plan.load.empty());
    // The model comes from a static getter, so the entry is taken out again rather than left for
    // whoever asks for the model next.
    model->atlases.erase(7);
}

TEST_F(ScriptServicesTest, StaticsCalledByNameAnswerAsDirectly) {
    EXPECT_EQ(call("kongregateGetUsername").toString(), "Guest");
    EXPECT_EQ(call("gameCenterGetPlayerName").toString(), "None");
    EXPECT_TRUE(call("kongregateIsGuest").asBool());
    EXPECT_EQ(call("getScreenWidth").asInt(), Script::getScreenWidth());
    // The three UTF-8 bytes of the euro sign become the single code ~x20AC, while a and b pass
    // through. The literal is split before b because b is a hex digit and would otherwise be read
    // as part of the \xAC escape.
    EXPECT_EQ(call("convertToPseudoUnicode", {Dynamic("a\xE2\x82\xAC"
                                                      "b")})
                  .toString(),
              "a~x20ACb");
    EXPECT_EQ(call("charFromCharCode", {Dynamic(65)}).toString(), "A");
    EXPECT_TRUE(call("gameURL").toString().empty());
    EXPECT_TRUE(call("vibrate").isNull());

    engine->seedRandom(5);
    const int direct = Script::randomInt(1, 100);
    // Seeding again with 5 replays the same sequence. Without it the call by name would draw the
    // next number and could differ from the direct one.
    engine->seedRandom(5);
    EXPECT_EQ(call("randomInt", {Dynamic(1), Dynamic(100)}).asInt(), direct);

    // A colour of none is opaque black; a value that is no transition arrives as none.
    auto fade = call("createFadeOut", {Dynamic(0.25)}).objectAs<graphics::transitions::FadeOutTransition>();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->color, graphics::transitions::opaqueBlack);
    EXPECT_EQ(fade->duration, 0.25);

    // Layers cross as handles; anything else reads as none.
    auto layer = std::make_shared<models::scene::layers::RegularLayer>(2, "Menu", 0, 1, 1, 0.35);
    // The layer is wrapped as a handle to the DisplayObject base, the form in which layers arrive
    // from scripts.
    const Dynamic handle(std::make_shared<graphics::Handle<platform::display::DisplayObject>>(layer));
    // Opacity is answered in percent: the layer's 0.35 reads as 35. The layer's name as plain text
    // is not looked up and gives 0.
    EXPECT_DOUBLE_EQ(call("getTileLayerOpacity", {handle}).asFloat(), 35);
    EXPECT_EQ(call("getTileLayerOpacity", {Dynamic("Menu")}).asFloat(), 0);
    call("showTileLayer", {handle});
    EXPECT_EQ(layer->alpha(), 1);

    // Missing arguments of the shake take its defaults.
    call("startShakingScreen");
    EXPECT_EQ(engine->shakeTimer, 500);
    EXPECT_EQ(engine->shakeIntensity, 0.05);
    call("stopShakingScreen");

    // The press and release positions are read and written by name.
    script->setStatic("mpx", Dynamic(12));
    EXPECT_EQ(Script::mpx, 12);
    EXPECT_EQ(script->getStatic("mpx").asFloat(), 12);
    Script::mpx = 0;

    // Every static of the interface is there, the families of other files included.
    for (const char* name :
         {"playSound", "runLater", "saveGame", "switchScene", "reloadCurrentScene",
          "createCrossfadeTransition", "createTintFilter", "isTransitioning", "postToURL",
          "getCompletedGPGQuests", "atlasIsLoaded", "getMouseWorldX", "randomFloatBetween"}) {
        EXPECT_TRUE(script->hasStaticMethod(name)) << name;
    }
}

} // namespace
