#include "AllocationCounter.h"
#include "HeadlessEngine.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/TimedTask.h"
#include "runtime/Dynamic.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

using namespace com::vantrel;
using runtime::Dynamic;

namespace {

constexpr int callbackCount = 1000;
// Of the callbacks: per-step listeners; the rest are repeating timed tasks due every step.
constexpr int updatedListenerCount = 700;
constexpr int stepsPerFrame = 20;

// What every callback does, in the engine and in the reference alike.
struct Work {
    std::uint64_t total = 0;
    void run(int k) { total = total * 31 + static_cast<std::uint64_t>(k); }
};

// The engine started headless on the stand-in first scene, with the callbacks installed.
class RunningEngine {
public:
    explicit RunningEngine(Work& work) : engine(m_headless.engine) {
        for (int k = 0; k < callbackCount; ++k) {
            Dynamic callback = Dynamic::newFunction([&work, k](runtime::Args) -> Dynamic {
                work.run(k);
                return {};
            });
            callbacks.push_back(callback.functionPtr());
            if (k < updatedListenerCount) {
                engine->whenUpdatedListeners.push(callback);
            } else {
                engine->tasks.push_back(
                    std::make_shared<behavior::TimedTask>(callback, Engine::STEP_SIZE, true));
            }
        }
        // A first frame sizes whatever the loop reuses.
        frame();
    }

    void frame() { m_headless.frame(); }

private:
    bench::OneSceneGame m_files;
    bench::HeadlessEngine m_headless;

public:
    Engine* engine;
    std::vector<std::shared_ptr<runtime::Function>> callbacks;
};

// The reference: the same 1,000 callbacks called from a plain vector, one pass standing for a step.
double referenceNsPerPass(const std::vector<std::shared_ptr<runtime::Function>>& plain, int passes) {
    const Dynamic step(Engine::STEP_SIZE);
    const auto start = std::chrono::steady_clock::now();
    for (int p = 0; p < passes; ++p) {
        for (const auto& fn : plain) {
            (*fn)(step);
        }
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    return took.count() / passes;
}

// Frames of 20 steps with 1,000 callbacks; counters give a step's cost against the plain loop and the
// allocations of a warm step.
void BM_EngineFrame(benchmark::State& state) {
    Work work;
    RunningEngine running(work);
    const std::size_t before = bench::allocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        running.frame();
    }
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    const double steps = static_cast<double>(state.iterations()) * stepsPerFrame;
    const double allocations = static_cast<double>(bench::allocationCount() - before);
    const double nsPerStep = took.count() / steps;
    const double reference = referenceNsPerPass(running.callbacks, static_cast<int>(steps));
    state.counters["ns_per_step"] = nsPerStep;
    state.counters["ns_per_plain_pass"] = reference;
    state.counters["step_to_plain"] = nsPerStep / reference;
    state.counters["allocs_per_step"] = allocations / steps;
    benchmark::DoNotOptimize(work.total);
    if (allocations != 0) {
        state.SkipWithError("a warm step allocated");
    }
}

} // namespace

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);
