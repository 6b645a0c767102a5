// One player's turn with a full queue of notices: a battle seen by the player, 200 and 1000
// notices of the kinds a crowd sends (steps, runs, hits, struck, HP, lines, names, looks,
// statuses, disappearances), each turned into its client message and framed for the gate.
//
// Baseline of the same run: the same notices queued and taken off the queue without being
// handled (the least a turn does with them). Figures: the time of a turn, the notices
// translated a second, and the turn against the bare queue.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "actors/animal_object.h"
#include "gate/run_socket_stub.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "bench_arena.h"
#include "bench_main.h"

namespace {

// A gate link that takes every frame and counts it.
class SinkRunSocket : public RunSocketStub {
public:
  bool QueueGateBuffer(int, std::string Block) override {
    bytes += static_cast<int64_t>(Block.size());
    ++frames;
    return true;
  }
  int64_t frames = 0;
  int64_t bytes = 0;
};

struct Notice {
  uint16_t ident;
  bool with_text;
};
// What a player in a fight of a crowd hears of it, in the proportions of a busy square.
constexpr Notice kMix[] = {
    {10002, false}, {10002, false}, {10003, false}, {10004, false}, {10020, false}, {10052, false},
    {10030, true},  {10043, true},  {10116, false}, {10139, false}, {10001, true},  {10022, false},
};

struct Battle {
  Battle() : guard(clock) {
    ResetConfigToDefaults();
    RunSocket = &sink;
    map.sMapName = "field";
    map.AllocCells(100, 100);
    put(&player, map, 50, 50);
    player.sCharName = "Watcher";
    for (int i = 0; i < 20; ++i) {
      auto m = std::make_unique<TAnimalObject>();
      m->btRaceServer = RC_MONSTER;
      m->sCharName = "Deer";
      m->WAbility.HP = m->WAbility.MaxHP = 100;
      put(m.get(), map, 45 + i % 10, 45 + i / 10);
      crowd.push_back(std::move(m));
    }
  }
  ~Battle() { RunSocket = nullptr; }

  void queue(int count) {
    for (int i = 0; i < count; ++i) {
      const Notice& n = kMix[static_cast<size_t>(i) % std::size(kMix)];
      const TAnimalObject& from = *crowd[static_cast<size_t>(i) % crowd.size()];
      player.SendMsg(&from, n.ident, 3, from.nCurrX, from.nCurrY, ActorParam(&from), n.with_text ? "Deer/hello" : "");
    }
  }

  FakeClock clock;
  ScopedClock guard;
  SinkRunSocket sink;
  TEnvirnoment map;
  TPlayObject player;
  std::vector<std::unique_ptr<TAnimalObject>> crowd;
};

void BM_QueueBare(benchmark::State& state) {
  Battle b;
  const int count = static_cast<int>(state.range(0));
  TProcessMessage m;
  for (auto _ : state) {
    b.queue(count);
    while (b.player.TakeMessage(m)) benchmark::DoNotOptimize(m.wIdent);
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_PlayerTurn(benchmark::State& state) {
  Battle b;
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    b.queue(count);
    b.player.Run();
  }
  if (b.player.MsgCount() != 0) state.SkipWithError("the turn left notices in the queue");
  if (b.sink.frames == 0) state.SkipWithError("nothing reached the gate");
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["frames_per_turn"] = static_cast<double>(b.sink.frames) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_QueueBare)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayerTurn)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

class DispatchReporter : public FigureReporter {
public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n");
    for (const char* n : {"200", "1000"}) {
      const std::string turn = std::string("BM_PlayerTurn/") + n, bare = std::string("BM_QueueBare/") + n;
      if (time_of(turn) > 0 && time_of(bare) > 0)
        std::printf("a turn with %4s notices: %.1f us, %.2f M notices translated/s = %.2f x the bare queue\n", n,
                    time_of(turn), rate_of(turn) / 1e6, time_of(turn) / time_of(bare));
    }
  }
};

}  // namespace

int main(int argc, char** argv) { return run_benchmarks<DispatchReporter>(argc, argv); }
