// The engine's start-up: merchants and NPCs placed on their maps last to first, the failures
// logged and removed, the caption's progress, and the races of the generation points; the
// merchants and NPCs near a point, and the reloads of their scripts and goods.
#include <algorithm>

#include "monster_fixture.h"
#include "support/main_log.h"

namespace {

// What the engine asks of an NPC at start-up, counted.
struct TestNpc : TAnimalObject, TNpcSetup {
  explicit TestNpc(bool hidden = false) : hidden(hidden) { btRaceServer = RC_NPC; }
  bool IsHiddenNpc() const override { return hidden; }
  void LoadNpcScript() override {
    ++scripts;
    // Each entry ends in a space, so comparing the one string checks which calls came, how often
    // and in what order.
    calls += "script ";
  }
  void LoadMarketScript() override {
    ++market_scripts;
    calls += "market ";
  }
  void LoadNpcData() override {
    ++goods;
    calls += "goods ";
  }
  void ClearScript() override { calls += "clear "; }
  void ClearData() override { calls += "empty "; }
  bool hidden;
  int scripts = 0, market_scripts = 0, goods = 0;
  std::string calls;  // what was asked of it, in order
};

class NpcPlacement : public MonsterWorldTest {
protected:
  // Fills in the map name and position but leaves PEnvir alone, because finding the map is the
  // start-up's work under test. The pointer is raw and nothing in this class deletes it; the tests
  // put it in one of the engine's lists.
  TestNpc* npc(const std::string& name, const std::string& map, int x, int y, bool hidden = false) {
    auto* n = new TestNpc(hidden);
    n->sCharName = name;
    n->sMapName = map;
    n->nCurrX = x;
    n->nCurrY = y;
    return n;
  }
  // One standing on the field without being placed (the queries read only its map and position).
  TestNpc* at(const std::string& name, int x, int y, TEnvirnoment* envir) {
    TestNpc* n = npc(name, "field", x, y);
    n->PEnvir = envir;
    return n;
  }
  static std::vector<std::string> names(const TList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(static_cast<TBaseObject*>(list[i])->sCharName.str());
    return out;
  }
  static bool logged(const std::vector<std::string>& log, const std::string& text) {
    // A substring is enough, so whatever else the log puts around the text does not matter.
    return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
};

TEST_F(NpcPlacement, MerchantsArePlacedLastToFirstAndTheFailuresRemoved) {
  // Walled and Quest share this closed cell. Only the hidden one survives it, which shows that a
  // hidden merchant needs no free cell.
  field->SetCellOpen(7, 7, false);
  TestNpc* shop = npc("Shop", "field", 5, 5);
  TestNpc* lost = npc("Lost", "nowhere", 5, 5);
  TestNpc* walled = npc("Walled", "field", 7, 7);
  TestNpc* quest = npc("Quest", "field", 7, 7, true);
  for (TestNpc* n : {shop, lost, walled, quest}) engine->AddMerchant(n);
  std::vector<std::pair<int, int>> progress;
  engine->Links.MerchantPlaced = [&](int count, int done) { progress.emplace_back(count, done); };
  // Empties the queues first, so that the lines taken below come from the placing alone.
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
  // The upper-case name must still find the map added as "field": the lookup ignores case.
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
  // The lower-case name has to match the table's "Orc" and replace the 0 given here by race 80. An
  // unknown name and an empty one both end as -1, not 0.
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

TEST_F(NpcPlacement, MerchantsAndNpcsNearAPointAreThoseAtMostTheRangeAwayGhostsIncluded) {
  TEnvirnoment* cave = add_map("cave", 60, 60);
  using Lists = std::vector<std::string>;
  // The same layout in both lists: on the edge of a range of 9, one step beyond, a ghost and one
  // on another map at the point itself.
  for (const char* kind : {"m", "n"}) {
    const std::string k = kind;
    TestNpc* ghost = at(k + "ghost", 31, 29, field);
    ghost->boGhost = 1;
    // Measured from (30, 30), the corner is 9 away on both axes and still counts for a range of 9,
    // so the range is a square and not a circle. The beyond and below entries are 10 away on one
    // axis only, which tests each axis by itself.
    for (TestNpc* n : {at(k + "centre", 30, 30, field), at(k + "corner", 21, 39, field), at(k + "beyond", 40, 30, field),
                       at(k + "below", 30, 20, field), ghost, at(k + "cave", 30, 30, cave)}) {
      if (k == "m") engine->AddMerchant(n);
      else engine->NpcList.Add(n);
    }
  }
  TList merchants;
  EXPECT_EQ(engine->MerchantsInRange(field, 30, 30, 9, merchants), 3);
  EXPECT_EQ(names(merchants), (Lists{"mcentre", "mcorner", "mghost"}));
  TList npcs;
  EXPECT_EQ(engine->NpcsInRange(field, 30, 30, 10, npcs), 5);
  EXPECT_EQ(names(npcs), (Lists{"ncentre", "ncorner", "nbeyond", "nbelow", "nghost"}));
  // The answer is the list's count, not how many were added.
  EXPECT_EQ(engine->NpcsInRange(field, 30, 30, 0, npcs), 6);
  // The cave's merchant stands 30 away from (0, 0), one more than the range, so the list keeps its
  // three earlier entries.
  EXPECT_EQ(engine->MerchantsInRange(cave, 0, 0, 29, merchants), 3);
  // Without a map nothing matches, however wide the range.
  EXPECT_EQ(engine->MerchantsInRange(nullptr, 30, 30, 100, merchants), 3);
}

TEST_F(NpcPlacement, AScriptReloadClearsThenLoadsEveryMerchantButTheGhostsAndEveryNpc) {
  TestNpc* shop = at("Shop", 5, 5, field);
  TestNpc* gone = at("Gone", 6, 6, field);
  gone->boGhost = 1;
  TestNpc* guide = at("Guide", 7, 7, field);
  TestNpc* faded = at("Faded", 8, 8, field);
  faded->boGhost = 1;
  engine->AddMerchant(shop);
  engine->AddMerchant(gone);
  engine->NpcList.Add(guide);
  engine->NpcList.Add(faded);
  engine->ReloadMerchantScripts();
  // Clearing has to come before loading; the other way round the fresh script would be wiped.
  EXPECT_EQ(shop->calls, "clear market ");
  EXPECT_EQ(gone->calls, "");
  EXPECT_EQ(guide->calls, "");
  engine->ReloadNpcScripts();
  EXPECT_EQ(guide->calls, "clear script ");
  // Unlike the merchants' reload, this one does not pass over ghosts.
  EXPECT_EQ(faded->calls, "clear script ");
  EXPECT_EQ(shop->calls, "clear market ");
}

TEST_F(NpcPlacement, AGoodsReloadEmptiesThenLoadsTheGoodsOfEveryMerchant) {
  TestNpc* shop = at("Shop", 5, 5, field);
  TestNpc* gone = at("Gone", 6, 6, field);
  gone->boGhost = 1;
  TestNpc* guide = at("Guide", 7, 7, field);
  engine->AddMerchant(shop);
  engine->AddMerchant(gone);
  engine->NpcList.Add(guide);
  // Despite its name the call also loads the goods again after emptying them, and it includes the
  // ghost that the script reload leaves out.
  engine->ClearMerchantGoods();
  EXPECT_EQ(shop->calls, "empty goods ");
  EXPECT_EQ(gone->calls, "empty goods ");
  EXPECT_EQ(guide->calls, "");
}

}  // namespace
