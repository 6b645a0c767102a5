// Casting against fighting: a player casts a bolt at one monster and an area spell over 30, each
// through the actor's DoSpell (the MP paid, the cast shown, the dispatch, the effect shown) and
// followed by the turns that land the hits (the caster's delayed strike, every target taking its
// magic hit and showing it struck).
//
// Baseline of the same run: one melee attack of the same player on a monster (_Attack: the hit
// roll, the armour, the wear, the damage) with the struck monster's turn that shows it. Figures:
// each cast against one attack; the goal is an area cast over 30 targets costing at most as much
// as 30 attacks.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "actors/animal_object.h"
#include "bench_arena.h"
#include "bench_main.h"
#include "creatures/magic_manager.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/lock.h"
#include "platform/random.h"
#include "player/play_object.h"
#include "shared/config.h"

namespace {

constexpr int kAreaTargets = 30;
constexpr int64_t kTurn = 700;  // every delayed strike is due by then
constexpr uint16_t kFireball = 1;
constexpr uint16_t kExplosion = 23;

// The sample world's fire ball, at the top training level so that nothing changes between casts.
TMagic magic_row(uint16_t id) {
  TMagic m;
  m.MagId = id;
  m.Spell = 4;
  m.Power = 8;
  m.MaxPower = 16;
  m.DefSpell = 3;
  m.DefPower = 5;
  m.DefMaxPower = 8;
  m.EffectType = 1;
  m.Effect = 1;
  return m;
}

struct SpellArena {
  SpellArena() : guard(clock) {
    ResetConfigToDefaults();
    RandSeed(7);
    Config.nFireBoomRage = 3;  // a square of seven cells: room for the 30 targets
    MagicManager = new TMagicManager;
    map.sMapName = "arena";
    map.AllocCells(60, 60);
    caster.sCharName = "Mage";
    caster.nSoftVersionDateEx = 20080101;
    caster.btJob = 1;
    caster.Ability.Level = caster.WAbility.Level = 40;
    caster.WAbility.MC = AbilityPair(10, 20);
    caster.WAbility.DC = AbilityPair(5, 12);
    caster.btHitPoint = 40;
    caster.WAbility.MaxHP = caster.WAbility.HP = 60000;
    caster.WAbility.MaxMP = caster.WAbility.MP = 60000;
    put(&caster, map, 30, 30);
    for (const uint16_t id : {kFireball, kExplosion}) {
      rows.push_back(std::make_unique<TMagic>(magic_row(id)));
      auto* um = new TUserMagic;
      um->MagicInfo = rows.back().get();
      um->wMagIdx = id;
      um->btLevel = 3;
      caster.MagicList.Add(um);
    }
    make_monster(melee, 31, 30);
    for (int i = 0; i < kAreaTargets; ++i) {
      auto m = std::make_unique<TAnimalObject>();
      make_monster(*m, 33 + i % 6, 27 + i / 6);  // within three cells of (35, 29)
      area.push_back(std::move(m));
    }
  }
  ~SpellArena() {
    delete MagicManager;
    MagicManager = nullptr;
  }

  void make_monster(TAnimalObject& m, int x, int y) {
    m.btRaceServer = RC_MONSTER;
    m.sCharName = "Oma";
    m.WAbility.AC = AbilityPair(1, 3);
    m.WAbility.MAC = AbilityPair(1, 3);
    m.WAbility.MaxHP = m.WAbility.HP = 60000;
    put(&m, map, x, y);
  }

  static void take_turn(TBaseObject& actor) {
    TProcessMessage msg;
    while (actor.TakeMessage(msg)) actor.Operate(msg);
  }

  // How many of the monsters took a hit since the last settle.
  int struck() const {
    int n = melee.WAbility.HP < 60000 ? 1 : 0;
    for (const auto& m : area) n += m->WAbility.HP < 60000 ? 1 : 0;
    return n;
  }

  // What the caster's own client would have been sent is dropped; HP and MP come back. Every
  // actor keeps its cell entry fresh, as its turn would.
  void settle() {
    {
      ScopedLock lock(ProcessMsgLock);
      caster.MsgList.clear();
    }
    caster.WAbility.MP = 60000;
    refresh(caster);
    refresh(melee);
    for (auto& m : area) refresh(*m);
  }
  void refresh(TBaseObject& actor) {
    if (actor.btRaceServer != RC_PLAYOBJECT) actor.WAbility.HP = 60000;
    map.VerifyMapTime(actor.nCurrX, actor.nCurrY, &actor);
  }

  TUserMagic* magic(int i) { return caster.MagicList[i]; }

  FakeClock clock;
  ScopedClock guard;
  TEnvirnoment map;
  TPlayObject caster;
  TAnimalObject melee;
  std::vector<std::unique_ptr<TAnimalObject>> area;
  std::vector<std::unique_ptr<TMagic>> rows;
};

void BM_Attack(benchmark::State& state) {
  SpellArena a;
  int64_t struck = 0;
  for (auto _ : state) {
    a.caster._Attack(0, &a.melee);
    a.clock.advance(kTurn);
    SpellArena::take_turn(a.melee);
    struck += a.struck();
    a.settle();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["struck"] = static_cast<double>(struck) / static_cast<double>(state.iterations());
}

void BM_BoltCast(benchmark::State& state) {
  SpellArena a;
  TBaseObject* target = a.area[8].get();
  int64_t struck = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(a.caster.DoSpell(a.magic(0), target->nCurrX, target->nCurrY, target));
    a.clock.advance(kTurn);
    SpellArena::take_turn(a.caster);  // the delayed strike lands
    SpellArena::take_turn(*target);
    struck += a.struck();
    a.settle();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["struck"] = static_cast<double>(struck) / static_cast<double>(state.iterations());
}

void BM_AreaCast(benchmark::State& state) {
  SpellArena a;
  int64_t struck = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(a.caster.DoSpell(a.magic(1), 35, 29, nullptr));
    a.clock.advance(kTurn);
    for (auto& m : a.area) SpellArena::take_turn(*m);
    struck += a.struck();
    a.settle();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["struck"] = static_cast<double>(struck) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_Attack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoltCast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AreaCast)->Unit(benchmark::kMicrosecond);

class SpellReporter : public FigureReporter {
public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double attack = time_or_median("BM_Attack");
    if (attack <= 0) return;
    std::printf("\none melee attack: %.3f us\n", attack);
    std::printf("a bolt cast costs %.2f attacks\n", time_or_median("BM_BoltCast") / attack);
    const double area = time_or_median("BM_AreaCast") / attack;
    std::printf("an area cast over %d targets costs %.2f attacks (goal: at most %d): %s\n", kAreaTargets, area,
                kAreaTargets, area <= kAreaTargets ? "met" : "NOT met");
  }

private:
  // Run with repetitions, the median of each (a shared machine is noisy).
  double time_or_median(const std::string& name) {
    const double median = time_of(name + "_median");
    return median > 0 ? median : time_of(name);
  }
};

}  // namespace

int main(int argc, char** argv) { return run_benchmarks<SpellReporter>(argc, argv); }
