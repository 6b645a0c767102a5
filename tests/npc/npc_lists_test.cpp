// The NPC and merchant lists: lines into NPCs of their classes, the merchant reload, and the two
// NPC classes the engine makes by race.
#include <gtest/gtest.h>

#include <memory>

#include "actors/actor_fixture.h"
#include "data/game_data.h"
#include "engine/user_engine.h"
#include "maps/map_manager.h"
#include "npc/norm_npc.h"
#include "npc/npc_classes.h"
#include "npc/npc_lists.h"
#include "platform/gbk.h"
#include "shared/config.h"
#include "support/work_dir.h"

namespace {

class NpcLists : public ActorTest {
protected:
  NpcLists() {
    Config.sEnvirDir = ".\\Envir\\";
    MapManager = new TMapManager;
    town = new TEnvirnoment;
    town->sMapName = "0";
    town->AllocCells(50, 50);
    MapManager->Add(town);
  }
  ~NpcLists() override {
    engine.reset();
    FunctionNpc = nullptr;
    ManageNpc = nullptr;
    delete MapManager;
    MapManager = nullptr;
  }
  void envir(const std::string& name, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    dir.write("Envir/" + name, text);
  }
  TMerchant* merchant(int i) { return dynamic_cast<TMerchant*>(engine->MerchantList[i]); }

  WorkDir dir;
  TEnvirnoment* town = nullptr;
  std::unique_ptr<TUserEngine> engine = std::make_unique<TUserEngine>();
};

TEST_F(NpcLists, NpcLinesMakeTheirClasses) {
  envir("Npcs.txt", {"; name type map x y flag looks cycle seconds", "  Guide 0 0 10 11 2 16 1 3  ",
                     "\"Guild Clerk\" 1 0 12 13 0 20", "Steward 2 0 14 15", "Stranger 3 0 1 1 0 1",
                     "NoLooks 0 0 1 1 0", "Nomap 0"});
  EXPECT_EQ(LoadNpcs(*engine), 1);
  ASSERT_EQ(engine->NpcList.Count(), 2);
  auto* guide = dynamic_cast<TMerchant*>(engine->NpcList[0]);
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->sCharName.str(), "Guide");
  EXPECT_EQ(guide->sMapName.str(), "0");
  EXPECT_EQ(guide->nCurrX, 10);
  EXPECT_EQ(guide->nCurrY, 11);
  EXPECT_EQ(guide->btFlag, 2);
  EXPECT_EQ(guide->wAppr, 16);
  EXPECT_EQ(guide->boNameColorCycle, 1);
  EXPECT_EQ(guide->dwNameColorInterval, 3000);
  auto* clerk = dynamic_cast<TGuildOfficial*>(engine->NpcList[1]);
  ASSERT_NE(clerk, nullptr);
  EXPECT_EQ(clerk->sCharName.str(), "Guild Clerk");
  EXPECT_EQ(clerk->wAppr, 20);
  EXPECT_EQ(clerk->boNameColorCycle, 0);
  // The steward line lacks its looks; a type other than 0 to 2 makes nothing.
  std::remove(dir.file("Envir/Npcs.txt").c_str());
  EXPECT_EQ(LoadNpcs(*engine), 1);
  envir("Npcs.txt", {"Steward 2 0 14 15 0 9"});
  LoadNpcs(*engine);
  ASSERT_EQ(engine->NpcList.Count(), 3);
  EXPECT_NE(dynamic_cast<TCastleOfficial*>(engine->NpcList[2]), nullptr);
}

