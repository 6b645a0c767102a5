// A fresh world of 100,000 monsters made by their generation points across ten maps: the time to
// generate them (table fill, drops, placement on a free cell), and the world pass over all of
// them with the regeneration check, against the idle pass of the world-engine benchmark over as
// many plain actors on one map (the baseline, run in the same process).
// Goals: generating well under 10 us a monster; the pass over generated monsters within twice
// the idle pass.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench_main.h"
#include "creature_world.h"
#include "creatures/creature_classes.h"
#include "data/game_data.h"
#include "engine/user_engine.h"
#include "idle_world.h"
#include "maps/map_manager.h"
#include "platform/clock.h"
#include "shared/config.h"
#include "shared/world_lookups.h"

namespace {

constexpr int kMonsters = 100000;
constexpr int kMaps = 10;
constexpr int kMapSize = 300;
constexpr int kPointsPerMap = 50;
constexpr int kPerPoint = kMonsters / (kMaps * kPointsPerMap);

// Ten maps with fifty generation points each, nothing made yet.
struct GeneratedWorld : CreatureWorld {
  GeneratedWorld() {
    TStdItem meat;
    meat.Name = "Meat";
    meat.StdMode = 40;
    meat.DuraMax = 1000;
    GameData->ReplaceStdItems({meat});
    TMonInfo deer;
    deer.sName = "Deer";
    deer.btRace = 80;
    deer.wHP = 30;
    deer.wWalkSpeed = 1000;
    deer.wAttackSpeed = 1500;
    deer.ItemList = {TMonItem{0, 3, "Meat", 1}};
    GameData->ReplaceMonsters({deer});
    UserEngine = new TUserEngine;
    for (int m = 0; m < kMaps; ++m) {
      auto* envir = new TEnvirnoment;
      envir->sMapName = "map" + std::to_string(m);
      envir->AllocCells(kMapSize, kMapSize);
      MapManager->Add(envir);
      for (int p = 0; p < kPointsPerMap; ++p) {
        auto gen = std::make_unique<TMonGenInfo>();
        gen->sMapName = envir->sMapName;
        gen->Envir = envir;
        gen->sMonName = "Deer";
        gen->nRace = 80;
        gen->nCount = kPerPoint;
        gen->dwZenTime = 60000;
        gen->nRange = 30;
        gen->nX = 35 + (p % 8) * 33;
        gen->nY = 35 + (p / 8) * 33;
        UserEngine->MonGenInfoList.push_back(std::move(gen));
      }
    }
    UserEngine->MonGenInfoList.push_back(std::make_unique<TMonGenInfo>());
  }
  // Every point spawns its monsters; the number made.
  int generate() {
    int made = 0;
    for (const auto& gen : UserEngine->MonGenInfoList) {
      UserEngine->RegenMonsters(gen.get(), gen->nCount);
      gen->dwStartTick = GetTickCount();
      made += gen->MonList.Count();
    }
    return made;
  }
  void next_turn() { clock.advance(251); }
};

void BM_GenerateMonsters(benchmark::State& state) {
  int made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<GeneratedWorld>();
    state.ResumeTiming();
    made = world->generate();
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  if (made != kMonsters) state.SkipWithError("not every monster found a cell");
  state.counters["monsters"] = made;
  state.counters["time_per_monster"] =
      benchmark::Counter(kMonsters, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The world pass over every monster, each iteration one pass with the world's turn moved on
// untimed.
template <typename World>
void time_passes(benchmark::State& state, World& world) {
  for (auto _ : state) {
    state.PauseTiming();
    world.next_turn();
    state.ResumeTiming();
    UserEngine->ProcessData();
  }
  if (UserEngine->MonstersLastRound != kMonsters) state.SkipWithError("the pass did not visit every monster");
  state.counters["time_per_actor"] =
      benchmark::Counter(kMonsters, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_GeneratedWorldPass(benchmark::State& state) {
  GeneratedWorld world;
  if (world.generate() != kMonsters) state.SkipWithError("not every monster found a cell");
  time_passes(state, world);
}

void BM_IdlePassBaseline(benchmark::State& state) {
  IdleWorld world(kMonsters);
  time_passes(state, world);
}

BENCHMARK(BM_GenerateMonsters)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdlePassBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneratedWorldPass)->Unit(benchmark::kMillisecond);

class RatioReporter : public FigureReporter {
public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double generate = time_of("BM_GenerateMonsters/iterations:3");
    const double idle = time_of("BM_IdlePassBaseline"), pass = time_of("BM_GeneratedWorldPass");
    if (generate > 0)
      std::printf("\ngenerating 100,000 monsters on 10 maps: %.1f ms = %.2f us a monster\n", generate,
                  generate * 1000.0 / kMonsters);
    if (idle > 0 && pass > 0)
      std::printf("world pass with the 100,000 generated monsters: %.3f ms = %.2f x the idle pass over as many "
                  "actors (%.3f ms)\n",
                  pass, pass / idle, idle);
  }
};

}  // namespace

int main(int argc, char** argv) { return run_benchmarks<RatioReporter>(argc, argv); }
