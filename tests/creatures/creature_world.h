#pragma once
// A world for the creature tests: an open field held by the map manager, the game-data tables,
// the creature classes installed in the engine, and a world engine.
#include <memory>
#include <string>

#include "actors/actor_fixture.h"
#include "creatures/creature_classes.h"
#include "data/game_data.h"
#include "engine/user_engine.h"
#include "maps/map_manager.h"
#include "shared/world_lookups.h"

class CreatureWorld : public ActorTest {
protected:
  CreatureWorld() {
    MapManager = new TMapManager;
    field = add_map("field", 60, 60);
    GameData = new GameDataLists;
    InstallGameDataItemLookup();
    InstallCreatureClasses();
  }
  ~CreatureWorld() override {
    engine.reset();
    RemoveCreatureClasses();
    set_item_lookup(nullptr);
    delete GameData;
    GameData = nullptr;
    delete MapManager;
    MapManager = nullptr;
  }

  // An open map held by the map manager.
  static TEnvirnoment* add_map(const std::string& name, int width, int height) {
    auto* envir = new TEnvirnoment;
    envir->sMapName = name;
    EXPECT_TRUE(envir->AllocCells(width, height));
    MapManager->Add(envir);
    return envir;
  }

  TEnvirnoment* field = nullptr;
  std::unique_ptr<TUserEngine> engine = std::make_unique<TUserEngine>();
};
