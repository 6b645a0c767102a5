#pragma once
// The body of a benchmark program whose reporter prints its figures after the table: runs the
// benchmarks named on the command line and drops the log lines they queued.
#include <benchmark/benchmark.h>

#include "shared/logs.h"

template <typename Reporter>
int run_benchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  ClearLogQueues();
  return 0;
}
