/*
 * Times a dynamic-tree broad phase on a crowd of moving boxes, with an all-pairs overlap test as
 * the yardstick. Every benchmark builds its own scene, whose constructor creates the proxies and
 * runs warm-up rounds before the loop starts. Inside the loops, moving the boxes feeds the broad
 * phase new bounds, and the pair search then hands overlaps to a callback that just counts them.
 * The tree benchmarks read the allocation count after the scene is built, so setup stays out of
 * the reported figure.
 */
#include "AllocationCounter.h"
#include "FixedIterations.h"
#include "physics/collision/PairCallback.h"
#include "physics/collision/PhDynamicTreeBroadPhase.h"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

using physics::collision::PairCallback;
using physics::collision::PhAABB;
using physics::collision::PhDynamicTreeBroadPhase;
using physics::collision::PhDynamicTreeNode;
using physics::common::math::PhVec2;
using physics::dynamics::PhFixture;

namespace {

// Ignores both pointers, which is what lets the scene pass addresses that are not real fixtures.
class CountingManager : public PairCallback {
public:
    // Runs on over all iterations and is not reset by a search, so a per-iteration figure has to
    // divide it.
    long pairs = 0;
    void addPair(PhFixture*, PhFixture*) override { ++pairs; }
};

// Boxes drifting in a square that holds about one box per 4 square metres, bouncing off its walls.
class DriftingBoxes {
public:
    explicit DriftingBoxes(int count) : m_side(2.0 * std::sqrt(static_cast<double>(count))) {
        // The fixed seed gives the same boxes on every run for a given count.
        std::mt19937 rng(1234);
        std::uniform_real_distribution<double> coordinate(0, m_side);
        std::uniform_real_distribution<double> speed(-0.08, 0.08);
        std::uniform_real_distribution<double> half(0.2, 0.6);
        m_tokens.resize(count);
        for (int i = 0; i < count; ++i) {
            // Braced initialisers are evaluated left to right, so the random draws have a set
            // order; plain function arguments would not guarantee that.
            Box b{{coordinate(rng), coordinate(rng)}, {speed(rng), speed(rng)}, half(rng), nullptr};
            b.proxy = broadPhase.createProxy(tight(b), reinterpret_cast<PhFixture*>(&m_tokens[i]));
            m_boxes.push_back(b);
        }
        CountingManager ignored;
        broadPhase.updatePairs(ignored);
        // Let the buffers grow to their working size before anything is timed.
        for (int i = 0; i < 50; ++i) {
            move();
            broadPhase.updatePairs(ignored);
        }
    }

    void move() {
        for (Box& b : m_boxes) {
            // The walls apply to box centres, so an edge may stick out by up to the half-width. A
            // step that would cross is reversed before it is taken: x 0.05 with velocity -0.08
            // would reach -0.03, so the velocity becomes 0.08 and x ends at 0.13.
            PhVec2 next = b.position + b.velocity;
            if (next.x < 0 || next.x > m_side) {
                b.velocity.x = -b.velocity.x;
            }
            if (next.y < 0 || next.y > m_side) {
                b.velocity.y = -b.velocity.y;
            }
            b.position.add(b.velocity);
            // Velocity is in metres per move, so after any bounce it is also the displacement just
            // made.
            broadPhase.moveProxy(b.proxy, tight(b), b.velocity);
        }
    }

    // The reference: every pair of fat boxes tested against every other.
    long bruteForcePairs() const {
        long pairs = 0;
        for (std::size_t i = 0; i < m_boxes.size(); ++i) {
            const PhAABB& a = broadPhase.getFatAABB(m_boxes[i].proxy);
            // Starting at i + 1 tests each unordered pair once and no box against itself: 1000
            // boxes take 499,500 tests.
            for (std::size_t j = i + 1; j < m_boxes.size(); ++j) {
                pairs += a.testOverlap(broadPhase.getFatAABB(m_boxes[j].proxy)) ? 1 : 0;
            }
        }
        return pairs;
    }

    PhDynamicTreeBroadPhase broadPhase;

private:
    struct Box {
        PhVec2 position;
        PhVec2 velocity;
        double half;
        PhDynamicTreeNode* proxy;
    };
    static PhAABB tight(const Box& b) {
        return PhAABB({b.position.x - b.half, b.position.y - b.half},
                      {b.position.x + b.half, b.position.y + b.half});
    }

    double m_side;
    std::vector<Box> m_boxes;
    std::vector<char> m_tokens;
};

void reportAllocations(benchmark::State& state, std::size_t before) {
    state.counters["allocs_per_iter"] = benchmark::Counter(
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations()));
}

// Moving every proxy: containment tests, and re-insertion of those that left their fat boxes.
void BM_BroadPhaseUpdate(benchmark::State& state) {
    DriftingBoxes scene(static_cast<int>(state.range(0)));
    CountingManager manager;
    // Pausing the timer does not pause this count, so allocations made by the untimed search are
    // included.
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        scene.move();
        // Keep the move buffer from growing across iterations; its search is timed below.
        state.PauseTiming();
        scene.broadPhase.updatePairs(manager);
        state.ResumeTiming();
    }
    reportAllocations(state, before);
}

// One world step's share: moving every proxy, then the pair search.
void BM_BroadPhaseStep(benchmark::State& state) {
    DriftingBoxes scene(static_cast<int>(state.range(0)));
    CountingManager manager;
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        scene.move();
        scene.broadPhase.updatePairs(manager);
    }
    reportAllocations(state, before);
    state.counters["pairs_per_iter"] =
        benchmark::Counter(static_cast<double>(manager.pairs) / static_cast<double>(state.iterations()));
}

// A pair search after every proxy moved out of its fat box, so each one is searched.
void BM_BroadPhasePairsAllMoved(benchmark::State& state) {
    DriftingBoxes scene(static_cast<int>(state.range(0)));
    CountingManager manager;
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        // The moves are untimed but their allocations still count.
        state.PauseTiming();
        for (int i = 0; i < 4; ++i) {
            scene.move();
        }
        state.ResumeTiming();
        scene.broadPhase.updatePairs(manager);
    }
    reportAllocations(state, before);
}

void BM_BruteForcePairsReference(benchmark::State& state) {
    DriftingBoxes scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.bruteForcePairs());
    }
}

} // namespace

// Each Arg reaches the benchmark as state.range(0), the number of boxes.
BENCHMARK(BM_BroadPhaseUpdate)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(bench::fixedIterations);
BENCHMARK(BM_BroadPhaseStep)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(bench::fixedIterations);
BENCHMARK(BM_BroadPhasePairsAllMoved)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(bench::fixedIterations);
// The boxes stay put between iterations here, so every iteration repeats the same tests.
BENCHMARK(BM_BruteForcePairsReference)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
