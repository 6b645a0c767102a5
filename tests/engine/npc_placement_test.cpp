// The engine's start-up: merchants and NPCs placed on their maps last to first, the failures
// logged and removed, the caption's progress, and the races of the generation points.
#include <algorithm>

#include "monster_fixture.h"
#include "support/main_log.h"

namespace {

// What the engine asks of an NPC at start-up, counted.
struct TestNpc : TAnimalObject, TNpcSetup {
  explicit TestNpc(bool hidden = false) : hidden(hidden) { btRaceServer = RC_NPC; }
  bool IsHiddenNpc() const override { return hidden; }
  void LoadNpcScript() override { ++scripts; }
  void LoadMarketScript() override { ++market_scripts; }
  void LoadNpcData() override { ++goods; }
  bool hidden;
  int scripts = 0, market_scripts = 0, goods = 0;
};

class NpcPlacement : public MonsterWorldTest {
protected:
  TestNpc* npc(const std::string& name, const std::string& map, int x, int y, bool hidden = false) {
    auto* n = new TestNpc(hidden);
    n->sCharName = name;
    n->sMapName = map;
    n->nCurrX = x;
    n->nCurrY = y;
    return n;
  }
  static bool logged(const std::vector<std::string>& log, const std::string& text) {
    return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
};

TEST_F(NpcPlacement, MerchantsArePlacedLastToFirstAndTheFailuresRemoved) {
  field->SetCellOpen(7, 7, false);
  TestNpc* shop = npc("Shop", "field", 5, 5);
  TestNpc* lost = npc("Lost", "nowhere", 5, 5);
  TestNpc* walled = npc("Walled", "field", 7, 7);
  TestNpc* quest = npc("Quest", "field", 7, 7, true);
  for (TestNpc* n : {shop, lost, walled, quest}) engine->AddMerchant(n);
  std::vector<std::pair<int, int>> progress;
  engine->Links.MerchantPlaced = [&](int count, int done) { progress.emplace_back(count, done); };
  ClearLogQueues();
  engine->InitMerchants();
  ASSERT_EQ(engine->MerchantList.Count(), 2);
  EXPECT_EQ(engine->MerchantList[0], shop);
  EXPECT_EQ(engine->MerchantList[1], quest);
  EXPECT_TRUE(stands_on(shop, 5, 5));
  for (TestNpc* n : {shop, quest}) {
    EXPECT_EQ(n->market_scripts, 1);
    EXPECT_EQ(n->goods, 1);
    EXPECT_EQ(n->scripts, 0);
  }
  const auto log = TakeMainLog();
  EXPECT_TRUE(logged(log, "LostMerchant Initalize fail... (m.PEnvir=nil)"));
  EXPECT_TRUE(logged(log, "Merchant Initalize fail...Walled field(7:7)"));
  // The counter advances for every merchant, the removed ones too.
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{4, 1}, {3, 2}, {2, 3}, {2, 4}}));
}

TEST_F(NpcPlacement, NpcsArePlacedAndLoadTheirScripts) {
  field->SetCellOpen(7, 7, false);
  TestNpc* guide = npc("Guide", "FIELD", 6, 6);
  TestNpc* lost = npc("Lost", "nowhere", 5, 5);
  TestNpc* walled = npc("Walled", "field", 7, 7);
  for (TestNpc* n : {guide, lost, walled}) engine->NpcList.Add(n);
  ClearLogQueues();
  engine->InitNpcs();
  ASSERT_EQ(engine->NpcList.Count(), 1);
  EXPECT_EQ(engine->NpcList[0], guide);
  EXPECT_EQ(guide->PEnvir, field);
  EXPECT_EQ(guide->scripts, 1);
  EXPECT_EQ(guide->market_scripts, 0);
  const auto log = TakeMainLog();
  EXPECT_TRUE(logged(log, "Lost Npc Initalize fail... (npc.PEnvir=nil) "));
  EXPECT_TRUE(logged(log, "Walled Npc Initalize fail... "));
  EXPECT_EQ(engine->IsNpc(guide), guide);
  EXPECT_EQ(engine->IsMerchant(guide), nullptr);
}

TEST_F(NpcPlacement, TheEngineStartGivesEveryPointTheRaceOfItsMonster) {
  TMonGenInfo* orc = add_point("orc", 0, 1, 60000);
  TMonGenInfo* nobody = add_point("Nobody", 0, 1, 60000);
  TMonGenInfo* catch_all = add_point("", 0, 0, 0);
  TestNpc* shop = npc("Shop", "field", 5, 5);
  engine->AddMerchant(shop);
  engine->Initialize();
  EXPECT_EQ(orc->nRace, 80);
  EXPECT_EQ(nobody->nRace, -1);
  EXPECT_EQ(catch_all->nRace, -1);
  EXPECT_EQ(shop->market_scripts, 1);
  EXPECT_EQ(engine->IsMerchant(shop), shop);
  EXPECT_EQ(engine->IsMerchant(nullptr), nullptr);
}

}  // namespace
