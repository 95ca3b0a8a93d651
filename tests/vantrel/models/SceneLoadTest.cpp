// Reading a scene's files into the scene model: placed actors, behaviours, joints, layers, regions,
// terrain and atlases.

#include "../io/DataTestSupport.h"
#include "SceneFixture.h"
#include "com/vantrel/behavior/BehaviorInstance.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/models/background/ColorBackground.h"
#include "com/vantrel/models/background/GradientBackground.h"
#include "com/vantrel/models/scene/ActorInstance.h"
#include "com/vantrel/models/scene/Layer.h"
#include "com/vantrel/models/scene/RegionDef.h"
#include "com/vantrel/models/scene/TerrainDef.h"
#include "com/vantrel/models/scene/TileLayer.h"
#include "com/vantrel/models/scene/Wireframe.h"
#include "com/vantrel/models/scene/layers/BackgroundLayer.h"
#include "jomwrite/ScnWriter.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/joints/PhDistanceJointDef.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "physics/dynamics/joints/PhLineJointDef.h"
#include "physics/dynamics/joints/PhRevoluteJointDef.h"
#include "runtime/Error.h"

#include <sstream>

using namespace datatest;
using com::vantrel::Engine;
using namespace com::vantrel::models;
using com::vantrel::behavior::BehaviorInstance;
using physics::dynamics::joints::PhJoint;
using namespace scenefixture;

namespace {

// Writes a scene's .jom and .scn files into a fixture game, loads them into one Scene and compares
// the resulting tables with expected values. SetUp puts the game and the unchanged fixture scene
// in place, so a test may load at once; a test that needs other data writes the files again before
// its next load. The scene member lives through a whole test, so repeated and failed loads act on
// what the load before them left. summary() turns the tables into text so that two loads compare
// as strings, and tracedLine() shows what a load skipped or reported.
class SceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeFixtureGame(files);
        writeScene(fixtureScene());
    }
    // Both files are written on each call, so a scene is not paired with the raw tiles of the case
    // before. Without blocks the .scn holds no layer, and the interactive layers come out empty.
    void writeScene(const Dynamic& root, std::vector<jomwrite::ScnWriter::Layer> blocks = {}) {
        files.write("assets/data/scene-1.jom", text(fileWithRoot(root)));
        files.write("assets/data/scene-1.scn", text(jomwrite::ScnWriter::write(blocks)));
    }
    // The fixture with some fields changed.
    void writeSceneWith(std::initializer_list<std::pair<const char*, Dynamic>> changes) {
        // Starts from the fixture again, so a field changed for one case is back at its fixture
        // value in the next unless it is named again. A list such as layers is replaced as a
        // whole, not merged.
        auto root = fixtureScene();
        for (const auto& [key, value] : changes)
            root.set(key, value);
        // This also rewrites the .scn without blocks, so a case that needs its own raw tile file
        // has to write it after this call.
        writeScene(root);
    }

    // Every table of the model in a few lines, to compare two loads.
    static std::string summary(const Scene& s) {
        // A null table adds no line, so a scene that is not loaded can be summarised too, and a
        // missing table shows as a difference. Rows come in the order the table iterates in, which
        // makes that order part of the comparison. Numbers print with the stream's default six
        // significant digits, so finer differences do not show.
        std::ostringstream out;
        out << s.sceneWidth << "x" << s.sceneHeight << " tiles " << s.tileWidth << "x" << s.tileHeight
            << " g " << s.gravityX << "," << s.gravityY << " bg " << (s.colorBackground != nullptr) << "\n";
        if (s.actors)
            for (const auto& [id, a] : *s.actors)
                out << "actor " << id << " " << a->x << "," << a->y << " " << a->scaleX << "," << a->scaleY
                    << " a" << a->angle << " g" << a->groupID << " t" << a->actorID << "\n";
        if (s.behaviorValues)
            out << "behaviours " << Dynamic(s.behaviorValues).length() << "\n";
        if (s.joints)
            for (const auto& [id, j] : *s.joints)
                out << "joint " << id << " type " << j->type << "\n";
        if (s.layers)
            for (auto item : *s.layers)
                out << "layer " << item.key << " " << item.value->layerName << " " << item.value->alpha()
                    << "\n";
        if (s.regions)
            for (const auto& [id, r] : *s.regions)
                out << "region " << id << " " << r->x << "," << r->y << " shapes " << r->shapes->size()
                    << "\n";
        if (s.terrainRegions)
            for (const auto& [id, t] : *s.terrainRegions)
                out << "terrain " << id << " " << t->x << "," << t->y << " shapes " << t->shapes->size()
                    << "\n";
        if (s.wireframes)
            out << "wireframes " << s.wireframes->size() << "\n";
        out << "atlases";
        for (int a : s.atlases)
            out << " " << a;
        return out.str();
    }

    // Declared before scene, so the fixture game is built first and still exists while the scene
    // is destroyed.
    GameFiles files;
    Scene scene{1, "One"};
};

