#pragma once
// A world of idle monsters on one large map, each due on every pass the bench makes: the
// baseline world of the world-pass benchmarks.
#include <memory>
#include <vector>

#include "actors/animal_object.h"
#include "engine/user_engine.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "shared/config.h"

inline constexpr int kMapSide = 1000;
inline constexpr int kPerGenPoint = 200;

struct IdleWorld {
  explicit IdleWorld(int count) {
    ResetConfigToDefaults();
    set_clock(&clock);
    map.sMapName = "big";
    map.AllocCells(kMapSide, kMapSide);
    UserEngine = new TUserEngine;
    for (int i = 0; i < count; ++i) {
      if (i % kPerGenPoint == 0) UserEngine->MonGenInfoList.push_back(std::make_unique<TMonGenInfo>());
      auto* m = new TAnimalObject;
      m->sCharName = "Deer";
      // Alive: a turn without HP is a death, and a long run would leave nothing but ghosts.
      m->Ability.HP = m->Ability.MaxHP = m->WAbility.HP = m->WAbility.MaxHP = 100;
      m->PEnvir = &map;
      // Spread evenly over the map, away from each other.
      m->nCurrX = static_cast<int>((static_cast<int64_t>(i) * 7919) % kMapSide);
      m->nCurrY = static_cast<int>((static_cast<int64_t>(i) * 104729 / kMapSide) % kMapSide);
      map.AddToMap(m->nCurrX, m->nCurrY, m);
      m->dwRunTick = 0;
      UserEngine->MonGenInfoList.back()->MonList.Add(m);
      actors.push_back(m);
    }
  }
  ~IdleWorld() {
    delete UserEngine;
    UserEngine = nullptr;
    set_clock(nullptr);
  }
  // Every monster's turn comes due again.
  void next_turn() { clock.advance(251); }

  FakeClock clock;
  TEnvirnoment map;
  std::vector<TBaseObject*> actors;
};

