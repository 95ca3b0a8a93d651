/*
 * Times one step of the looping animations' shared clocks against a plain loop that does the same
 * arithmetic on local structs. Both benchmarks take their frame counts and durations from framesOf
 * and durationsOf, so animation i and timer i follow the same schedule and the two times can be
 * compared. The animation run also fails if its steps allocate anything.
 */
#include "AllocationCounter.h"
#include "com/vantrel/models/actor/Animation.h"
#include "com/vantrel/models/actor/Sprite.h"
#include "vantrel/io/DataFiles.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using com::vantrel::models::actor::Animation;
using com::vantrel::models::actor::Sprite;

namespace {

// Milliseconds per step; every duration below is a multiple of it.
constexpr double stepMs = 10;

int framesOf(int i) {
    return 2 + i % 4;
}

// Mixes the durations so that the clocks don't all change frame on the same step: i = 1 has 3
// frames of 20, 30 and 40 ms.
std::vector<int> durationsOf(int i) {
    std::vector<int> durations;
    for (int f = 0; f < framesOf(i); ++f)
        durations.push_back(10 * (1 + (i + f) % 4));
    return durations;
}

// `range(0)` looping animations on the shared clocks, each step advancing them all.
void BM_AnimationUpdateAll(benchmark::State& state) {
    datafiles::GameFiles game;
    // Declared before the animations, which are given its address, so it is destroyed after them.
    Sprite sprite(1, 0, "Sprite", 0, false);
    std::vector<std::unique_ptr<Animation>> animations;
    for (int i = 0; i < state.range(0); ++i)
        animations.push_back(std::make_unique<Animation>(i, "a", &sprite, Animation::SimpleShapes(),
                                                         Animation::PhysicsShapes(), true, true, 32, 16, 0, 0,
                                                         durationsOf(i), framesOf(i), framesOf(i), 1));
    // Read once the animations are built, so their construction is not counted.
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        Animation::updateAll(stepMs);
        benchmark::ClobberMemory();
    }
    const auto allocations = static_cast<double>(bench::allocationCount() - before);
    state.counters["allocs_per_step"] = allocations / static_cast<double>(state.iterations());
    if (allocations != 0)
        state.SkipWithError("the shared clocks allocated");
    benchmark::DoNotOptimize(animations.front()->sharedFrameIndex);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The reference: the same clock arithmetic over plain timer structs in a plain loop.
void BM_ReferenceClocks(benchmark::State& state) {
    struct Timer {
        double timer = 0;
        int index = 0;
        int frameCount;
        bool looping = true;
        std::vector<int> durations;
    };
    std::vector<Timer> timers;
    for (int i = 0; i < state.range(0); ++i)
        timers.push_back({0, 0, framesOf(i), true, durationsOf(i)});
    for (auto _ : state) {
        for (Timer& t : timers) {
            t.timer += stepMs;
            if (t.frameCount < 2)
                continue;
            const double d = t.index < static_cast<int>(t.durations.size()) ? t.durations[t.index] : 0;
            // Strictly greater, and the remainder is kept: with a 20 ms frame the timer reads 10,
            // 20, 30, so the third step moves on and leaves 10 for the next frame.
            if (t.timer > d) {
                t.timer -= d;
                if (++t.index >= t.frameCount)
                    t.index = t.looping ? 0 : t.frameCount - 1;
            }
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(timers.front().index);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_ReferenceClocks)->Arg(1000);
BENCHMARK(BM_AnimationUpdateAll)->Arg(1000);
