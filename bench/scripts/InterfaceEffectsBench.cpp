// The interface's effect actors on the built content: the game-over burst's 200 pop flashes, 1,000 live
// Particles and 60 background bubbles, made again as they go. Reported: update + draw per frame against
// the 15.4 ms budget, beside the same actors with their behaviours off (nothing made again). A third row
// makes them again from their pools, as the game does, before each frame and outside its count: what a
// frame that creates no actor allocates, which once warm is nothing.

#include "AllocationCounter.h"
#include "GameBenchHost.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int FRAMES = 300;
// The play layer and the back layer.
constexpr int PLAY_LAYER = 0;
constexpr int BACK_LAYER = 4;

// How the effects are made again: new, or from their pools.
enum class Making { NEW, RECYCLED };

class Effects {
public:
    explicit Effects(bool behaviours, Making making = Making::NEW)
        : game(gamebench::sceneClasses()), m_behaviours(behaviours), m_making(making) {
        topUp();
        for (int i = 0; i < 200; ++i) {
            frame();
        }
        if (!behaviours) {
            game.disableBehaviours();
        }
    }

    void frame() {
        if (m_behaviours) {
            topUp();
        }
        game.frame();
    }

    void topUp() {
        // Named once: a longer name would be a new text every frame.
        static const std::string pops = "PopEffect", particles = "Particle", bubbles = "BackgroundBubble";
        fill(pops, 200, PLAY_LAYER);
        fill(particles, 1000, PLAY_LAYER);
        fill(bubbles, 60, BACK_LAYER);
    }
    gamebench::GameBench game;

private:
    void fill(const std::string& type, int count, int layer) {
        using com::vantrel::behavior::Script;
        for (int n = game.liveCountOfType(type); n < count; ++n) {
            const double x = (n * 7) % 76;
            const double y = (n * 13) % 136;
            if (m_making == Making::NEW) {
                game.create(type, x, y, layer);
            } else {
                Script::createRecycledActorOnLayer(Script::getActorTypeByName(type), x, y,
                                                   game.engine->getLayerById(layer));
            }
        }
    }

    bool m_behaviours;
    Making m_making;
};

void frames(benchmark::State& state, bool behaviours) {
    Effects effects(behaviours);
    gamebench::Timings times;
    const gamebench::AllocationsPer allocations;
    for (auto _ : state) {
        const auto start = Clock::now();
        effects.frame();
        times.add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    allocations.report(state, "allocations_per_frame");
    times.report(state, "frame_", gamebench::FRAME_BUDGET_MS);
    state.counters["live_actors"] = effects.game.liveActors();
}

void BM_InterfaceEffectsFrame(benchmark::State& state) {
    frames(state, true);
}
void BM_InterfaceEffectsFrameWithoutBehaviours(benchmark::State& state) {
    frames(state, false);
}

// Only the frame is timed and counted: the effects that went are made again before it.
void BM_InterfaceEffectsFrameAfterCreations(benchmark::State& state) {
    Effects effects(true, Making::RECYCLED);
    gamebench::Timings times;
    std::size_t made = 0;
    const int actorsBefore = effects.game.engine->nextID;
    for (auto _ : state) {
        effects.topUp();
        const std::size_t before = bench::allocationCount();
        const auto start = Clock::now();
        effects.game.frame();
        times.add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        made += bench::allocationCount() - before;
    }
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["allocations_per_frame"] = static_cast<double>(made) / frames;
    // Made new rather than taken from a pool, in the top-ups or the frames.
    state.counters["new_actors_per_frame"] = (effects.game.engine->nextID - actorsBefore) / frames;
    times.report(state, "frame_", gamebench::FRAME_BUDGET_MS);
    state.counters["live_actors"] = effects.game.liveActors();
}

BENCHMARK(BM_InterfaceEffectsFrame)->Unit(benchmark::kMillisecond)->Iterations(FRAMES);
BENCHMARK(BM_InterfaceEffectsFrameAfterCreations)->Unit(benchmark::kMillisecond)->Iterations(FRAMES);
BENCHMARK(BM_InterfaceEffectsFrameWithoutBehaviours)->Unit(benchmark::kMillisecond)->Iterations(FRAMES);

} // namespace
