#include "AllocationCounter.h"
#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/ElasticOut.h"
#include "com/vantrel/utils/motion/Linear.h"
#include "com/vantrel/utils/motion/QuadInOut.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "com/vantrel/utils/motion/TweenManager.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace com::vantrel::utils::motion;

namespace {

constexpr int stepMs = 10;
// Long enough that no tween completes while the benchmark runs.
constexpr int longDurationMs = 1'000'000'000;

const EasingFunction* easingOf(int index) {
    switch (index) {
    case 0:
        return Easing::linear;
    case 1:
        return Easing::quadInOut;
    default:
        return Easing::elasticOut;
    }
}

// Running tweens, each copying its value into a property on every update, as the engine's owners do.
class RunningTweens {
public:
    RunningTweens(int count, const EasingFunction* easing) : m_properties(static_cast<std::size_t>(count)) {
        TweenManager::resetStatics();
        m_tweens.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            auto tween = std::make_shared<TweenFloat>();
            TweenFloat* raw = tween.get();
            double* property = &m_properties[static_cast<std::size_t>(i)];
            tween->doOnUpdate([raw, property] { *property = raw->value(); });
            tween->tween(0, 100 + i, easing, longDurationMs);
            m_tweens.push_back(std::move(tween));
        }
        // The first pass sizes the manager's lists; the timed passes reuse them.
        TweenManager::update(stepMs);
    }
    ~RunningTweens() { TweenManager::resetStatics(); }

    double checksum() const { return m_properties.front() + m_properties.back(); }

private:
    std::vector<std::shared_ptr<TweenFloat>> m_tweens;
    std::vector<double> m_properties;
};

void reportAllocations(benchmark::State& state, std::size_t before) {
    const auto steps = static_cast<double>(state.iterations());
    const auto allocations = static_cast<double>(bench::allocationCount() - before);
    state.counters["allocs_per_step"] = allocations / steps;
    if (allocations != 0) {
        state.SkipWithError("the tween pass allocated");
    }
}

// One manager pass over `range(0)` running tweens with easing `range(1)` (0 linear, 1 quadInOut,
// 2 elasticOut).
void BM_TweenPass(benchmark::State& state) {
    RunningTweens tweens(static_cast<int>(state.range(0)), easingOf(static_cast<int>(state.range(1))));
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        TweenManager::update(stepMs);
    }
    reportAllocations(state, before);
    benchmark::DoNotOptimize(tweens.checksum());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The reference: the same value arithmetic over plain structs, without tween objects, callbacks or
// the manager. TweenPass / ReferencePass is the cost of the tween machinery.
void BM_ReferencePass(benchmark::State& state) {
    struct Plain {
        int time;
        int duration;
        double start;
        double end;
        double value;
    };
    std::vector<Plain> values(static_cast<std::size_t>(state.range(0)));
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = {0, longDurationMs, 0, 100.0 + static_cast<double>(i), 0};
    }
    const EasingFunction* easing = easingOf(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        for (Plain& v : values) {
            v.time += stepMs;
            const double e = easing->apply(static_cast<double>(v.time) / static_cast<double>(v.duration));
            v.value = v.start * (1 - e) + v.end * e;
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(values.front().value);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_ReferencePass)->ArgsProduct({{1000, 10000}, {0, 1, 2}});
BENCHMARK(BM_TweenPass)->ArgsProduct({{1000, 10000}, {0, 1, 2}});
