#pragma once
// The body of a benchmark program whose reporter prints its figures after the table: runs the
// benchmarks named on the command line and drops the log lines they queued.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "shared/logs.h"

// A console reporter that keeps each run's time and items rate by benchmark name, for the
// figures a program prints after the table (in its Finalize).
class FigureReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      time_[r.benchmark_name()] = r.GetAdjustedRealTime();
      auto it = r.counters.find("items_per_second");
      if (it != r.counters.end()) rate_[r.benchmark_name()] = it->second;
    }
  }

protected:
  // In the unit of the benchmark; 0 for a benchmark that did not run.
  double time_of(const std::string& name) { return time_[name]; }
  double rate_of(const std::string& name) { return rate_[name]; }

private:
  std::map<std::string, double> time_, rate_;
};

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