TEST_F(NpcLists, MerchantLinesAtStartUp) {
  envir("Merchant.txt", {"; script map x y name flag looks castle move seconds cycle seconds",
                         "shop 0 10 11 \"Old Trader\" 1 14 0 1 30 1 2", "smith 0 12 13 Smith 0 15 1 1 0",
                         "guard 0 14 15 Castle 0 16 2", "nolooks 0 1 1 X 0", "  "});
  EXPECT_EQ(LoadMerchant(*engine), 1);
  ASSERT_EQ(engine->MerchantList.Count(), 3);
  TMerchant* trader = merchant(0);
  EXPECT_EQ(trader->sScript, "shop");
  EXPECT_EQ(trader->sCharName.str(), "Old Trader");
  EXPECT_EQ(trader->nCurrX, 10);
  EXPECT_EQ(trader->nCurrY, 11);
  EXPECT_EQ(trader->btFlag, 1);
  EXPECT_EQ(trader->wAppr, 14);
  EXPECT_EQ(trader->boCastle, 0);
  EXPECT_EQ(trader->boCanMove, 1);
  EXPECT_EQ(trader->dwMoveTime, 30);
  EXPECT_EQ(trader->boNameColorCycle, 1);
  EXPECT_EQ(trader->dwNameColorInterval, 2000);
  EXPECT_EQ(trader->nPriceRate, 100);
  EXPECT_EQ(trader->btRaceImg, 50);
  // A castle word that is not 0 makes a castle merchant; moving needs both words.
  EXPECT_EQ(merchant(1)->boCastle, 1);
  EXPECT_EQ(merchant(1)->boCanMove, 0);
  EXPECT_EQ(merchant(2)->boCastle, 1);
  std::remove(dir.file("Envir/Merchant.txt").c_str());
  EXPECT_EQ(LoadMerchant(*engine), 1);
}

TEST_F(NpcLists, AReloadUpdatesAddsAndRemovesButKeepsTheFunctionNpc) {
  envir("Merchant.txt", {"shop 0 10 11 Trader 0 14 0 1 30", "smith 0 12 13 Smith 0 15 1", "gone 0 20 20 Gone 0 16"});
  LoadMerchant(*engine);
  auto* function_npc = new TMerchant;
  function_npc->sMapName = "0";
  FunctionNpc = function_npc;
  engine->AddMerchant(function_npc);
  engine->InitMerchants();
  ASSERT_EQ(engine->MerchantList.Count(), 4);
  TMerchant* trader = merchant(0);
  TMerchant* smith = merchant(1);
  TMerchant* gone = merchant(2);

  envir("Merchant.txt", {"shop2 0 10 11 Dealer 3 24 0 0 0", "smith 0 12 13 Smith 0 15 1",
                         "fresh 0 30 31 \"New One\" 0 17 1 1 5", "lost nowhere 1 1 Lost 0 18"});
  clock.advance(1000);
  ReloadMerchantList(*engine);
  ASSERT_EQ(engine->MerchantList.Count(), 5);
  // Updated in place; moving is switched on by a reload, never off.
  EXPECT_EQ(trader->sScript, "shop2");
  EXPECT_EQ(trader->sCharName.str(), "Dealer");
  EXPECT_EQ(trader->btFlag, 3);
  EXPECT_EQ(trader->wAppr, 24);
  EXPECT_EQ(trader->dwMoveTime, 0);
  EXPECT_EQ(trader->boCanMove, 1);
  EXPECT_EQ(trader->boGhost, 0);
  // A castle word 1 keeps a castle merchant a castle merchant on a reload, as at start-up.
  EXPECT_EQ(smith->boCastle, 1);
  EXPECT_EQ(smith->boGhost, 0);
  // A merchant no line names becomes a ghost; the function NPC stays.
  EXPECT_EQ(gone->boGhost, 1);
  EXPECT_EQ(gone->dwGhostTick, clock.tick_ms());
  EXPECT_EQ(function_npc->boGhost, 0);
  // A new line makes a merchant placed at once; one on a missing map is dropped.
  TMerchant* fresh = merchant(4);
  EXPECT_EQ(fresh->sCharName.str(), "New One");
  EXPECT_EQ(fresh->PEnvir, town);
  EXPECT_EQ(fresh->boAddToMapFail, 0);
  EXPECT_EQ(fresh->boCastle, 1);
  EXPECT_EQ(fresh->boCanMove, 1);
  // A line at the place of a merchant already a ghost makes a new merchant; the ghost keeps
  // its ghost tick.
  envir("Merchant.txt", {"shop2 0 10 11 Dealer 3 24 0 0 0", "smith 0 12 13 Smith 0 15 1",
                         "fresh 0 30 31 \"New One\" 0 17 1 1 5", "back 0 20 20 Back 0 16"});
  const int64_t ghost_tick = gone->dwGhostTick;
  clock.advance(1000);
  ReloadMerchantList(*engine);
  ASSERT_EQ(engine->MerchantList.Count(), 6);
  EXPECT_EQ(merchant(5)->sCharName.str(), "Back");
  EXPECT_EQ(merchant(5)->boGhost, 0);
  EXPECT_EQ(gone->sCharName.str(), "Gone");
  EXPECT_EQ(gone->boGhost, 1);
  EXPECT_EQ(gone->dwGhostTick, ghost_tick);
  // Without the file nothing changes.
  std::remove(dir.file("Envir/Merchant.txt").c_str());
  ReloadMerchantList(*engine);
  EXPECT_EQ(trader->boGhost, 0);
}

