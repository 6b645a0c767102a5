// Loading a 1000 x 1000 map file and the memory its grid takes. Two baselines of the same run:
// copying the file's 12 MB once in memory, and reading the file with the platform's reader.
// Goal: a load under 50 ms and at most 8 bytes a cell.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "maps/envirnoment.h"
#include "maps/map_file.h"
#include "platform/file_io.h"
#include "shared/logs.h"

namespace {

constexpr int kSide = 1000;

// A 1000 x 1000 map with walls around the edge, rocks in a lattice and a door every 50 cells.
const std::string& map_path() {
  static const std::string path = [] {
    const std::string dir = (std::filesystem::temp_directory_path() / ("korvane-bench-maps-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(dir);
    MapFileImage image(kSide, kSide);
    for (int x = 0; x < kSide; ++x)
      for (int y = 0; y < kSide; ++y) {
        if (x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1 || (x % 7 == 0 && y % 5 == 0)) image.set(x, y, CELL_WALL);
        if (x % 50 == 25 && y % 50 == 25) image.set(x, y, CELL_OPEN, 1);
      }
    const std::string p = dir + "/big.map";
    write_file_atomic(p, encode_map_file(image));
    std::atexit([] { std::filesystem::remove_all(std::filesystem::path(map_path()).parent_path()); });
    return p;
  }();
  return path;
}

void BM_ReadFileBaseline(benchmark::State& state) {
  const std::string& path = map_path();
  for (auto _ : state) {
    auto bytes = read_file(path);
    benchmark::DoNotOptimize(bytes->data());
  }
}

void BM_MemcpyBaseline(benchmark::State& state) {
  const std::string bytes = *read_file(map_path());
  std::string copy(bytes.size(), '\0');
  for (auto _ : state) {
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
}

void BM_LoadMap1000(benchmark::State& state) {
  const std::string& path = map_path();
  for (auto _ : state) {
    TEnvirnoment envir;
    if (!envir.LoadMapFile(path)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(envir.nWidth);
  }
  ClearLogQueues();
}

// Heap taken by one loaded map, measured by the allocator, per cell.
void BM_GridBytesPerCell(benchmark::State& state) {
  const std::string& path = map_path();
  double heap = 0, own = 0;
  for (auto _ : state) {
    state.PauseTiming();
    malloc_trim(0);
    const size_t before = mallinfo2().uordblks;
    state.ResumeTiming();
    auto envir = std::make_unique<TEnvirnoment>();
    envir->LoadMapFile(path);
    state.PauseTiming();
    heap = static_cast<double>(mallinfo2().uordblks - before);
    own = static_cast<double>(envir->grid().memory_bytes());
    envir.reset();
    state.ResumeTiming();
  }
  const double cells = static_cast<double>(kSide) * kSide;
  state.counters["heap_B_per_cell"] = heap / cells;
  state.counters["grid_B_per_cell"] = own / cells;
}

BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFileBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMap1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridBytesPerCell)->Unit(benchmark::kMillisecond)->Iterations(3);

// Prints the load time as a ratio to the baseline, after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) ms_[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double copy = ms_["BM_MemcpyBaseline"];
    const double read = ms_["BM_ReadFileBaseline"];
    const double load = ms_["BM_LoadMap1000"];
    if (copy > 0 && read > 0)
      std::printf("\nload of a 1000 x 1000 map: %.2f ms = %.2f x a copy of its bytes (%.2f ms), %.2f x reading its file "
                  "(%.2f ms)\n",
                  load, load / copy, copy, load / read, read);
  }

private:
  std::map<std::string, double> ms_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
