// The scripts' scene calls against two real scenes: switches with and without transitions, repeated
// reloads, atlas requests carried into the next scene, and the screen size under zoom.
#include "../EngineTestSupport.h"
#include "../io/DataTestSupport.h"
#include "com/vantrel/Config.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/transitions/Transition.h"
#include "com/vantrel/models/Scene.h"
#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

using namespace com::vantrel;
using behavior::Script;
using datatest::array;
using datatest::map;
using datatest::record;
using runtime::Dynamic;

namespace {

// Scene 0 "Sea" and scene 1 "Reef", each a plain colour; atlas 7 belongs to no scene, atlas 4 to all.
class ScriptSceneChangeTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        gameFiles->game(record(
            "JomGame",
            {{"atlases",
              array({map({{"id", 7}, {"name", "Extra"}, {"members", array({})}}),
                     map({{"id", 4}, {"name", "All"}, {"allScenes", true}, {"members", array({})}})})}}));
        gameFiles->scenes(array({map({{"id", 0}, {"name", "Sea"}}), map({{"id", 1}, {"name", "Reef"}})}));
        writeScene(0, 0x112233);
        writeScene(1, 0x445566);
        start();
    }
    void writeScene(int id, int colour) {
        gameFiles->write(
            "assets/data/scene-" + std::to_string(id) + ".jom",
            datatest::text(datatest::fileWithRoot(record(
                "JomScene", {{"id", id},
                             {"width", 80},
                             {"height", 140},
                             {"tileWidth", 16},
                             {"tileHeight", 16},
                             {"eventSnippetID", -1},
                             {"layers", array({record("JomColorBackground", {{"color", colour}})})}}))));
    }
    std::uint32_t shown() {
        application->runFrames(1);
        return window->stage()->readPixels()->getPixel(160, 280) & 0xFFFFFF;
    }
    // Frames of 10 ms until no change is under way; false when it never ends.
    bool settle(int limit = 200) {
        for (int i = 0; i < limit && (engine->leave || Script::isTransitioning()); ++i) {
            application->stepFrame(10);
        }
        return !engine->leave && !Script::isTransitioning();
    }
};

TEST_F(ScriptSceneChangeTest, ASwitchWithoutTransitionsShowsTheOtherSceneAtTheNextFrame) {
    ASSERT_EQ(Script::getCurrentScene(), 0);
    EXPECT_EQ(shown(), 0x112233u);
    EXPECT_EQ(Script::getIDForScene("Reef"), 1);
    Script::switchScene(1, nullptr, nullptr);
    EXPECT_TRUE(Script::isTransitioning());
    EXPECT_EQ(Script::getCurrentScene(), 0) << "left at the next frame";
    application->stepFrame(10);
    EXPECT_FALSE(Script::isTransitioning());
    EXPECT_EQ(Script::getCurrentScene(), 1);
    EXPECT_EQ(Script::getCurrentSceneName(), "Reef");
    EXPECT_EQ(engine->transitionLayer->numChildren(), 0);
    EXPECT_EQ(shown(), 0x445566u);
}

TEST_F(ScriptSceneChangeTest, ASecondReloadInOneFrameIsIgnored) {
    Script::switchScene(1, nullptr, nullptr);
    application->stepFrame(10);
    ASSERT_EQ(Script::getCurrentScene(), 1);
    const auto before = engine->scene;
    Script::reloadCurrentScene(Script::createFadeOut(0.1), nullptr);
    // Asked during the first change: ignored, the first one's scene is entered.
    Script::switchScene(0, nullptr, nullptr);
    Script::reloadCurrentScene();
    ASSERT_TRUE(settle());
    EXPECT_EQ(Script::getCurrentScene(), 1);
    EXPECT_EQ(engine->scene, before) << "the same scene model, loaded again";
    EXPECT_EQ(shown(), 0x445566u);
}

// The game's own pair: no frame shows the new scene before the fade-out ends, and the fade-in leaves
// nothing behind.
TEST_F(ScriptSceneChangeTest, TheGamesFadesCarryItIntoTheOtherScene) {
    Script::switchScene(1, Script::createFadeOut(0.5, 0x393457), Script::createFadeIn(0.5, 0x393457));
    int frames = 0;
    while (engine->leave && frames < 100) {
        EXPECT_EQ(Script::getCurrentScene(), 0);
        application->stepFrame(10);
        ++frames;
    }
    EXPECT_GE(frames, 50);
    EXPECT_EQ(Script::getCurrentScene(), 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(engine->transitionLayer->numChildren(), 0);
    EXPECT_EQ(shown(), 0x445566u);
}

// Requests made during a scene are settled by the next load: a refusal wins over a request.
TEST_F(ScriptSceneChangeTest, AtlasRequestsTakeEffectAtTheSceneChange) {
    struct Row {
        const char* name;
        bool load;
        bool unload;
        bool loadedAfter;
    };
    const Row rows[] = {
        {"loaded", true, false, true},
        {"loaded then unloaded", true, true, false},
        {"unloaded again", false, true, false},
        {"loaded again", true, false, true},
    };
    int next = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.load) {
            Script::loadAtlas(7);
        }
        if (row.unload) {
            Script::unloadAtlas(7);
        }
        Script::switchScene(next, nullptr, nullptr);
        application->stepFrame(10);
        ASSERT_EQ(Script::getCurrentScene(), next);
        EXPECT_EQ(Script::atlasIsLoaded(7), row.loadedAfter);
        EXPECT_EQ(engine->loadedAtlases.contains(7), row.loadedAfter);
        EXPECT_TRUE(Script::atlasIsLoaded(4)) << "used by every scene";
        next = 1 - next;
    }
    EXPECT_FALSE(Script::atlasIsLoaded(123456));
}

TEST_F(ScriptSceneChangeTest, TheScreenSizeFollowsTheZoom) {
    EXPECT_EQ(Script::getScreenWidth(), 80);
    EXPECT_EQ(Script::getScreenHeight(), 140);
    engine->setZoom(2);
    EXPECT_EQ(Script::getScreenWidth(), 40);
    EXPECT_EQ(Script::getScreenHeight(), 70);
    engine->setZoom(1);
    EXPECT_EQ(Script::getScreenWidth(), 80);
    EXPECT_EQ(Script::getScreenHeight(), 140);
}

} // namespace
