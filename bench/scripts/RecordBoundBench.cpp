// The save's bounds on a recorded wave against the fill's own waves: each iteration draws one wave as the
// run scene's fill draws it (its tiers, its spawn points, its Puffers and StarShooters waiting for two
// counted enemies, its 1,000 draws) and checks the record with the save's own rule, which bounds both the
// whole load, each kind's count and the four counts together. `refused` counts the fill's waves the save
// would refuse (and fill afresh on resume); `most_load_of_bound` is the heaviest wave's load over its bound,
// `mean_load_of_bound` the mean's, `most_<kind>_of_bound` the most of a kind off the grid one wave placed
// over that kind's bound, and `most_spread_of_bound` the farthest the four counts of one wave stood above
// the fill's means over their bound. BENCH_ITERATIONS sets the waves drawn.

#include "FixedIterations.h"
#include "GameBenchHost.h"
#include "scripts/GameRules.h"
#include "scripts/SceneEvents_0.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using scripts::GameRules;

class Draws {
public:
    explicit Draws(std::uint64_t seed) : m_state(seed) {}
    // A whole number from lowest to highest, each equally likely (as the game's randomInt).
    int between(int lowest, int highest) {
        const auto span = static_cast<std::uint64_t>(highest - lowest + 1);
        return lowest + static_cast<int>(next() % span);
    }

private:
    std::uint64_t m_state;
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
};

constexpr std::size_t KINDS = std::size(gamebench::OFF_GRID);

// One wave's record as SceneEvents_0's fillBudget, drawTier and costTier draw it, with its load and its
// count of each kind off the grid.
double fill(double wave, Draws& draws, std::string& record, std::array<int, KINDS>& counts) {
    static const auto TIERS = [] {
        std::vector<std::vector<const GameRules::FormationRule*>> rules;
        for (const auto& tier : scripts::SceneEvents_0::costTiers()) {
            rules.emplace_back();
            for (const char* name : tier) {
                rules.back().push_back(GameRules::formation(name));
            }
        }
        return rules;
    }();
    static const auto KIND_RULES = [] {
        std::array<const GameRules::FormationRule*, KINDS> rules{};
        for (std::size_t k = 0; k < KINDS; ++k) {
            rules[k] = GameRules::formation(gamebench::OFF_GRID[k]);
        }
        return rules;
    }();
    record.clear();
    counts.fill(0);
    double points = wave + 5;
    double load = 0;
    int freePoints = 6;
    int counted = 0;
    using scripts::SceneEvents_0;
    for (int drawn = 0; points > 0 && ++drawn <= SceneEvents_0::MAX_BUDGET_DRAWS;) {
        const int whole = static_cast<int>(points);
        const int tier = points <= 1  ? 1
                         : points < 3 ? draws.between(1, 2)
                         : points >= SceneEvents_0::LARGE_BUDGET
                             ? draws.between(SceneEvents_0::FIRST_LARGE_TIER, SceneEvents_0::LAST_LARGE_TIER)
                             : draws.between(whole - 2, whole);
        // A tier past the table places nothing, as the scene's cost events ignore it.
        if (tier < 1 || tier > static_cast<int>(TIERS.size())) {
            continue;
        }
        const auto& names = TIERS[static_cast<std::size_t>(tier - 1)];
        if (names.empty()) {
            continue;
        }
        const GameRules::FormationRule& rule =
            *names[static_cast<std::size_t>(draws.between(0, static_cast<int>(names.size()) - 1))];
        if (rule.onSpawnPoint && freePoints == 0) {
            // Three squids are charged without a point, and not recorded.
            points -= rule.cost == 1 ? 1 : 0;
            continue;
        }
        if (rule.needsCounted && counted <= 1) {
            continue;
        }
        freePoints -= rule.onSpawnPoint ? 1 : 0;
        points -= rule.cost;
        counted += rule.counted;
        load += rule.load;
        for (std::size_t k = 0; k < KINDS; ++k) {
            counts[k] += KIND_RULES[k] == &rule ? 1 : 0;
        }
        record += record.empty() ? "" : ",";
        record += rule.name;
    }
    return load;
}

void BM_FillAgainstTheRecordBound(benchmark::State& state) {
    const double wave = static_cast<double>(state.range(0));
    const double bound = GameRules::mostRecordLoad(wave);
    Draws draws(static_cast<std::uint64_t>(state.range(0)) * 7919 + 1);
    std::string record;
    record.reserve(16384);
    std::array<double, KINDS> countBounds{};
    for (std::size_t k = 0; k < KINDS; ++k) {
        countBounds[k] = GameRules::mostRecordCount(gamebench::OFF_GRID[k], wave);
    }
    std::array<int, KINDS> counts{};
    std::array<int, KINDS> mostCounts{};
    double most = 0;
    double mostSpread = 0;
    double sum = 0;
    long refused = 0;
    long waves = 0;
    for (auto _ : state) {
        const double load = fill(wave, draws, record, counts);
        refused += GameRules::recordableWave(record, wave) ? 0 : 1;
        mostSpread = std::max(mostSpread, GameRules::recordSpreadOfBound(record, wave));
        for (std::size_t k = 0; k < KINDS; ++k) {
            mostCounts[k] = std::max(mostCounts[k], counts[k]);
        }
        most = std::max(most, load);
        sum += load;
        ++waves;
    }
    state.counters["refused"] = static_cast<double>(refused);
    state.counters["waves"] = static_cast<double>(waves);
    state.counters["bound"] = bound;
    state.counters["mean_load_of_bound"] = sum / static_cast<double>(std::max(waves, 1L)) / bound;
    state.counters["most_load_of_bound"] = most / bound;
    state.counters["most_spread_of_bound"] = mostSpread;
    for (std::size_t k = 0; k < KINDS; ++k) {
        const std::string kind(gamebench::OFF_GRID[k]);
        state.counters[kind + "_bound"] = countBounds[k];
        state.counters["most_" + kind + "_of_bound"] = mostCounts[k] / countBounds[k];
    }
}

BENCHMARK(BM_FillAgainstTheRecordBound)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(100000)
    ->Apply(bench::fixedIterations)
    ->ArgName("wave")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(10)
    ->Arg(20)
    ->Arg(60)
    ->Arg(200)
    ->Arg(1000)
    ->Arg(1500)
    ->Arg(2000)
    ->Arg(3000)
    ->Arg(100000);

} // namespace
