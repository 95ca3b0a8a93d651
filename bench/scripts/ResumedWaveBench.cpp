// A late wave in the whole game as the executable starts it: a saved run resumed on the title's prompt,
// its wave filled afresh under a seed or replayed from a record, and played by the scripted player (health
// enough not to die). Each timed iteration is one application frame from the one its enemies appear in,
// draw and render included (or, where a row says so, no frame drawn); under callgrind with
// --collect-atstart=no (and --instr-atstart=no) only these frames are counted, so the instructions collected
// over the iterations give the frame's cost in play. Each frame's process CPU time is kept too: its mean,
// median and worst are the row's counters.

#include "FixedIterations.h"
#include "GameBenchHost.h"
#include "com/vantrel/behavior/Script.h"
#include "game/GameSteps.h"
#include "game/PlayDriver.h"
#include "game/ScriptedPlayer.h"
#include "scripts/GameRules.h"

#include <benchmark/benchmark.h>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

namespace {

using com::vantrel::behavior::Script;
using namespace play;

constexpr int FRAMES = 400;

// Runs until the step fails, with its message as the benchmark's error.
bool ran(benchmark::State& state, PlayDriver& driver, const Steps& steps) {
    if (const ::testing::AssertionResult result = runScript(driver, steps); !result) {
        state.SkipWithError(result.message());
        return false;
    }
    return true;
}

double cpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// The record is written into the save (and checked with it on loading), or, `unchecked`, put in the run
// after the save's check. Undrawn, the frames run whole but give the renderer nothing to draw.
// The row's name and arguments, as the benchmark names it: the name of its frames' dump under callgrind.
std::string rowName(const char* name, const std::vector<long>& args) {
    std::string row = name;
    for (const long arg : args) {
        row += "/" + std::to_string(arg);
    }
    return row;
}

void timeResumedWave(benchmark::State& state, const std::string& row, int wave, std::uint32_t seed,
                     const std::string& record, bool unchecked = false, bool drawn = true) {
    gamebench::reportRecord(state, record, wave);
    Settings settings;
    settings.seed = seed;
    settings.trace = false;
    settings.drawEvery = drawn ? 1 : INT_MAX;
    PlayDriver driver(settings);
    driver.writeSave(R"({"format":"vantrel-save","version":1,"data":{"tutorial":true,)"
                     R"("lastchest":1704067200000.0,"gamestate":{"wave":)" +
                     std::to_string(wave) + R"(,"gamewaves":)" + std::to_string(wave - 1) +
                     R"(,"health":1000,"sincevendor":0,"enemies":")" + (unchecked ? "no" : record) +
                     R"("}}})");
    if (!driver.start()) {
        state.SkipWithError(driver.failure.c_str());
        return;
    }
    ScriptedPlayer player;
    const Steps resume = {
        titleUp(),
        act("the unchecked record",
            [&](PlayDriver& d) {
                if (unchecked) {
                    d.game("gamestate").set("enemies", record);
                }
            }),
        playFromTitle(),
        resumeUnfinishedRun(),
        act("the player", [&player](PlayDriver& d) { player.attach(d); }),
        waitFor(
            "the wave's enemies",
            [](PlayDriver& d) { return d.sceneNumber("SceneEvents_0", "_enemies") > 0; }, seconds(6)),
    };
    if (!ran(state, driver, resume)) {
        return;
    }
    state.counters["wave"] = driver.sceneNumber("SceneEvents_0", "_currentwave");
    state.counters["counted_at_start"] = driver.sceneNumber("SceneEvents_0", "_enemies");
    state.counters["puffers_at_start"] = static_cast<double>(driver.live("Puffer").size());
    double liveActors = 0;
    int frames = 0;
    gamebench::Timings cpu(FRAMES);
    // Under --instr-atstart=no the start-up and the title run uninstrumented, many times faster. Each row's
    // frames are dumped on their own, named by the row: rows run in one process share its translations.
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_ZERO_STATS;
    for (auto _ : state) {
        const double before = cpuMs();
        CALLGRIND_TOGGLE_COLLECT;
        driver.frames(1);
        CALLGRIND_TOGGLE_COLLECT;
        cpu.add(cpuMs() - before);
        liveActors += driver.liveActorCount();
        ++frames;
    }
    CALLGRIND_DUMP_STATS_AT(row.c_str());
    cpu.report(state, "cpu_");
    state.counters["mean_live_actors"] = liveActors / std::max(frames, 1);
    state.counters["counted_after"] = driver.sceneNumber("SceneEvents_0", "_enemies");
    state.counters["health_after"] = driver.sceneNumber("SceneEvents_0", "_health");
    player.detach(driver);
}

// The waves the search over the record's rule measured; BENCH_ITERATIONS sets the frames of the rows below
// but the kinds'.
constexpr long WAVES[] = {1000, 2000, 10000, 100000};

// A wave filled afresh: range 0 the wave, range 1 the seed, range 2 whether its frames are drawn.
void BM_ResumedWaveFilledFrame(benchmark::State& state) {
    timeResumedWave(state,
                    rowName("BM_ResumedWaveFilledFrame", {state.range(0), state.range(1), state.range(2)}),
                    static_cast<int>(state.range(0)), static_cast<std::uint32_t>(state.range(1)), "no", false,
                    state.range(2) != 0);
}

