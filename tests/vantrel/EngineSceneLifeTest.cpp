// The scene life cycle through the engine: a full scene loaded in both physics modes, actors queued for
// the next scene, the missing first scene, and the clean-up between scenes.
#include "EngineTestSupport.h"
#include "behavior/BehaviorTestSupport.h"
#include "com/vantrel/Config.h"
#include "com/vantrel/Data.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/BehaviorManager.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/behavior/TimedTask.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Region.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/models/Terrain.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "com/vantrel/models/actor/Group.h"
#include "com/vantrel/models/scene/Layer.h"
#include "io/DataTestSupport.h"
#include "models/SceneFixture.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "physics/dynamics/joints/PhLineJoint.h"
#include "physics/dynamics/joints/PhRevoluteJoint.h"
#include "platform/app/Application.h"
#include "platform/system/System.h"
#include "runtime/Registry.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

using namespace com::vantrel;
using behavior::Script;
using datatest::array;
using datatest::listOf;
using datatest::map;
using datatest::record;
using runtime::Dynamic;
using Lines = std::vector<std::string>;

namespace {

// Every table the load fills, in a few lines, to compare loads.
std::string engineTables(Engine& engine) {
    // Two loads are compared as text, so the lines must not depend on the order in which a table
    // is walked. Actors and regions are therefore sorted by ID in a std::map before they are
    // written.
    std::ostringstream out;
    if (engine.world) {
        int fixtures = 0;
        for (const physics::dynamics::PhBody* body = engine.world->getBodyList(); body;
             body = body->getNext()) {
            for (const physics::dynamics::PhFixture* f = body->getFixtureList(); f; f = f->getNext()) {
                ++fixtures;
            }
        }
        out << "world " << engine.world->getBodyCount() << " bodies " << fixtures << " fixtures "
            << engine.world->getJointCount() << " joints\n";
    } else {
        out << "no world\n";
    }
    std::map<int, std::string> actors;
    for (auto item : engine.allActors) {
        if (item.value) {
            std::ostringstream line;
            line << "actor " << item.key << " type " << item.value->typeID << " group " << item.value->groupID
                 << " at " << item.value->getX() << "," << item.value->getY() << "\n";
            actors[item.key] = line.str();
        }
    }
    for (const auto& [id, line] : actors) {
        out << line;
    }
    // The actor lines above do not show the terrain actors, so they are counted through group 1.
    out << "terrain actors " << engine.getGroup(1)->list.size() << "\n";
    for (const auto& [id, joint] : engine.joints) {
        out << "joint " << id << " type " << joint->getType() << "\n";
    }
    out << "layers " << engine.getNumberOfLayers() << " top " << engine.topLayer->layerName << "\n";
    std::map<int, std::string> regions;
    for (auto item : engine.getRegions()) {
        const models::Region& r = *item.value;
        std::ostringstream line;
        line << "region " << item.key << " " << r.name() << " " << r.regionWidth << "x" << r.regionHeight;
        // Without physics a region has no body; the line then ends after its size.
        if (r.body) {
            line << " centre " << r.body->getPosition().x * 10 << "," << r.body->getPosition().y * 10;
        }
        regions[item.key] = line.str() + "\n";
    }
    for (const auto& [id, line] : regions) {
        out << line;
    }
    for (const auto& [id, t] : engine.getTerrainRegions()) {
        out << "terrain " << id << " " << t->name() << " centre " << t->body->getPosition().x * 10 << ","
            << t->body->getPosition().y * 10 << "\n";
    }
    out << "atlases";
    for (const auto& [id, unused] : engine.loadedAtlases) {
        out << " " << id;
    }
    return out.str();
}

// Writes the full fixture game but does not start it: each test calls start itself, because the
// scene to enter and the physics mode must be set in the configuration first.
class SceneFixtureTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        scenefixture::writeFixtureGame(*gameFiles);
        // This list replaces the fixture game's own, so scene 1 is the only one the engine can
        // find.
        gameFiles->scenes(array({map({{"id", 1}, {"name", "One"}})}));
        gameFiles->write("assets/data/scene-1.jom",
                         datatest::text(datatest::fileWithRoot(scenefixture::fixtureScene())));
    }
    void TearDown() override {
        Engine::NO_PHYSICS = false;
        test::EngineTest::TearDown();
    }
};