// Gives null both for a null shape and for a shape of another class, so one null check covers a
// missing shape and a wrong one.
template <class T>
std::shared_ptr<T> as(const std::shared_ptr<physics::collision::shapes::PhShape>& shape) {
    return std::dynamic_pointer_cast<T>(shape);
}

TEST_F(SceneLoadTest, TheFullFixtureFillsEveryTable) {
    scene.load();
    // One string covers all the tables, so an extra row, a missing row or a changed row order
    // fails here. Atlas 3 stands twice in the result: the load does not reduce the list to
    // distinct IDs.
    EXPECT_EQ(summary(scene), "160x96 tiles 16x16 g 0.5,10 bg 1\n"
                              "actor 1 5,6 1,1 a45 g5 t20\n"
                              "behaviours 2\n"
                              "joint 0 type 3\n"
                              "joint 1 type 1\n"
                              "joint 2 type 7\n"
                              "layer 1 Front 0.5\n"
                              "layer 2 Sky 1\n"
                              "region 0 100,50 shapes 1\n"
                              "region 1 0,0 shapes 2\n"
                              "region 2 0,0 shapes 1\n"
                              "terrain 4 10,5 shapes 1\n"
                              "wireframes 1\n"
                              "atlases 3 3");
    // An unsupported joint costs the scene that joint alone: it is traced, and the three others
    // are in the table above.
    EXPECT_TRUE(files.tracedLine("Error: unsuppported joint type: JomJoint"));

    // The scene's events replace the attached use of behaviour 7; the other use keeps its values.
    auto events = scene.behaviorValues->get("7").objectAs<BehaviorInstance>();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->behaviorID, 7);
    EXPECT_EQ(Dynamic(events->values).length(), 0);
    EXPECT_TRUE(events->enabled);
    auto actor = scene.actors->get(1);
    // This actor carries behaviour values of its own. A record without them gives false here and a
    // null behaviorValues, as PlacedActorsAsTheirRecordsSay checks.
    EXPECT_TRUE(actor->isCustomized);
    EXPECT_EQ(actor->behaviorValues->get("2").objectAs<BehaviorInstance>()->values->get("0").asInt(), 4);

    // Joint definitions are copied as stored; the engine converts units.
    auto& hinge = static_cast<physics::dynamics::joints::PhRevoluteJointDef&>(*scene.joints->get(1));
    EXPECT_TRUE(hinge.enableMotor);
    EXPECT_EQ(hinge.motorSpeed, 2.0);
    EXPECT_EQ(hinge.maxMotorTorque, 30.0);
    EXPECT_EQ(hinge.actor1, 1);
    EXPECT_EQ(hinge.actor2, -1);
    EXPECT_TRUE(hinge.collideConnected);
    auto& slider = static_cast<physics::dynamics::joints::PhLineJointDef&>(*scene.joints->get(2));
    // The axis keeps its stored length of 5; made into a unit vector it would read 0.6 and 0.8.
    EXPECT_EQ(slider.localAxisA.x, 3.0);
    EXPECT_EQ(slider.localAxisA.y, 4.0);
    EXPECT_EQ(slider.lowerTranslation, -50.0);
    auto& stick = static_cast<physics::dynamics::joints::PhDistanceJointDef&>(*scene.joints->get(0));
    EXPECT_EQ(stick.dampingRatio, 0.5);
    EXPECT_EQ(stick.frequencyHz, 2.0);

    // The gradient came last of the two backgrounds.
    EXPECT_NE(std::dynamic_pointer_cast<background::GradientBackground>(scene.colorBackground), nullptr);
    auto front = std::dynamic_pointer_cast<scene::Layer>(scene.layers->get(1));
    ASSERT_NE(front, nullptr);
    // No block in the raw tile file: an empty layer of floor(160 / 16) x floor(96 / 16) cells.
    EXPECT_EQ(front->tiles->numCols, 10);
    EXPECT_EQ(front->tiles->numRows, 6);
    EXPECT_EQ(front->tiles->name(), "Front");
    EXPECT_EQ(front->scrollFactorY, 0.5);
    EXPECT_NE(std::dynamic_pointer_cast<scene::layers::BackgroundLayer>(scene.layers->get(2)), nullptr);

    auto& outline = *scene.wireframes->front();
    EXPECT_EQ(outline.x, 3.0);
    EXPECT_EQ(outline.y, 4.0);
    EXPECT_DOUBLE_EQ(outline.width, 3.0);
    EXPECT_DOUBLE_EQ(outline.height, 2.0);
    EXPECT_EQ(outline.shape->size(), 3u);
    EXPECT_NE(as<physics::collision::shapes::PhEdgeShape>(outline.shape->front()), nullptr);
    EXPECT_EQ(outline.shape2, nullptr);
}

