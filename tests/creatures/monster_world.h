#pragma once
// A world for the monster tests: an open map held by the map manager, a monster table with a row
// for every kind the tests make (by race), the world engine that makes and owns them, the event
// manager, and players standing on the map (owned by the test). A monster's turn is its view
// refresh and its Run, a run interval after the last one, on the fake clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/world_fixture.h"
#include "creatures/creature_classes.h"
#include "creatures/monsters.h"
#include "creatures/stationary.h"
#include "data/game_data.h"
#include "engine/monster_fixture.h"
#include "engine/user_engine.h"
#include "maps/event_manager.h"
#include "maps/map_manager.h"
#include "shared/world_lookups.h"

// Seeded uniform numbers, installed for the guard's lifetime.
struct ScopedSeededRandom {
  explicit ScopedSeededRandom(uint32_t seed) : source(seed), guard(source) {}
  SeededRandom source;
  ScopedRandom guard;
};

// A monster row of fixed strikes (5 through no armour), quick timings and a long fight.
inline TMonInfo mon_row(const std::string& name, uint8_t race, uint16_t hp = 100) {
  TMonInfo m = monster_row(name, race, hp);
  m.wLevel = 5;
  m.dwExp = 40;
  m.wMP = 0;
  m.wAC = m.wMAC = 0;
  m.wDC = m.wMaxDC = 5;
  m.wMC = 6;
  m.wSpeed = 10;
  m.wHitPoint = 15;
  m.wWalkSpeed = 600;
  m.wWalkStep = 10;
  m.wWalkWait = 1000;
  m.wAttackSpeed = 1000;
  return m;
}

class MonsterWorld : public WorldTest {
protected:
  MonsterWorld() {
    field = add_map("field", 100, 100);
    GameData = new GameDataLists;
    InstallGameDataItemLookup();
    GameData->ReplaceMonsters({
        mon_row("Hen", 80),          mon_row("Wolf", 81),      mon_row("Spider", 82),
        mon_row("Stick", 85),        mon_row("Axe", 87),       mon_row("Gas", 90),
        mon_row("MagCow", 91),       mon_row("CowKing", 92, 700), mon_row("Thorn", 93),
        mon_row("Zap", 94),          mon_row("Digger", 95),    mon_row("Zombi", 96, 400),
        mon_row("Skeleton", 100),    mon_row("Statue", 101),   mon_row("ZumaKing", 102),
        mon_row("BeeQueen", 103),    mon_row("Archer", 104),   mon_row("Moth", 105),
        mon_row("Centipede", 107),   mon_row("Elf", 113),      mon_row("Elf1", 114),
        mon_row("Heart", 115),       mon_row("SpiderHouse", 116), mon_row("Boom", 117),
        mon_row("Ball", 120),        mon_row("Scorpion", 200), mon_row("Bee", 80),
        mon_row("Spiderling", 80),   mon_row("Guardian", 81),
    });
    Config.sBee = "Bee";
    Config.sSpider = "Spiderling";
    Config.sZuma1 = "Guardian";
    Config.sZuma2 = "Guardian";
    Config.sZuma3 = "Guardian";
    Config.sZuma4 = "Guardian";
    EventManager = new TEventManager;
    UserEngine = new TUserEngine;
    InstallCreatureClasses();
  }
  ~MonsterWorld() override {
    delete UserEngine;
    UserEngine = nullptr;
    players_.clear();
    delete EventManager;
    EventManager = nullptr;
    RemoveCreatureClasses();
    set_item_lookup(nullptr);
    delete GameData;
    GameData = nullptr;
  }

  // A monster of the table made by the world engine on a cell of the field; its timers start
  // long past, so that it acts on its first turn.
  template <typename T = TBaseObject>
  T* monster(const std::string& name, int x, int y) {
    TBaseObject* m = UserEngine->SpawnMonsterByName("field", x, y, name);
    EXPECT_NE(m, nullptr) << name;
    if (!m) return nullptr;
    m->dwThinkTick = m->dwHitTick = m->dwSearchEnemyTick = m->dwWalkTick = 0;
    m->dwHPMPTick = GetTickCount();
    auto* t = dynamic_cast<T*>(m);
    EXPECT_NE(t, nullptr) << name;
    return t;
  }

  // A player standing on a cell of the field, with HP enough for a long fight.
  TestPlayer* player(int x, int y, const std::string& name = "Hero") {
    auto p = std::make_unique<TestPlayer>();
    p->sCharName = name;
    place(p.get(), field, x, y);
    make_alive(p.get(), 5000);
    players_.push_back(std::move(p));
    return players_.back().get();
  }

  // One turn of the actor a run interval later: its view refresh, then its Run.
  void turn(TBaseObject* actor, int64_t ms = 251) {
    clock.advance(ms);
    keep_players_listed();
    actor->SearchViewRange();
    actor->Run();
  }
  // Turns of the actors, a run interval apart, for about that many ms.
  void run_for(std::initializer_list<TBaseObject*> actors, int64_t ms) {
    for (int64_t t = 0; t < ms; t += 251) {
      clock.advance(251);
      keep_players_listed();
      for (TBaseObject* a : actors) {
        a->SearchViewRange();
        a->Run();
      }
    }
  }

  // The live monsters the world engine made, of any name.
  int live_monsters(const std::string& name) {
    int n = 0;
    const TListOf<TBaseObject>& list = UserEngine->CatchAllMonGen().MonList;
    for (int i = 0; i < list.Count(); ++i)
      if (list[i]->sCharName.str() == name && !list[i]->boDeath && !list[i]->boGhost) ++n;
    return n;
  }

  TEnvirnoment* field = nullptr;

private:
  // The players take no turns of their own: their cell entries are renewed as a turn would.
  void keep_players_listed() {
    for (const auto& p : players_) p->PEnvir->VerifyMapTime(p->nCurrX, p->nCurrY, p.get());
  }

  std::vector<std::unique_ptr<TestPlayer>> players_;
};
