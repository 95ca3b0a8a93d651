// The interface's effect actors on the built content: the game-over burst's 200 pop flashes, 1,000 live
// Particles and 60 background bubbles, made again as they go. Reported: update + draw per frame against
// the 15.4 ms budget, beside the same actors with their behaviours off (nothing made again).

#include "GameBenchHost.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int FRAMES = 300;
// The play layer and the back layer.
constexpr int PLAY_LAYER = 0;
constexpr int BACK_LAYER = 4;

class Effects {
public:
    explicit Effects(bool behaviours) : game(gamebench::sceneClasses()), m_behaviours(behaviours) {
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

    gamebench::GameBench game;

private:
    void topUp() {
        // Named once: a longer name would be a new text every frame.
        static const std::string pops = "PopEffect", particles = "Particle", bubbles = "BackgroundBubble";
        fill(pops, 200, PLAY_LAYER);
        fill(particles, 1000, PLAY_LAYER);
        fill(bubbles, 60, BACK_LAYER);
    }
    void fill(const std::string& type, int count, int layer) {
        for (int n = game.liveCountOfType(type); n < count; ++n) {
            game.create(type, (n * 7) % 76, (n * 13) % 136, layer);
        }
    }

    bool m_behaviours;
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

BENCHMARK(BM_InterfaceEffectsFrame)->Unit(benchmark::kMillisecond)->Iterations(FRAMES);
BENCHMARK(BM_InterfaceEffectsFrameWithoutBehaviours)->Unit(benchmark::kMillisecond)->Iterations(FRAMES);

} // namespace