TEST_F(SceneLoadTest, LoadingAgainGivesEqualTablesAndABrokenFileChangesNothing) {
    scene.load();
    const std::string first = summary(scene);
    // Loading over a loaded scene has to replace the tables. If entries were added to the old
    // ones, the atlas line would read 3 3 3 3.
    scene.load();
    EXPECT_EQ(summary(scene), first);
    scene.unload();
    scene.load();
    EXPECT_EQ(summary(scene), first);

    auto bytes = fileWithRoot(fixtureScene());
    // Flips all eight bits of the fifth byte, so it differs from the original whatever value it
    // had.
    bytes[4] ^= 0xFF;
    files.write("assets/data/scene-1.jom", text(bytes));
    try {
        scene.load();
        // FAIL returns from the test, so a load that wrongly succeeds ends it here and the
        // comparison below is not reached.
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "assets/data/scene-1.jom: Can't read jom. Wrong typedef info.");
    }
    // A load that throws must leave the tables of the last good one in place, so the model may not
    // be touched until reading has succeeded.
    EXPECT_EQ(summary(scene), first);

    // A placed actor naming a resource of another kind fails the load, naming the ID, also after the
    // sizes were read.
    auto root = fixtureScene();
    // Resource 30 exists but is no actor type, which is an error. An ID without any resource, such
    // as 98 in PlacedActorsAsTheirRecordsSay, merely drops the actor.
    root.get("actorInstances").at(0).set("id", 30);
    // The fixture is 160 wide. A load that stored the sizes before it met the bad actor would make
    // the summary begin with 320x96.
    root.set("width", 320);
    writeScene(root);
    try {
        scene.load();
        FAIL() << "no error";
    } catch (const runtime::TextError& e) {
        EXPECT_NE(std::string(e.what()).find("resource 30"), std::string::npos) << e.what();
    }
    EXPECT_EQ(summary(scene), first);
}

TEST_F(SceneLoadTest, WithoutPhysicsRegionsAreBoxesAndThereAreNoOutlines) {
    // Has to be set before the load, because the load is what chooses between physics shapes and
    // plain boxes.
    Engine::NO_PHYSICS = true;
    scene.load();
    auto round = scene.regions->get(2);
    EXPECT_EQ(round->shape, nullptr);
    EXPECT_TRUE(round->shapes->empty());
    ASSERT_TRUE(round->simpleBounds);
    // The circle becomes the box around it, measured from its corner in pixels. Its radius with
    // physics is 0.8 at 10 pixels to the unit, so 8 pixels, and the box is 16 each way.
    EXPECT_EQ(round->simpleBounds->x, 0);
    EXPECT_EQ(round->simpleBounds->width, 16);
    EXPECT_EQ(round->simpleBounds->height, 16);
    auto box = scene.regions->get(0);
    ASSERT_TRUE(box->simpleBounds);
    EXPECT_EQ(box->simpleBounds->width, 48);
    EXPECT_EQ(box->simpleBounds->height, 32);
    EXPECT_TRUE(scene.wireframes->empty());
    // Terrain does not follow the regions here: its shape is made without physics as well.
    EXPECT_EQ(scene.terrainRegions->get(4)->shapes->size(), 1u);
    // With physics the rectangle's size is traced while its polygon is built. Its absence shows
    // that this path was not taken.
    EXPECT_FALSE(files.tracedLine("48, 32"));
}

