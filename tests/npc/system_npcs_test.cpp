// The script NPCs that stand on no map: the map quests' NPCs, the three built-in NPCs and their
// default scripts, the maps' CHECKQUEST NPCs; a freed one is forgotten by everything that named
// it; merchants' goods, prices and upgrades come back from their files when they are placed.
#include "npc/system_npcs.h"

#include <gtest/gtest.h>

#include <memory>

#include "actors/actor_fixture.h"
#include "engine/user_engine.h"
#include "maps/map_manager.h"
#include "npc/norm_npc.h"
#include "npc/npc_classes.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "shared/config.h"
#include "shared/merchant_files.h"
#include "support/main_log.h"
#include "support/work_dir.h"

namespace {

// Exercises the creation, placement and release of NPCs that stand on no map, and the saving and
// loading of a merchant's stock. The fixture gives each test a map manager with maps "0" and "1"
// and a fresh engine. LoadMapQuestNpcs then fills the engine's two lists, the globals ManageNpc,
// FunctionNpc and RobotNpc, and the maps' quest entries. These all name the same objects, so the
// tests compare pointers across them and check that they are cleared together. The stock test
// needs no engine lists: it passes data between two merchants through files.
class SystemNpcs : public ActorTest {
protected:
  SystemNpcs() {
    Config.sEnvirDir = ".\\Envir\\";
    MapManager = new TMapManager;
    // "0" is the map name that unplaced NPCs carry, and "1" is the map the quest lines attach to.
    for (const char* name : {"0", "1"}) {
      auto* envir = new TEnvirnoment;
      envir->sMapName = name;
      envir->AllocCells(50, 50);
      MapManager->Add(envir);
    }
  }
  ~SystemNpcs() override {
    // Freeing an NPC also clears the maps' references to it, so the engine has to go while the
    // maps still exist.
    engine.reset();
    delete MapManager;
    MapManager = nullptr;
  }
  // Gives null for an entry that is not a TMerchant, which expect_unplaced reports. The index must
  // be below the list's count.
  TMerchant* npc(int i) { return dynamic_cast<TMerchant*>(engine->NpcList[i]); }

