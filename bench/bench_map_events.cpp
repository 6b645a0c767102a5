// A player's walk request with the map events on: a player steps back and forth on a map while
// 1,000 walk events lie on other maps (and one on its own map, elsewhere), through the request's
// whole handling.
//
// Baseline of the same run: the same walk with the map events off. Figure: the walk with the
// events on against the walk with them off. Goal: at most 1.5 times.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "actors/actor_messages.h"
#include "maps/envirnoment.h"
#include "maps/map_trigger_files.h"
#include "platform/clock.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "bench_main.h"

namespace {

constexpr int kOtherMapEvents = 1000;

struct Walker {
  explicit Walker(bool events_on) : guard(clock) {
    ResetConfigToDefaults();
    Config.boStartMapEvent = events_on;
    map.sMapName = "D001";
    map.AllocCells(100, 100);
    player.PEnvir = &map;
    player.sMapName = map.sMapName;
    player.nCurrX = 50;
    player.nCurrY = 50;
    player.WAbility.HP = player.WAbility.MaxHP = 100;
    map.AddToMap(50, 50, &player);
    // Map names of the same length as the walker's, so that none is told apart by its length.
    char name[8];
    for (int i = 0; i < kOtherMapEvents; ++i) {
      std::snprintf(name, sizeof name, "F%03d", i);
      add_event(name, 50, 50);
    }
    add_event("D001", 10, 10);
  }
  ~Walker() {
    map.DeleteFromMap(player.nCurrX, player.nCurrY, &player);
    FreeMapEventLists();
  }
  static void add_event(const char* map_name, int x, int y) {
    auto* e = new TMapEventInfo;
    e->sMapName = map_name;
    e->nX = x;
    e->nY = y;
    e->nRange = 2;
    e->sItemName = "*";
    e->nEventType = 4;
    e->nCommandType = 1;
    e->sCommand = "@walk";
    AddMapEvent(e);
  }
  // One step of the client's walk request, as a re-queued copy (past its speed rules).
  void step() {
    const int32_t x = player.nCurrX == 50 ? 51 : 50;
    TProcessMessage m;
    m.wIdent = CM_WALK;
    m.nParam1 = x;
    m.nParam2 = 50;
    m.boFromClient = 1;
    m.boDelayed = 1;
    m.Sender = player.Ident();
    player.Operate(m);
    TProcessMessage notice;
    while (player.TakeMessage(notice)) {}
  }
  FakeClock clock;
  ScopedClock guard;
  TEnvirnoment map;
  TPlayObject player;
};

void walk(benchmark::State& state, bool events_on) {
  Walker w(events_on);
  for (auto _ : state) w.step();
  if (w.player.nCurrY != 50) state.SkipWithError("the walk went astray");
  state.SetItemsProcessed(state.iterations());
}

void BM_WalkEventsOff(benchmark::State& state) { walk(state, false); }
void BM_WalkEventsOn(benchmark::State& state) { walk(state, true); }

BENCHMARK(BM_WalkEventsOff)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_WalkEventsOn)->Unit(benchmark::kNanosecond);

class MapEventReporter : public FigureReporter {
public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (time_of("BM_WalkEventsOff") > 0)
      std::printf("\nwalk with %d walk events on other maps: %.0f ns against %.0f ns without map events = %.2f x "
                  "(goal: at most 1.5)\n",
                  kOtherMapEvents, time_of("BM_WalkEventsOn"), time_of("BM_WalkEventsOff"),
                  time_of("BM_WalkEventsOn") / time_of("BM_WalkEventsOff"));
  }
};

}  // namespace

int main(int argc, char** argv) { return run_benchmarks<MapEventReporter>(argc, argv); }