TEST_F(SceneLoadTest, PlacedActorsAsTheirRecordsSay) {
    struct Case {
        const char* name;
        double scaleX, scaleY, angle;
        int type;
        // When false, the load is expected to leave the actor out, and the wanted values below are
        // not looked at.
        bool kept;
        double wantX, wantY;
        int wantAngle;
    };
    // A zero in scaleX resets scaleY too, so 0 and 2 become 1 and 1. The negative angle tells
    // truncation from rounding down: -45.9 gives -45, where a floor would give -46.
    const Case cases[] = {
        {"a zero scale gives both 1", 0, 2, 0, 20, true, 1, 1, 0},
        {"other scales are kept", 0.5, 2, 0, 20, true, 0.5, 2, 0},
        {"the angle truncates", 1, 1, 45.9, 20, true, 1, 1, 45},
        {"toward zero", 1, 1, -45.9, 20, true, 1, 1, -45},
        {"no such type", 1, 1, 0, 98, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record asks for group 9 while the actor type has group 5, so the check below can
        // tell which of the two was used.
        writeSceneWith({{"actorInstances", array({map({{"aid", 3},
                                                       {"id", c.type},
                                                       {"scaleX", c.scaleX},
                                                       {"scaleY", c.scaleY},
                                                       {"angle", c.angle},
                                                       {"groupID", 9}})})}});
        scene.load();
        auto instance = scene.actors->get(3);
        // Compares presence in both directions, and stops before a null instance could be
        // dereferenced.
        ASSERT_EQ(instance != nullptr, c.kept);
        if (!instance)
            continue;
        EXPECT_EQ(instance->scaleX, c.wantX);
        EXPECT_EQ(instance->scaleY, c.wantY);
        EXPECT_EQ(instance->angle, c.wantAngle);
        EXPECT_EQ(instance->groupID, 5) << "the type's group";
        EXPECT_FALSE(instance->isCustomized);
        EXPECT_EQ(instance->behaviorValues, nullptr);
    }

    // Of two instances with one ID the later wins, in the place of the first.
    writeSceneWith(
        {{"actorInstances", array({map({{"aid", 8}, {"id", 20}, {"x", 1}}), map({{"aid", 2}, {"id", 20}}),
                                   map({{"aid", 8}, {"id", 20}, {"x", 2}})})}});
    scene.load();
    std::vector<int> order;
    for (const auto& [id, instance] : *scene.actors)
        order.push_back(id);
    // The table iterates in order of insertion, and storing a key again does not move it: 8, 2, 8
    // leaves 8 before 2. A table sorted by ID would give 2 before 8.
    EXPECT_EQ(order, (std::vector<int>{8, 2}));
    EXPECT_EQ(scene.actors->get(8)->x, 2);
}

TEST_F(SceneLoadTest, LayersAtlasesAndEvents) {
    // Two layers of one ID are both kept, and a look-up finds the earlier.
    writeSceneWith({{"layers", array({layer("JomInteractiveLayer", 5, "First", 0),
                                      layer("JomInteractiveLayer", 5, "Second", 1), record("JomPoint", {})})},
                    {"eventSnippetID", -1},
                    {"retainAtlases", true}});
    scene.load();
    EXPECT_EQ(scene.layers->size(), 2);
    EXPECT_EQ(scene.layers->get(5)->layerName, "First");
    // The new layer list took the place of the fixture's, backgrounds included, so there is no
    // background to set.
    EXPECT_EQ(scene.colorBackground, nullptr);
    EXPECT_TRUE(files.tracedLine("Scene 1: a JomPoint in the layer list is no layer; skipped"));
    EXPECT_TRUE(scene.atlases.empty()) << "retained atlases";
    // With eventSnippetID -1 no events take the place of the attached use, so entry 7 keeps its
    // stored value 3. In the full fixture the events replace it and its values are empty.
    EXPECT_EQ(scene.behaviorValues->get("7").objectAs<BehaviorInstance>()->behaviorID, 7)
        << "attached, not events";
    EXPECT_EQ(scene.behaviorValues->get("7").objectAs<BehaviorInstance>()->values->get("1").asInt(), 3);

    // An unknown atlas is skipped; a colour background alone is the colour.
    writeSceneWith({{"atlasMembers", array({3, 77, 4})},
                    {"layers", array({record("JomColorBackground", {{"color", 5}})})}});
    // The second write started from the fixture again, so retainAtlases is no longer set and the
    // atlas list is filled.
    scene.load();
    EXPECT_EQ(scene.atlases, (std::vector<int>{3}));
    EXPECT_TRUE(files.tracedLine("Scene atlas 77 does not exist; skipped"));
    EXPECT_NE(std::dynamic_pointer_cast<background::ColorBackground>(scene.colorBackground), nullptr);
}

TEST_F(SceneLoadTest, BehaviourValuesHoldNothingOfTheFile) {
    // Mixes a number, a plain array and a typed list, so that the conversion has to go down into
    // nested values of both kinds.
    auto nested = array({1, array({2, 3}), listOf("integer", array({4}))});
    writeSceneWith(
        {{"snippets", array({attached(6, array({map({{"id", 0}, {"type", "list"}, {"value", nested}})}))})}});
    scene.load();
    auto values = scene.behaviorValues->get("6").objectAs<BehaviorInstance>()->values;
    Dynamic list = values->get("0");
    ASSERT_TRUE(list.isArray());
    EXPECT_EQ(list.toString(), "[1,[2,3],[4]]");
    // The printed text alone does not prove the type of the inner values; these checks show that
    // the typed list has become an ordinary array as well.
    EXPECT_TRUE(list.at(1).isArray());
    EXPECT_TRUE(list.at(2).isArray());
}

TEST_F(SceneLoadTest, BrokenScenesFailNamingTheFile) {
    struct Case {
        const char* name;
        // Runs after the good fixture has been written, so it only has to do the damage.
        std::function<void()> prepare;
        // Null where the exact wording is left open; then the message need only begin with the
        // path of the .jom file.
        const char* message;
    };
    // The cell limit multiplies columns, rows and tile layers, and a depth of 0 still counts as
    // one layer. 160 x 16777216 gives 10 x 1048576 = 10485760 cells; 16384 x 16384 gives 1024 x
    // 1024 x 17 = 17825792. A width of 15 is refused earlier, as it holds no whole tile.
    const Case cases[] = {
        {"no scene file", [&] { files.remove("assets/data/scene-1.jom"); },
         "Scene 1: could not load assets/data/scene-1.jom"},
        {"not a scene",
         [&] { files.write("assets/data/scene-1.jom", text(fileWithRoot(record("JomPoint", {})))); },
         "Scene 1: the root of assets/data/scene-1.jom is not a scene"},
        {"no tile width",
         [&] {
             writeSceneWith({{"tileWidth", 0}});
         },
         "Scene 1: assets/data/scene-1.jom has a tile size of 0 x 16"},
        {"narrower than a tile",
         [&] {
             writeSceneWith({{"width", 15}});
         },
         "Scene 1: assets/data/scene-1.jom is 15 x 96 in tiles of 16 x 16: smaller than one tile"},
        {"lower than a tile",
         [&] {
             writeSceneWith({{"height", -16}});
         },
         "Scene 1: assets/data/scene-1.jom is 160 x -16 in tiles of 16 x 16: smaller than one tile"},
        {"endless",
         [&] {
             writeSceneWith({{"height", 1 << 24}});
         },
         "Scene 1: assets/data/scene-1.jom is 160 x 16777216 in tiles of 16 x 16 with 0 tile layers: "
         "10485760 "
         "cells, more than a scene may have (4194304)"},
        {"endless in its layers",
         [&] {
             writeSceneWith({{"width", 1 << 14}, {"height", 1 << 14}, {"depth", 17}});
         },
         "Scene 1: assets/data/scene-1.jom is 16384 x 16384 in tiles of 16 x 16 with 17 tile layers: "
         "17825792 "
         "cells, more than a scene may have (4194304)"},
        {"damaged",
         [&] {
             auto bytes = fileWithRoot(fixtureScene());
             bytes.resize(bytes.size() / 2);
             files.write("assets/data/scene-1.jom", text(bytes));
         },
         nullptr},
        {"raw tiles cut short",
         [&] {
             // Has to come before the .scn is written, since it writes an empty one itself. The
             // depth of 1 makes the load expect a raw layer.
             writeSceneWith({{"depth", 1}});
             // One layer of 16 bytes announced, and nothing of it there.
             files.write("assets/data/scene-1.scn", std::string("\0\0\0\x10", 4));
         },
         "assets/data/scene-1.scn: End of file was encountered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts both files back, undoing the removal or damage of the case before.
        writeScene(fixtureScene());
        c.prepare();
        try {
            scene.load();
            FAIL() << "no error";
        } catch (const std::exception& e) {
            if (c.message)
                EXPECT_STREQ(e.what(), c.message);
            else
                EXPECT_EQ(std::string(e.what()).rfind("assets/data/scene-1.jom: ", 0), 0u) << e.what();
        }
        // No load has succeeded on this scene yet, so a table that is set here would come from a
        // load that failed halfway.
        EXPECT_EQ(scene.actors, nullptr);
    }

    // Without a raw tile file the layers are empty, and the load says so.
    writeScene(fixtureScene());
    // Unlike the .jom, whose absence is an error above, the raw tile file may be missing.
    files.remove("assets/data/scene-1.scn");
    scene.load();
    EXPECT_TRUE(files.tracedLine("Scene 1: no assets/data/scene-1.scn; its layers have no tiles"));
    EXPECT_EQ(scene.layers->size(), 2);
}

// Every raw block and every interactive layer without a block of its ID gets cells of the scene's size: a
// small file naming many layers is refused before any is made, and a layer shown twice counts once.
TEST_F(SceneLoadTest, TheCellsOfAllTheLayersAreBoundedTogether) {
    // Both ends are included, and the whole range is repeated: ids(7, 7, 65) is 65 sevens, ids(1,
    // 40, 2) is 80 entries with 40 distinct IDs.
    auto ids = [](int from, int to, int times = 1) {
        std::vector<int> list;
        for (int time = 0; time < times; ++time)
            for (int id = from; id <= to; ++id)
                list.push_back(id);
        return list;
    };
    // The count is the raw blocks plus the interactive entries whose ID has no block. 40 blocks
    // with IDs 1 to 65 make 40 + 25 = 65. ID 7 listed 65 times without a block counts 65 times,
    // while 80 entries over 40 blocks count as 40.
    struct Case {
        const char* name;
        int blocks; // raw blocks for layers 1, 2, ...
        std::vector<int> interactive;
        bool refused;
    };
    // 256 x 256 cells a layer: 64 layers are all a scene may have.
    const Case cases[] = {
        {"65 interactive layers", 0, ids(1, 65), true},
        {"40 blocks and 25 interactive layers of their own", 40, ids(1, 65), true},
        {"one interactive layer listed 65 times", 0, ids(7, 7, 65), true},
        {"40 blocks, each shown by two interactive layers", 40, ids(1, 40, 2), false},
        {"64 interactive layers", 0, ids(1, 64), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what an accepted case loaded, so that the null check after a refusal does not
        // depend on the order of the cases.
        scene.unload();
        auto root = fixtureScene();
        root.set("width", 4096);
        root.set("height", 4096);
        // Keeps the announced number of raw layers equal to the blocks written below.
        root.set("depth", c.blocks);
        auto layers = Dynamic::newArray();
        for (int id : c.interactive)
            layers.push(layer("JomInteractiveLayer", id, "Layer", id));
        root.set("layers", layers);
        std::vector<jomwrite::ScnWriter::Layer> blocks;
        for (int id = 1; id <= c.blocks; ++id)
            blocks.push_back({id, {}});
        writeScene(root, blocks);
        if (!c.refused) {
            scene.load();
            // Entries that share a block still each have their own place in the table: 80 in the
            // case of 40 blocks.
            EXPECT_EQ(scene.layers->size(), int(c.interactive.size()));
            continue;
        }
        try {
            scene.load();
            FAIL() << "no error";
        } catch (const runtime::TextError& e) {
            // The limit itself is allowed: 64 x 65536 is exactly 4194304, and one more layer makes
            // 4259840.
            EXPECT_STREQ(e.what(),
                         "Scene 1: assets/data/scene-1.jom is 4096 x 4096 in tiles of 16 x 16: its 65 "
                         "tile and interactive layers have 4259840 cells, more than a scene may have "
                         "(4194304)");
        }
        EXPECT_EQ(scene.actors, nullptr);
    }
}

TEST_F(SceneLoadTest, RegionsAndOutlines) {
    scene.load();
    // The rectangle is already convex: one piece, centred on the region.
    EXPECT_TRUE(files.tracedLine("THE POLY: [(x=0, y=0),(x=48, y=0),(x=48, y=32),(x=0, y=32)]"));
    EXPECT_TRUE(files.tracedLine("48, 32"));
    auto box = scene.regions->get(0);
    auto polygon = as<physics::collision::shapes::PhPolygonShape>(box->shape);
    ASSERT_NE(polygon, nullptr);
    // Starting beyond any real coordinate lets the first vertex set all four bounds, and the check
    // does not depend on the order of the vertices.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (int i = 0; i < polygon->getVertexCount(); ++i) {
        const auto& v = polygon->getVertices()[size_t(i)];
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    // At 10 pixels to the unit, 48 x 32 pixels are 4.8 x 3.2 units, and centring halves that to
    // 2.4 and 1.6 on either side.
    EXPECT_DOUBLE_EQ(minX, -2.4);
    EXPECT_DOUBLE_EQ(maxX, 2.4);
    EXPECT_DOUBLE_EQ(minY, -1.6);
    EXPECT_DOUBLE_EQ(maxY, 1.6);
    EXPECT_FALSE(box->simpleBounds);

    auto l = scene.regions->get(1);
    // This region is split into several pieces. The number is left open here, and the size trace
    // is expected once for each piece.
    ASSERT_GE(l->shapes->size(), 2u);
    EXPECT_EQ(l->shape, l->shapes->front());
    EXPECT_EQ(files.countTraced("20, 20"), int(l->shapes->size()));
    EXPECT_NE(l->shapes, box->shapes) << "each region its own list";
    EXPECT_EQ(box->shapes->size(), 1u);

    auto circle = as<physics::collision::shapes::PhCircleShape>(scene.regions->get(2)->shape);
    ASSERT_NE(circle, nullptr);
    EXPECT_DOUBLE_EQ(circle->getRadius(), 0.8);
    EXPECT_EQ(circle->m_p.x, 0);
    EXPECT_EQ(circle->m_p.y, 0);

    auto ground = scene.terrainRegions->get(4);
    EXPECT_EQ(ground->x, 10);
    EXPECT_EQ(ground->y, 5);
    EXPECT_EQ(ground->groupID, 1);
    EXPECT_EQ(ground->fillColor, 0x445566);
    EXPECT_EQ(ground->name, "Ground");
    // Compares the pointers, not the contents: the scene keeps the very list the terrain holds,
    // and terrain is read after the regions.
    EXPECT_EQ(scene.shapeList, ground->shapes) << "the last list read";

    // A region without a usable shape stays empty, with a trace.
    writeSceneWith({{"regions", array({map({{"id", 3}, {"shape", record("JomPolygon", {})}})})}});
    scene.load();
    // The region itself stays in the table; what it lacks is a shape.
    EXPECT_EQ(scene.regions->get(3)->shape, nullptr);
    EXPECT_TRUE(files.tracedLine("Region 3 has JomPolygon for a shape; it stays empty"));
}

TEST(SceneDefinitionsTest, DefinitionsShareTheirShapeList) {
    auto shapes = std::make_shared<scene::ShapeList>();
    scene::RegionDef empty(shapes, 1, "R", 0, 0);
    // Construction has to cope with an empty list, which has no first shape to take.
    EXPECT_EQ(empty.shape, nullptr);
    EXPECT_EQ(empty.shapeID, 0);
    EXPECT_FALSE(empty.simpleBounds);
    shapes->push_back(std::make_shared<physics::collision::shapes::PhCircleShape>());
    EXPECT_EQ(empty.shapes->size(), 1u) << "the same list";
    EXPECT_EQ(empty.shape, nullptr) << "the first shape is taken at construction";
    scene::TerrainDef terrain(shapes, 2, "T", 1, 2);
    // By now the list has a shape, so a definition built from it picks that up at once, unlike the
    // region above.
    EXPECT_EQ(terrain.shape, shapes->front());
    EXPECT_EQ(terrain.groupID, 0);
    EXPECT_EQ(terrain.fillColor, 0);
}

} // namespace
