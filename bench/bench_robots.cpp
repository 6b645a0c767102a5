// The player robots' cost: the per-turn check of 10 schedule entries (none due) for each of
// 10,000 players, against the bare player turn; and making 1,000 player objects whose runner
// takes its schedules from "Robot.txt", with the parsed files kept against reading them each time.
//
// Figures: the turn with the check against the bare turn (ratio) and the check's own cost per
// turn (goal: at most 1 µs); the cached making against the uncached (ratio), and the files read
// while making players with nothing changed (goal: none).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "npc/norm_npc.h"
#include "npc/robot_manage.h"
#include "npc/robot_schedule.h"
#include "platform/clock.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "support/work_dir.h"
#include "bench_main.h"

namespace {

constexpr int kPlayers = 10'000;
constexpr int kMade = 1'000;

struct RobotWorld {
  RobotWorld() : guard(clock) {
    ResetConfigToDefaults();
    Config.sEnvirDir = dir.path() + "/Envir/";
    dir.write("Envir/Robot.txt", "P1 ten 1\r\n");
    std::string schedule;
    // Five interval entries that are not due and five timed ones of another hour.
    for (int i = 0; i < 5; ++i) schedule += "#AUTORUN NPC HOUR 5 @h\r\n#AUTORUN NPC RUNONDAY 3:15 @d\r\n";
    dir.write("Envir/Robot_def/ten.txt", schedule);
    clock.set_now(46000.5);  // noon
    ClearRobotFileCache();
    InstallPlayRobots();
    RobotNpc = &npc;
  }
  ~RobotWorld() {
    RobotNpc = nullptr;
    RemovePlayRobots();
    ClearRobotFileCache();
  }
  FakeClock clock;
  ScopedClock guard;
  WorkDir dir;
  TMerchant npc;
};

void turns(benchmark::State& state, bool robots) {
  RobotWorld world;
  std::vector<std::unique_ptr<TPlayObject>> players;
  for (int i = 0; i < kPlayers; ++i) {
    players.push_back(std::make_unique<TPlayObject>());
    players.back()->boRunRobots = robots ? 1 : 0;
  }
  size_t next = 0;
  for (auto _ : state) {
    players[next]->Run();
    next = (next + 1) % players.size();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_PlayerTurnBare(benchmark::State& state) { turns(state, false); }
void BM_PlayerTurnWithRobots(benchmark::State& state) { turns(state, true); }

uint64_t g_reads_while_cached = 0;

void making(benchmark::State& state, bool cached) {
  RobotWorld world;
  { TPlayObject first; }  // the files read once
  const uint64_t reads = RobotFileReads();
  for (auto _ : state) {
    for (int i = 0; i < kMade; ++i) {
      if (!cached) ClearRobotFileCache();
      TPlayObject player;
      benchmark::DoNotOptimize(player.PlayRobotManage);
    }
  }
  if (cached) g_reads_while_cached = RobotFileReads() - reads;
  state.SetItemsProcessed(state.iterations() * kMade);
}

void BM_MakePlayersReadingFiles(benchmark::State& state) { making(state, false); }
void BM_MakePlayersCached(benchmark::State& state) { making(state, true); }

BENCHMARK(BM_PlayerTurnBare)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_PlayerTurnWithRobots)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_MakePlayersReadingFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakePlayersCached)->Unit(benchmark::kMillisecond);

class RobotReporter : public FigureReporter {
public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double bare = time_of("BM_PlayerTurnBare"), with = time_of("BM_PlayerTurnWithRobots");
    if (bare > 0)
      std::printf("\nplayer turn with 10 robot entries: %.0f ns against %.0f ns bare = %.2f x; the check %.0f ns "
                  "(goal: at most 1000 ns)\n",
                  with, bare, with / bare, with - bare);
    const double read = time_of("BM_MakePlayersReadingFiles"), kept = time_of("BM_MakePlayersCached");
    if (kept > 0)
      std::printf("making %d players: %.2f ms with the parsed files kept against %.2f ms reading them = %.2f x; "
                  "files read while nothing changed: %llu (goal: 0)\n",
                  kMade, kept, read, kept / read, static_cast<unsigned long long>(g_reads_while_cached));
  }
};

}  // namespace

int main(int argc, char** argv) { return run_benchmarks<RobotReporter>(argc, argv); }
