/*
 * Measures what it costs to send a message by name to an owner's behaviours, beside calling the
 * same methods directly. Both benchmarks build the same manager of scripted behaviours, repeat the
 * shout in batches and destroy the manager after the loop. The by-name run also compares the
 * allocation count before and after its loop, and reports an error if it moved.
 */
#include "AllocationCounter.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/BehaviorManager.h"
#include "com/vantrel/behavior/SceneScript.h"
#include "runtime/Registry.h"

#include <array>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

using namespace com::vantrel::behavior;

namespace {

constexpr int shoutsPerIteration = 100'000;
constexpr int behaviorsPerOwner = 4;

// A behaviour answering one custom event, as a game behaviour does.
class Counter : public SceneScript {
public:
    using SceneScript::SceneScript;
    virtual int hit(int amount) {
        count += amount;
        return count;
    }
    int count = 0;
};

// The registration, the behaviours and the class lookup share this one name, so they cannot drift
// apart.
const char* const counterClass = "scripts.BenchCounter";

// The registry is global and outlives a benchmark run, so both checks let this be called again for
// each manager. Script's classes come first because Counter's definition names SceneScript as its
// parent.
void registerCounter() {
    runtime::Registry& registry = runtime::Registry::global();
    if (!registry.contains("com.vantrel.behavior.Script")) {
        Script::registerClasses(registry);
    }
    if (!registry.contains(counterClass)) {
        registry.define<Counter>(counterClass, "com.vantrel.behavior.SceneScript")
            .method("_customEvent_hit", &Counter::hit);
    }
}

// An owner's manager with four behaviours of the class, their scripts made.
std::unique_ptr<BehaviorManager> ownerWithCounters() {
    registerCounter();
    auto manager = std::make_unique<BehaviorManager>();
    for (int i = 0; i < behaviorsPerOwner; ++i) {
        auto behavior = std::make_shared<Behavior>(nullptr, nullptr, i, "Counter" + std::to_string(i),
                                                   counterClass, true, false, nullptr, "scene", false);
        // Set before initScripts makes the scripts; registerCounter above has already put the
        // class in the registry.
        behavior->cls = runtime::Registry::global().find(counterClass);
        manager->add(behavior);
    }
    manager->initScripts();
    return manager;
}

void reportAllocations(benchmark::State& state, std::size_t before) {
    const auto shouts = static_cast<double>(state.iterations()) * shoutsPerIteration;
    // Read before the counters are written, since adding to them may itself allocate. The check
    // below uses this raw count: one allocation in 1,000,000 shouts shows as a tiny 0.000001 but
    // still fails the run.
    const auto allocations = static_cast<double>(bench::allocationCount() - before);
    state.counters["allocs_per_shout"] = allocations / shouts;
    if (allocations != 0) {
        state.SkipWithError("a shout allocated");
    }
}

// 100,000 shouts by name of a known message to an owner with four behaviours.
void BM_ShoutByName(benchmark::State& state) {
    auto manager = ownerWithCounters();
    // Built once outside the loop, so the array's own allocation is not charged to the shouts.
    const runtime::Dynamic args = runtime::Dynamic::newArray({1});
    // The first shout of a name lets each behaviour remember it; later ones of the same name allocate
    // nothing.
    manager->call("_customEvent_hit", args);
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        for (int i = 0; i < shoutsPerIteration; ++i) {
            benchmark::DoNotOptimize(manager->call("_customEvent_hit", args));
        }
    }
    reportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * shoutsPerIteration);
    manager->destroy();
}

// The reference: the same four methods called directly through their virtual slot.
void BM_ShoutDirect(benchmark::State& state) {
    auto manager = ownerWithCounters();
    std::array<Counter*, behaviorsPerOwner> counters{};
    for (int i = 0; i < behaviorsPerOwner; ++i) {
        // The cast holds because ownerWithCounters gives each behaviour the Counter class. The
        // pointers are borrowed, so the manager has to stay alive through the loop.
        counters[static_cast<std::size_t>(i)] =
            static_cast<Counter*>(manager->getBehaviors()[static_cast<std::size_t>(i)]->script.get());
    }
    // Makes the pointers opaque to the optimizer, which keeps it from resolving the virtual calls
    // ahead of time.
    benchmark::DoNotOptimize(counters);
    for (auto _ : state) {
        for (int i = 0; i < shoutsPerIteration; ++i) {
            int result = 0;
            for (Counter* counter : counters) {
                result = counter->hit(1);
            }
            benchmark::DoNotOptimize(result);
        }
    }
    // An item is a whole shout, not a method call: 3 iterations give 300,000 items for 1,200,000
    // calls of hit.
    state.SetItemsProcessed(state.iterations() * shoutsPerIteration);
    manager->destroy();
}

} // namespace

BENCHMARK(BM_ShoutDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShoutByName)->Unit(benchmark::kMillisecond);