  WorkDir dir;
  std::unique_ptr<TUserEngine> engine = std::make_unique<TUserEngine>();
};

// What every NPC that stands on no map has.
void expect_unplaced(const TMerchant* m, const std::string& name, const std::string& script_dir) {
  // A failed ASSERT leaves only this helper; the calling test carries on.
  ASSERT_NE(m, nullptr) << name;
  EXPECT_EQ(m->sCharName.str(), name);
  EXPECT_EQ(m->sMapName.str(), "0") << name;
  EXPECT_EQ(m->nCurrX, 0) << name;
  EXPECT_EQ(m->nCurrY, 0) << name;
  EXPECT_EQ(m->btFlag, 0) << name;
  EXPECT_EQ(m->wAppr, 0) << name;
  EXPECT_EQ(m->sFilePath, script_dir) << name;
  EXPECT_EQ(m->boMapScriptName, 0) << name;
  EXPECT_EQ(m->boIsHide, 1) << name;
}

TEST_F(SystemNpcs, WithoutMapQuestTxtTheThreeBuiltInNpcsAndTheirScriptsAreMade) {
  // A missing MapQuest.txt counts as success: the result is 1, as for a file that loads fully.
  EXPECT_EQ(LoadMapQuestNpcs(*engine), 1);
  ASSERT_EQ(engine->NpcList.Count(), 2);
  ASSERT_EQ(engine->MerchantList.Count(), 1);
  EXPECT_EQ(npc(0), ManageNpc);
  EXPECT_EQ(npc(1), RobotNpc);
  EXPECT_EQ(engine->MerchantList[0], FunctionNpc);
  expect_unplaced(ManageNpc, "QManage", "MapQuest_def\\");
  expect_unplaced(FunctionNpc, "QFunction", "Market_Def\\");
  expect_unplaced(RobotNpc, "RobotManage", "Robot_def\\");
  EXPECT_EQ(FunctionNpc->sScript, "QFunction");
  // The file name joins script and map name, "QFunction" and "0", with a hyphen.
  EXPECT_EQ(FunctionNpc->FileName(), "QFunction-0");
  EXPECT_EQ(ManageNpc->sScript, "");
  for (const char* file : {"Envir/MapQuest_def/QManage.txt", "Envir/Market_Def/QFunction-0.txt",
                           "Envir/Robot_def/RobotManage.txt"})
    EXPECT_TRUE(file_exists(dir.file(file))) << file;
  // The tenth line of the generated script holds the script's own full path, closed by a
  // backslash.
  EXPECT_EQ(split_lines(dir.read("Envir/MapQuest_def/QManage.txt"))[9],
            dir.path() + "/Envir/MapQuest_def/QManage.txt\\");
}

TEST_F(SystemNpcs, EachQuestLineMakesItsNpcBeforeTheBuiltInOnes) {
  // Map "9" does not exist in the fixture, so the third line fails and makes no NPC. The two
  // quests before it stay, and the built-in NPCs are still made: 2 + 2 entries in NpcList.
  dir.write("Envir/MapQuest.txt",
            "1 [10] 1 鹿 鹿肉 猎鹿\r\n"
            "1 [11] 1 * 金矿 *\r\n"
            "9 [12] 1 鹿 * Nowhere\r\n"_gbk);
  EXPECT_EQ(LoadMapQuestNpcs(*engine), -3);
  ASSERT_EQ(engine->NpcList.Count(), 4);
  expect_unplaced(npc(0), "猎鹿"_gbk, "MapQuest_def\\");
  // A quest without a script has an NPC without a name.
  expect_unplaced(npc(1), "", "MapQuest_def\\");
  EXPECT_EQ(npc(2), ManageNpc);
  EXPECT_EQ(npc(3), RobotNpc);
  const TEnvirnoment* field = MapManager->FindMap("1");
  ASSERT_EQ(field->QuestList.size(), 2u);
  EXPECT_EQ(field->QuestList[0].Npc, npc(0));
  EXPECT_EQ(field->QuestList[1].Npc, npc(1));
}

TEST_F(SystemNpcs, ABuiltInNpcWhoseScriptCannotBeWrittenIsNotMade) {
  // A plain file under the directory's name keeps RobotManage.txt from being created. The load
  // still returns 1, and only ManageNpc is left in NpcList.
  dir.write("Envir/Robot_def", "a file where the directory should be");
  EXPECT_EQ(LoadMapQuestNpcs(*engine), 1);
  EXPECT_NE(ManageNpc, nullptr);
  EXPECT_NE(FunctionNpc, nullptr);
  EXPECT_EQ(RobotNpc, nullptr);
  EXPECT_EQ(engine->NpcList.Count(), 1);
  EXPECT_TRUE(main_log_has("Robot_def"));
}

TEST_F(SystemNpcs, AMapsCheckQuestNpcIsAQuestNpcOfTheEngine) {
  TUserEngine* saved = UserEngine;
  // The hook adds its NPC to the global engine, so the fixture's engine stands in for it until the
  // call is done.
  UserEngine = engine.get();
  InstallNpcClasses();
  ASSERT_TRUE(MapManager->MakeQuestNpc);
  TMerchant* made = MapManager->MakeQuestNpc("EnterTown");
  RemoveNpcClasses();
  UserEngine = saved;
  EXPECT_FALSE(MapManager->MakeQuestNpc);
  ASSERT_EQ(engine->NpcList.Count(), 1);
  EXPECT_EQ(engine->NpcList[0], made);
  expect_unplaced(made, "EnterTown", "MapQuest_def\\");
}

TEST_F(SystemNpcs, AFreedNpcIsForgottenByTheGlobalsAndTheMaps) {
  dir.write("Envir/MapQuest.txt", "1 [10] 1 鹿 * Deer\r\n"_gbk);
  ASSERT_EQ(LoadMapQuestNpcs(*engine), 1);
  TEnvirnoment* field = MapManager->FindMap("1");
  // Set by hand so that both kinds of reference a map holds, its own QuestNpc and a quest entry's
  // Npc, are seen to be cleared.
  field->QuestNpc = npc(0);
  ASSERT_NE(field->QuestList[0].Npc, nullptr);
  // A data set without the map "0" loses every NPC that stands on no map when the engine places
  // its NPCs and merchants: nothing may keep naming them.
  MapManager->FindMap("0")->sMapName = "town";
  engine->Initialize();
  EXPECT_EQ(engine->NpcList.Count(), 0);
  EXPECT_EQ(engine->MerchantList.Count(), 0);
  EXPECT_EQ(ManageNpc, nullptr);
  EXPECT_EQ(FunctionNpc, nullptr);
  EXPECT_EQ(RobotNpc, nullptr);
  EXPECT_EQ(field->QuestNpc, nullptr);
  EXPECT_EQ(field->QuestList[0].Npc, nullptr);
}

TEST_F(SystemNpcs, HiddenNpcsAreKeptAndTakeTheirScriptDirectories) {
  ASSERT_EQ(LoadMapQuestNpcs(*engine), 1);
  // Map "0" exists here, so placing keeps all three NPCs, and each sPath takes the directory given
  // in sFilePath.
  engine->Initialize();
  EXPECT_EQ(engine->NpcList.Count(), 2);
  EXPECT_EQ(engine->MerchantList.Count(), 1);
  EXPECT_NE(FunctionNpc, nullptr);
  EXPECT_EQ(FunctionNpc->sPath, "Market_Def\\");
  EXPECT_EQ(ManageNpc->sPath, "MapQuest_def\\");
  EXPECT_EQ(RobotNpc->sPath, "Robot_def\\");
}

TUserItem good(int32_t serial, uint16_t std_index) {
  TUserItem it;
  it.MakeIndex = serial;
  it.wStdIdx = std_index;
  it.Dura = it.DuraMax = 3000;
  return it;
}

TEST_F(SystemNpcs, AMerchantsGoodsPricesAndUpgradesComeBackWhenItIsPlaced) {
  TMerchant before;
  before.sScript = "武器店"_gbk;
  before.sMapName = "0";
  // Goods are grouped by kind: two items of kind 5, then one of kind 7.
  before.GoodsList = {{good(1, 5), good(2, 5)}, {good(3, 7)}};
  before.ItemPriceList = {{5, 120}, {7, 900}};
  TUpgradeInfo upgrade;
  upgrade.sUserName = "Hero";
  upgrade.UserItem = good(4, 9);
  upgrade.btDc = 2;
  upgrade.dtTime = 46000.5;
  // Not zero, so that the reset on loading shows.
  upgrade.dwGetBackTick = 12345;
  before.UpgradeWeaponList = {upgrade};
  before.SaveNpcData();
  before.SaveUpgradeList();
  EXPECT_TRUE(file_exists(resolve_path(".\\Envir\\Market_Saved\\" + "武器店-0"_gbk + ".sav")));

  TMerchant after;
  // Script and map name together select the files, so both must match the saving merchant's.
  after.sScript = before.sScript;
  after.sMapName = "0";
  // One call brings back goods, prices and upgrades, although saving took two.
  after.LoadNpcData();
  ASSERT_EQ(after.GoodsList.size(), 2u);
  EXPECT_EQ(after.GoodsList[0].size(), 2u);
  EXPECT_EQ(after.GoodsList[1][0].MakeIndex, 3);
  ASSERT_EQ(after.ItemPriceList.size(), 2u);
  EXPECT_EQ(after.ItemPriceList[1].nPrice, 900);
  ASSERT_EQ(after.UpgradeWeaponList.size(), 1u);
  EXPECT_EQ(after.UpgradeWeaponList[0].sUserName.str(), "Hero");
  EXPECT_EQ(after.UpgradeWeaponList[0].btDc, 2);
  // A tick from an earlier run means nothing in this one, so loading puts 0 in its place.
  EXPECT_EQ(after.UpgradeWeaponList[0].dwGetBackTick, 0);

  // A merchant new to the data set starts empty, and loading again does not add twice.
  after.LoadNpcData();
  EXPECT_EQ(after.GoodsList.size(), 2u);
  TMerchant fresh;
  fresh.sScript = "杂货店"_gbk;
  fresh.sMapName = "0";
  fresh.LoadNpcData();
  EXPECT_TRUE(fresh.GoodsList.empty());
  EXPECT_TRUE(fresh.ItemPriceList.empty());
  EXPECT_TRUE(fresh.UpgradeWeaponList.empty());
}

}  // namespace
