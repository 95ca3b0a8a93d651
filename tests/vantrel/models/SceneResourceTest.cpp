/*
 * Checks what unloading a scene clears, how a resource names and reloads itself, and how an actor
 * type brings in its sprite. The scene test fills the tables by hand instead of loading files. The
 * resource tests create a GameFiles first, because they go through the game's data. In the last
 * one the records and the image have to be written before the type is fetched and its graphics are
 * loaded.
 */
#include "com/vantrel/models/Resource.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "com/vantrel/models/actor/Sprite.h"
#include "vantrel/io/DataTestSupport.h"

using namespace datatest;
using com::vantrel::Data;
using com::vantrel::models::Resource;
using com::vantrel::models::Scene;
using com::vantrel::models::actor::ActorType;
using com::vantrel::models::actor::Sprite;

TEST(Scene, NewAndUnloaded) {
    Scene scene(4, "Run");
    EXPECT_EQ(scene.getID(), 4);
    EXPECT_EQ(scene.name, "Run");
    EXPECT_EQ(scene.sceneWidth, 0);
    EXPECT_EQ(scene.currW, 0);
    EXPECT_EQ(scene.currH, 0);
    EXPECT_EQ(scene.layers, nullptr);
    EXPECT_EQ(scene.actors, nullptr);
    EXPECT_EQ(scene.behaviorValues, nullptr);

    // What a load fills: the tables, the sizes and the atlas list.
    scene.sceneWidth = 80;
    scene.atlases = {2, 5};
    scene.layers = std::make_shared<Scene::LayerTable>(16, true);
    scene.actors = std::make_shared<Scene::ActorTable>();
    scene.behaviorValues = std::make_shared<runtime::Map>();
    scene.wireframes =
        std::make_shared<std::vector<std::shared_ptr<com::vantrel::models::scene::Wireframe>>>();
    scene.unload();
    EXPECT_EQ(scene.getID(), 4);
    // Unloading drops the tables but not the sizes or the atlas list, which still hold what was
    // set before.
    EXPECT_EQ(scene.sceneWidth, 80);
    EXPECT_EQ(scene.atlases, (std::vector<int>{2, 5}));
    EXPECT_EQ(scene.layers, nullptr);
    EXPECT_EQ(scene.actors, nullptr);
    EXPECT_EQ(scene.behaviorValues, nullptr);
    EXPECT_EQ(scene.wireframes, nullptr);
}

namespace {

// Appends to one string, so a test sees the order of the calls as well as their number.
class LoggingResource : public Resource {
public:
    using Resource::Resource;
    void loadGraphics() override { log += "load "; }
    void unloadGraphics() override { log += "unload "; }
    std::string log;
};

} // namespace

TEST(Resource, NamesAndTheBaseReload) {
    GameFiles files;
    LoggingResource shot(7, "Shot", 0);
    EXPECT_EQ(shot.sID, "7,Shot");
    EXPECT_EQ(shot.toString(), "7,Shot");
    // An actor type prints its bare name, where the base class puts the ID in front.
    EXPECT_EQ(ActorType(7, 0, "Shot", 3, 8, nullptr, nullptr, 0, true, true, false).toString(), "Shot");
    shot.reloadGraphics(12);
    EXPECT_EQ(shot.log, "unload load ");
    // An atlas the game model does not know is not active.
    EXPECT_FALSE(shot.isAtlasActive());
}

TEST(Resource, ActorTypeLoadsItsSpriteReadingItFirst) {
    GameFiles files;
    files.resources(
        array({record("JomActorType", {{"id", 1}, {"name", "Fish"}, {"sprite", 2}, {"eventSnippetID", -1}}),
               record("JomSprite", {{"id", 2},
                                    {"name", "Fish"},
                                    {"animations", array({map({{"id", 0},
                                                               {"numFrames", 2},
                                                               {"across", 2},
                                                               {"down", 1},
                                                               {"width", 4},
                                                               {"height", 2}})})}})}));
    // Two frames of the sheet lie side by side in its 4 x 2 pixels, matching the animation's
    // across, down, width and height.
    files.writePng("assets/graphics/1x/sprite-2-0.png", platform::display::BitmapData(4, 2, true, 0));
    auto data = Data::get();
    auto type = data->resources.get(1);
    ASSERT_NE(type, nullptr);
    // Fetching the type does not read its sprite; that happens when the graphics are loaded.
    EXPECT_FALSE(data->resources.exists(2));
    type->loadGraphics();
    auto sprite = std::dynamic_pointer_cast<Sprite>(data->resources.get(2));
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->animations.get(0)->graphicsLoaded);
    type->unloadGraphics();
    // The sprite stays a resource after the unload; its animation has given up its graphics.
    EXPECT_FALSE(sprite->animations.get(0)->graphicsLoaded);
}
