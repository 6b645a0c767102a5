// Heroes at work among monsters: 1,000 heroes in attack mode, each beside its master, on a field
// of 20,000 aggressive monsters made by their generation points. Each hero looks for the nearest
// foe on every turn, chooses its magic by its job, chases and strikes; each monster searches,
// chases and strikes as usual. Figure: a hero's turn against a monster's turn in the same world
// (the baseline, run in the same process). Goal: at most 5 times.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_main.h"
#include "creature_world.h"
#include "creatures/creature_classes.h"
#include "creatures/hero_object.h"
#include "creatures/magic_manager.h"
#include "data/game_data.h"
#include "engine/hero_rules.h"
#include "engine/user_engine.h"
#include "maps/map_manager.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/human_rcd.h"
#include "shared/world_lookups.h"

namespace {

constexpr int kMonsters = 20000;
constexpr int kHeroes = 1000;
constexpr int kMapSide = 400;
constexpr int kPointsPerSide = 10;
constexpr int kPoints = kPointsPerSide * kPointsPerSide;
constexpr int kSpacing = kMapSide / kPointsPerSide;

void make_tough(TBaseObject& actor) {
  actor.WAbility.MaxHP = actor.WAbility.HP = 60000;
  actor.WAbility.DC = AbilityPair(0, 1);
}

struct HeroField : CreatureWorld {
  HeroField() {
    RandSeed(11);
    MagicManager = new TMagicManager;
    TMonInfo oma;
    oma.sName = "Oma";
    oma.btRace = 81;
    oma.wLevel = 5;
    oma.wHP = 60000;
    oma.wDC = 0;
    oma.wMaxDC = 1;
    oma.wWalkSpeed = 600;
    oma.wAttackSpeed = 1500;
    GameData->ReplaceMonsters({oma});
    UserEngine = new TUserEngine;
    field = new TEnvirnoment;
    field->sMapName = "field";
    field->AllocCells(kMapSide, kMapSide);
    MapManager->Add(field);
    for (int p = 0; p < kPoints; ++p) {
      auto gen = std::make_unique<TMonGenInfo>();
      gen->sMapName = field->sMapName;
      gen->Envir = field;
      gen->sMonName = "Oma";
      gen->nRace = 81;
      gen->nCount = kMonsters / kPoints;
      gen->dwZenTime = 1 << 30;
      gen->nRange = kSpacing / 2 - 1;
      gen->nX = kSpacing / 2 + (p % kPointsPerSide) * kSpacing;
      gen->nY = kSpacing / 2 + (p / kPointsPerSide) * kSpacing;
      UserEngine->MonGenInfoList.push_back(std::move(gen));
    }
    UserEngine->MonGenInfoList.push_back(std::make_unique<TMonGenInfo>());
    for (const auto& gen : UserEngine->MonGenInfoList) {
      if (gen->nCount == 0) continue;
      UserEngine->RegenMonsters(gen.get(), gen->nCount);
      for (int i = 0; i < gen->MonList.Count(); ++i) {
        make_tough(*gen->MonList[i]);
        monsters.push_back(gen->MonList[i]);
      }
    }
    // Masters stand still across the field (they take no turns here); their heroes come in front.
    for (int i = 0; i < kHeroes; ++i) {
      auto master = std::make_unique<TPlayObject>();
      master->sCharName = "M" + std::to_string(i);
      master->btJob = static_cast<uint8_t>(i % 3);
      master->Ability.Level = master->WAbility.Level = 30;
      make_tough(*master);
      master->PEnvir = field;
      master->sMapName = field->sMapName;
      master->nCurrX = 5 + (i % 40) * 10;
      master->nCurrY = 5 + (i / 40) * 15;
      if (!field->AddToMap(master->nCurrX, master->nCurrY, master.get())) continue;
      THumanRcd record;
      record.sCharName = "H" + std::to_string(i);
      record.sHomeMap = "field";
      record.btJob = static_cast<uint8_t>(i % 3);
      record.wLevel = 30;
      TBaseObject* made = HeroRules().MakeHero(*master, record);
      auto* hero = dynamic_cast<THeroObject*>(made);
      if (!hero) continue;
      master->MyHero = hero;
      hero->HeroLogin();
      make_tough(*hero);
      hero->btHeroMode = 1;
      heroes.push_back(hero);
      masters.push_back(std::move(master));
    }
  }
  ~HeroField() {
    for (auto& m : masters) m->MyHero.clear();
    delete UserEngine;  // the monsters and heroes with it, before their masters
    UserEngine = nullptr;
    masters.clear();
    delete MagicManager;
    MagicManager = nullptr;
  }
  // The next turn comes due for everyone; what the heroes told their masters is thrown away.
  void next_turn() {
    clock.advance(251);
    ScopedLock lock(ProcessMsgLock);
    for (auto& m : masters) m->MsgList.clear();
  }