TEST_F(SceneFixtureTest, TheFullSceneLoadsIntoTheEnginesTables) {
    // The function passed to start sets the configuration the engine then begins with; setting it
    // after start would be too late for the first scene.
    start([] { Config::initSceneID = 1; });
    ASSERT_NE(engine->scene, nullptr);
    EXPECT_EQ(engine->scene->ID, 1);
    const std::string tables = engineTables(*engine);
    // Actor 2 names no type; the outline is one terrain actor; the bare joint record is left out; regions
    // are centred on their boxes, the terrain region's corner (10, 5) m is (100, 50) px.
    EXPECT_EQ(tables, "world 8 bodies 13 fixtures 3 joints\n"
                      "actor 1 type 20 group 5 at 5,6\n"
                      "terrain actors 1\n"
                      "joint 0 type 3\n"
                      "joint 1 type 1\n"
                      "joint 2 type 7\n"
                      "layers 2 top Front\n"
                      "region 0 Box 48x32 centre 124,66\n"
                      "region 1 L 20x20 centre 10,10\n"
                      "region 2 Round 16x16 centre 8,8\n"
                      "terrain 4 Ground centre 110,55\n"
                      "atlases 3 4");
    EXPECT_TRUE(traces->contains("Error: unsuppported joint type: JomJoint"));
    auto* hinge = dynamic_cast<physics::dynamics::joints::PhRevoluteJoint*>(engine->getJoint(1));
    ASSERT_NE(hinge, nullptr);
    EXPECT_EQ(hinge->getMotorSpeed(), -2);
    auto* slider = dynamic_cast<physics::dynamics::joints::PhLineJoint*>(engine->getJoint(2));
    ASSERT_NE(slider, nullptr);
    EXPECT_DOUBLE_EQ(slider->getLowerLimit(), -5);
    EXPECT_DOUBLE_EQ(slider->getUpperLimit(), 5);

    // Loading the scene again gives the same tables.
    engine->sceneToEnter = 1;
    engine->enterScene();
    EXPECT_EQ(engineTables(*engine), tables);
}

TEST_F(SceneFixtureTest, WithoutPhysicsTheSceneHasBoundsAndNoWorld) {
    start([] {
        Config::initSceneID = 1;
        // The mode is what turns Engine::NO_PHYSICS on, as the assertion after the start confirms;
        // the test does not set the flag itself.
        Config::physicsMode = 1;
    });
    ASSERT_TRUE(Engine::NO_PHYSICS);
    ASSERT_NE(engine->scene, nullptr);
    const std::string tables = engineTables(*engine);
    // No world, joints, outlines or terrain regions; regions keep their bounds. A type without a sprite
    // is placed through its body alone, so here it stays at the origin.
    EXPECT_EQ(tables, "no world\n"
                      "actor 1 type 20 group 5 at 0,0\n"
                      "terrain actors 0\n"
                      "layers 2 top Front\n"
                      "region 0 Box 48x32\n"
                      "region 1 L 20x20\n"
                      "region 2 Round 16x16\n"
                      "atlases 3 4");
    EXPECT_TRUE(engine->joints.empty());
    EXPECT_FALSE(traces->contains("48, 32"));
    engine->sceneToEnter = 1;
    engine->enterScene();
    EXPECT_EQ(engineTables(*engine), tables);
}

// Behaviours that tie themselves into the engine as the game's do: listeners and tasks whose callbacks
// hold their script, pooled and live actors, a region. Live instances are counted.
int liveScripts = 0;

// Adds the count and the holding callback to either kind of script. Copying is deleted because a
// copy would be destroyed without having been counted, and the number would drift below the truth.
template <class Base>
class Lively : public Base {
public:
    explicit Lively(runtime::Args args = {}) : Base(args) { ++liveScripts; }
    ~Lively() override { --liveScripts; }
    Lively(const Lively&) = delete;
    Lively& operator=(const Lively&) = delete;

