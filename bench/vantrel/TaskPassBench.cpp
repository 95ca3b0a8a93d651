#include "AllocationCounter.h"
#include "HeadlessEngine.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/behavior/TimedTask.h"
#include "runtime/Dynamic.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

using namespace com::vantrel;
using runtime::Dynamic;

namespace {

constexpr int taskCount = 1000;
using Clock = std::chrono::steady_clock;

// The task pass alone, timed between the start of its phase and the start of the next.
struct PassClock {
    Clock::time_point started;
    std::chrono::duration<double, std::nano> total{0};
    std::size_t allocationsAtStart = 0;
    std::size_t allocations = 0;
    long passes = 0;
};
PassClock* passClock = nullptr;

void observePhase(Engine::Phase phase) {
    if (phase == Engine::Phase::Tasks) {
        passClock->allocationsAtStart = bench::allocationCount();
        passClock->started = Clock::now();
    } else if (phase == Engine::Phase::Keys) {
        passClock->total += Clock::now() - passClock->started;
        passClock->allocations += bench::allocationCount() - passClock->allocationsAtStart;
        ++passClock->passes;
    }
}

// What every callback does, in the pass and in the reference alike.
struct Work {
    std::uint64_t total = 0;
    void run(int k) { total = total * 31 + static_cast<std::uint64_t>(k); }
};

// The reference: the same callbacks, each given its task, called from a plain vector; one loop stands for
// a pass. Run between the frames, so both see the same machine.
std::chrono::duration<double, std::nano>
referencePasses(const std::vector<std::shared_ptr<behavior::TimedTask>>& tasks,
                const std::vector<Dynamic>& arguments, int passes) {
    const auto start = Clock::now();
    for (int p = 0; p < passes; ++p) {
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            tasks[i]->toExecute.ifFunction()->call(runtime::Args(&arguments[i], 1));
        }
        benchmark::ClobberMemory();
    }
    return Clock::now() - start;
}

// 1,000 live tasks, every one due in every step (a period of one step), made through the scripting
// call; counters give a pass's cost against the plain loop and its allocations once warm.
void BM_TaskPass(benchmark::State& state) {
    Work work;
    bench::OneSceneGame files;
    bench::HeadlessEngine headless;
    Engine* engine = headless.engine;
    std::vector<std::shared_ptr<behavior::TimedTask>> tasks;
    for (int k = 0; k < taskCount; ++k) {
        tasks.push_back(behavior::Script::runPeriodically(
            Engine::STEP_SIZE, Dynamic::newFunction([&work, k](runtime::Args) -> Dynamic {
                work.run(k);
                return {};
            })));
    }
    // A first frame sizes whatever the loop reuses.
    headless.frame();
    PassClock clock;
    passClock = &clock;
    Engine::phaseObserver = observePhase;
    const std::vector<Dynamic> arguments(tasks.begin(), tasks.end());
    std::chrono::duration<double, std::nano> referenceTotal{0};
    for (auto _ : state) {
        const long before = clock.passes;
        headless.frame();
        referenceTotal += referencePasses(tasks, arguments, static_cast<int>(clock.passes - before));
    }
    Engine::phaseObserver = nullptr;
    passClock = nullptr;
    const double nsPerPass = clock.total.count() / static_cast<double>(clock.passes);
    const double reference = referenceTotal.count() / static_cast<double>(clock.passes);
    state.counters["ns_per_pass"] = nsPerPass;
    state.counters["ns_per_plain_loop"] = reference;
    state.counters["pass_to_plain"] = nsPerPass / reference;
    state.counters["allocs_per_pass"] =
        static_cast<double>(clock.allocations) / static_cast<double>(clock.passes);
    benchmark::DoNotOptimize(work.total);
    if (engine->tasks.size() != static_cast<std::size_t>(taskCount)) {
        state.SkipWithError("a task left the list");
    } else if (clock.allocations != 0) {
        state.SkipWithError("a warm pass allocated");
    }
}

} // namespace

BENCHMARK(BM_TaskPass)->Unit(benchmark::kMicrosecond);
