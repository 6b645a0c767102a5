// The sample world loads through the table and map loaders, in the order of the start-up chain.
#include <gtest/gtest.h>

#include "data/frm_db.h"
#include "data/game_data.h"
#include "map_fixture.h"
#include "maps/map_manager.h"
#include "maps/map_trigger_files.h"
#include "platform/gbk.h"
#include "shared/config.h"

namespace {

TEST(SampleWorld, LoadsThroughTheLoaders) {
  WorkDir dir(WorkDir::Contents::SampleWorld);
  GameData = new GameDataLists;
  MapManager = new TMapManager;
  FrmDB = new TFrmDB;
  ClearLogQueues();
  EXPECT_EQ(FrmDB->LoadItemsDB(), 1);
  EXPECT_EQ(MapManager->LoadMiniMap(), 0);
  EXPECT_EQ(MapManager->LoadMapInfo(), 1);
  EXPECT_EQ(FrmDB->LoadMonsterDB(), 1);
  EXPECT_EQ(FrmDB->LoadMagicDB(), 1);
  // Nothing in the sample world is refused; the one line says what the mini-map list gave.
  const auto log = TakeMainLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].substr(20), "mini-map list .\\Envir\\MiniMap.txt: 3 entries read");
  std::vector<std::string> quest_scripts;
  EXPECT_EQ(LoadMapQuest([&](const std::string& script) {
              quest_scripts.push_back(script);
              return nullptr;
            }),
            1);
  EXPECT_EQ(LoadMapEvent(), 1);
  EXPECT_TRUE(TakeMainLog().empty());

  EXPECT_GE(GameData->StdItemCount(), 30);
  EXPECT_GT(GameData->StdItemIndexOf("金币"_gbk), 0);
  for (const char* name : {"木剑", "布衣(男)", "布衣(女)", "蜡烛", "金创药(小量)", "金矿", "黑铁矿"})
    EXPECT_GT(GameData->StdItemIndexOf(to_gbk(name)), 0) << name;
  EXPECT_TRUE(GameData->FindMagicByName("火球术"_gbk));
  EXPECT_TRUE(GameData->FindMagicByName("治愈术"_gbk));
  EXPECT_TRUE(GameData->FindHeroMagic(8));
  EXPECT_GE(GameData->MonsterCount(), 5);
  EXPECT_TRUE(GameData->FindMonster("鹿"_gbk));

  // The town, the field and the mine, and the castle's town and palace hall.
  ASSERT_EQ(MapManager->Count(), 5);
  TEnvirnoment* town = MapManager->FindMap("0");
  TEnvirnoment* field = MapManager->FindMap("1");
  TEnvirnoment* mine = MapManager->FindMap("d001");
  ASSERT_TRUE(town && field && mine);
  ASSERT_TRUE(MapManager->FindMap("3") && MapManager->FindMap("0150"));
  EXPECT_EQ(town->sMapDesc, "奥维尔城"_gbk);
  EXPECT_EQ(town->nMiniMap, 101);
  EXPECT_EQ(mine->nMiniMap, 103);
  EXPECT_EQ(mine->boMINE, 1);
  EXPECT_EQ(mine->boNORECONNECT, 1);
  EXPECT_EQ(mine->sNoReconnectMap, "0");
  // The hall's double door shares one state.
  ASSERT_EQ(town->DoorList.size(), 2u);
  EXPECT_EQ(town->DoorList[0]->State, town->DoorList[1]->State);
  // A hunt, a grouped hunt, and a find of ore on any kill.
  EXPECT_EQ(quest_scripts, (std::vector<std::string>{"猎鹿"_gbk, "讨伐半兽人"_gbk, "挖金矿"_gbk}));
  ASSERT_EQ(field->QuestList.size(), 2u);
  EXPECT_EQ(field->QuestList[0].sItemName, "鹿肉"_gbk);
  EXPECT_EQ(field->QuestList[1].boGrouped, 1);
  ASSERT_EQ(mine->QuestList.size(), 1u);
  EXPECT_EQ(mine->QuestList[0].sMonName, "");
  EXPECT_EQ(mine->QuestList[0].sItemName, "金矿"_gbk);
  ASSERT_EQ(MapEventWalkList.Count(), 1);
  EXPECT_EQ(MapEventWalkList[0]->sMapName.str(), "0");
  FreeMapEventLists();
  MapManager->AddDoorsToMaps();
  // Every link leads onto an open cell of its target, and each way has a way back.
  struct Link {
    TEnvirnoment* map;
    int x, y;
    TEnvirnoment* target;
  };
  for (const Link& l : {Link{town, 39, 20, field}, Link{field, 0, 30, town}, Link{town, 5, 35, mine},
                        Link{mine, 15, 27, town}}) {
    TMapCell cell;
    ASSERT_TRUE(l.map->CellAt(l.x, l.y, cell));
    ASSERT_TRUE(cell.ObjectList) << l.map->sMapName << " " << l.x << "," << l.y;
    const TMapLink* link = (*cell.ObjectList)[0].link();
    ASSERT_TRUE(link);
    EXPECT_EQ(link->TargetMap, l.target);
    EXPECT_TRUE(l.target->CellIsWalkable(link->nTargetX, link->nTargetY, true));
  }
  delete FrmDB;
  delete MapManager;
  delete GameData;
  FrmDB = nullptr;
  MapManager = nullptr;
  GameData = nullptr;
}

}  // namespace