    // A callback that keeps this script alive, as the game's closures do.
    Dynamic holdingCallback() {
        // The callback owns the script and the engine's lists own the callback, so the script
        // lives until those lists let go. shared_from_this needs a shared pointer that already
        // owns the object, so this can be called from init but not from a constructor.
        auto self = this->shared_from_this();
        return Dynamic::newFunction([self](runtime::Args) -> Dynamic { return {}; });
    }
};

// Leaves one of each thing the clean-up has to undo: an update listener, a repeating task, a
// region, a live actor and a pooled one.
class LifeScene : public Lively<behavior::SceneScript> {
public:
    using Lively::Lively;
    void init() override {
        addWhenUpdatedListener(nullptr, holdingCallback());
        Script::runPeriodically(50, holdingCallback());
        engine->createBoxRegion(0, 0, 20, 20);
        // Type 22 carries the LifeActor behaviour, so both actors bring a counted script of their
        // own. The second is recycled at once, which puts it in the pool while the first stays
        // live.
        const auto type = Script::getActorType(22);
        Script::createRecycledActor(type, 10, 10, 0);
        Script::recycleActor(Script::createRecycledActor(type, 20, 20, 0));
    }
};

class LifeActor : public Lively<behavior::ActorScript> {
public:
    using Lively::Lively;
    void init() override {
        addWhenUpdatedListener(nullptr, holdingCallback());
        // The delay is long enough for the task to be still waiting when the clean-up test ends
        // the scene, so its callback still holds the script at that point.
        Script::runLater(10000, holdingCallback(), actor);
    }
};

// The registry is global and outlives each test, so the classes are defined the first time only.
// Both are defined together, which is why asking for one of them is enough. These names are the
// ones the behaviour definitions give as classname.
void registerLifeClasses() {
    runtime::Registry& registry = runtime::Registry::global();
    behaviortest::registerProbes();
    if (!registry.contains("scripts.LifeScene")) {
        registry.define<LifeScene>("scripts.LifeScene", "com.vantrel.behavior.SceneScript");
        registry.define<LifeActor>("scripts.LifeActor", "com.vantrel.behavior.ActorScript");
    }
}

Dynamic behaviourDef(int id, const char* name, const char* classname, const char* type) {
    return map({{"id", id},
                {"name", name},
                {"classname", classname},
                {"type", type},
                {"attachedEvent", false},
                {"attributes", array({})}});
}

// Attaches behaviours by their ID, enabled and without properties. The same list form serves actor
// types and scenes.
Dynamic uses(std::initializer_list<int> ids) {
    auto list = Dynamic::newArray();
    for (int id : ids) {
        list.push(map({{"id", id}, {"enabled", true}, {"properties", array({})}}));
    }
    return list;
}

Dynamic actorType(int id, const char* name, std::initializer_list<int> behaviours) {
    return record(
        "JomActorType",
        {{"id", id}, {"name", name}, {"groupID", 3}, {"eventSnippetID", -1}, {"snippets", uses(behaviours)}});
}

// aid identifies the placed actor, while id names its type; the two are easily swapped. Only x
// varies, so that the fishes stand apart.
Dynamic placedActor(int aid, int type, int x) {
    return map({{"aid", aid},
                {"id", type},
                {"x", x},
                {"y", 6},
                {"z", 1},
                {"orderInLayer", 0},
                {"angle", 0},
                {"scaleX", 1.0},
                {"scaleY", 1.0},
                {"groupID", 3},
                {"customized", false}});
}

