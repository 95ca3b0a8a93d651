// 500 rigid-body actors in resting contact (250 dynamic boxes pressed by gravity onto 250 static ones), each
// with a collision listener and an update listener, and a reverse type listener on every pair. Reports the
// actors' pass (update, event refresh, delivery, dispatch) per step as a ratio to the bare physics step of
// the same world, and the allocations of a warm actors' pass.

#include "AllocationCounter.h"
#include "FixedIterations.h"
#include "HeadlessEngine.h"
#include "com/vantrel/Config.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Universal.h"
#include "com/vantrel/models/Actor.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhContactFilter.h"
#include "physics/dynamics/PhWorld.h"
#include "platform/app/Application.h"
#include "platform/app/Lib.h"
#include "platform/app/Window.h"
#include "runtime/Dynamic.h"
#include "runtime/Trace.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

using namespace com::vantrel;
using models::Actor;
using runtime::Dynamic;

namespace {

constexpr int pairCount = 250;

// Owns a headless engine and its actors, and splits a frame into physicsStep and actorsPass so
// that each can be timed alone. Callers run physicsStep first, so that the pass has that step's
// contacts to deliver.
class ActorScene {
public:
    ActorScene() {
        // The final 0 keeps a driver already chosen in the environment. Both are set before the
        // application is made, so they are in place for whatever it starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        runtime::setTraceEnabled(false);
        platform::app::Lib::resetCurrent();
        m_application = std::make_unique<platform::app::Application>();
        m_application->setHeadless(true);
        platform::app::Window& window = m_application->createWindow();
        std::ifstream file(std::string(VANTREL_CONFIG_DIR) + "/game-config.json");
        std::stringstream text;
        text << file.rdbuf();
        Config::loadFromString(text.str(), false);
        Universal::initWindow(&window);
        m_universal = std::make_shared<Universal>();
        platform::app::Lib::current()->addChild(m_universal);
        m_universal->preloaderComplete();
        engine = m_universal->engine();
        // Every entry of the 4 by 4 map is true, so it rules out no pairing of the indices 0 to 3.
        physics::dynamics::PhContactFilter::setCollisionMap(
            std::vector<std::vector<bool>>(4, std::vector<bool>(4, true)));
        engine->world->setGravity(m_gravity);
        // One function serves every listener in the scene and does nothing but count, so the pass
        // measures delivery rather than the listeners' own work. It captures this, so it must not
        // be called once the scene is gone.
        const Dynamic counter = Dynamic::newFunction([this](runtime::Args) -> Dynamic {
            ++calls;
            return {};
        });
        (*engine->collisionListeners)[1];
        (*engine->collisionListeners)[2][1] = Dynamic::newArray({counter});
        for (int i = 0; i < pairCount; ++i) {
            // Pairs stand 25 to a row and 40 apart both ways, so pair 26 is at x 40, y 40. With
            // boxes of size 10, each one can reach its partner but not a neighbouring pair.
            const double x = 40.0 * (i % 25);
            const double y = 40.0 * (i / 25);
            add(x, y, physics::dynamics::PhBody::ph_dynamicBody, 1, counter);
            // The offset of 9.5 is less than the size of 10 given to both boxes, so a pair starts
            // slightly overlapped instead of with a gap to fall through.
            add(x, y + 9.5, physics::dynamics::PhBody::ph_staticBody, 2, counter);
        }
        // Settle into resting contact and size whatever the passes reuse.
        for (int i = 0; i < 50; ++i) {
            physicsStep();
            actorsPass();
        }
    }
    ~ActorScene() {
        // The actors are destroyed first, while the engine they were created on still exists. Then
        // the universe leaves the display list and is released, and the engine's statics, the
        // application and the current Lib are reset, so the next scene starts from a fresh state.
        for (const auto& actor : actors) {
            actor->destroy();
        }
        actors.clear();
        platform::app::Lib::current()->removeChild(m_universal);
        m_universal.reset();
        Engine::resetStatics();
        m_application.reset();
        platform::app::Lib::resetCurrent();
    }

    // Not inlined, so that callgrind counts each part by itself.
    [[gnu::noinline]] void physicsStep() { engine->world->step(0.01, 3, 3); }
    // As the frame loop's pass: each actor's step holds the actor itself.
    [[gnu::noinline]] void actorsPass() {
        // Cleared once before the first actor and not between actors, so pairs noted by one actor
        // stay visible to the later ones in the same pass.
        engine->collisionPairs.clear();
        for (const auto& actor : actors) {
            actor->innerUpdate(Engine::STEP_SIZE, false);
        }
    }

    // Borrowed from m_universal, so it must not be used after the destructor resets that.
    Engine* engine = nullptr;
    std::vector<std::shared_ptr<Actor>> actors;
    long calls = 0;

private:
    void add(double x, double y, int bodyType, int typeID, const Dynamic& listener) {
        auto box = std::make_shared<physics::collision::shapes::PhPolygonShape>();
        box->setAsBox(0.5, 0.5);
        auto actor =
            Actor::create(engine, static_cast<int>(actors.size()), 3, x, y, -1, 10.0, 10.0, nullptr, nullptr,
                          nullptr, nullptr, false, bodyType == 0, false, false, Actor::ShapePtr(box));
        actor->typeID = typeID;
        actor->collisionListeners.push(listener);
        // The listener above is pushed straight onto the list, so the count beside it has to be
        // set by hand to match.
        actor->collisionListenerCount = 1;
        actor->whenUpdatedListeners.push(listener);
        actor->makeAlwaysSimulate();
        actors.push_back(actor);
    }

    // Made before the constructor starts the engine, which reads the game.
    bench::OneSceneGame m_files;
    // Positive y is the side on which the constructor places each static partner, so this pushes
    // the dynamic box onto it.
    physics::common::math::PhVec2 m_gravity{0, 10};
    std::unique_ptr<platform::app::Application> m_application;
    std::shared_ptr<Universal> m_universal;
};

void BM_ActorsPass(benchmark::State& state) {
    ActorScene scene;
    std::chrono::duration<double, std::nano> physics{0};
    std::chrono::duration<double, std::nano> pass{0};
    std::size_t allocations = 0;
    long touching = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        scene.physicsStep();
        auto t1 = std::chrono::steady_clock::now();
        const std::size_t before = bench::allocationCount();
        scene.actorsPass();
        allocations += bench::allocationCount() - before;
        auto t2 = std::chrono::steady_clock::now();
        physics += t1 - t0;
        pass += t2 - t1;
        // Summed over the steps and divided below, so the counter shows the average contacts of
        // the first dynamic box and would drop if its pair came apart.
        touching += scene.actors.front()->contactCount;
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["physics_ns_per_step"] = physics.count() / steps;
    state.counters["actors_ns_per_step"] = pass.count() / steps;
    state.counters["actors_to_physics"] = pass.count() / physics.count();
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
    state.counters["first_actor_contacts"] = static_cast<double>(touching) / steps;
    benchmark::DoNotOptimize(scene.calls);
}
// fixedIterations is applied when the benchmark is registered, during static initialisation, so
// its environment variable must be set before the program starts.
BENCHMARK(BM_ActorsPass)->Unit(benchmark::kMicrosecond)->Apply(bench::fixedIterations);

} // namespace
