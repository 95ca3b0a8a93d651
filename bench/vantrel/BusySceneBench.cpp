// A busy scene loaded from its data files and stepped as the frame loop steps it: 300 rigid-body actors,
// each with one behaviour and one update listener, four tile layers, 20 regions and a scrolling
// background. Reports, per 10 ms step, the engine's update without the world's step next to the bare
// world step of the same world, the update's share of the step and its allocations; then the scene's
// load (clean-up, files, tables, bodies, behaviours) next to reading its file's placed actors and
// regions with the record reader alone.

#include "AllocationCounter.h"
#include "HeadlessEngine.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/ActorScript.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/io/jom/Typedefs.h"
#include "com/vantrel/io/jom/scene/JomActorInstance.h"
#include "com/vantrel/io/jom/scene/JomScene.h"
#include "com/vantrel/io/jom/scene/physics/JomRegion.h"
#include "com/vantrel/models/Actor.h"
#include "jom/io/JomReader.h"
#include "jomwrite/ScnWriter.h"
#include "physics/dynamics/PhWorld.h"
#include "platform/display/BitmapData.h"
#include "runtime/Bytes.h"
#include "runtime/Registry.h"
#include "vantrel/io/DataFiles.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

using namespace com::vantrel;
using datafiles::array;
using datafiles::map;
using datafiles::record;
using runtime::Dynamic;
using Clock = std::chrono::steady_clock;

