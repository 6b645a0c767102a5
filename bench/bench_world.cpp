// The world pass over idle monsters spread over a large map, from 5,000 to 50,000 of them; the
// pass over 10,000 busy monsters, each beside a player it sees and targets, regenerating, poisoned,
// counting down a timed status and carrying a buff, so that every one takes its whole turn; and a
// broadcast to 100 players around the sender.
//
// Baselines of the same run: for the idle pass, a walk over the same actors that only tests and
// stamps each one's run tick through a virtual call (the least a pass can do); for the busy pass,
// the idle pass over as many monsters; for the broadcast, the same 100 messages queued to the
// receivers directly.
// Goals: a pass over 50,000 idle actors well inside the 30 ms monster budget, growing linearly;
// a busy pass over 10,000 monsters inside that budget too (a few microseconds a turn); at least 5
// million queued receiver messages a second.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "actors/animal_object.h"
#include "bench_main.h"
#include "idle_world.h"
#include "engine/user_engine.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"

namespace {

// The idle world with a stand-in player beside each monster, which the monster sees and targets,
// and a monster that has HP to regain, poison and a timed status running and a buff.
struct BusyWorld : IdleWorld {
  explicit BusyWorld(int count) : IdleWorld(count) {
    for (TBaseObject* m : actors) {
      auto p = std::make_unique<TAnimalObject>();
      p->btRaceServer = RC_PLAYOBJECT;
      p->PEnvir = &map;
      p->nCurrX = m->nCurrX + 1 < kMapSide ? m->nCurrX + 1 : m->nCurrX - 1;
      p->nCurrY = m->nCurrY;
      map.AddToMap(p->nCurrX, p->nCurrY, p.get());
      m->WAbility.Level = 20;
      m->WAbility.MaxHP = 60000;
      m->WAbility.HP = 100;
      m->WAbility.MaxMP = 100;
      m->WAbility.MP = 100;
      m->wStatusTimeArr[0] = 50000;  // poison
      m->btGreenPoisoningPoint = 1;
      m->wStatusTimeArr[9] = 50000;  // the armour effect
      m->wStatusArrValue[0] = 2;     // a damage buff
      m->dwStatusArrTimeOutTick[0] = INT64_MAX;
      m->TargetCret = p.get();
      m->dwSearchTick = 0;  // the first pass already finds the player in view
      players.push_back(std::move(p));
    }
  }
  ~BusyWorld() {
    for (auto& p : players) map.DeleteFromMap(p->nCurrX, p->nCurrY, p.get());
  }
  // Every monster's turn comes due again, with its target still freshly chosen; the stand-ins,
  // which take no turns of their own, keep their cell entries fresh as a player's turn would.
  void next_busy_turn() {
    next_turn();
    const int64_t now = GetTickCount();
    for (TBaseObject* m : actors) m->dwTargetFocusTick = now;
    if (now - players_verified > 30000) {
      players_verified = now;
      for (auto& p : players) map.VerifyMapTime(p->nCurrX, p->nCurrY, p.get());
    }
  }
  int64_t players_verified = 0;

