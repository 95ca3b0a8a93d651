/*
 * Measures two costs over the same 1000 generated actor types: building them all, and finding them
 * by id once built. Each is paired with a cheaper reference, a walk over the serialised records
 * and a plain hash map, so the timings are meant to be read in pairs. The record tree is generated
 * once and shared, while each benchmark sets up its own game. Allocations are differences between
 * two readings of a counter, taken close around the measured work.
 */
#include "AllocationCounter.h"
#include "com/vantrel/io/jom/actortype/JomActorType.h"
#include "com/vantrel/io/jom/snippet/JomAttribute.h"
#include "com/vantrel/models/Resource.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "jom/core/JomType.h"
#include "jom/io/JomDynamicHelper.h"
#include "jom/io/JomListBase.h"
#include "jom/io/JomReader.h"
#include "runtime/Bytes.h"
#include "vantrel/io/DataFiles.h"

#include <benchmark/benchmark.h>
#include <string>
#include <unordered_map>
#include <utility>

using com::vantrel::Data;
using com::vantrel::io::jom::actortype::JomActorType;

namespace {

using datafiles::map;
using datafiles::record;
using runtime::Dynamic;

// The generator, the completeness check, the lookup loops and the per-item figures all use this
// number, so they have to change together.
constexpr int typeCount = 1000;

// `types` actor types and as many sprites, each sprite with 4 animations of 2 shapes.
Dynamic generatedResources(int types) {
    auto records = Dynamic::newArray();
    // Type i gets id 2 * i and its sprite 2 * i + 1, so 1000 types fill the even ids 0 to 1998 and
    // their sprites the odd ids 1 to 1999. The lookups below ask for 2 * i and depend on this
    // numbering.
    for (int i = 0; i < types; ++i) {
        auto snippets = Dynamic::newArray();
        for (int s = 0; s < 2; ++s)
            snippets.push(map(
                {{"id", s},
                 {"enabled", true},
                 {"properties", Dynamic::newArray({map({{"id", 1}, {"type", "number"}, {"value", i}}),
                                                   map({{"id", 2}, {"type", "text"}, {"value", "x"}})})}}));
        // Types and sprites alternate in the array, which is why the raw walk has to check the
        // type of each element.
        records.push(record("JomActorType", {{"id", 2 * i},
                                             {"name", "Type " + std::to_string(i)},
                                             {"sprite", 2 * i + 1},
                                             {"bodyType", 2},
                                             {"eventSnippetID", 9},
                                             {"snippets", snippets}}));

        auto animations = Dynamic::newArray();
        for (int a = 0; a < 4; ++a) {
            auto square = Dynamic::newArray();
            for (auto [x, y] : {std::pair{0, 0}, {8, 0}, {8, 8}, {0, 8}})
                square.push(map({{"x", x}, {"y", y}}));
            auto polygon = record("JomPolygon", {{"points", square}});
            auto circle = record("JomCircle", {{"radius", 4}});
            animations.push(map({{"id", a},
                                 {"name", "anim"},
                                 {"width", 32},
                                 {"height", 16},
                                 {"across", 2},
                                 {"down", 1},
                                 {"numFrames", 2},
                                 {"loop", true},
                                 {"durations", Dynamic::newArray({100, 100})},
                                 {"shapes", Dynamic::newArray({map({{"id", 0}, {"shape", polygon}}),
                                                               map({{"id", 1}, {"shape", circle}})})}}));
        }
        records.push(
            record("JomSprite",
                   {{"id", 2 * i + 1}, {"name", "Type " + std::to_string(i)}, {"animations", animations}}));
    }
    return records;
}

// The game's data files with the generated resources.
struct BenchGame : datafiles::GameFiles {
    // This calls the base class's member; the free function of the same name comes later and takes
    // no argument.
    explicit BenchGame(const Dynamic& records) { resources(records); }
};

const Dynamic& resources() {
    // Built on the first call and kept, because the library may run a benchmark function several
    // times while it settles the iteration count.
    static const Dynamic generated = generatedResources(typeCount);
    return generated;
}

// Building every actor type of a fresh registry.
void BM_GetAllActorTypes(benchmark::State& state) {
    BenchGame game(resources());
    std::size_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Without this reset, later iterations could find types that are already built. Getting
        // the registry also happens while the timer is paused, so only the call to
        // getAllActorTypes is meant to be measured.
        BenchGame::resetStatics();
        auto data = Data::get();
        const std::size_t before = bench::allocationCount();
        state.ResumeTiming();
        auto types = data->getAllActorTypes();
        benchmark::DoNotOptimize(types.data());
        state.PauseTiming();
        allocations += bench::allocationCount() - before;
        // A short result would look like a fast one, so it's reported as an error instead of a
        // time.
        if (types.size() != typeCount)
            state.SkipWithError("not every actor type was built");
        state.ResumeTiming();
    }
    // Averaged over all types built: 5000 allocations in one iteration would show as 5.
    state.counters["allocs_per_type"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations() * typeCount);
    state.SetItemsProcessed(state.iterations() * typeCount);
}

