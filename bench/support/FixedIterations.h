#pragma once

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace bench {

// With BENCH_ITERATIONS=N in the environment the benchmark runs N iterations once, so that instruction
// counts (callgrind) of two counts give the cost of one iteration apart from the scene's set-up.
inline void fixedIterations(benchmark::internal::Benchmark* b) {
    if (const char* n = std::getenv("BENCH_ITERATIONS")) {
        b->Iterations(std::atol(n));
    }
}

} // namespace bench
