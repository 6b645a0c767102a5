// Encode and decode of small and large bodies, as MB/s of input and as a ratio to memcpy of the
// same bytes in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "shared/codec.h"

namespace {

// The fixed seed gives the same bytes for the same size on every run, so figures can be compared
// between runs. Each generator output is cut to its low byte, so the body holds arbitrary byte
// values, zeros included.
std::string body(size_t n) {
  std::mt19937 gen(1);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen());
  return s;
}

void BM_Memcpy(benchmark::State& state) {
  const std::string in = body(static_cast<size_t>(state.range(0)));
  std::vector<char> out(in.size());
  for (auto _ : state) {
    std::memcpy(out.data(), in.data(), in.size());
    benchmark::DoNotOptimize(out.data());
    // Makes the compiler treat the written buffer as read, so the copy is not removed as a dead
    // store.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

void BM_Encode(benchmark::State& state) {
  const std::string in = body(static_cast<size_t>(state.range(0)));
  // Four characters for three bytes, plus slack for the rounded-down division: 64 bytes give 85 +
  // 8 = 93, where six bits a character need 86. The limit passed below is one less, which keeps a
  // spare byte at the end.
  std::vector<char> out(in.size() * 4 / 3 + 8);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        Encode6BitBuf(reinterpret_cast<const uint8_t*>(in.data()), out.data(), static_cast<int>(in.size()),
                      static_cast<int>(out.size() - 1)));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

void BM_Decode(benchmark::State& state) {
  // Three quarters of the argument, so that the encoded text is as long as the argument: 64 gives
  // 48 raw bytes and 64 characters. Decoding is thus compared with a memcpy of the size it reads.
  const std::string raw = body(static_cast<size_t>(state.range(0)) * 3 / 4);
  const std::string in = EncodeBuffer(raw.data(), static_cast<int>(raw.size()));
  std::vector<uint8_t> out(raw.size() + 8);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        Decode6BitBuf(in.data(), out.data(), static_cast<int>(in.size()), static_cast<int>(out.size() - 1)));
    benchmark::ClobberMemory();
  }
  // Counts the encoded characters read, not the bytes that come out.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

void BM_EncodeString(benchmark::State& state) {
  const std::string in = body(static_cast<size_t>(state.range(0)));
  // Unlike BM_Encode, which reuses one output buffer, this includes producing a new result on each
  // pass.
  for (auto _ : state) benchmark::DoNotOptimize(EncodeString(in));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

void BM_DeCodeString(benchmark::State& state) {
  const std::string raw = body(static_cast<size_t>(state.range(0)) * 3 / 4);
  const std::string in = EncodeBuffer(raw.data(), static_cast<int>(raw.size()));
  for (auto _ : state) benchmark::DoNotOptimize(DeCodeString(in));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

}  // namespace

// The sizes must match those of the benchmarks below, since each ratio looks up the memcpy time by
// its size.
BENCHMARK(BM_Memcpy)->Arg(64)->Arg(4096);
BENCHMARK(BM_Encode)->Arg(64)->Arg(4096);
BENCHMARK(BM_Decode)->Arg(64)->Arg(4096);
BENCHMARK(BM_EncodeString)->Arg(64)->Arg(4096);
BENCHMARK(BM_DeCodeString)->Arg(64)->Arg(4096);

// Prints each figure as a ratio to memcpy of the same size, after the usual table.
namespace {
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& r : runs) {
      // Despite its name the value is in the benchmark's time unit. That does no harm to the
      // ratio, because both of its sides use the same unit.
      const double secs_per_iter = r.GetAdjustedRealTime();
      const std::string name = r.benchmark_name();
      const auto slash = name.find('/');
      // The size with its slash is the key: "BM_Encode/64" gives "/64", the same as
      // "BM_Memcpy/64".
      const std::string arg = slash == std::string::npos ? "" : name.substr(slash);
      if (name.rfind("BM_Memcpy", 0) == 0) memcpy_time_[arg] = secs_per_iter;
      else results_.push_back({name, arg, secs_per_iter, r.counters.count("bytes_per_second") ? double(r.counters.at("bytes_per_second")) : 0.0});
    }
  }
  // Ratios wait until here, when all memcpy times are in, so the order of the runs does not
  // matter. A size without a memcpy run shows 0. A time of 60 against 2 for memcpy prints 30.00.
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-24s %12s %16s\n", "benchmark", "MB/s input", "time / memcpy");
    for (const auto& r : results_) {
      const auto it = memcpy_time_.find(r.arg);
      const double ratio = it == memcpy_time_.end() ? 0 : r.time / it->second;
      std::printf("%-24s %12.0f %16.2f\n", r.name.c_str(), r.bytes_per_second / 1e6, ratio);
    }
  }

private:
  struct Result {
    std::string name, arg;
    double time, bytes_per_second;
  };
  std::map<std::string, double> memcpy_time_;
  std::vector<Result> results_;
};
}  // namespace

int main(int argc, char** argv) {
  // Takes the library's own flags out of the arguments, so it has to precede the run.
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
