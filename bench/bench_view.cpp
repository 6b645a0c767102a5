// The view refresh: one player with view range 12 in a crowd of 0, 50 and 200 actors, and
// 10,000 monsters with view range 6 spread over a 1000 x 1000 map.
//
// Baselines of the same run: a bare walk over the same cells that only counts the actor entries
// it meets (the least a refresh can do). Figures: cells visited a second by each refresh, and
// the crowd cost, the refresh in a crowd of 200 against the refresh with nobody around.
// Goal: the crowd of 200 costs at most 3 times the empty refresh.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "actors/animal_object.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "bench_main.h"

namespace {

constexpr int kPlayerRange = 12;
constexpr int kMonsterRange = 6;

// The least a refresh does: the square's cells on the map, and the actor entries on them.
int64_t bare_walk(const TEnvirnoment& map, int cx, int cy, int range) {
  const CellGrid& grid = map.grid();
  int64_t found = 0;
  const int x0 = std::max(0, cx - range), x1 = std::min(grid.width() - 1, cx + range);
  const int y0 = std::max(0, cy - range), y1 = std::min(grid.height() - 1, cy + range);
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y)
      if (const TCellObjectList* list = grid.objects(x, y))
        for (const TCellObject& o : *list) found += o.btKind == OS_MOVINGOBJECT;
  return found;
}

int64_t cells_of(const TEnvirnoment& map, int cx, int cy, int range) {
  const int w = std::min(map.nWidth - 1, cx + range) - std::max(0, cx - range) + 1;
  const int h = std::min(map.nHeight - 1, cy + range) - std::max(0, cy - range) + 1;
  return static_cast<int64_t>(w) * h;
}

void put(TBaseObject* actor, TEnvirnoment& map, int x, int y) {
  actor->PEnvir = &map;
  actor->nCurrX = x;
  actor->nCurrY = y;
  map.AddToMap(x, y, actor);
}

// One player in a town square with a crowd standing on distinct cells of its view.
struct Crowd {
  explicit Crowd(int count) : guard(clock) {
    ResetConfigToDefaults();
    map.sMapName = "town";
    map.AllocCells(200, 200);
    viewer.nViewRange = kPlayerRange;
    put(&viewer, map, 100, 100);
    const int side = 2 * kPlayerRange + 1;
    for (int i = 0; i < count; ++i) {
      // A spread that does not repeat a cell: 7 is prime to the side of the square.
      const int cell = (i * 7 + 1) % (side * side);
      auto actor = std::make_unique<TAnimalObject>();
      put(actor.get(), map, 100 - kPlayerRange + cell % side, 100 - kPlayerRange + cell / side);
      crowd.push_back(std::move(actor));
    }
    viewer.SearchViewRange();  // the crowd is known: the measured refreshes find everyone again
  }
  FakeClock clock;
  ScopedClock guard;
  TEnvirnoment map;
  TPlayObject viewer;
  std::vector<std::unique_ptr<TAnimalObject>> crowd;
};

void BM_CrowdBareWalk(benchmark::State& state) {
  Crowd c(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(bare_walk(c.map, 100, 100, kPlayerRange));
  state.SetItemsProcessed(state.iterations() * cells_of(c.map, 100, 100, kPlayerRange));
}

void BM_CrowdRefresh(benchmark::State& state) {
  Crowd c(static_cast<int>(state.range(0)));
  for (auto _ : state) c.viewer.SearchViewRange();
  // The viewer sees itself with the crowd.
  if (c.viewer.VisbleActors.size() != c.crowd.size() + 1) state.SkipWithError("the refresh missed somebody");
  state.SetItemsProcessed(state.iterations() * cells_of(c.map, 100, 100, kPlayerRange));
}

// 10,000 monsters spread evenly over a large map, nobody else around.
struct Field {
  Field() : guard(clock) {
    ResetConfigToDefaults();
    map.sMapName = "field";
    map.AllocCells(1000, 1000);
    for (int i = 0; i < 10000; ++i) {
      auto m = std::make_unique<TAnimalObject>();
      m->nViewRange = kMonsterRange;
      put(m.get(), map, static_cast<int>((static_cast<int64_t>(i) * 7919) % 1000),
          static_cast<int>((static_cast<int64_t>(i) * 104729 / 1000) % 1000));
      cells += cells_of(map, m->nCurrX, m->nCurrY, kMonsterRange);
      monsters.push_back(std::move(m));
    }
  }
  FakeClock clock;
  ScopedClock guard;
  TEnvirnoment map;
  std::vector<std::unique_ptr<TAnimalObject>> monsters;
  int64_t cells = 0;
};

void BM_FieldBareWalk(benchmark::State& state) {
  Field f;
  for (auto _ : state)
    for (const auto& m : f.monsters) benchmark::DoNotOptimize(bare_walk(f.map, m->nCurrX, m->nCurrY, kMonsterRange));
  state.SetItemsProcessed(state.iterations() * f.cells);
}

void BM_FieldRefresh(benchmark::State& state) {
  Field f;
  for (auto _ : state)
    for (const auto& m : f.monsters) m->SearchViewRange();
  state.SetItemsProcessed(state.iterations() * f.cells);
}

BENCHMARK(BM_CrowdBareWalk)->Arg(0)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdRefresh)->Arg(0)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FieldBareWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldRefresh)->Unit(benchmark::kMillisecond);

// Prints the figures after the usual table.
class ViewReporter : public FigureReporter {
public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n");
    for (const char* n : {"0", "50", "200"}) {
      const std::string refresh = std::string("BM_CrowdRefresh/") + n, walk = std::string("BM_CrowdBareWalk/") + n;
      if (time_of(walk) > 0)
        std::printf("player refresh, crowd of %3s: %.2f M cell visits/s (%.3f us) = %.2f x the bare walk\n", n,
                    rate_of(refresh) / 1e6, time_of(refresh), time_of(refresh) / time_of(walk));
    }
    if (time_of("BM_CrowdRefresh/0") > 0)
      std::printf("crowd cost, 200 against 0: %.2f x (goal: at most 3)\n",
                  time_of("BM_CrowdRefresh/200") / time_of("BM_CrowdRefresh/0"));
    if (time_of("BM_FieldBareWalk") > 0)
      std::printf("10,000 monsters, view range 6: %.2f M cell visits/s (%.3f ms a round) = %.2f x the bare walk\n",
                  rate_of("BM_FieldRefresh") / 1e6, time_of("BM_FieldRefresh"),
                  time_of("BM_FieldRefresh") / time_of("BM_FieldBareWalk"));
  }
};

}  // namespace

int main(int argc, char** argv) { return run_benchmarks<ViewReporter>(argc, argv); }
