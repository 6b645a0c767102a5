// A mass exit: 1,000 players of a town leave in one pass, as when their gate drops. Each ghost
// is taken out of the registry, leaves its cell (its neighbours are told), goes to the closed
// list, is saved (its record filled and queued for the database thread) and its session closed.
//
// Baseline of the same run: one ghost's save fill alone (preparing its data, filling the record
// of a player with a full bag, magics and storage, handing it to the save queue). The
// figures: the pass, the pass per ghost, and that against the save fill.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench_main.h"
#include "engine/user_engine.h"
#include "links/db_socket.h"
#include "links/front_engine.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"

namespace {

constexpr int kPlayers = 1000;
constexpr int kMapSide = 200;
constexpr int kSpacing = 4;  // players stand in a grid, each seeing a few neighbours

// A player as a save finds it: a full bag and storage, twenty magics, every slot worn.
TPlayObject* make_player(int i) {
  auto* p = new TPlayObject;
  p->sCharName = "Player" + std::to_string(i);
  p->sAccount = "acc" + std::to_string(i);
  p->nSelectID = i + 2;
  p->Ability.Level = 40;
  p->Ability.HP = p->WAbility.HP = 300;
  for (int s = 0; s < kUseItemCount; ++s) p->UseItems[s] = TUserItem{1000 * i + s, 1, 100, 100, {}};
  for (int b = 0; b < 46; ++b) p->ItemList.Add(new TUserItem{100000 + b, 2, 50, 50, {}});
  for (int b = 0; b < 46; ++b) p->StorageItemList.Add(new TUserItem{200000 + b, 3, 50, 50, {}});
  for (int m = 0; m < 20; ++m) {
    auto* magic = new TUserMagic;
    magic->wMagIdx = static_cast<uint16_t>(m + 1);
    magic->btLevel = 3;
    p->MagicList.Add(magic);
  }
  return p;
}

struct Town {
  Town() {
    ResetConfigToDefaults();
    set_clock(&clock);
    map.sMapName = "town";
    map.AllocCells(kMapSide, kMapSide);
    UserEngine = new TUserEngine;
    new_front();
  }
  ~Town() {
    free_closed();
    delete UserEngine;
    UserEngine = nullptr;
    FrontEngine = nullptr;
    front.reset();
    set_clock(nullptr);
    ClearLogQueues();
  }
  // An empty save queue.
  void new_front() {
    FrontEngine = nullptr;
    front = std::make_unique<TFrontEngine>(db_socket, loop);
    FrontEngine = front.get();
  }
  // The town full of players whose gate just dropped.
  void fill_with_ghosts() {
    const int per_row = kMapSide / kSpacing;
    for (int i = 0; i < kPlayers; ++i) {
      TPlayObject* p = make_player(i);
      p->PEnvir = &map;
      p->sMapName = "town";
      p->nCurrX = 2 + (i % per_row) * kSpacing;
      p->nCurrY = 2 + (i / per_row) * kSpacing;
      map.AddToMap(p->nCurrX, p->nCurrY, p);
      p->boNoticeConfirmed = 1;
      p->boLogonDone = 1;
      p->dwRunTick = 0;
      p->MakeGhost();
      UserEngine->PlayObjectList.AddObject(p->sCharName.str(), p);
    }
  }
  void free_closed() {
    if (!UserEngine) return;
    for (int i = 0; i < UserEngine->ClosedPlayerList.Count(); ++i) delete UserEngine->ClosedPlayerList[i];
    UserEngine->ClosedPlayerList.Clear();
  }

  FakeClock clock;  // stands still: the whole exit fits in one pass whatever it costs
  EventLoop loop;
  TDBSocket db_socket{loop};
  std::unique_ptr<TFrontEngine> front;
  TEnvirnoment map;
};

// After the first, each save takes the place of the one still pending, as a character saved
// twice before the database thread comes to it.
void BM_SaveFill(benchmark::State& state) {
  Town town;
  std::unique_ptr<TPlayObject> p(make_player(1));
  for (auto _ : state) {
    p->PrepareSaveData();
    UserEngine->SavePlayerRecord(p.get());
  }
  if (FrontEngine->SaveQueueCount() != 1) state.SkipWithError("the saves did not replace each other");
}

void BM_MassExit(benchmark::State& state) {
  Town town;
  for (auto _ : state) {
    state.PauseTiming();
    town.fill_with_ghosts();
    state.ResumeTiming();
    UserEngine->ProcessHumans();
    state.PauseTiming();
    if (UserEngine->PlayObjectList.Count() != 0 || UserEngine->ClosedPlayerList.Count() != kPlayers ||
        FrontEngine->SaveQueueCount() != kPlayers)
      state.SkipWithError("the pass did not take every ghost out and save it");
    town.free_closed();
    town.new_front();
    ClearLogQueues();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_SaveFill);
BENCHMARK(BM_MassExit)->Unit(benchmark::kMillisecond);

class ExitReporter : public FigureReporter {
public:
  void Finalize() override {
    FigureReporter::Finalize();
    const double fill_ns = time_of("BM_SaveFill"), pass_ms = time_of("BM_MassExit");
    if (fill_ns <= 0 || pass_ms <= 0) return;
    const double per_ghost_ns = pass_ms * 1e6 / kPlayers;
    std::printf("\nmass exit of %d players in one pass: %.2f ms (HumLimit %d ms); %.0f ns a ghost = %.2f x its save "
                "fill alone (%.0f ns)\n",
                kPlayers, pass_ms, 30, per_ghost_ns, per_ghost_ns / fill_ns, fill_ns);
  }
};

}  // namespace

int main(int argc, char** argv) { return run_benchmarks<ExitReporter>(argc, argv); }
