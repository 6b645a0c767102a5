/*
 * Checks how the item, magic and monster tables get from an SQLite file into the lists of
 * GameData. A case writes its rows with make_db, runs a loader of FrmDB, then looks at the return
 * code, the lists and the log. A loader returns 1 on success and a negative code on failure.
 * Rates, names and log lists that affect the result are set before the load, because they are
 * applied while rows are read. Calling make_db again replaces the file, which is how reloads are
 * tested. The last case checks the item lookup that shared routines use.
 */
#include <gtest/gtest.h>

#include "data/frm_db.h"
#include "data/game_data.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "shared/config.h"
#include "shared/envir_lists.h"
#include "shared/world_lookups.h"
#include "support/main_log.h"
#include "support/work_dir.h"

namespace {

// A fixture database per case: the sample world's schema and the rows the case gives.
class Tables : public ::testing::Test {
protected:
  // The loaders work on the globals FrmDB and GameData, so every case gets a new pair. Config is
  // copied first because cases change its rates and names, and TearDown puts the copy back.
  void SetUp() override {
    saved = Config;
    GameData = new GameDataLists;
    FrmDB = new TFrmDB;
    ClearLogQueues();
  }
  void TearDown() override {
    delete FrmDB;
    delete GameData;
    FrmDB = nullptr;
    GameData = nullptr;
    Config = saved;
  }
  void make_db(const std::string& rows_utf8, const std::string& name = "HeroDB") {
    // The old file goes first, so that a second call within a case starts from the schema and its
    // own rows alone. The rows are written in UTF-8 here and stored as GBK.
    std::remove((dir.path() + "/" + name + ".db").c_str());
    build_sqlite_database(dir.path() + "/" + name + ".db",
                          {*read_file(sample_world_dir() + "/Database/schema.sql"), to_gbk(rows_utf8)});
  }
  // Idx starts at 0 and the weight equals Idx, so a test can tell from the weight which row it was
  // given.
  static std::string items(int n) {
    std::string sql;
    for (int i = 0; i < n; ++i)
      sql += "INSERT INTO StdItems (Idx, Name, Weight) VALUES (" + std::to_string(i) + ", 'item" + std::to_string(i) +
             "', " + std::to_string(i) + ");";
    return sql;
  }

