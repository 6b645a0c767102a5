#pragma once
// A world for the monster-making tests: open maps held by the map manager, a monster table and a
// standard-item table in GameData, a world engine, and for every class of the race table a maker
// of a stand-in that remembers its class (the real classes live above the engine).
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "actors/actor_fixture.h"
#include "actors/animal_object.h"
#include "data/game_data.h"
#include "engine/actor_classes.h"
#include "engine/user_engine.h"
#include "maps/map_manager.h"
#include "shared/identity.h"
#include "platform/gbk.h"
#include "shared/world_lookups.h"

// What the engine made: the class it asked for.
struct MadeActor : TAnimalObject {
  TActorClass cls = TActorClass::Count;
};

template <TActorClass C>
TBaseObject* make_made() {
  auto* m = new MadeActor;
  m->cls = C;
  return m;
}

template <size_t... I>
void install_made_makers(std::index_sequence<I...>) {
  (SetActorMaker(static_cast<TActorClass>(I), make_made<static_cast<TActorClass>(I)>), ...);
}

inline void set_all_makers(bool on) {
  if (on) {
    install_made_makers(std::make_index_sequence<static_cast<size_t>(TActorClass::Count)>());
  } else {
    for (size_t i = 0; i < static_cast<size_t>(TActorClass::Count); ++i)
      SetActorMaker(static_cast<TActorClass>(i), nullptr);
  }
}

// Uniform numbers from a seeded generator, for the tests that count how often something happens.
struct SeededRandom : RandomSource {
  explicit SeededRandom(uint32_t seed) : gen(seed) {}
  int32_t next(int32_t n) override { return std::uniform_int_distribution<int32_t>(0, n - 1)(gen); }
  std::mt19937 gen;
};

inline TMonInfo monster_row(const std::string& name, uint8_t race, uint16_t hp = 20) {
  TMonInfo m;
  m.sName = name;
  m.btRace = race;
  m.btRaceImg = 19;
  m.wAppr = 160;
  m.wLevel = 3;
  m.wHP = hp;
  m.wMP = 0x0105;
  m.wAC = 2;
  m.wMAC = 1;
  m.wDC = 3;
  m.wMaxDC = 7;
  m.wMC = 4;
  m.wSC = 5;
  m.wSpeed = 12;
  m.wHitPoint = 9;
  m.wWalkSpeed = 1500;
  m.wWalkStep = 2;
  m.wWalkWait = 700;
  m.wAttackSpeed = 1800;
  m.dwExp = 33;
  return m;
}

inline TStdItem std_item(const std::string& name, uint8_t kind, uint16_t dura_max, uint8_t shape = 0) {
  TStdItem s;
  s.Name = name;
  s.StdMode = kind;
  s.Shape = shape;
  s.DuraMax = dura_max;
  return s;
}

class MonsterWorldTest : public ActorTest {
protected:
  MonsterWorldTest() {
    MapManager = new TMapManager;
    GameData = new GameDataLists;
    InstallGameDataItemLookup();
    set_all_makers(true);
    field = add_map("field", 60, 60);
    GameData->ReplaceStdItems({std_item("WoodSword", 5, 4000), std_item("Helmet", 15, 5000, 130),
                               std_item("Ring", 22, 5000, 131), std_item("Necklace", 19, 5000, 130),
                               std_item("Candle", 30, 3000), std_item("金币"_gbk, 40, 0)});
    GameData->ReplaceMonsters({monster_row("Hen", 51), monster_row("Deer", 52), monster_row("Orc", 80),
                               monster_row("Guard", 11), monster_row("Copy", 150)});
  }
  ~MonsterWorldTest() override {
    engine.reset();
    set_all_makers(false);
    set_item_lookup(nullptr);
    delete GameData;
    GameData = nullptr;
    delete MapManager;
    MapManager = nullptr;
  }

  TEnvirnoment* add_map(const std::string& name, int width, int height, int server = 0) {
    auto* envir = new TEnvirnoment;
    envir->sMapName = name;
    EXPECT_TRUE(envir->AllocCells(width, height));
    envir->nServerIndex = server;
    MapManager->Add(envir);
    return envir;
  }

  // Closes every cell of a map, so that nothing can stand there.
  static void close_all(TEnvirnoment* envir) {
    for (int x = 0; x < envir->nWidth; ++x)
      for (int y = 0; y < envir->nHeight; ++y) envir->SetCellOpen(x, y, false);
  }

  TMonInfo& monster(const std::string& name) {
    for (TMonInfo& m : GameData->MonInfoList)
      if (m.sName.str() == name) return m;
    ADD_FAILURE() << name;
    return GameData->MonInfoList.front();
  }

  // A generation point of the engine, as the loader makes one.
  TMonGenInfo* add_point(const std::string& name, int race, int count, int32_t zen_time, int x = 30, int y = 30,
                         int range = 5) {
    auto gen = std::make_unique<TMonGenInfo>();
    gen->sMapName = "field";
    gen->Envir = field;
    gen->sMonName = name;
    gen->nRace = race;
    gen->nCount = count;
    gen->dwZenTime = zen_time;
    gen->nX = x;
    gen->nY = y;
    gen->nRange = range;
    engine->MonGenInfoList.push_back(std::move(gen));
    return engine->MonGenInfoList.back().get();
  }

  static bool stands_on(const TBaseObject* actor, int x, int y) {
    std::vector<MapActor*> here;
    actor->PEnvir->ActorsAt(x, y, here, false);
    for (MapActor* a : here)
      if (a == static_cast<const MapActor*>(actor)) return true;
    return false;
  }

  static int alive(const TMonGenInfo& gen) {
    int n = 0;
    for (int i = 0; i < gen.MonList.Count(); ++i)
      if (!gen.MonList[i]->boDeath && !gen.MonList[i]->boGhost) ++n;
    return n;
  }

  std::unique_ptr<TUserEngine> engine = std::make_unique<TUserEngine>();
  TEnvirnoment* field = nullptr;
};
