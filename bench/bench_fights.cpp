// A world of 100,000 fighting monsters: the common kinds (plain, aggressive, spitting, scorpion,
// axe-throwing, gas-breathing and cow monsters) made by their generation points on four large
// maps, and 1,000 players standing in 50 groups among them, whose HP is topped up so that the
// fights go on. The world runs in real time as the main loop runs it: pass after pass, the
// player phase and then the monster phase, which stops once its budget (MonLimit, 30 ms) is
// spent and goes on from there in the next pass.
//
// Figures: the monster phase of a pass (median, p99, max) against MonLimit; the full round over
// every monster, and the time between two turns of a watched monster (one that sees a player,
// which takes every turn that comes due); due turns a second; and the cost of a fighting turn
// (monsters beside players they see and fight, on a fake clock) against the baseline of the same
// run, the idle turn of the world benchmark (the pass over as many idle actors, per actor).
// Goals: no phase longer than MonLimit plus one monster turn; every watched monster gets its due
// turn within 500 ms (twice its run interval).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_main.h"
#include "creatures/creature_classes.h"
#include "data/game_data.h"
#include "engine/user_engine.h"
#include "idle_world.h"
#include "maps/map_manager.h"
#include "platform/clock.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/world_lookups.h"

namespace {

using steady = std::chrono::steady_clock;

constexpr int kMonsters = 100000;
constexpr int kMaps = 4;
constexpr int kMapSize = 800;
constexpr int kPointsPerSide = 10;  // a grid of 10 x 10 generation points on each map
constexpr int kPointSpacing = kMapSize / kPointsPerSide;
constexpr int kPerPoint = kMonsters / (kMaps * kPointsPerSide * kPointsPerSide);
constexpr int kPlayers = 1000;
constexpr int kGroups = 50;
constexpr int kGroupWidth = 5;      // a group stands in 5 x 4 cells, two apart
constexpr int kGroupSpacing = 2;
constexpr int kWatchReach = 14;     // monsters that start this near a group are followed
constexpr int64_t kWarmUpMs = 3000;
constexpr int64_t kRunMs = 10000;
constexpr int kRaces[] = {80, 81, 82, 84, 87, 90, 97};
constexpr int kMonLimit = 30;  // the monster phase's budget, as the start-up sets it
constexpr int kFightersPerPlayer = 8;  // the fighting-turn world: a monster on each cell around a player
constexpr int kFightingTurns = kPlayers * kFightersPerPlayer;

std::string race_name(int race) { return "M" + std::to_string(race); }

// Monsters that fight long: much HP, small strikes, the table's usual timings.
TMonInfo fighter_row(int race) {
  TMonInfo m;
  m.sName = race_name(race);
  m.btRace = static_cast<uint8_t>(race);
  m.btRaceImg = 19;
  m.wLevel = 10;
  m.dwExp = 50;
  m.wHP = 30000;
  m.wAC = 1;
  m.wDC = 2;
  m.wMaxDC = 4;
  m.wSpeed = 12;
  m.wHitPoint = 14;
  m.wWalkSpeed = 1200;
  m.wWalkStep = 5;
  m.wWalkWait = 2000;
  m.wAttackSpeed = 1500;
  return m;
}

void install_tables() {
  GameData = new GameDataLists;
  InstallGameDataItemLookup();
  InstallCreatureClasses();
  std::vector<TMonInfo> rows;
  for (int race : kRaces) rows.push_back(fighter_row(race));
  GameData->ReplaceMonsters(rows);
}

void remove_tables() {
  RemoveCreatureClasses();
  set_item_lookup(nullptr);
  delete GameData;
  GameData = nullptr;
}

// A player in the world without a connection: its turns take its notices and answer them into
// nothing. It stands where it is and keeps its HP.
TPlayObject* make_player(int i, TEnvirnoment* envir, int x, int y) {
  auto* p = new TPlayObject;
  p->sCharName = "P" + std::to_string(i);
  p->sAccount = "a" + std::to_string(i);
  p->PEnvir = envir;
  p->sMapName = envir->sMapName;
  p->nCurrX = x;
  p->nCurrY = y;
  p->Ability.Level = 40;
  p->Ability.MaxHP = p->Ability.HP = 60000;
  p->WAbility = p->Ability;
  p->boNoticeConfirmed = 1;
  p->boLogonDone = 1;
  envir->AddToMap(x, y, p);
  UserEngine->PlayObjectList.AddObject(p->sCharName.str(), p);
  return p;
}

// The group's players around the centre of a generation point.
void place_group(int group, std::vector<TPlayObject*>& players) {
  TEnvirnoment* envir = MapManager->FindMap("f" + std::to_string(group % kMaps));
  const int point = (group / kMaps) * 7 % (kPointsPerSide * kPointsPerSide);
  const int cx = kPointSpacing / 2 + (point % kPointsPerSide) * kPointSpacing;
  const int cy = kPointSpacing / 2 + (point / kPointsPerSide) * kPointSpacing;
  const int per_group = kPlayers / kGroups;
  for (int k = 0; k < per_group; ++k) {
    const int x = cx + (k % kGroupWidth) * kGroupSpacing - kGroupWidth;
    const int y = cy + (k / kGroupWidth) * kGroupSpacing - kGroupWidth;
    players.push_back(make_player(group * per_group + k, envir, x, y));
  }
}

// The four maps with their generation points filled, and the players among the monsters.
struct FightingWorld {
  FightingWorld() {
    ResetConfigToDefaults();
    HumLimit = 30;
    MonLimit = kMonLimit;
    ZenLimit = 1 << 30;  // every point fills at once; the run gives it back its budget
    MapManager = new TMapManager;
    install_tables();
    UserEngine = new TUserEngine;
    int r = 0;
    for (int m = 0; m < kMaps; ++m) {
      auto* envir = new TEnvirnoment;
      envir->sMapName = "f" + std::to_string(m);
      envir->AllocCells(kMapSize, kMapSize);
      MapManager->Add(envir);
      for (int p = 0; p < kPointsPerSide * kPointsPerSide; ++p, ++r) {
        auto gen = std::make_unique<TMonGenInfo>();
        const int race = kRaces[r % std::size(kRaces)];
        gen->sMapName = envir->sMapName;
        gen->Envir = envir;
        gen->sMonName = race_name(race);
        gen->nRace = race;
        gen->nCount = kPerPoint;
        gen->dwZenTime = 600000;
        gen->nRange = kPointSpacing / 2 - 2;
        gen->nX = kPointSpacing / 2 + (p % kPointsPerSide) * kPointSpacing;
        gen->nY = kPointSpacing / 2 + (p / kPointsPerSide) * kPointSpacing;
        UserEngine->MonGenInfoList.push_back(std::move(gen));
      }
    }
    UserEngine->MonGenInfoList.push_back(std::make_unique<TMonGenInfo>());
    for (const auto& gen : UserEngine->MonGenInfoList) {
      UserEngine->RegenMonsters(gen.get(), gen->nCount);
      gen->dwStartTick = GetTickCount();
      made += gen->MonList.Count();
    }
    ZenLimit = 5;
    for (int g = 0; g < kGroups; ++g) place_group(g, players);
  }
  ~FightingWorld() {
    delete UserEngine;
    UserEngine = nullptr;
    remove_tables();
    delete MapManager;
    MapManager = nullptr;
    HumLimit = MonLimit = ZenLimit = 0;
    ClearLogQueues();
  }
  // The monsters that start near a group: those the run follows.
  std::vector<TBaseObject*> near_groups() const {
    std::vector<TBaseObject*> out;
    for (const auto& gen : UserEngine->MonGenInfoList)
      for (int i = 0; i < gen->MonList.Count(); ++i) {
        TBaseObject* m = gen->MonList[i];
        for (const TPlayObject* p : players)
          if (p->PEnvir == m->PEnvir && std::abs(p->nCurrX - m->nCurrX) <= kWatchReach &&
              std::abs(p->nCurrY - m->nCurrY) <= kWatchReach) {
            out.push_back(m);
            break;
          }
      }
    return out;
  }
  // The players' HP back at its maximum; what they lost since the last top-up.
  int64_t top_up() {
    int64_t lost = 0;
    for (TPlayObject* p : players) {
      lost += p->WAbility.MaxHP - p->WAbility.HP;
      p->WAbility.HP = p->WAbility.MaxHP;
    }
    return lost;
  }