// The reference: a raw walk of the same records through one pooled view, reading every field the actor
// type reader reads (the behaviour values included) into locals.
void BM_RawActorTypeWalk(benchmark::State& state) {
    BenchGame game(resources());
    // Serialised once before the loop; each iteration reads the same bytes with a fresh reader.
    auto bytes = std::make_shared<runtime::Bytes>(datafiles::fileWithRoot(resources()));
    for (auto _ : state) {
        state.PauseTiming();
        auto reader =
            std::make_shared<jom::io::JomReader>(com::vantrel::io::jom::Typedefs::get(), false, false);
        reader->readData(bytes);
        auto pool = jom::io::JomDynamicHelper::createObjectPool();
        runtime::Dynamic root = reader->getRoot();
        // The list pointer refers to the object held by root, so root has to stay alive through
        // the walk.
        auto* list = dynamic_cast<jom::io::JomListBase*>(root.ifObject());
        state.ResumeTiming();
        double sum = 0;
        const auto* type = JomActorType::staticType();
        int element = list->elementAddress;
        // The address moves in the loop header, so a skipped element still advances it by one
        // element size.
        for (int i = 0; i < list->length(); ++i, element += list->elementSize) {
            // The type code is read straight from the element's address, so sprites are passed
            // over without a view being made for them.
            if (reader->readTypecode(element) != type)
                continue;
            // The pool may hand out the same view for the next element, so nothing taken from this
            // one is kept past its turn.
            auto value = jom::io::JomDynamicHelper::readDynamicUsingPool(reader->self(), element, pool);
            auto* record = static_cast<JomActorType*>(value.ifObject());
            // Adding everything into one number gives each read a use; flags count as 0 or 1 and
            // strings by their size.
            sum += record->getId() + record->getAtlasID() + record->getGroupID() + record->getSprite() +
                   record->getBodyType() + record->getLinearDamping() + record->getAngularDamping() +
                   record->getFriction() + record->getRestitution() + record->getMass() +
                   record->getInertia() + record->getPhysicsMode() + record->getEventSnippetID() +
                   record->getFixedRotation() + record->getIgnoreGravity() + record->getContinuous() +
                   record->getAutoScale() + record->getPausable() +
                   static_cast<double>(record->getName().size());
            auto& snippets = record->getSnippets();
            // The length is read first, and getNextObject takes no index: it moves on by itself,
            // so it must be called exactly once per turn. The properties loop works the same way.
            for (int s = 0, n = snippets.length(); s < n; ++s) {
                auto& snippet = snippets.getNextObject();
                sum += snippet.getId() + snippet.getEnabled();
                auto& properties = snippet.getProperties();
                for (int p = 0, m = properties.length(); p < m; ++p) {
                    auto& property = properties.getNextObject();
                    sum += property.getId() + static_cast<double>(property.getType().size()) +
                           property.getValue().length();
                }
            }
        }
        // Without a use of the sum, the compiler could drop the reads being measured.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * typeCount);
}

// Looking every actor type up by ID once they are built, against a plain hash map of the same objects.
void BM_ResourceLookup(benchmark::State& state) {
    BenchGame game(resources());
    auto data = Data::get();
    // Called for its effect on the registry, so that the timed lookups find finished types; the
    // returned list is dropped.
    data->getAllActorTypes();
    // Read after the build, so that only allocations made during the lookups are counted.
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        for (int i = 0; i < typeCount; ++i)
            benchmark::DoNotOptimize(data->resources.get(2 * i).get());
    }
    state.counters["allocs_per_lookup"] = static_cast<double>(bench::allocationCount() - before) /
                                          static_cast<double>(state.iterations() * typeCount);
    state.SetItemsProcessed(state.iterations() * typeCount);
}

void BM_ReferenceLookup(benchmark::State& state) {
    BenchGame game(resources());
    auto data = Data::get();
    data->getAllActorTypes();
    // Copying the entries shares the resource objects rather than duplicating them, so the two
    // benchmarks differ in the way to an object, not in the objects.
    std::unordered_map<int, std::shared_ptr<com::vantrel::models::Resource>> plain(
        data->resources.map->begin(), data->resources.map->end());
    for (auto _ : state) {
        // The result of find is dereferenced directly, which needs each id to be present; the even
        // numbering of the types provides that.
        for (int i = 0; i < typeCount; ++i)
            benchmark::DoNotOptimize(plain.find(2 * i)->second.get());
    }
    state.SetItemsProcessed(state.iterations() * typeCount);
}

} // namespace

// Benchmarks run in the order registered, so each reference is printed just before the benchmark
// it belongs to. A time covers a whole pass: 500 microseconds means 0.5 per type.
BENCHMARK(BM_RawActorTypeWalk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetAllActorTypes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResourceLookup)->Unit(benchmark::kMicrosecond);
