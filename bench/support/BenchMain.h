#pragma once
// The whole main of a Google Benchmark program that needs nothing else:
// the benchmarks run in a container of their own.
//
//   int main(int argc, char** argv) { return benchsupport::runBenchmarks(argc, argv); }

#include <benchmark/benchmark.h>

#include "bench/support/BenchContainer.h"

namespace benchsupport {

inline int runBenchmarks(int argc, char** argv) {
    BenchContainer container;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchsupport
