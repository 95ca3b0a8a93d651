// A shot type created and recycled 10,000 times through its pool, next to creating a new shot (and
// removing it) each time, in the same run. Reports the time of each cycle, their ratio, the allocations
// of each and how often the pooled cycle rebuilt the shot's fixtures. Then the same shot with three
// behaviours: what a reuse allocates beside its new scripts.

#include "AllocationCounter.h"
#include "HeadlessEngine.h"
#include "com/vantrel/Data.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/ActorScript.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/BehaviorInstance.h"
#include "com/vantrel/behavior/BehaviorManager.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "com/vantrel/models/actor/Animation.h"
#include "com/vantrel/models/actor/Sprite.h"
#include "com/vantrel/models/scene/Layer.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/dynamics/PhWorld.h"
#include "platform/display/BitmapData.h"
#include "runtime/Registry.h"
#include "vantrel/io/DataFiles.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

using namespace com::vantrel;
using models::Actor;

namespace {

constexpr int SHOT = 20;
constexpr int SPRITE = 21;

// A 4 x 8 shot with one box and a dynamic body, on one actor layer.
class ShotScene {
public:
    ShotScene() {
        engine = headless.engine;
        auto sprite = std::make_shared<models::actor::Sprite>(SPRITE, 0, "Shot", 0, true);
        m_shape.setAsBox(0.2, 0.4);
        auto fixture = std::make_shared<physics::dynamics::PhFixtureDef>();
        fixture->shape = &m_shape;
        fixture->density = 1;
        models::actor::Animation::PhysicsShapes shapes;
        shapes.set(0, fixture);
        auto anim = std::make_shared<models::actor::Animation>(
            0, "fly", sprite.get(), models::actor::Animation::SimpleShapes(), std::move(shapes), true, false,
            4, 8, 2, 4, std::vector<int>{100}, 1, 1, 1);
        anim->frames.clear();
        anim->frames.push_back(std::make_shared<platform::display::BitmapData>(
            static_cast<int>(4 * Engine::SCALE), static_cast<int>(8 * Engine::SCALE)));
        sprite->animations.set(0, anim);
        auto body = std::make_shared<physics::dynamics::PhBodyDef>();
        body->type = physics::dynamics::PhBody::ph_dynamicBody;
        body->mass = 1;
        body->aMass = 1;
        body->bullet = false;
        type = std::make_shared<models::actor::ActorType>(SHOT, -1, "Shot", 3, SPRITE, nullptr, body, 0, true,
                                                          true, true);
        Data::get()->resources.set(SPRITE, sprite);
        Data::get()->resources.set(SHOT, type);
        m_layer = std::make_shared<models::scene::Layer>(0, "front", 0, 1, 1, 1, std::nullopt, nullptr);
        engine->layers.set(0, m_layer);
        engine->topLayer = engine->middleLayer = engine->bottomLayer = m_layer;
    }
    ~ShotScene() {
        for (auto& [id, pool] : engine->recycledActorsOfType) {
            for (const auto& actor : pool) {
                actor->destroy();
            }
        }
        engine->recycledActorsOfType.clear();
        engine->actorsOfType.clear();
        engine->allActors.clear();
        Data::get()->resources.remove(SHOT);
        Data::get()->resources.remove(SPRITE);
    }

    // The world frees destroyed bodies at its next step.
    void step() { engine->world->step(0.01, 3, 3); }

