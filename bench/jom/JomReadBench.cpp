// Reading a scene file of 100,000 placed actors field by field, next to a plain memcpy of the same bytes.
#include "com/vantrel/io/jom/Typedefs.h"
#include "com/vantrel/io/jom/scene/JomActorInstance.h"
#include "com/vantrel/io/jom/scene/JomScene.h"
#include "com/vantrel/io/jom/snippet/JomAttribute.h"
#include "com/vantrel/io/jom/snippet/JomSnippet.h"
#include "jom/io/JomReader.h"
#include "jomwrite/JomWriter.h"
#include "runtime/Bytes.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <string>

namespace {

std::atomic<long long> allocations{0};

} // namespace

// Counts every allocation of the program, so the walk can report what it allocates per record. Both
// operators are replaced, so that they pair.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace com::vantrel::io::jom;

constexpr int recordCount = 100000;

// About 10 MB: each actor carries a name of its own and one behaviour with one attribute value.
const std::vector<std::uint8_t>& sceneFile() {
    static const std::vector<std::uint8_t> bytes = [] {
        auto writer = jomwrite::JomWriter::create(Typedefs::get());
        auto scene = writer->newRecord<scene::JomScene>();
        scene->setWidth(80);
        scene->setHeight(140);
        auto& instances = scene->createActorInstances(recordCount);
        for (int i = 0; i < recordCount; ++i) {
            auto& instance = instances.getNextObject();
            instance.setAngle(i * 0.5);
            instance.setAid(i);
            instance.setCustomized(true);
            instance.setGroupID(3);
            instance.setId(14);
            instance.setName(std::to_string(i));
            instance.setScaleX(1.0);
            instance.setScaleY(1.0);
            instance.setX(i % 80);
            instance.setY(i % 140);
            instance.setZ(1);
            instance.setOrderInLayer(i);
            auto& snippet = instance.createSnippets(1).getNextObject();
            snippet.setEnabled(true);
            snippet.setId(2);
            auto& property = snippet.createProperties(1).getNextObject();
            property.setId(0);
            property.setType("int");
            property.setValue(i);
        }
        writer->setRoot(scene);
        return writer->finish();
    }();
    return bytes;
}

std::shared_ptr<runtime::Bytes> sceneBytes() {
    static const auto bytes = std::make_shared<runtime::Bytes>(sceneFile());
    return bytes;
}

std::shared_ptr<jom::io::JomReader> openScene() {
    auto reader = std::make_shared<jom::io::JomReader>(Typedefs::get(), false, true);
    reader->readData(sceneBytes());
    return reader;
}

// Every field of every actor, its behaviour and its attribute value, as the scene loader reads them.
long long walk(scene::JomScene& scene) {
    long long sum = 0;
    auto& instances = scene.getActorInstances();
    for (int i = 0; i < instances.length(); ++i) {
        auto& instance = instances.getNextObject();
        sum += static_cast<long long>(instance.getAngle()) + instance.getAid() + instance.getCustomized() +
               instance.getGroupID() + instance.getId() + static_cast<long long>(instance.getName().size()) +
               static_cast<long long>(instance.getScaleX() + instance.getScaleY()) + instance.getX() +
               instance.getY() + instance.getZ() + instance.getOrderInLayer();
        auto& snippets = instance.getSnippets();
        for (int s = 0; s < snippets.length(); ++s) {
            auto& snippet = snippets.getNextObject();
            sum += snippet.getEnabled() + snippet.getId();
            auto& properties = snippet.getProperties();
            for (int p = 0; p < properties.length(); ++p) {
                auto& property = properties.getNextObject();
                sum += property.getId() + static_cast<long long>(property.getType().size()) +
                       property.getValue().asInt();
            }
        }
    }
    return sum;
}

// Processor time in seconds, the clock the benchmarks' byte rates are measured by.
double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Bytes per second of a plain copy of the file, best of a few.
double memcpyBytesPerSecond() {
    const auto& source = sceneFile();
    std::vector<std::uint8_t> target(source.size());
    double best = 0;
    for (int round = 0; round < 10; ++round) {
        double start = cpuSeconds();
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
        best = std::max(best, static_cast<double>(source.size()) / (cpuSeconds() - start));
    }
    return best;
}

// Reports the file's size, the memcpy reference and the walk's speed as a share of it.
void report(benchmark::State& state, double seconds) {
    auto bytes = static_cast<std::int64_t>(sceneFile().size());
    double reference = memcpyBytesPerSecond();
    double speed = static_cast<double>(bytes) * static_cast<double>(state.iterations()) / seconds;
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["memcpy_MB/s"] = reference / 1e6;
    state.counters["share_of_memcpy"] = speed / reference;
}

void BM_Memcpy(benchmark::State& state) {
    const auto& source = sceneFile();
    std::vector<std::uint8_t> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.size()));
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

// The walk alone, over a file already opened.
void BM_ReadRecordsFieldByField(benchmark::State& state) {
    auto reader = openScene();
    auto scene = reader->getRoot().objectAs<scene::JomScene>();
    long long allocated = 0;
    double seconds = 0;
    for (auto _ : state) {
        long long before = allocations.load();
        double start = cpuSeconds();
        benchmark::DoNotOptimize(walk(*scene));
        seconds += cpuSeconds() - start;
        allocated += allocations.load() - before;
    }
    report(state, seconds);
    state.counters["allocations_per_record"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations()) / recordCount;
}
BENCHMARK(BM_ReadRecordsFieldByField)->Unit(benchmark::kMillisecond);

// Opening the file (header check, every string decoded) and then the walk.
void BM_OpenAndReadRecords(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        double start = cpuSeconds();
        auto reader = openScene();
        auto scene = reader->getRoot().objectAs<scene::JomScene>();
        benchmark::DoNotOptimize(walk(*scene));
        seconds += cpuSeconds() - start;
    }
    report(state, seconds);
}
BENCHMARK(BM_OpenAndReadRecords)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