  WorkDir dir;
  TConfig saved;
};

TEST_F(Tables, ItemsLoadInTableOrderWithTheirIndexes) {
  make_db(items(6));
  EXPECT_EQ(FrmDB->LoadItemsDB(), 1);
  ASSERT_EQ(GameData->StdItemCount(), 6);
  // Item indexes are one-based: the row with Idx 0 has index 1, and 0 stands for no item. With six
  // rows, 1 to 6 are valid, and lookups outside that range give null, an empty name or weight 0.
  EXPECT_EQ(GameData->StdItemIndexOf("item0"), 1);
  EXPECT_EQ(GameData->StdItemIndexOf("item5"), 6);
  EXPECT_EQ(GameData->StdItemIndexOf(""), -1);
  EXPECT_EQ(GameData->StdItemIndexOf("ITEM5"), -1);  // item names compare exactly
  EXPECT_EQ(GameData->GetStdItemByIndex(0), nullptr);
  EXPECT_EQ(GameData->GetStdItemByIndex(7), nullptr);
  EXPECT_EQ(GameData->GetStdItemByIndex(-3), nullptr);
  ASSERT_TRUE(GameData->GetStdItemByIndex(6));
  EXPECT_EQ(GameData->GetStdItemByIndex(6)->Weight, 5);
  EXPECT_EQ(GameData->StdItemNameOf(7), "");
  EXPECT_EQ(GameData->StdItemWeightOf(3), 2);
  EXPECT_EQ(GameData->StdItemWeightOf(99), 0);
}

TEST_F(Tables, ItemIdxOutOfOrderStopsTheLoadAndKeepsTheOldList) {
  make_db(items(3));
  ASSERT_EQ(FrmDB->LoadItemsDB(), 1);
  // The address is kept so that the failed load can be shown to leave the very same objects in
  // use, not equal copies.
  const TStdItem* before = GameData->GetStdItemByIndex(1);
  // Rows 0 to 4 are in order, then Idx 6 comes where 5 is due. The load fails as a whole, and the
  // five good rows are not taken over either.
  make_db(items(5) + "INSERT INTO StdItems (Idx, Name) VALUES (6, 'sixth');");
  std::vector<std::string> view;
  FrmDB->LogView = [&view](const std::string& line) { view.push_back(line); };
  EXPECT_EQ(FrmDB->LoadItemsDB(), -100);
  // The line goes to the window's log view, not to the main log.
  EXPECT_EQ(view, std::vector<std::string>{to_gbk("加载物品(Idx:6 Name:sixth)数据失败！！！")});
  EXPECT_TRUE(TakeMainLog().empty());
  ASSERT_EQ(GameData->StdItemCount(), 3);  // the list in use is untouched
  EXPECT_EQ(GameData->GetStdItemByIndex(1), before);
  make_db(items(5) + "INSERT INTO StdItems (Idx, Name) VALUES (5, 'sixth');");
  EXPECT_EQ(FrmDB->LoadItemsDB(), 1);
  EXPECT_EQ(GameData->StdItemIndexOf("sixth"), 6);
}

TEST_F(Tables, EmptyTablesAndUnreadableTables) {
  make_db("");
  // An empty table has its own codes, -2 for items and magic but -1 for monsters. All three
  // loaders return -3 when the table cannot be read.
  EXPECT_EQ(FrmDB->LoadItemsDB(), -2);
  EXPECT_EQ(FrmDB->LoadMagicDB(), -2);
  EXPECT_EQ(FrmDB->LoadMonsterDB(), -1);

  // A database without the tables: the database's message and a failure code, never success.
  std::remove((dir.path() + "/HeroDB.db").c_str());
  build_sqlite_database(dir.path() + "/HeroDB.db", {"CREATE TABLE Other (x INTEGER);"});
  ClearLogQueues();
  EXPECT_EQ(FrmDB->LoadItemsDB(), -3);
  EXPECT_TRUE(main_log_has("no such table: StdItems"));
  EXPECT_EQ(FrmDB->LoadMagicDB(), -3);
  EXPECT_EQ(FrmDB->LoadMonsterDB(), -3);

  // A table that lacks a column the loader reads.
  std::remove((dir.path() + "/HeroDB.db").c_str());
  build_sqlite_database(dir.path() + "/HeroDB.db", {"CREATE TABLE StdItems (Idx INTEGER, Name TEXT);"
                                                    "INSERT INTO StdItems VALUES (0, 'a');"});
  // The queues are emptied before each step, so a message left from the step before cannot satisfy
  // the check.
  ClearLogQueues();
  EXPECT_EQ(FrmDB->LoadItemsDB(), -3);
  EXPECT_TRUE(main_log_has("no column StdMode"));

  // No database file at all: nothing is created in its place.
  std::remove((dir.path() + "/HeroDB.db").c_str());
  ClearLogQueues();
  EXPECT_EQ(FrmDB->LoadItemsDB(), -3);
  EXPECT_TRUE(main_log_has("not found"));
  // SQLite by default creates a missing file when it opens one, so the absence of the file has to
  // be checked as well as the code.
  EXPECT_FALSE(file_exists(dir.path() + "/HeroDB.db"));
}

TEST_F(Tables, DatabaseNameNamesTheFile) {
  make_db(items(1), "OtherDB");
  FrmDB->Query.DatabaseName = "OtherDB";
  EXPECT_EQ(FrmDB->LoadItemsDB(), 1);
}

TEST_F(Tables, ItemPowerRates) {
  // Rates are in tenths: 15 multiplies by 1.5 and 5 by 0.5. The second applies to AC and MAC, the
  // first to DC, MC and SC. Each pair of columns is packed into one value, the minimum in the low
  // word and the maximum in the high word, and halves round to the even number.
  Config.nItemsPowerRate = 15;
  Config.nItemsACPowerRate = 5;
  make_db(
      "INSERT INTO StdItems (Idx, Name, Ac, Ac2, Mac, MAc2, Dc, Dc2, Mc, Mc2, Sc, Sc2) "
      "VALUES (0, 'x', 3, 5, 1, 7, 2, 5, 1, 3, 65535, 0);");
  ASSERT_EQ(FrmDB->LoadItemsDB(), 1);
  const TStdItem* it = GameData->GetStdItemByIndex(1);
  ASSERT_TRUE(it);
  EXPECT_EQ(LoWord(it->DC), 3);  // 2 x 1.5
  EXPECT_EQ(HiWord(it->DC), 8);  // 7.5 rounds to 8
  EXPECT_EQ(LoWord(it->MC), 2);  // 1.5 rounds to 2
  EXPECT_EQ(HiWord(it->MC), 4);  // 4.5 rounds to 4
  EXPECT_EQ(LoWord(it->AC), 2);  // 1.5 rounds to 2
  EXPECT_EQ(HiWord(it->AC), 2);  // 2.5 rounds to 2
  EXPECT_EQ(LoWord(it->MAC), 0);  // 0.5 rounds to 0
  EXPECT_EQ(HiWord(it->MAC), 4);  // 3.5 rounds to 4
  // 65535 x 1.5 would be 98302.5, so the result is held at the largest 16-bit value instead of
  // wrapping round.
  EXPECT_EQ(LoWord(it->SC), 65535);  // cannot grow past the word
}

TEST_F(Tables, OutOfRangeValuesAreClampedWithALogLine) {
  make_db("INSERT INTO StdItems (Idx, Name, StdMode, Source, Looks) VALUES (0, 'x', 300, -200, 70000);");
  // A value that does not fit its field does not fail the load. StdMode is held to an unsigned
  // byte, Source to a signed byte and Looks to an unsigned 16-bit word.
  ASSERT_EQ(FrmDB->LoadItemsDB(), 1);
  const TStdItem* it = GameData->GetStdItemByIndex(1);
  EXPECT_EQ(it->StdMode, 255);
  EXPECT_EQ(it->Source, -128);
  EXPECT_EQ(it->Looks, 65535);
  EXPECT_TRUE(main_log_has("StdMode 300 out of range"));
}

TEST_F(Tables, NamesAreCutWithoutSplittingACharacter) {
  // 13 ASCII bytes and a two-byte character: the character does not fit in 14 bytes.
  make_db(
      "INSERT INTO StdItems (Idx, Name) VALUES (0, 'abcdefghijklm剑');"
      "INSERT INTO Magic (MagId, MagName, Descr) VALUES (1, 'abcdefghijk火', '一二三四五六七八九十');"
      "INSERT INTO Monster (Name) VALUES ('  abcdefghijklm鹿  ');");
  ASSERT_EQ(FrmDB->LoadItemsDB(), 1);
  ASSERT_EQ(FrmDB->LoadMagicDB(), 1);
  ASSERT_EQ(FrmDB->LoadMonsterDB(), 1);
  EXPECT_EQ(GameData->GetStdItemByIndex(1)->Name.str(), "abcdefghijklm");
  EXPECT_EQ(GameData->FindMagic(1), nullptr);  // a description makes it neither player nor hero magic
  // Eleven letters and a two-byte character make 13 bytes, too many for this field, so the whole
  // character is dropped and not half of it.
  EXPECT_EQ(GameData->MagicAt(0)->MagName.str(), "abcdefghijk");
  // Ten characters take 20 bytes in GBK; nine of them, 18 bytes, are kept.
  EXPECT_EQ(GameData->MagicAt(0)->Descr.str(), to_gbk("一二三四五六七八九"));
  // The blanks around the name are trimmed before it is cut; otherwise the two leading ones would
  // use up room.
  EXPECT_EQ(GameData->MonsterAt(0)->sName.str(), "abcdefghijklm");
}

TEST_F(Tables, MagicRows) {
  make_db(
      "INSERT INTO Magic (MagId, MagName, NeedL1, NeedL2, NeedL3, L1Train, L2Train, L3Train, Spell, Job) "
      "VALUES (1, '火球术', 7, 11, 16, 50, 350, 1200, 4, 1);"
      "INSERT INTO Magic (MagId, MagName) VALUES (0, 'ignored');"
      "INSERT INTO Magic (MagId, MagName, Descr) VALUES (2, '英雄火球', '英雄');");
  ASSERT_EQ(FrmDB->LoadMagicDB(), 1);
  // Three rows give two magics, because the row with MagId 0 is skipped.
  ASSERT_EQ(GameData->MagicCount(), 2);
  const TMagic* m = GameData->FindMagic(1);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->LevelCount, 3);
  EXPECT_EQ(m->NeedL[2], 16);
  // The table has three levels but the arrays have a fourth slot, which repeats the third level's
  // value.
  EXPECT_EQ(m->NeedL[3], 16);
  EXPECT_EQ(m->LTrain[3], 1200);
  EXPECT_EQ(m->Spell, 4);
  EXPECT_EQ(GameData->FindMagicByName("火球术"_gbk), m);
  // The description 英雄 makes this a hero magic, and the two kinds are looked up apart: the player
  // search does not find it, the hero search does.
  EXPECT_EQ(GameData->FindMagic(2), nullptr);
  EXPECT_TRUE(GameData->FindHeroMagic(2));
  EXPECT_EQ(GameData->FindHeroMagicByName("ignored"), nullptr);
}

