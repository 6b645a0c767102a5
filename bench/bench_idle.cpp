// The idle server: the real server started on the sample world with nobody connected, run for
// 10 s (KORVANE_IDLE_SECONDS to change it) once start-up is complete. Measured: the process's
// CPU time (from /proc/self/stat) against wall time, and LoopCount sampled every 250 ms. The
// baseline in the same process is a bare event loop with one 1 ms timer and nothing else.
// Goal: at most 2% of one core, and at least 240 passes in every 250 ms window.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/event_loop.h"
#include "server/frm_main.h"
#include "server/main_state.h"
#include "shared/config.h"
#include "shared/config_files.h"
#include "shared/logs.h"
#include "shared/server_state.h"
#include "support/work_dir.h"

namespace {

int64_t idle_ms() {
  const char* s = std::getenv("KORVANE_IDLE_SECONDS");
  const int seconds = s ? std::atoi(s) : 10;
  return static_cast<int64_t>(seconds > 0 ? seconds : 10) * 1000;
}

// User plus system time of this process, in ms.
double cpu_ms() {
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Fields after the command name, which is in parentheses and may hold blanks.
  std::istringstream rest(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stoll(field);
    if (i == 15) stime = std::stoll(field);
  }
  return static_cast<double>(utime + stime) * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

double wall_ms() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

struct IdleFigures {
  double cpu_percent = 0;
  int loops_min = 0;
  double loops_avg = 0;
};

// Runs the loop from the moment ready() first holds, for the idle period, sampling loops()
// every 250 ms.
IdleFigures measure(EventLoop& loop, const std::function<bool()>& ready, const std::function<int()>& loops) {
  IdleFigures f;
  std::vector<int> samples;
  double cpu0 = 0, wall0 = 0;
  bool measuring = false;
  const int64_t period = idle_ms();
  // A sample one window after the start of measuring sees a whole window of the idle loop.
  int skip = 2;
  loop.add_timer("sample", 250, [&] {
    if (!measuring) {
      if (!ready()) return;
      measuring = true;
      cpu0 = cpu_ms();
      wall0 = wall_ms();
      return;
    }
    if (skip > 0) --skip;
    else samples.push_back(loops());
    if (wall_ms() - wall0 >= static_cast<double>(period)) {
      f.cpu_percent = (cpu_ms() - cpu0) * 100.0 / (wall_ms() - wall0);
      loop.stop();
    }
  }, true);
  loop.run();
  if (!samples.empty()) {
    f.loops_min = *std::min_element(samples.begin(), samples.end());
    double sum = 0;
    for (int s : samples) sum += s;
    f.loops_avg = sum / static_cast<double>(samples.size());
  }
  return f;
}

IdleFigures g_baseline;

void report(benchmark::State& state, const IdleFigures& f) {
  state.counters["cpu_percent"] = f.cpu_percent;
  state.counters["loops_min_250ms"] = f.loops_min;
  state.counters["loops_avg_250ms"] = f.loops_avg;
  if (g_baseline.cpu_percent > 0) state.counters["cpu_vs_baseline"] = f.cpu_percent / g_baseline.cpu_percent;
}

void BM_IdleLoopBaseline(benchmark::State& state) {
  for (auto _ : state) {
    EventLoop loop;
    int passes = 0, window_passes = 0;
    int64_t window = GetTickCount();
    loop.add_timer("pass", 1, [&] {
      ++passes;
      const int64_t now = GetTickCount();
      if (now - window > 250) {
        window_passes = passes;
        passes = 0;
        window = now;
      }
    }, true);
    g_baseline = measure(loop, [] { return true; }, [&] { return window_passes; });
  }
  report(state, g_baseline);
}

void BM_IdleServer(benchmark::State& state) {
  for (auto _ : state) {
    WorkDir dir(WorkDir::Contents::SampleWorld);
    ResetConfigToDefaults();
    // Ports of the system's choosing or nobody's, so the run takes nothing of the machine.
    ConfigIni.WriteInteger("Server", "GatePort", 0);
    ConfigIni.WriteInteger("Server", "DBPort", 1);
    ConfigIni.WriteInteger("Server", "LogServerPort", 9);
    EventLoop loop;
    IdleFigures f;
    {
      TFrmMain form(loop);
      form.FormCreate({});
      f = measure(loop, [&] { return form.StartupComplete(); }, [] { return LoopCount; });
      if (!form.StartupComplete()) state.SkipWithError("the server did not start");
    }
    ClearLogQueues();
    report(state, f);
  }
}

}  // namespace

BENCHMARK(BM_IdleLoopBaseline)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IdleServer)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
