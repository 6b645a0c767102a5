// The four table reloads as in-game commands: their lines, their rights, and a world that goes on
// cleanly when a reloaded table is shorter than what the players and monsters still hold.
#include <memory>
#include <string>
#include <vector>

#include "commands/command_line.h"
#include "commands/command_world.h"
#include "data/frm_db.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/game_commands.h"
#include "support/work_dir.h"

namespace {

std::string items(int n) {
  std::string sql;
  for (int i = 0; i < n; ++i)
    sql += "INSERT INTO StdItems (Idx, Name, StdMode, Weight, DuraMax) VALUES (" + std::to_string(i) + ", 'item" +
           std::to_string(i) + "', 5, 1, 5000);";
  return sql;
}
std::string monster(const std::string& name, int race = 51, int hp = 30) {
  return "INSERT INTO Monster (Name, Race, HP, WalkSpeed, WalkStep, AttackSpeed) VALUES ('" + name + "', " +
         std::to_string(race) + ", " + std::to_string(hp) + ", 200, 1, 200);";
}

class ReloadTest : public CommandWorld {
protected:
  ReloadTest() {
    ResetGameCmdTable();
    Config.boShowPreFixMsg = false;
    UserEngine = engine.get();
    FrmDB = new TFrmDB;
    make_db(items(4) + monster("Hen") + monster("Deer", 52));
    EXPECT_EQ(FrmDB->LoadItemsDB(), 1);
    EXPECT_EQ(FrmDB->LoadMonsterDB(), 1);
  }
  ~ReloadTest() override {
    engine.reset();
    UserEngine = nullptr;
    delete FrmDB;
    FrmDB = nullptr;
    ResetGameCmdTable();
  }

  void make_db(const std::string& rows) {
    std::remove((dir.path() + "/HeroDB.db").c_str());
    build_sqlite_database(dir.path() + "/HeroDB.db", {*read_file(sample_world_dir() + "/Database/schema.sql"), rows});
  }

  void passes(int n) {
    for (int i = 0; i < n; ++i) {
      clock.advance(1000);
      UserEngine->ProcessData();
    }
  }

  WorkDir dir;
};

TEST_F(ReloadTest, EachReloadSaysItsLineAndAFailedOneKeepsTheTable) {
  TPlayObject& admin = *online("Admin", 10);
  make_db(items(6) + monster("Hen") + "INSERT INTO Magic (MagId, MagName) VALUES (1, 'Fire');");
  EXPECT_EQ(run(admin, "@ReloadItemDB"), std::vector<std::string>{"物品数据库重新加载完成。"_gbk});
  EXPECT_EQ(GameData->StdItemCount(), 6);
  EXPECT_EQ(run(admin, "@ReloadMagicDB"), std::vector<std::string>{"魔法数据库重新加载完成。"_gbk});
  EXPECT_NE(GameData->FindMagic(1), nullptr);
  EXPECT_EQ(run(admin, "@ReloadMonsterDB"), std::vector<std::string>{"怪物数据库重新加载完成。"_gbk});
  EXPECT_EQ(GameData->MonsterCount(), 1);

  // The mini-map list read again gives every map its number again.
  Config.sEnvirDir = "./Envir/";
  dir.write("Envir/MiniMap.txt", "field 7\r\n");
  EXPECT_EQ(run(admin, "@ReLoadMinMap"), std::vector<std::string>{"小地图配置重新加载完成。"_gbk});
  EXPECT_EQ(field->nMiniMap, 7);

  // An empty table is refused with the loader's code; the world keeps what it had.
  make_db("");
  EXPECT_EQ(run(admin, "@ReloadItemDB"), std::vector<std::string>{"物品数据库加载失败！！！Code: -2"_gbk});
  EXPECT_EQ(GameData->StdItemCount(), 6);
}

TEST_F(ReloadTest, TheReloadsNeedTheirRecordsLevelEvenOnATestServer) {
  Config.boTestServer = true;
  TPlayObject& player = *online("Player", 0);
  make_db(items(1) + monster("Hen"));
  for (const char* word : {"@ReloadItemDB", "@ReloadMagicDB", "@ReloadMonsterDB", "@ReLoadMinMap"}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(run(player, word), std::vector<std::string>{"权限不够！！！"_gbk});
  }
  EXPECT_EQ(GameData->StdItemCount(), 4);
  EXPECT_EQ(GameData->MonsterCount(), 2);
  // An operator who wants them open sets the records' level to 0.
  GameCmd(GameCmdId::ReloadItemDB).nMinPermission = 0;
  EXPECT_EQ(run(player, "@ReloadItemDB"), std::vector<std::string>{"物品数据库重新加载完成。"_gbk});
  EXPECT_EQ(GameData->StdItemCount(), 1);
}

TEST_F(ReloadTest, AShorterTableUnderItemsAndMonstersInUseLeavesTheWorldPassClean) {
  TPlayObject& admin = *online("Admin", 10);
  // The last item of the table in the bag and in the hand; monsters of both kinds alive.
  admin.ItemList.Add(new TUserItem{1001, 4, 5000, 5000, {}});
  admin.UseItems[0] = TUserItem{1002, 4, 5000, 5000, {}};
  std::vector<TBaseObject*> monsters;
  for (int i = 0; i < 3; ++i) {
    monsters.push_back(UserEngine->SpawnMonsterByName("field", 30 + i, 30, "Hen"));
    monsters.push_back(UserEngine->SpawnMonsterByName("field", 30 + i, 34, "Deer"));
  }
  for (TBaseObject* m : monsters) ASSERT_NE(m, nullptr);
  passes(3);

  make_db(items(2) + monster("Wolf", 52));
  EXPECT_EQ(run(admin, "@ReloadItemDB"), std::vector<std::string>{"物品数据库重新加载完成。"_gbk});
  EXPECT_EQ(run(admin, "@ReloadMonsterDB"), std::vector<std::string>{"怪物数据库重新加载完成。"_gbk});
  ASSERT_EQ(GameData->StdItemCount(), 2);
  EXPECT_EQ(GameData->GetStdItemByIndex(4), nullptr);
  EXPECT_EQ(GameData->FindMonster("Hen"), nullptr);

  // The passes read the bag, the worn items and the monsters against the new tables.
  admin.ClientQueryBagItems();
  admin.RecalcAbility();
  passes(5);
  for (TBaseObject* m : monsters) EXPECT_FALSE(m->boGhost);
  EXPECT_EQ(admin.ItemList.Count(), 1);
  EXPECT_EQ(UserEngine->SpawnMonsterByName("field", 40, 40, "Hen"), nullptr);
  EXPECT_NE(UserEngine->SpawnMonsterByName("field", 40, 40, "Wolf"), nullptr);
  passes(2);
}

}  // namespace