TEST_F(NpcLists, AMerchantPlacedAtStartUpTakesTheMarketDirectory) {
  envir("Merchant.txt", {"shop 0 10 11 Trader 0 14"});
  envir("Npcs.txt", {"Guide 0 0 12 12 0 16"});
  LoadMerchant(*engine);
  LoadNpcs(*engine);
  engine->Initialize();
  EXPECT_EQ(merchant(0)->sPath, "Market_Def\\");
  EXPECT_EQ(dynamic_cast<TNormNpc*>(engine->NpcList[0])->sPath, "Npc_def\\");
}

TEST_F(NpcLists, ASystemNpcRemovedAtStartUpForItsMissingMapLeavesItsGlobalNil) {
  // A data set without the map the system NPCs name: start-up removes and frees them.
  auto system_npc = [](const char* name) {
    auto* npc = new TMerchant;
    npc->sCharName = name;
    npc->sMapName = "gone";
    npc->boIsHide = 1;
    return npc;
  };
  FunctionNpc = system_npc("QFunction");
  ManageNpc = system_npc("QManage");
  engine->AddMerchant(FunctionNpc);
  engine->NpcList.Add(ManageNpc);
  engine->Initialize();
  EXPECT_EQ(engine->MerchantList.Count(), 0);
  EXPECT_EQ(engine->NpcList.Count(), 0);
  EXPECT_EQ(FunctionNpc, nullptr);
  EXPECT_EQ(ManageNpc, nullptr);
  // Placed where they cannot stand, on a map that exists, they stay: they are hidden NPCs.
  town->SetCellOpen(0, 0, false);
  FunctionNpc = system_npc("QFunction");
  FunctionNpc->sMapName = "0";
  TMerchant* kept = FunctionNpc;
  engine->AddMerchant(FunctionNpc);
  engine->InitMerchants();
  EXPECT_EQ(engine->IsMerchant(kept), kept);
  EXPECT_EQ(FunctionNpc, kept);
}

TEST_F(NpcLists, TheTownGuardAndTheTrainingDummyAreMadeByRace) {
  GameData = new GameDataLists;
  TMonInfo guard;
  guard.sName = "Guard";
  guard.btRace = 11;
  TMonInfo dummy;
  dummy.sName = "Dummy";
  dummy.btRace = 55;
  GameData->ReplaceMonsters({guard, dummy});
  InstallNpcClasses();
  std::unique_ptr<TBaseObject> g(engine->CreateMonsterOfRace("0", 5, "Guard", 11, 5));
  std::unique_ptr<TBaseObject> d(engine->CreateMonsterOfRace("0", 7, "Dummy", 55, 5));
  RemoveNpcClasses();
  delete GameData;
  GameData = nullptr;
  auto* super_guard = dynamic_cast<TSuperGuard*>(g.get());
  ASSERT_NE(super_guard, nullptr);
  EXPECT_EQ(super_guard->btRaceServer, 11);
  EXPECT_EQ(super_guard->nViewRange, 7);
  EXPECT_EQ(super_guard->nLight, 4);
  auto* trainer = dynamic_cast<TTrainer*>(d.get());
  ASSERT_NE(trainer, nullptr);
  EXPECT_EQ(trainer->btRaceServer, 55);
  EXPECT_EQ(trainer->nTotalDamage, 0);
  EXPECT_EQ(trainer->boSuperMan, 1);
  EXPECT_EQ(trainer->btAntiPoison, 99);
}

}  // namespace