// Scene 0 "Sea" holds two fishes and the scene behaviours; types 20 (fish), 21 (bubble) and 22 (counted)
// carry actor behaviours.
class SceneLifeTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        registerLifeClasses();
        behaviortest::log().clear();
        // Mover and Popper share the class ActorProbe and differ by name alone, which is how the
        // log tells fishes from bubbles. The two Life classes write nothing to the log and are
        // followed through liveScripts.
        gameFiles->behaviors(
            listOf("JomSnippetDef", array({behaviourDef(1, "Mover", "scripts.ActorProbe", "actor"),
                                           behaviourDef(2, "Popper", "scripts.ActorProbe", "actor"),
                                           behaviourDef(3, "Waves", "scripts.SceneProbe", "scene"),
                                           behaviourDef(4, "Life", "scripts.LifeScene", "scene"),
                                           behaviourDef(5, "Alive", "scripts.LifeActor", "actor")})));
        gameFiles->resources(array(
            {actorType(20, "Fish", {1, 5}), actorType(21, "Bubble", {2}), actorType(22, "Counted", {5})}));
        gameFiles->scenes(array({map({{"id", 0}, {"name", "Sea"}})}));
        // The plain scene has Waves only. Tests that need the listeners, tasks and region of
        // LifeScene write the scene again with behaviour 4 before they start.
        writeScene({3});
    }
    void TearDown() override {
        behaviortest::log().clear();
        // A test's hook writes to a vector local to that test, so it must be gone before the
        // engine is torn down.
        platform::system::System::setExitHook({});
        test::EngineTest::TearDown();
    }
    // Overwrites the scene's file with the same size, layer and two fishes, and only the
    // behaviours change. It has to run before the scene is loaded.
    void writeScene(std::initializer_list<int> sceneBehaviours) {
        gameFiles->write(
            "assets/data/scene-0.jom",
            datatest::text(datatest::fileWithRoot(record(
                "JomScene", {{"id", 0},
                             {"width", 80},
                             {"height", 140},
                             {"tileWidth", 16},
                             {"tileHeight", 16},
                             {"eventSnippetID", -1},
                             {"snippets", uses(sceneBehaviours)},
                             {"layers", array({record("JomInteractiveLayer", {{"id", 1},
                                                                              {"name", "Front"},
                                                                              {"order", 0},
                                                                              {"opacity", 100},
                                                                              {"blendmode", "normal"},
                                                                              {"scrollFactorX", 1.0},
                                                                              {"scrollFactorY", 1.0}})})},
                             {"actorInstances", array({placedActor(1, 20, 5), placedActor(2, 20, 25)})}}))));
    }
    std::shared_ptr<models::actor::ActorType> type(int id) { return Script::getActorType(id); }
    // Enters the scene directly, so the load is finished on return and no frame has to run.
    void reload() {
        engine->sceneToEnter = 0;
        engine->enterScene();
    }
};

// Queued actors are made after the scene's own, with their behaviours initialised before the scene's
// behaviours, which come before the scene actors'; the queue is spent by the load.
TEST_F(SceneLifeTest, QueuedActorsComeAfterTheScenesActorsAndBeforeItsBehaviours) {
    start();
    // The start has already logged the first load, and only the second one is of interest.
    behaviortest::log().clear();
    // Queueing must not make an actor yet, so the last created one has to be the same after both
    // calls.
    const auto before = Script::getLastCreatedActor();
    Script::createActorInNextScene(type(21), 30, 40, 1);
    Script::createActorInNextScene(type(21), 50, 40, 1);
    EXPECT_EQ(Script::getLastCreatedActor(), before);
    reload();
    // Each bubble carries Popper and each fish carries Mover, so the two pairs of lines show whose
    // turn it was; Waves between them is the scene.
    EXPECT_EQ(behaviortest::log(),
              (Lines{"init Popper", "init Popper", "init Waves", "init Mover", "init Mover"}));
    const auto& bubbles = engine->getActorsOfType(type(21));
    ASSERT_EQ(bubbles.size(), 2u);
    EXPECT_EQ(bubbles[0]->getX(), 30);
    EXPECT_EQ(bubbles[1]->getX(), 50);
    // IDs follow the order of making, which is not the order of initialising: the fishes have the
    // lower IDs although their behaviours are initialised last.
    for (const auto& fish : engine->getActorsOfType(type(20))) {
        EXPECT_LT(fish->ID, bubbles[0]->ID);
    }
    EXPECT_LT(bubbles[0]->ID, bubbles[1]->ID);
    EXPECT_EQ(Script::getLastCreatedActor(), bubbles[1]);
    EXPECT_TRUE(engine->actorsToCreateInNextScene.empty());

    behaviortest::log().clear();
    // A second load without new calls shows that the queue is not replayed.
    reload();
    EXPECT_EQ(behaviortest::log(), (Lines{"init Waves", "init Mover", "init Mover"}));
    EXPECT_TRUE(engine->getActorsOfType(type(21)).empty());
}