TEST_F(Tables, AReloadKeepsPlugInMagics) {
  make_db("INSERT INTO Magic (MagId, MagName) VALUES (1, 'one');");
  ASSERT_EQ(FrmDB->LoadMagicDB(), 1);
  TMagic plugin;
  plugin.MagId = 120;
  plugin.MagName = "plugin";
  GameData->AddMagic(plugin);
  const TMagic* learned = GameData->FindMagic(1);  // what a learned magic points at
  make_db("INSERT INTO Magic (MagId, MagName) VALUES (1, 'one');INSERT INTO Magic (MagId, MagName) VALUES (2, 'two');");
  ASSERT_EQ(FrmDB->LoadMagicDB(), 1);
  // Two rows from the table and the added magic 120, which no row contains.
  EXPECT_EQ(GameData->MagicCount(), 3);
  ASSERT_TRUE(GameData->FindMagic(120));
  EXPECT_EQ(GameData->FindMagic(120)->MagName.str(), "plugin");
  EXPECT_TRUE(GameData->FindMagic(2));
  EXPECT_FALSE(GameData->MagicReloaded);
  ASSERT_EQ(GameData->RetiredMagicLists.size(), 1u);
  // A reload builds new objects and moves the old list to RetiredMagicLists, so a pointer taken
  // before it stays valid, though FindMagic now returns another object.
  EXPECT_EQ(GameData->RetiredMagicLists[0][0].get(), learned);  // still alive
  EXPECT_NE(GameData->FindMagic(1), learned);
  // A failed reload changes nothing.
  make_db("");
  // The empty table is noticed before the lists are exchanged, so no second list is retired.
  EXPECT_EQ(FrmDB->LoadMagicDB(), -2);
  EXPECT_EQ(GameData->MagicCount(), 3);
  EXPECT_EQ(GameData->RetiredMagicLists.size(), 1u);
}

