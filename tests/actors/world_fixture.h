#pragma once
// A small world for the placement, movement and view tests: a map manager with open maps, a
// stand-in for the player class that records what the actor core asks of it, and a monster whose
// answer to the target rule the test chooses.
#include <memory>
#include <string>
#include <vector>

#include "actor_fixture.h"
#include "actors/actor_hooks.h"
#include "actors/animal_object.h"
#include "maps/map_manager.h"

// What the actor core sees of a player, recording the calls the player class answers.
struct TestPlayer : TAnimalObject {
  TestPlayer() {
    btRaceServer = RC_PLAYOBJECT;
    boHearBroadcast = 1;
  }
  void LeaveForHomePoint() override { ++sent_home; }
  void ResetMapChangeTicks() override { ++tick_resets; }
  bool IsProperTarget(TBaseObject*) override { return proper_targets; }

  int sent_home = 0, tick_resets = 0;
  bool proper_targets = false;
};

struct TestMonster : TAnimalObject {
  TestMonster() { btRaceServer = RC_MONSTER; }
  bool IsProperTarget(TBaseObject*) override { return proper_targets; }
  bool proper_targets = false;
};

class WorldTest : public ActorTest {
protected:
  WorldTest() { MapManager = new TMapManager; }
  ~WorldTest() override {
    ActorHooks = TActorHooks{};
    SetMapEntryRules(nullptr);
    delete MapManager;
    MapManager = nullptr;
  }

  // An open map held by the map manager.
  TEnvirnoment* add_map(const std::string& name, int width = 50, int height = 50, int server = 0) {
    auto* envir = new TEnvirnoment;
    envir->sMapName = name;
    envir->sMapDesc = name + " title";
    EXPECT_TRUE(envir->AllocCells(width, height));
    envir->nServerIndex = server;
    MapManager->Add(envir);
    return envir;
  }

  // An actor of the given class placed on a cell, owned by the test.
  template <typename T = TestMonster>
  T* spawn(TEnvirnoment* envir, int x, int y, const std::string& name = "A") {
    auto actor = std::make_unique<T>();
    T* raw = actor.get();
    raw->sCharName = name;
    if (envir) place(raw, envir, x, y);
    actors_.push_back(std::move(actor));
    return raw;
  }

  static bool stands_on(const TBaseObject* actor, TEnvirnoment* envir, int x, int y) {
    std::vector<MapActor*> here;
    envir->ActorsAt(x, y, here, false);
    for (MapActor* a : here)
      if (a == static_cast<const MapActor*>(actor)) return true;
    return false;
  }

  // The idents of the messages queued to an actor, in order.
  static std::vector<uint16_t> idents(TBaseObject* actor) {
    std::vector<uint16_t> out;
    for (const auto& m : drain(actor)) out.push_back(m.wIdent);
    return out;
  }

  // The watcher got exactly one message: this ident from the sender, with wParam and a cell.
  static void expect_shown(TBaseObject* watcher, const TBaseObject* sender, uint16_t ident, uint16_t wParam, int x,
                           int y) {
    const auto msgs = drain(watcher);
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].wIdent, ident);
    EXPECT_EQ(msgs[0].Sender, sender->Ident());
    EXPECT_EQ(msgs[0].wParam, wParam);
    EXPECT_EQ(msgs[0].nParam1, x);
    EXPECT_EQ(msgs[0].nParam2, y);
  }

private:
  std::vector<std::unique_ptr<TBaseObject>> actors_;
};
