// One attack exchange: a player and a monster hit each other on a map where 20 players watch.
// Each attack is resolved (target tests, hit roll, armour, item wear, damage), shown to the
// watchers, and its delayed struck notice is taken and broadcast on the struck actor's turn.
//
// Baseline of the same run: the bare broadcasts of the same exchange (two attack shows and two
// struck notices to the same watchers), the least an exchange can cost. Figures: attacks
// resolved a second, the broadcasts each attack delivers, and the exchange against the baseline.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "actors/animal_object.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "bench_arena.h"
#include "bench_main.h"

namespace {

constexpr int kWatchers = 20;
constexpr int64_t kTurn = 500;  // every delayed notice is due by then

void make_fighter(TBaseObject& actor) {
  actor.WAbility.DC = AbilityPair(5, 12);
  actor.WAbility.AC = AbilityPair(1, 3);
  actor.WAbility.MaxHP = 60000;
  actor.WAbility.HP = 60000;
  actor.btHitPoint = 40;  // every attack lands, so each shows its struck notice too
}

struct Arena {
  Arena() : guard(clock) {
    ResetConfigToDefaults();
    RandSeed(7);
    map.sMapName = "arena";
    map.AllocCells(60, 60);
    player.sCharName = "Hero";
    monster.sCharName = "Oma";
    monster.btRaceServer = RC_MONSTER;
    make_fighter(player);
    make_fighter(monster);
    put(&player, map, 30, 30);
    put(&monster, map, 31, 30);
    for (int i = 0; i < kWatchers; ++i) {
      auto w = std::make_unique<TPlayObject>();
      put(w.get(), map, 24 + i % 5 * 3, 24 + i / 5 * 4);
      watchers.push_back(std::move(w));
    }
  }

  // The watchers' queues are emptied; the count of what they had received. Every actor keeps
  // its cell entry fresh, as its turn would.
  int64_t collect() {
    int64_t n = 0;
    for (auto& w : watchers) {
      n += static_cast<int64_t>(w->MsgList.size());
      {
        ScopedLock lock(ProcessMsgLock);
        w->MsgList.clear();
      }
      map.VerifyMapTime(w->nCurrX, w->nCurrY, w.get());
    }
    map.VerifyMapTime(player.nCurrX, player.nCurrY, &player);
    map.VerifyMapTime(monster.nCurrX, monster.nCurrY, &monster);
    return n;
  }

  // The struck actor's turn: its due messages handled.
  static void take_turn(TBaseObject& actor) {
    TProcessMessage msg;
    while (actor.TakeMessage(msg)) actor.Operate(msg);
  }

  FakeClock clock;
  ScopedClock guard;
  TEnvirnoment map;
  TPlayObject player;
  TAnimalObject monster;
  std::vector<std::unique_ptr<TPlayObject>> watchers;
};

void BM_BareBroadcasts(benchmark::State& state) {
  Arena a;
  int64_t broadcasts = 0;
  for (auto _ : state) {
    a.player.SendRefMsg(RM_HIT, 2, a.player.nCurrX, a.player.nCurrY, 0, "");
    a.monster.SendRefMsg(RM_STRUCK, 8, 100, 200, 0, "");
    a.monster.SendRefMsg(RM_HIT, 6, a.monster.nCurrX, a.monster.nCurrY, 0, "");
    a.player.SendRefMsg(RM_STRUCK, 8, 100, 200, 0, "");
    a.clock.advance(kTurn);
    broadcasts += a.collect();
    {
      ScopedLock lock(ProcessMsgLock);
      a.player.MsgList.clear();
    }
  }
  state.SetItemsProcessed(state.iterations() * 2);
  state.counters["broadcasts_per_attack"] = static_cast<double>(broadcasts) / (state.iterations() * 2.0);
}

void BM_AttackExchange(benchmark::State& state) {
  Arena a;
  int64_t broadcasts = 0;
  for (auto _ : state) {
    a.player.AttackDir(&a.monster, 0, 2);
    a.monster.AttackDir(&a.player, 0, 6);
    a.clock.advance(kTurn);
    Arena::take_turn(a.player);
    Arena::take_turn(a.monster);
    broadcasts += a.collect();
    a.player.WAbility.HP = a.monster.WAbility.HP = 60000;
  }
  state.SetItemsProcessed(state.iterations() * 2);
  state.counters["broadcasts_per_attack"] = static_cast<double>(broadcasts) / (state.iterations() * 2.0);
}

BENCHMARK(BM_BareBroadcasts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AttackExchange)->Unit(benchmark::kMicrosecond);

class CombatReporter : public FigureReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    FigureReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      auto it = r.counters.find("broadcasts_per_attack");
      if (it != r.counters.end()) per_attack_[r.benchmark_name()] = it->second;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (time_of("BM_BareBroadcasts") <= 0) return;
    std::printf("\none attack exchange with %d watchers: %.0f attacks resolved a second (%.3f us an exchange)\n",
                kWatchers, rate_of("BM_AttackExchange"), time_of("BM_AttackExchange"));
    std::printf("broadcasts delivered per attack: %.1f (the bare broadcasts: %.1f)\n",
                per_attack_["BM_AttackExchange"], per_attack_["BM_BareBroadcasts"]);
    std::printf("the exchange costs %.2f x its bare broadcasts\n",
                time_of("BM_AttackExchange") / time_of("BM_BareBroadcasts"));
  }

private:
  std::map<std::string, double> per_attack_;
};

}  // namespace

int main(int argc, char** argv) { return run_benchmarks<CombatReporter>(argc, argv); }