  TEnvirnoment* field = nullptr;
  std::vector<TBaseObject*> monsters;
  std::vector<THeroObject*> heroes;
  std::vector<std::unique_ptr<TPlayObject>> masters;
};

// An actor's turn as the world pass gives it: its view refreshed when due, then its run.
void take_turn(TBaseObject* actor) {
  const int64_t now = GetTickCount();
  if (now - actor->dwSearchTick > actor->dwSearchTime) {
    actor->dwSearchTick = now;
    actor->SearchViewRange();
  }
  actor->Run();
}

template <typename Actor>
void take_turns(const std::vector<Actor*>& actors) {
  for (Actor* a : actors) take_turn(a);
}

// One turn of every actor of one kind an iteration; the other kind takes its turns untimed, so
// that both kinds are timed in the same world: monsters that take on the heroes, heroes that
// fight back.
template <typename Timed, typename Other>
void time_turns(benchmark::State& state, HeroField& world, const std::vector<Timed*>& timed,
                const std::vector<Other*>& other) {
  if (world.monsters.size() != kMonsters || world.heroes.size() != kHeroes)
    state.SkipWithError("the field was not filled");
  // A few turns first, so that every actor has seen its neighbours and found a foe.
  for (int warm = 0; warm < 8; ++warm) {
    world.next_turn();
    take_turns(world.monsters);
    take_turns(world.heroes);
  }
  for (auto _ : state) {
    state.PauseTiming();
    world.next_turn();
    take_turns(other);
    state.ResumeTiming();
    take_turns(timed);
  }
  state.counters["time_per_turn"] = benchmark::Counter(static_cast<double>(timed.size()),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
  int fighting = 0;
  for (THeroObject* h : world.heroes)
    if (h->TargetCret.get()) ++fighting;
  state.counters["heroes_fighting"] = fighting;
}

void BM_MonsterTurnBaseline(benchmark::State& state) {
  HeroField world;
  time_turns(state, world, world.monsters, world.heroes);
}

void BM_HeroTurn(benchmark::State& state) {
  HeroField world;
  time_turns(state, world, world.heroes, world.monsters);
}

BENCHMARK(BM_MonsterTurnBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeroTurn)->Unit(benchmark::kMillisecond);

class RatioReporter : public FigureReporter {
public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double monsters = time_of("BM_MonsterTurnBaseline"), heroes = time_of("BM_HeroTurn");
    if (monsters > 0 && heroes > 0) {
      const double monster_turn = monsters / kMonsters, hero_turn = heroes / kHeroes;
      std::printf("\n1,000 heroes in attack mode among 20,000 monsters: a hero's turn %.2f us, a monster's %.2f us: "
                  "%.2f x (goal at most 5 x)\n",
                  hero_turn * 1000.0, monster_turn * 1000.0, hero_turn / monster_turn);
    }
  }
};

}  // namespace

int main(int argc, char** argv) { return run_benchmarks<RatioReporter>(argc, argv); }