  std::vector<std::unique_ptr<TAnimalObject>> players;
};

// The least a pass can do: test and stamp each actor's run tick and make one virtual call.
void BM_WalkBaseline(benchmark::State& state) {
  IdleWorld world(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    world.next_turn();
    state.ResumeTiming();
    const int64_t now = GetTickCount();
    for (const auto& gen : UserEngine->MonGenInfoList) {
      for (int i = 0; i < gen->MonList.Count(); ++i) {
        TBaseObject* m = gen->MonList[i];
        if (!m->boGhost && now - m->dwRunTick > m->nRunTime) {
          m->dwRunTick = now;
          benchmark::DoNotOptimize(m->InOfflinePlay());
        }
      }
    }
    benchmark::ClobberMemory();
  }
  state.counters["time_per_actor"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}

void BM_WorldPass(benchmark::State& state) {
  IdleWorld world(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    world.next_turn();
    state.ResumeTiming();
    UserEngine->ProcessData();
  }
  if (UserEngine->MonstersLastRound != state.range(0)) state.SkipWithError("the pass did not visit every monster");
  state.counters["time_per_actor"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}

void BM_WorldPassBusy(benchmark::State& state) {
  BusyWorld world(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    world.next_busy_turn();
    state.ResumeTiming();
    UserEngine->ProcessData();
  }
  if (UserEngine->MonstersLastRound != state.range(0)) state.SkipWithError("the pass did not visit every monster");
  const TBaseObject* m = world.actors.front();
  if (!m->boSeesPlayer || m->TargetCret.get() == nullptr || m->wStatusTimeArr[9] >= 50000)
    state.SkipWithError("the monsters did not take their whole turns");
  state.counters["time_per_actor"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}

// Heap taken by the idle monsters and their cell entries, per actor.
void BM_BytesPerIdleActor(benchmark::State& state) {
  double bytes = 0;
  for (auto _ : state) {
    malloc_trim(0);
    const size_t before = mallinfo2().uordblks;
    {
      IdleWorld world(static_cast<int>(state.range(0)));
      world.next_turn();
      UserEngine->ProcessData();
      bytes = static_cast<double>(mallinfo2().uordblks - before);
    }
  }
  state.counters["heap_B_per_actor"] = bytes / static_cast<double>(state.range(0));
}

// One sender with 100 players within 10 cells on a map.
struct Crowd {
  Crowd() {
    ResetConfigToDefaults();
    map.sMapName = "town";
    map.AllocCells(200, 200);
    sender = std::make_unique<TPlayObject>();
    put(sender.get(), 100, 100);
    for (int i = 0; i < 100; ++i) {
      receivers.push_back(std::make_unique<TPlayObject>());
      put(receivers.back().get(), 95 + i % 10, 95 + i / 10);
    }
    receivers.erase(receivers.begin());  // the sender itself stands among them
  }
  void put(TBaseObject* a, int x, int y) {
    a->PEnvir = &map;
    a->nCurrX = x;
    a->nCurrY = y;
    map.AddToMap(x, y, a);
  }
  void clear_queues() {
    ScopedLock lock(ProcessMsgLock);
    sender->MsgList.clear();
    for (auto& r : receivers) r->MsgList.clear();
  }
  TEnvirnoment map;
  std::unique_ptr<TPlayObject> sender;
  std::vector<std::unique_ptr<TPlayObject>> receivers;
};

constexpr int kBurst = 64;  // broadcasts between two queue clears

void BM_DirectSendBaseline(benchmark::State& state) {
  Crowd crowd;
  for (auto _ : state) {
    for (int b = 0; b < kBurst; ++b) {
      crowd.sender->SendMsg(crowd.sender.get(), RM_TURN, 4, 100, 100, 0, "");
      for (auto& r : crowd.receivers) r->SendMsg(crowd.sender.get(), RM_TURN, 4, 100, 100, 0, "");
    }
    state.PauseTiming();
    crowd.clear_queues();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kBurst * 100);
}

void BM_SendRefMsg100(benchmark::State& state) {
  Crowd crowd;
  for (auto _ : state) {
    for (int b = 0; b < kBurst; ++b) crowd.sender->SendRefMsg(RM_TURN, 4, 100, 100, 0, "");
    state.PauseTiming();
    if (crowd.receivers.back()->MsgCount() != kBurst) state.SkipWithError("a receiver missed a broadcast");
    crowd.clear_queues();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kBurst * 100);
}

// Every broadcast rebuilding its receivers by scanning the 25 x 25 cells around the sender.
void BM_SendRefMsg100Rebuild(benchmark::State& state) {
  Crowd crowd;
  for (auto _ : state) {
    for (int b = 0; b < kBurst; ++b) {
      crowd.sender->dwMsgTargetListTick = 0;
      crowd.sender->SendRefMsg(RM_TURN, 4, 100, 100, 0, "");
    }
    state.PauseTiming();
    crowd.clear_queues();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kBurst * 100);
}

BENCHMARK(BM_WalkBaseline)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldPass)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldPassBusy)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BytesPerIdleActor)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectSendBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SendRefMsg100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SendRefMsg100Rebuild)->Unit(benchmark::kMicrosecond);

// Prints the figures as ratios to their baselines, after the usual table.
class RatioReporter : public FigureReporter {
public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double base5 = time_of("BM_WalkBaseline/5000"), base50 = time_of("BM_WalkBaseline/50000");
    const double pass5 = time_of("BM_WorldPass/5000"), pass50 = time_of("BM_WorldPass/50000");
    if (base5 > 0 && base50 > 0)
      std::printf("\nworld pass, 5,000 idle monsters: %.3f ms = %.2f x the bare walk; 50,000: %.3f ms = %.2f x the bare "
                  "walk; growth 5,000 -> 50,000: %.2f x for 10 x the actors\n",
                  pass5, pass5 / base5, pass50, pass50 / base50, pass50 / pass5);
    const double idle10 = time_of("BM_WorldPass/10000"), busy10 = time_of("BM_WorldPassBusy/10000");
    if (idle10 > 0 && busy10 > 0)
      std::printf("world pass, 10,000 busy monsters: %.3f ms = %.2f x the idle pass of as many (%.3f ms); "
                  "%.2f us per actor turn\n",
                  busy10, busy10 / idle10, idle10, busy10 * 1000.0 / 10000.0);
    const double direct = rate_of("BM_DirectSendBaseline"), cached = rate_of("BM_SendRefMsg100"),
                 rebuild = rate_of("BM_SendRefMsg100Rebuild");
    if (direct > 0)
      std::printf("broadcast to 100 receivers: %.2f M messages/s = %.2f x queuing them directly (%.2f M/s); "
                  "rebuilding every time: %.2f M/s\n",
                  cached / 1e6, cached / direct, direct / 1e6, rebuild / 1e6);
  }
};

}  // namespace

int main(int argc, char** argv) { return run_benchmarks<RatioReporter>(argc, argv); }
