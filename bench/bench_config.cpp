// Configuration load: a fresh start (no files) and a reload with every file present, each
// against the time to write the same bytes once. Key-by-key rewriting is shown for contrast.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/ini.h"
#include "shared/config.h"
#include "shared/config_load.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Relative names, resolved in the current directory, so the scratch directory must be entered
// before they are used.
const char* const kFiles[] = {"!Setup.txt", "String.ini", "Command.ini"};

// A scratch directory entered for the whole run.
struct Scratch {
  Scratch() {
    std::string tmpl = (fs::temp_directory_path() / "korvane-bench-XXXXXX").string();
    // mkdtemp writes the final name over the X's, hence the writable buffer. Going on after a
    // failure would delete and rewrite configuration files in the directory the program was
    // started from.
    if (!::mkdtemp(tmpl.data())) std::abort();
    path = tmpl;
    fs::current_path(path);
  }
  // Leaves the directory before removing it. The error_code forms report failure without throwing,
  // which a destructor must not do.
  ~Scratch() {
    std::error_code ec;
    fs::current_path(fs::temp_directory_path(), ec);
    fs::remove_all(path, ec);
  }
  std::string path;
};

// Created on the first call and kept until the program exits, so all benchmarks share one
// directory.
Scratch& scratch() {
  static Scratch s;
  return s;
}

// A file that is not there is fine: the result of unlink is ignored.
void remove_files() {
  for (const char* f : kFiles) ::unlink(f);
}

// The files a fresh start writes, as bytes.
std::vector<std::pair<std::string, std::string>> fresh_files() {
  // Must come first, because the next step deletes files by relative name.
  scratch();
  remove_files();
  ResetConfigToDefaults();
  LoadConfig();
  std::vector<std::pair<std::string, std::string>> out;
  // A file that cannot be read is left out, so the list may be shorter than kFiles. The files also
  // stay on disk, which BM_Reload depends on.
  for (const char* f : kFiles)
    if (auto bytes = read_file(f)) out.emplace_back(f, *bytes);
  return out;
}

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The time to write the fresh files' bytes once each, the best of several runs.
double write_once_seconds() {
  // Measured once per process, on the first call, which also deletes and recreates the files.
  // Later calls only return the stored figure.
  static const double best = [] {
    const auto files = fresh_files();
    double b = 1e9;
    for (int i = 0; i < 30; ++i) {
      const auto start = Clock::now();
      for (const auto& [name, bytes] : files) write_file_atomic(name, bytes);
      // The fastest of the 30 passes is the one least disturbed by other load on the disk.
      b = std::min(b, seconds_since(start));
    }
    return b;
  }();
  return best;
}

void report(benchmark::State& state, double total_seconds) {
  // The mean per iteration: 0.5 s over 100 iterations is 5 ms, and against a best write of 2.5 ms
  // x_write_once is 2.
  const double per = total_seconds / static_cast<double>(state.iterations());
  state.counters["ms"] = per * 1e3;
  state.counters["write_once_ms"] = write_once_seconds() * 1e3;
  state.counters["x_write_once"] = per / write_once_seconds();
}

void BM_WriteSameBytesOnce(benchmark::State& state) {
  const auto files = fresh_files();
  double total = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (const auto& [name, bytes] : files) write_file_atomic(name, bytes);
    total += seconds_since(start);
  }
  report(state, total);
}

void BM_FreshStart(benchmark::State& state) {
  scratch();
  // Called for its effect alone: the reference is taken before the loop, and report then reads the
  // stored value.
  write_once_seconds();
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Without this, every pass after the first would find the files of the pass before and measure
    // a reload instead.
    remove_files();
    ResetConfigToDefaults();
    state.ResumeTiming();
    const auto start = Clock::now();
    LoadConfig();
    total += seconds_since(start);
  }
  report(state, total);
}

void BM_Reload(benchmark::State& state) {
  // Puts all the files in place; the loop never removes them, so each LoadConfig finds them.
  fresh_files();
  write_once_seconds();
  double total = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    LoadConfig();
    total += seconds_since(start);
  }
  report(state, total);
}

// Every key of a fresh start written one by one, each write rewriting its file.
void BM_KeyByKeyFreshStart(benchmark::State& state) {
  const auto files = fresh_files();
  std::vector<std::vector<std::pair<std::string, std::string>>> keys;  // per file: section, "key=value"
  for (const auto& [name, bytes] : files) {
    // One entry per file, even for a file without keys, keeps keys[i] in step with files[i].
    keys.emplace_back();
    std::string section;
    for (const std::string& line : split_lines(bytes)) {
      if (line.empty()) continue;
      // A section line applies to the keys after it; "[Setup]" has 7 characters and yields the 5
      // between the brackets.
      if (line.front() == '[')
        section = line.substr(1, line.size() - 2);
      else
        keys.back().emplace_back(section, line);
    }
  }
  double total = 0;
  for (auto _ : state) {
    // Each pass starts without files, so they grow from nothing key by key. The removal stays
    // outside the total.
    remove_files();
    const auto start = Clock::now();
    for (size_t i = 0; i < files.size(); ++i) {
      TIniFile ini(files[i].first);
      for (const auto& [section, line] : keys[i]) {
        // Cuts at the first equals sign, so a value may hold more of them: "A=b=c" is key "A" with
        // value "b=c".
        const size_t eq = line.find('=');
        ini.WriteString(section, line.substr(0, eq), line.substr(eq + 1));
      }
    }
    total += seconds_since(start);
  }
  report(state, total);
}

}  // namespace

BENCHMARK(BM_WriteSameBytesOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreshStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reload)->Unit(benchmark::kMillisecond);
// Fixed at one pass, since rewriting a file for each key is slow and the figure serves only as a
// contrast.
BENCHMARK(BM_KeyByKeyFreshStart)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