    // Empty data files, for the registry the creation reads; made before the engine starts.
    bench::OneSceneGame files;
    bench::HeadlessEngine headless;
    Engine* engine = nullptr;
    std::shared_ptr<models::actor::ActorType> type;

private:
    physics::collision::shapes::PhPolygonShape m_shape;
    std::shared_ptr<models::scene::Layer> m_layer;
};

void BM_ShotThroughThePool(benchmark::State& state) {
    ShotScene scene;
    Engine& engine = *scene.engine;
    // Warm: the pool holds one parked shot, and every table has its room.
    auto shot = engine.getRecycledActorOfTypeOnLayer(scene.type, 40, 70, 0);
    engine.recycleActor(shot);
    physics::dynamics::PhFixture* fixture = shot->body->getFixtureList();
    std::chrono::duration<double, std::nano> pooled{0};
    std::chrono::duration<double, std::nano> fresh{0};
    std::size_t pooledAllocations = 0;
    std::size_t freshAllocations = 0;
    long rebuilds = 0;
    long cycles = 0;
    for (auto _ : state) {
        const std::size_t before = bench::allocationCount();
        const auto t0 = std::chrono::steady_clock::now();
        auto reused = engine.getRecycledActorOfTypeOnLayer(scene.type, 40, 70, 0);
        engine.recycleActor(reused);
        const auto t1 = std::chrono::steady_clock::now();
        const std::size_t between = bench::allocationCount();
        auto made = engine.createActorOfType(scene.type, 40, 70, 0);
        engine.removeActor(made);
        const auto t2 = std::chrono::steady_clock::now();
        const std::size_t after = bench::allocationCount();
        pooledAllocations += between - before;
        freshAllocations += after - between;
        pooled += t1 - t0;
        fresh += t2 - t1;
        rebuilds += reused->body->getFixtureList() != fixture ? 1 : 0;
        fixture = reused->body->getFixtureList();
        benchmark::DoNotOptimize(reused.get());
        // Outside the timing: a removed actor stays in its pool list, and its body waits for a step.
        state.PauseTiming();
        engine.recycledActorsOfType[scene.type->ID].pop_back();
        made.reset();
        if (++cycles % 100 == 0) {
            scene.step();
        }
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["pooled_ns"] = pooled.count() / n;
    state.counters["new_ns"] = fresh.count() / n;
    state.counters["pooled_to_new"] = pooled.count() / fresh.count();
    state.counters["pooled_allocs"] = static_cast<double>(pooledAllocations) / n;
    state.counters["new_allocs"] = static_cast<double>(freshAllocations) / n;
    state.counters["pooled_fixture_rebuilds"] = static_cast<double>(rebuilds);
    if (pooledAllocations != 0) {
        state.SkipWithError("the pooled cycle allocated");
    }
}
BENCHMARK(BM_ShotThroughThePool)->Iterations(10000)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// Counts its objects, so the reuse below can tell its scripts from the rest of what it allocates.
long madeScripts = 0;

class PlainScript : public behavior::ActorScript {
public:
    explicit PlainScript(runtime::Args args = {}) : ActorScript(args) { ++madeScripts; }
};

// The shot type again, with three behaviours of one plain class and no attributes.
class BehaviourShotScene : public ShotScene {
public:
    BehaviourShotScene() {
        runtime::Registry& registry = runtime::Registry::global();
        if (!registry.contains("com.vantrel.behavior.Script")) {
            behavior::Script::registerClasses(registry);
        }
        if (!registry.contains("bench.PlainScript")) {
            registry.define<PlainScript>("bench.PlainScript", "com.vantrel.behavior.ActorScript");
        }
        auto values = std::make_shared<runtime::Map>();
        for (int id = 1; id <= 3; ++id) {
            Data::get()->behaviors.set(
                id, std::make_shared<behavior::Behavior>(nullptr, nullptr, id, "B" + std::to_string(id),
                                                         "bench.PlainScript", true, false,
                                                         std::make_shared<runtime::Map>(), "actor", false));
            values->set(std::to_string(id),
                        std::make_shared<behavior::BehaviorInstance>(id, std::make_shared<runtime::Map>()));
        }
        type->behaviorValues = values;
    }
    ~BehaviourShotScene() {
        for (int id = 1; id <= 3; ++id) {
            Data::get()->behaviors.remove(id);
        }
    }
};

// A pooled shot with three behaviours taken back and recycled 10,000 times: a reuse makes the
// behaviours' scripts anew and should allocate nothing else.
void BM_ShotWithBehavioursThroughThePool(benchmark::State& state) {
    BehaviourShotScene scene;
    Engine& engine = *scene.engine;
    auto shot = engine.getRecycledActorOfTypeOnLayer(scene.type, 40, 70, 0);
    engine.recycleActor(shot);
    // Warm: a second cycle, so that every table and list has its room.
    engine.recycleActor(engine.getRecycledActorOfTypeOnLayer(scene.type, 40, 70, 0));
    std::size_t allocations = 0;
    const long scriptsBefore = madeScripts;
    for (auto _ : state) {
        const std::size_t before = bench::allocationCount();
        auto reused = engine.getRecycledActorOfTypeOnLayer(scene.type, 40, 70, 0);
        engine.recycleActor(reused);
        allocations += bench::allocationCount() - before;
        benchmark::DoNotOptimize(reused.get());
    }
    const double n = static_cast<double>(state.iterations());
    const double scripts = static_cast<double>(madeScripts - scriptsBefore) / n;
    state.counters["scripts_per_reuse"] = scripts;
    state.counters["allocs_per_reuse"] = static_cast<double>(allocations) / n;
    state.counters["allocs_per_script"] = scripts > 0 ? static_cast<double>(allocations) / n / scripts : 0;
    if (shot->behaviors->getBehaviors().size() != 3) {
        state.SkipWithError("the shot lost its behaviours");
    }
}
BENCHMARK(BM_ShotWithBehavioursThroughThePool)->Iterations(10000)->Unit(benchmark::kMicrosecond);

} // namespace