  int made = 0;
  std::vector<TPlayObject*> players;  // the engine owns them
};

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

double ms_between(steady::time_point a, steady::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// What the live run found, for the figures after the table.
struct LiveFigures {
  double phase_median = 0, phase_p99 = 0, phase_max = 0;
  double round_median = 0, round_max = 0;
  double watched_gap_median = 0, watched_gap_max = 0;
  double turns_per_second = 0, passes_per_second = 0, damage_per_second = 0;
  double watched = 0, fighting = 0, longest_turn_ms = 0;
  int64_t overdue = 0;
};
LiveFigures live;

void BM_LiveFightingWorld(benchmark::State& state) {
  FightingWorld world;
  if (world.made != kMonsters) state.SkipWithError("not every monster found a cell");
  const std::vector<TBaseObject*> followed = world.near_groups();
  std::vector<int64_t> last_turn(followed.size(), 0);
  std::vector<uint8_t> was_watched(followed.size(), 0);
  for (auto _ : state) {
    std::vector<double> phases, rounds, gaps;
    int64_t turns = 0, passes = 0, damage = 0;
    dwMaxActorRunTime = 0;
    const steady::time_point start = steady::now();
    steady::time_point last_round = start;
    bool measuring = false;
    steady::time_point measure_start = start;
    for (;;) {
      const steady::time_point before = steady::now();
      if (!measuring && ms_between(start, before) >= kWarmUpMs) {
        measuring = true;
        measure_start = before;
        dwMaxActorRunTime = 0;
      }
      if (measuring && ms_between(measure_start, before) >= kRunMs) break;
      UserEngine->ProcessHumans();
      const steady::time_point monsters = steady::now();
      UserEngine->ProcessMonsters();
      const steady::time_point after = steady::now();
      const bool round_done = UserEngine->MonsterGenCursor == 0 && UserEngine->MonsterCursor == 0;
      for (size_t i = 0; i < followed.size(); ++i) {
        const TBaseObject* m = followed[i];
        if (m->dwRunTick == last_turn[i]) continue;
        if (measuring && was_watched[i] && last_turn[i] != 0)
          gaps.push_back(static_cast<double>(m->dwRunTick - last_turn[i]));
        last_turn[i] = m->dwRunTick;
        was_watched[i] = m->boSeesPlayer;
      }
      const int64_t lost = world.top_up();
      if (!measuring) {
        if (round_done) last_round = after;
        continue;
      }
      ++passes;
      phases.push_back(ms_between(monsters, after));
      turns += UserEngine->MonstersRunThisPhase;
      damage += lost;
      if (round_done) {
        rounds.push_back(ms_between(last_round, after));
        last_round = after;
      }
    }
    const double seconds = kRunMs / 1000.0;
    const int64_t end = GetTickCount();
    for (size_t i = 0; i < followed.size(); ++i)
      if (was_watched[i] && end - last_turn[i] > 500) ++live.overdue;
    live.phase_median = percentile(phases, 0.5);
    live.phase_p99 = percentile(phases, 0.99);
    live.phase_max = percentile(phases, 1.0);
    live.round_median = percentile(rounds, 0.5);
    live.round_max = percentile(rounds, 1.0);
    live.watched_gap_median = percentile(gaps, 0.5);
    live.watched_gap_max = percentile(gaps, 1.0);
    live.turns_per_second = static_cast<double>(turns) / seconds;
    live.passes_per_second = static_cast<double>(passes) / seconds;
    live.damage_per_second = static_cast<double>(damage) / seconds;
    live.longest_turn_ms = static_cast<double>(dwMaxActorRunTime);
    int64_t watched_now = 0, fighting_now = 0;
    for (uint8_t w : was_watched) watched_now += w;
    for (const TBaseObject* m : followed) fighting_now += m->TargetCret.get() != nullptr;
    live.watched = static_cast<double>(watched_now);
    live.fighting = static_cast<double>(fighting_now);
  }
  state.counters["phase_p99_ms"] = live.phase_p99;
  state.counters["phase_max_ms"] = live.phase_max;
  state.counters["watched_gap_max_ms"] = live.watched_gap_max;
}

// Monsters of the aggressive kinds beside players they see, each fighting on every pass the bench
// makes: the cost of a fighting turn, on a fake clock (no budget stops the pass).
struct FightingTurns {
  FightingTurns() {
    ResetConfigToDefaults();
    set_clock(&clock);
    MapManager = new TMapManager;
    install_tables();
    UserEngine = new TUserEngine;
    envir = new TEnvirnoment;
    envir->sMapName = "arena";
    envir->AllocCells(kMapSide, kMapSide);
    MapManager->Add(envir);
    auto gen = std::make_unique<TMonGenInfo>();
    for (int i = 0; i < kPlayers; ++i) {
      const int x = 10 + (i % 40) * 24, y = 10 + (i / 40) * 24;
      make_player(i, envir, x, y);
      for (int d = 0; d < kFightersPerPlayer; ++d) {
        const int race = kRaces[1 + (i + d) % (std::size(kRaces) - 1)];
        TBaseObject* m = UserEngine->CreateMonsterOfRace("arena", x + kStepX[d], race_name(race), race, y + kStepY[d]);
        if (!m) continue;
        m->dwRunTick = 0;
        m->dwSearchTick = 0;
        gen->MonList.Add(m);
        ++made;
      }
    }
    UserEngine->MonGenInfoList.push_back(std::move(gen));
  }
  ~FightingTurns() {
    delete UserEngine;
    UserEngine = nullptr;
    remove_tables();
    delete MapManager;
    MapManager = nullptr;
    set_clock(nullptr);
    ClearLogQueues();
  }
  static constexpr int kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  static constexpr int kStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
  FakeClock clock;
  TEnvirnoment* envir = nullptr;
  int made = 0;
};

void BM_FightingTurn(benchmark::State& state) {
  FightingTurns world;
  if (world.made != kFightingTurns) state.SkipWithError("not every monster was made");
  for (auto _ : state) {
    state.PauseTiming();
    world.clock.advance(251);
    UserEngine->ProcessHumans();  // the players take what the monsters told them
    for (int i = 0; i < UserEngine->PlayObjectList.Count(); ++i) {
      auto* p = static_cast<TPlayObject*>(UserEngine->PlayObjectList.Objects(i));
      p->WAbility.HP = p->WAbility.MaxHP;
    }
    state.ResumeTiming();
    UserEngine->ProcessMonsters();
  }
  state.counters["time_per_turn"] = benchmark::Counter(
      world.made, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The idle pass of the world benchmark over as many actors as fight in BM_FightingTurn.
void BM_IdleTurnBaseline(benchmark::State& state) {
  IdleWorld world(kFightingTurns);
  for (auto _ : state) {
    state.PauseTiming();
    world.next_turn();
    state.ResumeTiming();
    UserEngine->ProcessData();
  }
  state.counters["time_per_turn"] = benchmark::Counter(
      kFightingTurns, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_IdleTurnBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FightingTurn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveFightingWorld)->Iterations(1)->Unit(benchmark::kMillisecond);

class FightReporter : public FigureReporter {
public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double idle = time_of("BM_IdleTurnBaseline") * 1e6 / kFightingTurns;  // ns a turn
    const double fight = time_of("BM_FightingTurn") * 1e6 / kFightingTurns;
    std::printf("\n%u cores; 100,000 monsters on %d maps of %d x %d, %d players in %d groups, %lld ms measured\n",
                std::thread::hardware_concurrency(), kMaps, kMapSize, kMapSize, kPlayers, kGroups,
                static_cast<long long>(kRunMs));
    std::printf("monster phase a pass: median %.2f ms, p99 %.2f ms, max %.2f ms (MonLimit %d ms; longest actor "
                "turn %.0f ms)\n",
                live.phase_median, live.phase_p99, live.phase_max, kMonLimit, live.longest_turn_ms);
    std::printf("full round over every monster: median %.0f ms, max %.0f ms; %.0f passes a second\n",
                live.round_median, live.round_max, live.passes_per_second);
    std::printf("watched monsters (%.0f at the end, %.0f with a target): between two turns median %.0f ms, max %.0f "
                "ms (goal 500); %lld overdue at the end\n",
                live.watched, live.fighting, live.watched_gap_median, live.watched_gap_max,
                static_cast<long long>(live.overdue));
    std::printf("due monster turns a second: %.0f; HP the players lost a second: %.0f\n", live.turns_per_second,
                live.damage_per_second);
    // The budget is counted in whole milliseconds: a phase ends with the turn that ends after the
    // 31st has begun.
    const bool phase_goal = live.phase_max <= kMonLimit + 1 + live.longest_turn_ms;
    const bool watched_goal = live.watched_gap_max <= 500 && live.overdue == 0;
    std::printf("goals: phase within MonLimit and one turn %s; every watched turn within 500 ms %s\n",
                phase_goal ? "met" : "MISSED", watched_goal ? "met" : "MISSED");
    if (idle > 0 && fight > 0)
      std::printf("a fighting turn: %.0f ns = %.1f x the idle turn of the world pass over as many actors (%.0f ns)\n",
                  fight, fight / idle, idle);
  }
};

}  // namespace

int main(int argc, char** argv) { return run_benchmarks<FightReporter>(argc, argv); }