namespace {

// BM_BusySceneStep and BM_BusySceneLoad also use these counts to tell whether the scene really
// loaded.
constexpr int actorCount = 300;
constexpr int regionCount = 20;
constexpr int tileLayerCount = 4;
// Scene pixels, in tiles of 16.
constexpr int sceneSize = 640;
// 40 cells along each side, so 1,600 in each tile layer.
constexpr int cells = sceneSize / 16;

// Each swimmer's update listener reads its actor, as the game's per-step code does.
class Swimmer : public behavior::ActorScript {
public:
    using ActorScript::ActorScript;
    // Registers the listener once per script. The function captures this to reach the actor, so it
    // relies on the script outliving its registration.
    void init() override {
        addWhenUpdatedListener(nullptr, Dynamic::newFunction([this](runtime::Args) -> Dynamic {
                                   seen += actor->getX() > 0 ? 1 : 0;
                                   return {};
                               }));
    }
    // Shared by all swimmers and handed to DoNotOptimize after the loop, so the position reads
    // have a result that is used.
    static inline long seen = 0;
};

// A rectangle as a polygon region, its corners listed in order around the edge from its own
// origin: box(48, 32) gives (0,0), (48,0), (48,32), (0,32). The region's x and y then place it in
// the scene.
Dynamic box(int w, int h) {
    return record(
        "JomPolyRegion",
        {{"width", w},
         {"height", h},
         {"points", datafiles::points({{0, 0}, {double(w), 0}, {double(w), double(h)}, {0, double(h)}})}});
}

// Builds the scene record. Its ids must agree with the other files BusyFiles writes: actors name
// type 20, the background names resource 40, and the layer ids 1 to 4 are also those of the tile
// blocks in busyTiles.
Dynamic busyScene() {
    auto layers = Dynamic::newArray();
    // The id 9 keeps clear of the tile layers' ids 1 to 4, and the order 4 follows their orders 0
    // to 3.
    layers.push(record("JomImageBackground", {{"id", 9},
                                              {"name", "Sea"},
                                              {"order", tileLayerCount},
                                              {"opacity", 100},
                                              {"blendmode", "normal"},
                                              {"scrollFactorX", 1.0},
                                              {"scrollFactorY", 1.0},
                                              {"resourceID", 40},
                                              {"customScroll", false}}));
    for (int i = 0; i < tileLayerCount; ++i) {
        layers.push(record("JomInteractiveLayer", {{"id", i + 1},
                                                   {"name", "Layer" + std::to_string(i)},
                                                   {"order", i},
                                                   {"opacity", 100},
                                                   {"blendmode", "normal"},
                                                   {"scrollFactorX", 1.0},
                                                   {"scrollFactorY", 1.0}}));
    }
    auto actors = Dynamic::newArray();
    // Twenty actors to a row and fifteen rows, dealt over the four layers in turn. Actor i = 45
    // lands at x 170, y 100 with z 2. The largest position is x 590, y 580, inside the 640 pixel
    // scene.
    for (int i = 0; i < actorCount; ++i) {
        actors.push(map({{"aid", i + 1},
                         {"id", 20},
                         {"x", 20 + (i % 20) * 30},
                         {"y", 20 + (i / 20) * 40},
                         {"z", 1 + i % tileLayerCount},
                         {"orderInLayer", 0},
                         {"angle", 0},
                         {"scaleX", 1.0},
                         {"scaleY", 1.0},
                         {"groupID", 3},
                         {"customized", false}}));
    }
    auto regions = Dynamic::newArray();
    // Five regions to a row and four rows, so i = 7 is at x 240, y 150. The steps of 120 and 150
    // exceed the 48 by 32 box, so no two regions overlap.
    for (int i = 0; i < regionCount; ++i) {
        regions.push(map({{"id", i},
                          {"name", "R" + std::to_string(i)},
                          {"x", (i % 5) * 120},
                          {"y", (i / 5) * 150},
                          {"shape", box(48, 32)}}));
    }
    return record("JomScene", {{"id", 0},
                               {"width", sceneSize},
                               {"height", sceneSize},
                               {"tileWidth", 16},
                               {"tileHeight", 16},
                               {"depth", tileLayerCount},
                               {"eventSnippetID", -1},
                               {"layers", layers},
                               {"actorInstances", actors},
                               {"regions", regions}});
}

// Every other cell of each layer holds the rock tile.
std::vector<std::uint8_t> busyTiles() {
    // One block per tile layer, with ids from 1 to match the scene's layers. Neighbouring cells
    // always differ, so no run of equal cells is longer than one, which gives the run coding
    // nothing to merge.
    std::vector<jomwrite::ScnWriter::Layer> blocks;
    for (int i = 0; i < tileLayerCount; ++i) {
        std::vector<jomwrite::ScnWriter::Cell> grid;
        for (int c = 0; c < cells * cells; ++c) {
            grid.push_back(c % 2 ? jomwrite::ScnWriter::Cell{3, 0, 0} : jomwrite::ScnWriter::Cell{});
        }
        blocks.push_back({i + 1, jomwrite::ScnWriter::runsOf(grid)});
    }
    return jomwrite::ScnWriter::write(blocks);
}

// The game files of the busy scene, written before the engine starts on them.
struct BusyFiles {
    // Registers the script classes, then writes every file the engine will look up. Both
    // benchmarks declare a BusyFiles before their HeadlessEngine, so the files are there when the
    // engine starts and are released only after it is gone.
    BusyFiles() {
        runtime::Registry& registry = runtime::Registry::global();
        if (!registry.contains("com.vantrel.behavior.Script")) {
            behavior::Script::registerClasses(registry);
        }
        // The registry is global and each benchmark builds its own BusyFiles, so the class may
        // already be defined. Script's classes are registered first because this definition names
        // ActorScript as its base.
        if (!registry.contains("bench.Swimmer")) {
            registry.define<Swimmer>("bench.Swimmer", "com.vantrel.behavior.ActorScript");
        }
        // The one atlas lists 3 and 40, the ids of the tileset and the background in the resources
        // below, and is marked for all scenes.
        files.game(record(
            "JomGame",
            {{"atlases",
              array(
                  {map({{"id", 0}, {"name", "All"}, {"allScenes", true}, {"members", array({3, 40})}})})}}));
        // The chain from actor to script runs through these ids: an actor's type 20 lists snippet
        // 1, snippet 1 names the class bench.Swimmer, and the registry makes that class.
        files.behaviors(datafiles::listOf("JomSnippetDef", array({map({{"id", 1},
                                                                       {"name", "Swim"},
                                                                       {"classname", "bench.Swimmer"},
                                                                       {"type", "actor"},
                                                                       {"attachedEvent", false},
                                                                       {"attributes", array({})}})})));
        files.resources(array(
            {record("JomActorType",
                    {{"id", 20},
                     {"name", "Fish"},
                     {"groupID", 3},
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
                                                         {"autotile", -1}})})}}),
             record("JomBackground", {{"id", 40},
                                      {"name", "Sea"},
                                      {"atlasID", 0},
                                      {"width", 80},
                                      {"height", 140},
                                      {"numFrames", 1},
                                      {"durations", array({100})},
                                      {"repeats", true},
                                      {"xVelocity", 0.0},
                                      {"yVelocity", 20.0},
                                      {"xParallaxFactor", 1.0},
                                      {"yParallaxFactor", 1.0}})}));
        files.scenes(array({map({{"id", 0}, {"name", "Busy"}})}));
        // The bytes are kept as well as written, so that BM_BusySceneLoad can read the very same
        // records without touching the file.
        sceneBytes = datafiles::fileWithRoot(busyScene());
        files.write("assets/data/scene-0.jom", datafiles::text(sceneBytes));
        files.write("assets/data/scene-0.scn", datafiles::text(busyTiles()));
        for (const char* scale : {"1x", "4x"}) {
            // The images are drawn at the size their folder implies: the 16 pixel tile becomes 64
            // pixels under 4x, and the 80 by 140 background becomes 320 by 560.
            const int k = scale[0] == '1' ? 1 : 4;
            files.writePng(std::string("assets/graphics/") + scale + "/tileset-3.png",
                           platform::display::BitmapData(16 * k, 16 * k, true, 0xFF808080));
            files.writePng(std::string("assets/graphics/") + scale + "/background-40-0.png",
                           platform::display::BitmapData(80 * k, 140 * k, true, 0xFF203040));
        }
    }
    datafiles::GameFiles files;
    std::vector<std::uint8_t> sceneBytes;
};