// Neither the scene asked for nor the first scene exists: the player is told on standard error and the
// game ends with 1 (the hook takes the code here); the engine builds nothing and no longer steps.
// The message names the scene list and says what it lacks.
TEST_F(SceneLifeTest, WithoutTheFirstSceneTheGameSaysSoAndEnds) {
    const struct Case {
        const char* name;
        bool damaged; // a scene list whose root holds no scene headers
        int first;
        const char* said;
    } cases[] = {
        {"no such first scene", false, 5, "Could not load scene 5: assets/data/scenes.jom has no scene 5"},
        {"a damaged scene list", true, 0, "Could not load scene 0: assets/data/scenes.jom lists no scene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an engine that has not started, so the fixture is taken down and set up
        // again by hand. The first TearDown matches the framework's own SetUp, and the framework's
        // final TearDown matches the last SetUp here.
        TearDown();
        SetUp();
        if (c.damaged)
            gameFiles->write("assets/data/scenes.jom",
                             datatest::text(datatest::fileWithRoot(record("JomPoint", {}))));
        std::vector<int> codes;
        platform::system::System::setExitHook([&codes](int code) { codes.push_back(code); });
        // The observer is a lambda without captures, so the counter it adds to has to be static. A
        // static keeps its value between cases and is set back to 0 for each.
        static int steps = 0;
        steps = 0;
        testing::internal::CaptureStderr();
        const int first = c.first;
        start([first] { Config::initSceneID = first; });
        const std::string said = testing::internal::GetCapturedStderr();
        // One entry means that the exit was asked for once, with code 1. The hook only records it,
        // so the test carries on.
        EXPECT_EQ(codes, std::vector<int>{1});
        EXPECT_EQ(said, std::string(c.said) + "\n");
        EXPECT_TRUE(traces->contains(c.said));
        EXPECT_EQ(engine->scene, nullptr);
        // The tween phase stands for a step of the engine: three frames without it mean that the
        // engine no longer runs.
        Engine::phaseObserver = [](Engine::Phase phase) { steps += phase == Engine::Phase::Tweens; };
        application->runFrames(3);
        EXPECT_EQ(steps, 0);
        platform::system::System::takePendingExit();

        // The damaged list holds no scene at all, so there is nothing to fall back to.
        if (c.damaged)
            continue;
        // With the first scene there, an unknown scene falls back to it.
        codes.clear();
        Config::initSceneID = 0;
        // The list has no scene 9, but the configured first scene is now 0, which exists. The
        // engine enters that one and asks for no exit.
        engine->sceneToEnter = 9;
        engine->enterScene();
        ASSERT_NE(engine->scene, nullptr);
        EXPECT_EQ(engine->scene->ID, 0);
        EXPECT_TRUE(codes.empty());
    }
}

// The clean-up destroys every actor, pooled or live, and every region; nothing it drops stays alive
// through a cycle of callbacks, scripts and actors; the queue for the next scene survives.
TEST_F(SceneLifeTest, CleanUpDestroysEverythingOfTheScene) {
    writeScene({3, 4});
    start();
    Script::createActorInNextScene(type(21), 30, 40, 1);
    // These pointers keep the actors alive through the clean-up, so that their state can still be
    // read afterwards.
    std::vector<std::shared_ptr<models::Actor>> actors;
    for (auto item : engine->allActors) {
        actors.push_back(item.value);
    }
    for (const auto& [typeID, list] : engine->recycledActorsOfType) {
        for (const auto& actor : list) {
            // A live actor can stand in this table too and was already collected from allActors;
            // taking only those not alive avoids counting it twice.
            if (actor && !actor->isAlive()) {
                actors.push_back(actor);
            }
        }
    }
    std::vector<std::shared_ptr<models::Region>> regions;
    for (auto item : engine->getRegions()) {
        regions.push_back(item.value);
    }
    // Two fishes, a live and a pooled counted actor, and the scene's box region.
    ASSERT_EQ(actors.size(), 4u);
    ASSERT_EQ(regions.size(), 1u);
    ASSERT_GT(liveScripts, 0);
    engine->cleanup();
    for (const auto& actor : actors) {
        EXPECT_TRUE(actor->destroyed) << actor->ID;
        EXPECT_EQ(actor->body, nullptr) << actor->ID;
    }
    EXPECT_TRUE(regions[0]->destroyed);
    EXPECT_EQ(Script::getLastCreatedActor(), nullptr);
    EXPECT_EQ(engine->actorsToCreateInNextScene.size(), 1u);
    EXPECT_EQ(engine->world, nullptr);

    // The test's own pointers have to go before anything can expire. The weak ones are taken first
    // and then show whether something else, such as a listener or a task, still holds an actor or
    // the region.
    std::vector<std::weak_ptr<models::Actor>> gone(actors.begin(), actors.end());
    std::weak_ptr<models::Region> regionGone = regions[0];
    actors.clear();
    regions.clear();
    for (const auto& actor : gone) {
        EXPECT_TRUE(actor.expired());
    }
    EXPECT_TRUE(regionGone.expired());
    // Each script was held by its own callbacks, so zero means that the clean-up dropped the
    // listeners and the tasks as well as the actors.
    EXPECT_EQ(liveScripts, 0);
}

// Every reload through the frame loop comes back to the first scene's counts.
TEST_F(SceneLifeTest, TenReloadsKeepTheCountsOfTheFirstScene) {
    writeScene({3, 4});
    start();
    // Puts the sizes of the tables, the world and the display list in one line, so that a failed
    // comparison shows which of them has grown.
    const auto counts = [this] {
        std::ostringstream out;
        int fixtures = 0;
        for (const physics::dynamics::PhBody* body = engine->world->getBodyList(); body;
             body = body->getNext()) {
            for (const physics::dynamics::PhFixture* f = body->getFixtureList(); f; f = f->getNext()) {
                ++fixtures;
            }
        }
        std::size_t typed = 0;
        std::size_t pooled = 0;
        for (const auto& [id, list] : engine->actorsOfType) {
            typed += list.size();
        }
        for (const auto& [id, list] : engine->recycledActorsOfType) {
            pooled += list.size();
        }
        out << "actors " << engine->allActors.size() << " typed " << typed << " pooled " << pooled
            << " bodies " << engine->world->getBodyCount() << " fixtures " << fixtures << " scripts "
            << liveScripts << " tasks " << engine->tasks.size() << " updated "
            << engine->whenUpdatedListeners.length() << " regions " << engine->getRegions().size()
            << " layers " << engine->getNumberOfLayers() << " children " << engine->master->numChildren();
        return out.str();
    };
    // The first count is taken after two frames, like those after each reload, so all are compared
    // at the same point of the scene's life.
    application->runFrames(2);
    const std::string first = counts();
    std::vector<std::weak_ptr<models::Actor>> firstActors;
    for (auto item : engine->allActors) {
        firstActors.push_back(item.value);
    }
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // The switch is only asked for here. The engine stays in transition until the frame loop
        // carries it out, and two frames are enough for that.
        engine->switchScene(0);
        EXPECT_TRUE(engine->isTransitioning());
        application->runFrames(2);
        EXPECT_FALSE(engine->isTransitioning());
        // Each count is compared with the first one and not with the one before, so ten reloads
        // may not drift at all.
        EXPECT_EQ(counts(), first);
    }
    // Equal counts would not reveal an old actor that has left the tables but is still held
    // somewhere; the weak pointers do.
    for (const auto& actor : firstActors) {
        EXPECT_TRUE(actor.expired());
    }
}

} // namespace