TEST_F(Tables, MonsterScaling) {
  Config.nMonsterPowerRate = 15;
  make_db(
      "INSERT INTO Monster (Name, Race, HP, MP, AC, MAC, DC, DCMAX, MC, SC, SPEED, HIT, WalkSpeed, WalkStep, "
      "WalkWait, AttackSpeed, Exp) VALUES ('  鹿 ', 51, 100, 10, 3, 5, 2, 7, 1, 9, 12, 8, 150, 0, 20, 1000, 99);"
      "INSERT INTO Monster (Name, Race, HP, MP, AC) VALUES ('石像', 110, 100, 10, 3);"
      "INSERT INTO Monster (Name, Race, HP, MP, AC) VALUES ('石像2', 111, 100, 10, 3);");
  ASSERT_EQ(FrmDB->LoadMonsterDB(), 1);
  ASSERT_EQ(GameData->MonsterCount(), 3);
  // The name is found without the blanks it has in the table.
  const TMonInfo* deer = GameData->FindMonster("鹿"_gbk);
  ASSERT_TRUE(deer);
  EXPECT_EQ(deer->wHP, 150);
  EXPECT_EQ(deer->wMP, 15);
  EXPECT_EQ(deer->wAC, 4);   // 4.5 rounds to 4
  EXPECT_EQ(deer->wMAC, 8);  // 7.5 rounds to 8
  EXPECT_EQ(deer->wDC, 3);
  EXPECT_EQ(deer->wMaxDC, 10);  // 10.5 rounds to 10
  EXPECT_EQ(deer->wMC, 2);
  EXPECT_EQ(deer->wSC, 14);  // 13.5 rounds to 14
  // SPEED, HIT, the walk wait, the attack speed and the experience are not scaled by the power
  // rate.
  EXPECT_EQ(deer->wSpeed, 12);
  EXPECT_EQ(deer->wHitPoint, 8);
  // 150 is raised to the minimum of 200, and the walk step of 0 below to 1.
  EXPECT_EQ(deer->wWalkSpeed, 200);
  EXPECT_EQ(deer->wWalkStep, 1);
  EXPECT_EQ(deer->wWalkWait, 20);
  EXPECT_EQ(deer->wAttackSpeed, 1000);
  EXPECT_EQ(deer->dwExp, 99u);
  EXPECT_TRUE(deer->ItemList.empty());
  // Races 110 and 111 are exempt from the scaling of HP only; their MP and AC grow like those of
  // other monsters.
  for (int i : {1, 2}) {
    const TMonInfo* statue = GameData->MonsterAt(i);
    EXPECT_EQ(statue->wHP, 100);  // kept from the table
    EXPECT_EQ(statue->wMP, 15);
    EXPECT_EQ(statue->wAC, 4);
  }
  EXPECT_EQ(GameData->MonsterAt(3), nullptr);
  EXPECT_EQ(GameData->MonsterAt(-1), nullptr);
}