// The time spent in the update's physics phase, from the phase observer.
Clock::time_point physicsStart;
// Builds up across updates until it is reset; BM_BusySceneStep clears it before its timed loop.
Clock::duration physicsTime{};
// The observer is told when a phase is reached, not when it ends, so the physics time runs from
// the Physics notice to the Regions notice. If a phase were added between those two, its time
// would be counted as physics.
void timePhysics(Engine::Phase phase) {
    if (phase == Engine::Phase::Physics) {
        physicsStart = Clock::now();
    } else if (phase == Engine::Phase::Regions) {
        physicsTime += Clock::now() - physicsStart;
    }
}

// Each iteration runs one whole engine update and then one bare step of the same world. The
// update's physics share comes from timePhysics and is subtracted afterwards, which leaves the
// engine's own cost.
void BM_BusySceneStep(benchmark::State& state) {
    BusyFiles files;
    bench::HeadlessEngine headless;
    Engine& engine = *headless.engine;
    // Without this check a scene that failed to load would report a very fast update. The actor
    // count is a minimum, while the regions must match exactly.
    if (!engine.world || engine.allActors.size() < actorCount || engine.getRegions().size() != regionCount) {
        state.SkipWithError("the busy scene did not load");
        return;
    }
    // Warm: a few frames size whatever the steps reuse.
    for (int i = 0; i < 5; ++i) {
        headless.frame();
    }
    Clock::duration updateTime{};
    Clock::duration bareTime{};
    std::size_t allocations = 0;
    physicsTime = {};
    // Installed after the warm frames, so their physics is not added to the total.
    Engine::phaseObserver = timePhysics;
    for (auto _ : state) {
        const std::size_t before = bench::allocationCount();
        const auto t0 = Clock::now();
        engine.update(Engine::STEP_SIZE);
        const auto t1 = Clock::now();
        // Taken before the bare step, so the count covers the update alone, its physics included.
        allocations += bench::allocationCount() - before;
        updateTime += t1 - t0;
        // The same world stepped bare, as the update steps it.
        const auto t2 = Clock::now();
        // This moves the world on once more, so the bodies advance by two steps in each iteration
        // while the engine's own work runs once.
        engine.world->step(0.01, 3, 3);
        bareTime += Clock::now() - t2;
    }
    // Removed so that updates run by later benchmarks don't go on adding to physicsTime.
    Engine::phaseObserver = nullptr;
    const double n = static_cast<double>(state.iterations());
    // Turns a total into mean milliseconds per iteration.
    const auto ms = [n](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / n;
    };
    // A difference of two means over the same updates. If the update took 0.8 ms and its physics
    // 0.3 ms, the engine's part is 0.5 ms, reported below as 5 percent of a 10 ms step.
    const double engineOnly = ms(updateTime) - ms(physicsTime);
    state.counters["engine_update_ms"] = engineOnly;
    state.counters["physics_in_update_ms"] = ms(physicsTime);
    state.counters["bare_physics_step_ms"] = ms(bareTime);
    state.counters["engine_share_of_10ms_pct"] = engineOnly / 10 * 100;
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / n;
    benchmark::DoNotOptimize(Swimmer::seen);
}
// The count is fixed, so every run measures the same stretch of the scene's motion.
BENCHMARK(BM_BusySceneStep)->Iterations(2000)->Unit(benchmark::kMillisecond);