BENCHMARK(BM_ResumedWaveFilledFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(FRAMES)
    ->Apply(bench::fixedIterations)
    ->ArgsProduct({{std::begin(WAVES), std::end(WAVES)}, {1, 2, 3}, {1, 0}});

// Each corner of the save's rule (gamebench::recordCorners) resumed under seed 1: range 0 the wave, range 1
// the corner. The costliest in instructions is the one BM_ResumedWaveCostliestFrame resumes.
void BM_ResumedWaveCornerFrame(benchmark::State& state) {
    const int wave = static_cast<int>(state.range(0));
    const std::vector<gamebench::Corner>& corners = gamebench::recordCorners(wave);
    const auto corner = static_cast<std::size_t>(state.range(1));
    if (corner >= corners.size()) {
        state.SkipWithError("no such corner");
        return;
    }
    state.SetLabel(corners[corner].name);
    timeResumedWave(state, rowName("BM_ResumedWaveCornerFrame", {state.range(0), state.range(1)}), wave, 1,
                    corners[corner].record);
}

BENCHMARK(BM_ResumedWaveCornerFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(FRAMES)
    ->Apply(bench::fixedIterations)
    ->Apply([](auto* b) {
        for (const long wave : WAVES) {
            const std::size_t corners = gamebench::recordCorners(static_cast<int>(wave)).size();
            for (std::size_t c = 0; c < corners; ++c) {
                b->Args({wave, static_cast<long>(c)});
            }
        }
    });

// A record of given counts resumed under seed 1, for the search's moves from one kind to another: range 0 the
// wave, ranges 1 to 4 the Puffers, StarShooters, Mantarays and Octopods after the six rows, range 5 the kind
// then grown as far as the rule lets (-1 none). The rows are those RECORD_COUNTS lists, as
// "wave/puffers/starshooters/mantarays/octopods/grown" apart by spaces.
void BM_ResumedWaveCountsFrame(benchmark::State& state) {
    const int wave = static_cast<int>(state.range(0));
    const gamebench::KindCounts counts = {static_cast<int>(state.range(1)), static_cast<int>(state.range(2)),
                                          static_cast<int>(state.range(3)), static_cast<int>(state.range(4))};
    const std::string record = gamebench::recordWith(wave, counts, state.range(5));
    if (!scripts::GameRules::recordableWave(record, wave)) {
        state.SkipWithError("the save's rule refuses the record");
        return;
    }
    std::vector<long> args;
    for (int r = 0; r < 6; ++r) {
        args.push_back(state.range(r));
    }
    timeResumedWave(state, rowName("BM_ResumedWaveCountsFrame", args), wave, 1, record);
}

BENCHMARK(BM_ResumedWaveCountsFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(FRAMES)
    ->Apply(bench::fixedIterations)
    ->Apply([](auto* b) {
        const char* listed = std::getenv("RECORD_COUNTS");
        std::istringstream rows(listed ? listed : "");
        for (std::string row; rows >> row;) {
            std::vector<std::int64_t> args;
            std::istringstream fields(row);
            for (std::string field; std::getline(fields, field, '/');) {
                args.push_back(std::stol(field));
            }
            if (args.size() == 6) {
                b->Args(args);
            }
        }
    });

// The wave resumed from the costliest record the save lets through (gamebench::costliestRecord): range 0
// the wave, range 1 the seed, range 2 whether its frames are drawn; beside BM_ResumedWaveFilledFrame's rows
// of the same seeds.
void BM_ResumedWaveCostliestFrame(benchmark::State& state) {
    const int wave = static_cast<int>(state.range(0));
    const std::string record = gamebench::costliestRecord(wave);
    if (record.empty()) {
        state.SkipWithError("the save's rule refuses the record searched");
        return;
    }
    timeResumedWave(state,
                    rowName("BM_ResumedWaveCostliestFrame", {state.range(0), state.range(1), state.range(2)}),
                    wave, static_cast<std::uint32_t>(state.range(1)), record, false, state.range(2) != 0);
}

BENCHMARK(BM_ResumedWaveCostliestFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(FRAMES)
    ->Apply(bench::fixedIterations)
    ->ArgsProduct({{std::begin(WAVES), std::end(WAVES)}, {1, 2, 3}, {1, 0}});

// What a formation of a kind off the grid costs in play: wave 1,000 resumed under seed 1 from a record no
// rule checks, made of the kind (range 0, -1 none) and a count (range 1).
void timeKind(benchmark::State& state, const char* row, std::string (*record)(long kind, int count)) {
    if (state.range(0) >= 0) {
        state.SetLabel(std::string(gamebench::OFF_GRID[state.range(0)]));
    }
    timeResumedWave(state, rowName(row, {state.range(0), state.range(1)}), 1000, 1,
                    record(state.range(0), static_cast<int>(state.range(1))), true);
}

// One more in about its fill's mix: the mix with some more of the kind.
void BM_ResumedWaveKindFrame(benchmark::State& state) {
    timeKind(state, "BM_ResumedWaveKindFrame", gamebench::lateWaveMixWith);
}

// In a crowd of its own: six squid rows and as many of the kind as its bound allows at most.
void BM_ResumedWaveCrowdFrame(benchmark::State& state) {
    timeKind(state, "BM_ResumedWaveCrowdFrame", gamebench::rowsWith);
}

BENCHMARK(BM_ResumedWaveKindFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(FRAMES)
    ->Args({-1, 0})
    ->ArgsProduct({{0, 1, 2, 3}, {30}});
BENCHMARK(BM_ResumedWaveCrowdFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(FRAMES)
    ->Args({-1, 0})
    ->ArgsProduct({{0, 1, 2, 3}, {181}});

} // namespace