TEST_F(Tables, GameLogMarks) {
  Config.sGameGold = "元宝"_gbk;
  GameLogItemNameList.Clear();
  for (const std::string& name : {"金币"_gbk, "元宝"_gbk, std::string("ITEM1")}) GameLogItemNameList.Add(name);
  make_db(items(2));
  ASSERT_EQ(FrmDB->LoadItemsDB(), 1);
  EXPECT_EQ(GameData->GetStdItemByIndex(1)->boGameLog, 0);
  // The list says ITEM1 and the table item1, so this match ignores case, unlike StdItemIndexOf.
  EXPECT_EQ(GameData->GetStdItemByIndex(2)->boGameLog, 1);
  EXPECT_TRUE(GameLogGold);
  EXPECT_FALSE(GameLogHumanDie);
  // This mark depends on the list holding the name in Config.sGameGold, which is why that name is
  // set before the load.
  EXPECT_TRUE(GameLogGameGold);
  EXPECT_FALSE(GameLogGamePoint);
  // The list is a global that TearDown does not restore, so the case empties it itself.
  GameLogItemNameList.Clear();
}

}  // namespace

namespace {

TEST_F(Tables, SharedRoutinesFindStandardItemsOnceInstalled) {
  make_db(items(2));
  ASSERT_EQ(FrmDB->LoadItemsDB(), 1);
  set_item_lookup(nullptr);
  // The items are loaded, yet without an installed lookup the shared routine finds nothing.
  EXPECT_EQ(find_std_item(1), nullptr);
  InstallGameDataItemLookup();
  ASSERT_NE(find_std_item(2), nullptr);
  EXPECT_EQ(find_std_item(2), GameData->GetStdItemByIndex(2));
  EXPECT_EQ(find_std_item(3), nullptr);
  TUserItem item;
  item.wStdIdx = 1;
  EXPECT_EQ(shown_item_name(item), GameData->StdItemNameOf(1));
  // The lookup reads GameData, which TearDown deletes, so it is removed here and does not stay
  // installed for later cases.
  set_item_lookup(nullptr);
}

}  // namespace
