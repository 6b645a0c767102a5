#pragma once
// The process-wide parts of a world of creatures for the benchmarks: the settings, the clock, the
// map manager, the game data with its item lookup, the creature classes and the world engine. A
// benchmark world derives from it, fills the game data and the maps, and makes its creatures; the
// engine goes first when it ends, with the creatures it holds.
#include "creatures/creature_classes.h"
#include "data/game_data.h"
#include "engine/user_engine.h"
#include "maps/map_manager.h"
#include "platform/clock.h"
#include "shared/config.h"
#include "shared/world_lookups.h"

struct CreatureWorld {
  CreatureWorld() {
    ResetConfigToDefaults();
    set_clock(&clock);
    ZenLimit = 1 << 30;
    MapManager = new TMapManager;
    GameData = new GameDataLists;
    InstallGameDataItemLookup();
    InstallCreatureClasses();
  }
  ~CreatureWorld() {
    delete UserEngine;
    UserEngine = nullptr;
    RemoveCreatureClasses();
    set_item_lookup(nullptr);
    delete GameData;
    GameData = nullptr;
    delete MapManager;
    MapManager = nullptr;
    ZenLimit = 0;
    set_clock(nullptr);
  }
  CreatureWorld(const CreatureWorld&) = delete;
  CreatureWorld& operator=(const CreatureWorld&) = delete;

  FakeClock clock;
};
