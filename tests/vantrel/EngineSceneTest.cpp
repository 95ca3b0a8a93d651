/*
 * Checks what the engine does on entering a scene, in two halves. The first calls the static
 * settleAtlases with a table of inputs and needs no running engine. The second writes scene data
 * through the fixture, starts the engine and inspects the layers and actors it built. The data
 * must be written before start() or enterScene(), since those calls turn it into layers and
 * actors.
 */
#include "com/vantrel/Engine.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/scene/Layer.h"
#include "platform/display/Sprite.h"
#include "vantrel/EngineTestSupport.h"
#include "vantrel/io/DataTestSupport.h"

#include <gtest/gtest.h>

namespace com::vantrel {
namespace {

// Key and value are both the id, so set({1, 4}) holds 1 -> 1 and 4 -> 4.
Engine::AtlasSet set(std::initializer_list<int> ids) {
    Engine::AtlasSet out;
    for (int id : ids) {
        out.emplace(id, id);
    }
    return out;
}

// Runs settleAtlases on each row and compares both lists with their order. In the second row 1 and
// 4 are loaded and the scene lists 3: 1 goes because nothing wants it, 4 stays through everyScene,
// and 3 is loaded.
TEST(EngineSceneTest, AtlasSettlingTable) {
    // Atlas 4 is used by every scene.
    auto everyScene = [](int id) { return id == 4; };
    struct Row {
        const char* name;
        Engine::AtlasSet loaded;
        bool retains;
        // A list and not a set, so that a row can name an atlas twice: {3, 4, 3} must load 3 once.
        std::vector<int> scene;
        Engine::AtlasSet requested;
        Engine::AtlasSet refused;
        std::vector<int> unload;
        std::vector<int> load;
    };
    const Row rows[] = {
        {"first scene loads its list", {}, false, {3, 4, 3}, {}, {}, {}, {3, 4}},
        {"unused atlases go, shared ones stay", set({1, 4}), false, {3}, {}, {}, {1}, {3}},
        {"retaining keeps all and loads none of its list", set({1, 4}), true, {3}, {}, {}, {}, {}},
        {"retaining still honours requests", set({1}), true, {3}, set({7}), {}, {}, {7}},
        {"a refusal wins over the list", set({3}), false, {3, 5}, {}, set({3, 5}), {3}, {}},
        {"a request and a refusal of one atlas", {}, false, {}, set({2}), set({2}), {}, {}},
        {"nothing loaded, nothing listed", {}, false, {}, {}, {}, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Engine::AtlasPlan plan =
            Engine::settleAtlases(row.loaded, row.retains, everyScene, row.scene, row.requested, row.refused);
        EXPECT_EQ(plan.unload, row.unload);
        EXPECT_EQ(plan.load, row.load);
    }
}

} // namespace
} // namespace com::vantrel

namespace test {
namespace {

using namespace datatest;
namespace models = com::vantrel::models;

// One placed actor: z carries the ID of its layer, and id 20 refers to the actor type that SetUp
// registers. placed(1, 1, 2) is actor 1 in layer 1, asking for place 2.
Dynamic placed(int aid, int layer, int orderInLayer) {
    return map({{"aid", aid},
                {"id", 20},
                {"x", 5},
                {"y", 6},
                {"z", layer},
                {"orderInLayer", orderInLayer},
                {"angle", 0},
                {"scaleX", 1.0},
                {"scaleY", 1.0},
                {"groupID", 3},
                {"customized", false}});
}

// Supplies one actor type and one scene record but does not start the engine, so each test can
// write its own layers and actors first.
class EngineSceneLoadTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gameFiles->resources(array({record(
            "JomActorType", {{"id", 20}, {"name", "Fish"}, {"groupID", 3}, {"eventSnippetID", -1}})}));
        gameFiles->scenes(array({map({{"id", 0}, {"name", "Sea"}})}));
    }
};

// Data order 0 is drawn in front; the middle layer is the k-th of n, k = n / 2, from the back.
TEST_F(EngineSceneLoadTest, LayersAreDrawnInReverseDataOrder) {
    // With n = 3 the data orders 0, 1, 2 become 2, 1, 0, and k = 3 / 2 = 1 picks "Mid".
    writeScene(array({actorLayer(1, "Front", 0), actorLayer(2, "Mid", 1), actorLayer(3, "Back", 2)}),
               array({}));
    start();
    ASSERT_EQ(engine->getNumberOfLayers(), 3);
    EXPECT_EQ(engine->bottomLayer, engine->getLayerByName("Back"));
    EXPECT_EQ(engine->middleLayer, engine->getLayerByName("Mid"));
    EXPECT_EQ(engine->topLayer, engine->getLayerByName("Front"));
    EXPECT_EQ(engine->getLayerByName("Back")->order, 0);
    EXPECT_EQ(engine->getLayerByName("Front")->order, 2);
    EXPECT_EQ(engine->master->getChildIndex(engine->getLayerByName("Back")), 0);
    ASSERT_NE(engine->camera, nullptr);
    EXPECT_EQ(engine->camera->getName(), "Camera");
}

TEST_F(EngineSceneLoadTest, TwoLayersMakeTheFrontOneMiddleAndTop) {
    writeScene(array({actorLayer(1, "Front", 0), actorLayer(2, "Back", 1)}), array({}));
    start();
    // With n = 2, k = 1 counted from 0 at the back, which is already the front layer.
    EXPECT_EQ(engine->middleLayer, engine->getLayerByName("Front"));
    EXPECT_EQ(engine->topLayer, engine->getLayerByName("Front"));
    EXPECT_EQ(engine->bottomLayer, engine->getLayerByName("Back"));
}

TEST_F(EngineSceneLoadTest, NoLayerGivesTheDefaultOne) {
    writeScene(array({}), array({}));
    start();
    ASSERT_EQ(engine->getNumberOfLayers(), 1);
    // The layer made for an empty scene has ID 0, and it serves as top, middle and bottom at once.
    EXPECT_EQ(engine->getLayerById(0)->layerName, "default");
    EXPECT_EQ(engine->topLayer, engine->middleLayer);
    EXPECT_EQ(engine->topLayer, engine->bottomLayer);
}

// Places 2, 0, 1 end in that order; duplicates and places past the end keep a stable order, after the rest.
TEST_F(EngineSceneLoadTest, ActorsTakeTheirPlacesInTheLayer) {
    struct Row {
        const char* name;
        std::vector<int> places;
        std::vector<int> expectedIDs;
    };
    // In the first row actor 1 asks for place 2, actor 2 for 0 and actor 3 for 1, giving 2, 3, 1.
    // In the second, actors 1 and 2 both ask for 1 and keep their data order behind actor 3.
    const Row rows[] = {
        {"a permutation", {2, 0, 1}, {2, 3, 1}},
        {"duplicates", {1, 1, 0}, {3, 1, 2}},
        {"past the end", {9, 0, 1}, {2, 3, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writeScene(
            array({actorLayer(1, "Front", 0)}),
            array({placed(1, 1, row.places[0]), placed(2, 1, row.places[1]), placed(3, 1, row.places[2])}));
        // The first row starts the game; the others clean up and load the rewritten scene again.
        if (!engine) {
            start();
        } else {
            // enterScene takes its target from sceneToEnter, so it is set first.
            engine->sceneToEnter = 0;
            engine->enterScene();
        }
        auto layer = std::dynamic_pointer_cast<models::scene::Layer>(engine->getLayerById(1));
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(layer->actorContainer->numChildren(), 3);
        std::vector<int> ids;
        for (int i = 0; i < 3; ++i) {
            // The cast to a reference throws if a child is not an Actor, so a foreign child cannot
            // pass unnoticed.
            ids.push_back(dynamic_cast<models::Actor&>(*layer->actorContainer->getChildAt(i)).ID);
        }
        EXPECT_EQ(ids, row.expectedIDs);
        // New IDs start past the largest placed one.
        EXPECT_GE(engine->nextID, 3);
    }
}

} // namespace
} // namespace test
