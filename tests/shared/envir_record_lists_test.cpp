/*
 * Covers the list files whose lines hold several fields, and the unbind table, which is built from
 * fake items and a fake engine instead of a file. Most tests write a mix of good and bad lines,
 * load them, check the records that remain and save them back. Loading accepts several dividers
 * while saving writes tabs, so a file changes its form on the first save but keeps its meaning.
 * The lists are globals that EnvirTest empties after each test.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "envir_fixture.h"
#include "fake_lookups.h"
#include "platform/gbk.h"
#include "shared/envir_lists.h"
#include "shared/list_files.h"

namespace {

struct ItemBindCase {
  const char* file;
  TGListOf<TItemBind>* list;
  bool (*load)();
  bool (*save)();
};

const ItemBindCase kItemBinds[] = {
    {"ItemBindIPaddr.txt", &ItemBindIPaddrList, LoadItemBindIPaddr, SaveItemBindIPaddr},
    {"ItemBindAccount.txt", &ItemBindAccountList, LoadItemBindAccount, SaveItemBindAccount},
    {"ItemBindChrName.txt", &ItemBindChrNameList, LoadItemBindChrName, SaveItemBindChrName},
};

// Plain values copied out of the list's records, so that a whole list can be compared with one ==
// instead of comparing pointers.
struct BindRow {
  int32_t index, serial;
  std::string name;
  bool operator==(const BindRow&) const = default;
};

std::vector<BindRow> binds_of(TGListOf<TItemBind>& list) {
  std::vector<BindRow> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back({list[i]->nItemIdx, list[i]->nMakeIndex, list[i]->sBindName.str()});
  return out;
}

}  // namespace

TEST(ListFields, CutAtEveryDividerOfTheFormat) {
  const struct {
    const char* line;
    const char* dividers;
    std::vector<std::string> fields;
  } cases[] = {
      {"5 100,Name", " ,\t", {"5", "100", "Name"}},
      {"5   100 ,, Name extra", " ,\t", {"5", "100", "Name"}},
      {"5 100", " ,\t", {"5", "100", ""}},
      {"3,4\tname", " ,\t", {"3", "4", "name"}},
      {"3\t4 name", " ,\t", {"3", "4", "name"}},
      {"5\t100\tJohn Smith", " ,\t", {"5", "100", "John"}},
      {"5\t100\tSmith, John", " ,\t", {"5", "100", "Smith"}},
      {"Sword/5", " /,\t", {"Sword", "5", ""}},
      {"Half/Moon\t5", " /,\t", {"Half", "Moon", "5"}},
      {"1\t2\tsay this", " /,\t", {"1", "2", "say"}},
  };
  // The result has three entries even when the line has fewer, with empty text for the rest. A run
  // of dividers counts as one, and anything after the third field is dropped: "5   100 ,, Name
  // extra" gives 5, 100 and Name. Space divides in both sets, so John Smith is cut to John.
  for (const auto& c : cases) EXPECT_EQ(cut_fields(c.line, c.dividers, 3), c.fields) << c.line;
}

using ItemBindLists = EnvirTest;

// One bad line is skipped without stopping the load, so five of the lines become records, in file
// order. The bound text holds at most 20 characters, which cuts the alphabet after T.
TEST_F(ItemBindLists, LoadTakesValidLinesAndSaveWritesThemBack) {
  for (const auto& c : kItemBinds) {
    SCOPED_TRACE(c.file);
    write_envir(c.file,
                "; comment\r\n"
                "5 100 192.168.0.1\r\n"
                "\r\n"
                "      \r\n"
                "6,200,,Alice\r\n"
                "0 300 Zero\r\n"      // index not above 0
                "7 -1 Negative\r\n"   // serial not above 0
                "8 x Text\r\n"        // serial not a number
                "9 400\r\n"           // no bound text
                "10\t500\tJohn Smith\r\n"  // the bound text is one word
                "12,700\tBob\r\n"
                "11 600 ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n");
    ASSERT_TRUE(c.load());
    const std::vector<BindRow> want = {{5, 100, "192.168.0.1"},
                                       {6, 200, "Alice"},
                                       {10, 500, "John"},
                                       {12, 700, "Bob"},
                                       {11, 600, "ABCDEFGHIJKLMNOPQRST"}};
    EXPECT_EQ(binds_of(*c.list), want);
    ASSERT_TRUE(c.save());
    EXPECT_EQ(envir_lines(c.file), (std::vector<std::string>{"5\t100\t192.168.0.1", "6\t200\tAlice",
                                                             "10\t500\tJohn", "12\t700\tBob",
                                                             "11\t600\tABCDEFGHIJKLMNOPQRST"}));
    // A second load of the saved file must give the same records, which shows that the tab form
    // and the shortened name are stable.
    ASSERT_TRUE(c.load());
    EXPECT_EQ(binds_of(*c.list), want);
  }
}

// The file is created and the result is false, yet the record in memory stays. The list owns the
// record from Add onward, so nothing here deletes it.
TEST_F(ItemBindLists, AMissingFileKeepsTheList) {
  ItemBindChrNameList.Add(new TItemBind{1, 2, ShortString<20>("x")});
  EXPECT_FALSE(LoadItemBindChrName());
  EXPECT_EQ(ItemBindChrNameList.Count(), 1);
  EXPECT_TRUE(envir_exists("ItemBindChrName.txt"));
}

using PositionMemory = EnvirTest;

// The fields are name, serial, map, x and y. The serial must be above 0 but a coordinate may be 0,
// so the Stone line is kept with 0 and 0. Dividers may be mixed within a line, as in the Scroll
// line.
TEST_F(PositionMemory, RoundTrip) {
  const std::string scroll = "回城卷"_gbk;
  write_envir("ItemDblClickList.txt",
              scroll + " 1001 0 330 266\r\n"
                       "Stone,1002,3,0,0\r\n"
                       "Scroll,1006\t3 7 8\r\n"
                       "Bad 0 3 1 1\r\n"       // serial not above 0
                       "Bad 1003 3 -1 1\r\n"   // x below 0
                       "Bad 1004 3 1 y\r\n"    // y not a number
                       "Bad 1005\r\n");        // no map
  ASSERT_TRUE(LoadItemDblClickList());
  ASSERT_EQ(ItemDblClickList.Count(), 3);
  const TItemDblClick& first = *ItemDblClickList[0];
  EXPECT_EQ(first.sItemName.str(), scroll);
  EXPECT_EQ(first.nMakeIndex, 1001);
  EXPECT_EQ(first.sMapName.str(), "0");
  EXPECT_EQ(first.nX, 330);
  EXPECT_EQ(first.nY, 266);
  ASSERT_TRUE(SaveItemDblClickList());
  EXPECT_EQ(envir_lines("ItemDblClickList.txt"),
            (std::vector<std::string>{scroll + "\t1001\t0\t330\t266", "Stone\t1002\t3\t0\t0", "Scroll\t1006\t3\t7\t8"}));
}

// The opposite of the item bindings: remembered positions are dropped when their file is missing,
// though the file is created in both cases.
TEST_F(PositionMemory, AMissingFileEmptiesTheList) {
  ItemDblClickList.Add(new TItemDblClick);
  EXPECT_FALSE(LoadItemDblClickList());
  EXPECT_EQ(ItemDblClickList.Count(), 0);
  EXPECT_TRUE(envir_exists("ItemDblClickList.txt"));
}

// The load must wait for a thread that holds the list's lock, so that thread does not see the list
// half filled.
TEST_F(PositionMemory, IsRefilledInPlaceUnderItsOwnLock) {
  write_envir("ItemDblClickList.txt", "Scroll 5 0 1 1\r\n");
  EXPECT_TRUE(waits_for_lock(ItemDblClickList.lock(), [] { LoadItemDblClickList(); }));
  EXPECT_EQ(ItemDblClickList.Count(), 1);
}

using TakeOffList = EnvirTest;

// The file counts places from zero while IsDisableTakeOffItem expects the number plus one: Sword 5
// blocks 6 and Ring 0 blocks 1. The argument 0 therefore matches nothing here. A negative or
// missing number drops the line, and saving writes the number as the file had it.
TEST_F(TakeOffList, TheNumberCountsFromZero) {
  write_envir("DisableTakeOffList.txt", "Sword 5\r\nRing/0\r\nBad -1\r\nNoNumber\r\nHelmet,\t3\r\n");
  ASSERT_TRUE(LoadDisableTakeOffList());
  EXPECT_EQ(texts_of(DisableTakeOffList), (std::vector<std::string>{"Sword", "Ring", "Helmet"}));
  EXPECT_TRUE(IsDisableTakeOffItem(6));
  EXPECT_FALSE(IsDisableTakeOffItem(5));
  EXPECT_TRUE(IsDisableTakeOffItem(1));
  EXPECT_FALSE(IsDisableTakeOffItem(0));
  ASSERT_TRUE(SaveDisableTakeOffList());
  EXPECT_EQ(envir_lines("DisableTakeOffList.txt"), (std::vector<std::string>{"Sword\t5", "Ring\t0", "Helmet\t3"}));
}

using DropLimits = EnvirTest;

// Only the name and the limit are kept in the file; the two counters start at zero on each load. A
// limit of 0 is valid, while one that is not a number drops the line.
TEST_F(DropLimits, RoundTripWithCountsStartingAtZero) {
  write_envir("MonDropLimitList.txt", "Sword 3\r\nRing/0\r\nBad x\r\n\r\nGem/\t4\r\n");
  ASSERT_TRUE(LoadMonDropLimitList());
  ASSERT_EQ(MonDropLimitList.Count(), 3);
  auto* sword = static_cast<TMonDrop*>(MonDropLimitList.Objects(0));
  EXPECT_EQ(sword->sItemName, "Sword");
  EXPECT_EQ(sword->nCountLimit, 3);
  EXPECT_EQ(sword->nDropCount, 0);
  EXPECT_EQ(sword->nNoDropCount, 0);
  // A nonzero counter shows that the save leaves it out: the line is still Sword and 3, and the
  // reload starts again from 0.
  sword->nDropCount = 2;
  ASSERT_TRUE(SaveMonDropLimitList());
  EXPECT_EQ(envir_lines("MonDropLimitList.txt"), (std::vector<std::string>{"Sword\t3", "Ring\t0", "Gem\t4"}));
  ASSERT_TRUE(LoadMonDropLimitList());
  // Fetched from the list again, as the pointer taken before the reload may no longer be valid.
  EXPECT_EQ(static_cast<TMonDrop*>(MonDropLimitList.Objects(0))->nDropCount, 0);
}

using MonsterSpeech = EnvirTest;

// The fields are state, rate, color, monster and text. Values out of range are adjusted instead of
// dropping the line: state 7 loads as 1 and color 9 as 3. Letter case is ignored when grouping, so
// hen and HEN join Hen, whose first spelling is kept. The comma is a divider, so "hello,world"
// ends at hello.
TEST_F(MonsterSpeech, FieldsAreNormalisedAndGroupedByMonster) {
  write_envir("MonSayMsg.txt",
              "7 50 9 Hen hello,world\r\n"
              "0/10/1/hen/cluck\r\n"
              "2 20 2 Deer run\r\n"
              "3,30,0,HEN,bye\r\n"
              ";1 1 1 Hen comment\r\n"
              "A 1 1 Hen letters-first\r\n"
              "1 1 1 Hen\r\n"            // no text
              "-1 1 1 Hen negative\r\n"
              "1 x 1 Hen rate\r\n"
              "\r\n");
  ASSERT_TRUE(LoadMonSayMsg());
  ASSERT_EQ(texts_of(MonSayMsgList), (std::vector<std::string>{"Hen", "Deer"}));
  // Each name carries its own list of speech records as its object, in file order. The cast has to
  // name the type the loader stored, since nothing checks it at run time.
  auto* hen = static_cast<TMonSayMsgList*>(MonSayMsgList.Objects(0));
  ASSERT_EQ(hen->Count(), 3);
  const TMonSayMsg& first = *(*hen)[0];
  EXPECT_EQ(first.btState, 1);
  EXPECT_EQ(first.nRate, 50);
  EXPECT_EQ(first.btColor, 3);
  EXPECT_EQ(first.sSayMsg, "hello");
  EXPECT_EQ((*hen)[1]->btState, 0);
  EXPECT_EQ((*hen)[1]->btColor, 1);
  EXPECT_EQ((*hen)[1]->sSayMsg, "cluck");
  EXPECT_EQ((*hen)[2]->btState, 3);
  EXPECT_EQ((*hen)[2]->sSayMsg, "bye");
  auto* deer = static_cast<TMonSayMsgList*>(MonSayMsgList.Objects(1));
  ASSERT_EQ(deer->Count(), 1);
  EXPECT_EQ((*deer)[0]->btState, 2);
  EXPECT_EQ((*deer)[0]->btColor, 2);
}

TEST_F(MonsterSpeech, AReloadFreesTheOldSpeech) {
  // The old record lists would leak here (the leak checker fails the run).
  write_envir("MonSayMsg.txt", "1 10 0 Hen one\r\n1 10 0 Deer two\r\n");
  ASSERT_TRUE(LoadMonSayMsg());
  // The new file shares no monster with the old one, so a load that added to the list would show
  // up as three names.
  write_envir("MonSayMsg.txt", "1 10 0 Cow three\r\n");
  ASSERT_TRUE(LoadMonSayMsg());
  EXPECT_EQ(texts_of(MonSayMsgList), std::vector<std::string>{"Cow"});
}

// This file is optional in a way the name lists are not: the load reports false and leaves the
// directory as it was.
TEST_F(MonsterSpeech, AMissingFileIsNotCreated) {
  EXPECT_FALSE(LoadMonSayMsg());
  EXPECT_FALSE(envir_exists("MonSayMsg.txt"));
}

// The false result does not mean that nothing changed. Speech loaded earlier is cleared, so a
// caller cannot count on the old entries after a failed load.
TEST_F(MonsterSpeech, AMissingFileLeavesNoSpeech) {
  write_envir("MonSayMsg.txt", "1 10 0 Hen one\r\n");
  ASSERT_TRUE(LoadMonSayMsg());
  // Checked, because a file that could not be deleted would make the next load succeed for the
  // wrong reason.
  ASSERT_EQ(std::remove(dir_.file("Envir/MonSayMsg.txt").c_str()), 0);
  EXPECT_FALSE(LoadMonSayMsg());
  EXPECT_EQ(MonSayMsgList.Count(), 0);
  EXPECT_FALSE(envir_exists("MonSayMsg.txt"));
}

using UnbindTable = EnvirTest;

// The kind comes from the first standard item that matches the name in any letter case and has 0
// as its first number. Pack skips the entry with 1, takes the lowercase one and gets kind 0; the
// later Pack would have given kind 1. A number without a row returns -1, as it does before the
// table is loaded.
TEST_F(UnbindTable, KindsFromTheStandardItem) {
  EXPECT_EQ(GetUnbindItem(1), -1);
  FakeItems items;
  FakeEngine engine;
  items.add("Pack", 1, 0, 5, 0);   // not kind 0
  items.add("pack", 0, 0, 5, 0);   // AC only: kind 0
  items.add("Pack", 0, 0, 0, 5);   // later match: not used
  items.add("Mana", 0, 0, 0, 5);   // MAC only: kind 1
  items.add("Both", 0, 1, 5, 5);   // shape 1 with both: kind 2
  items.add("Odd", 0, 1, 5, 0);    // fits no rule
  engine.unbind = {{"Pack", 1}, {"Mana", 2}, {"Both", 3}, {"Odd", 4}, {"Missing", 5}, {"Mana", 1}};
  LoadUnbindItemTable();
  // Six engine entries give four rows: Odd fits no rule and Missing has no standard item. Mana has
  // two rows because it is listed under 2 and under 1.
  ASSERT_EQ(UnbindItemTable.Count(), 4);
  EXPECT_EQ(UnbindItemTable[0]->sItemName.str(), "Pack");
  EXPECT_EQ(UnbindItemTable[0]->nStdMode, 31);
  EXPECT_EQ(GetUnbindItem(1), 0);  // the first row with that number
  EXPECT_EQ(GetUnbindItem(2), 1);
  EXPECT_EQ(GetUnbindItem(3), 2);
  EXPECT_EQ(GetUnbindItem(4), -1);
  EXPECT_EQ(GetUnbindItem(5), -1);
  // The table is rebuilt and not extended; otherwise a second load would leave eight rows.
  LoadUnbindItemTable();
  EXPECT_EQ(UnbindItemTable.Count(), 4);
}