// Enters the same scene again and again and, in the same iteration, decodes its records alone, so
// the two times show how much of a load is spent on reading.
void BM_BusySceneLoad(benchmark::State& state) {
    BusyFiles files;
    bench::HeadlessEngine headless;
    Engine& engine = *headless.engine;
    Clock::duration loadTime{};
    Clock::duration readTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // Set again before each entry so that every iteration loads scene 0. The engine already
        // has a scene from its start, so even the first load includes a clean-up.
        engine.sceneToEnter = 0;
        engine.enterScene();
        const auto t1 = Clock::now();
        // The file's records alone, through the reader.
        auto bytes = std::make_shared<runtime::Bytes>(files.sceneBytes);
        const auto t2 = Clock::now();
        // The byte copy above is made before t2, so it stays out of the read time, but creating
        // the reader is part of it.
        auto reader = std::make_shared<jom::io::JomReader>(io::jom::Typedefs::get(), false, false);
        reader->readData(bytes);
        auto root = reader->getRoot().objectAs<io::jom::scene::JomScene>();
        // Every placed actor's fields, and the regions' positions, read through the reused views.
        double sum = root->getWidth();
        auto& instances = root->getActorInstances();
        for (int i = 0, count = instances.length(); i < count; ++i) {
            // The reference is to a view that is used again for the next record, so all its fields
            // are added up before the loop moves on.
            auto& a = instances.getNextObject();
            sum += a.getAid() + a.getId() + a.getX() + a.getY() + a.getZ() + a.getAngle() + a.getScaleX() +
                   a.getScaleY() + a.getGroupID() + a.getOrderInLayer();
        }
        auto& regions = root->getRegions();
        for (int i = 0, count = regions.length(); i < count; ++i) {
            auto& r = regions.getNextObject();
            sum += r.getX() + r.getY();
        }
        // Makes the sum count as used; otherwise the compiler could drop the field reads being
        // timed.
        benchmark::DoNotOptimize(sum);
        readTime += Clock::now() - t2;
        loadTime += t1 - t0;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["scene_load_ms"] = std::chrono::duration<double, std::milli>(loadTime).count() / n;
    state.counters["records_read_ms"] = std::chrono::duration<double, std::milli>(readTime).count() / n;
    // Checked once, after the loop, so it speaks for the last load.
    if (engine.allActors.size() < actorCount) {
        state.SkipWithError("the busy scene did not load");
    }
}
BENCHMARK(BM_BusySceneLoad)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
