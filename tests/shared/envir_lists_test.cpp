/*
 * Runs the lists kept one entry per line through load, lookup and save, including what happens
 * when the file is missing. Plain name lists share one table of files and functions, so the same
 * checks loop over them; the pick-up list, the administrator list and the line notices follow
 * other rules and have their own tests. The lists are globals, and the EnvirTest fixture empties
 * them and restores Config after each test.
 */
#include "shared/envir_lists.h"

#include <gtest/gtest.h>

#include "envir_fixture.h"
#include "fake_lookups.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "shared/list_files.h"

namespace {

// The loops reach a list only through these pointers, so the members of a row must all belong to
// the same list. A list added to the table is covered by the loops without further code.
struct NameListCase {
  const char* file;
  TGStringList* list;
  bool (*load)();
  bool (*save)();
  bool (*test)(std::string_view);  // nullptr: read by the callers
};

const NameListCase kNameLists[] = {
    {"DisableMakeItem.txt", &DisableMakeItemList, LoadDisableMakeItem, SaveDisableMakeItem, nullptr},
    {"EnableMakeItem.txt", &EnableMakeItemList, LoadEnableMakeItem, SaveEnableMakeItem, nullptr},
    {"DisableMoveMap.txt", &DisableMoveMapList, LoadDisableMoveMap, SaveDisableMoveMap, nullptr},
    {"UnMaster.txt", &UnMasterList, LoadUnMasterList, SaveUnMasterList, nullptr},
    {"UnForceMaster.txt", &UnForceMasterList, LoadUnForceMasterList, SaveUnForceMasterList, nullptr},
    {"AllowSellOffItem.txt", &AllowSellOffItemList, LoadAllowSellOffItem, SaveAllowSellOffItem, CanSellOffItem},
    {"GameLogItemNameList.txt", &GameLogItemNameList, LoadGameLogItemNameList, SaveGameLogItemNameList,
     IsGameLogItem},
    {"NoClearMonList.txt", &NoClearMonList, LoadNoClearMonList, SaveNoClearMonList, IsNoClearMon},
    {"DisableSendMsgList.txt", &DisableSendMsgList, LoadDisableSendMsgList, SaveDisableSendMsgList,
     IsDisableSendMsg},
    {"DenyIPAddrList.txt", &DenyIPAddrList, LoadDenyIPAddrList, SaveDenyIPAddrList, IsDenyIPAddr},
    {"DenyChrNameList.txt", &DenyChrNameList, LoadDenyChrNameList, SaveDenyChrNameList, IsDenyChrName},
    {"DenyAccountList.txt", &DenyAccountList, LoadDenyAccountList, SaveDenyAccountList, IsDenyAccount},
};

// Picked by position: rows 9 to 11 are the address, character name and account lists. A row
// inserted ahead of them shifts these indexes.
const NameListCase kDenyLists[] = {kNameLists[9], kNameLists[10], kNameLists[11]};

}  // namespace

using NameLists = EnvirTest;

TEST_F(NameLists, EveryListLoadsTrimmedLinesInFileOrderAndSavesThemBack) {
  const std::string gbk_name = "屠龙"_gbk;
  for (const auto& c : kNameLists) {
    SCOPED_TRACE(c.file);
    // Blank lines and lines starting with a semicolon are ordinary entries here, which makes five
    // in all. The last line has no line break, and the save adds one.
    write_envir(c.file, "  Sword \r\n\r\n;comment\r\n" + gbk_name + "\t\r\nlast");
    ASSERT_TRUE(c.load());
    EXPECT_EQ(texts_of(*c.list), (std::vector<std::string>{"Sword", "", ";comment", gbk_name, "last"}));
    // Lookups ignore letter case but compare the whole name, so Sword2 does not match Sword.
    if (c.test) {
      EXPECT_TRUE(c.test("SWORD"));
      EXPECT_TRUE(c.test(gbk_name));
      EXPECT_FALSE(c.test("Sword2"));
    }
    ASSERT_TRUE(c.save());
    EXPECT_EQ(read_envir(c.file), "Sword\r\n\r\n;comment\r\n" + gbk_name + "\r\nlast\r\n");
    ASSERT_TRUE(c.load());
    EXPECT_EQ(c.list->Count(), 5);
  }
}

// The result is false even though the load creates the file, and entries already in memory survive
// it.
TEST_F(NameLists, AMissingFileIsCreatedEmptyAndTheListKept) {
  for (const auto& c : kNameLists) {
    SCOPED_TRACE(c.file);
    c.list->Add("kept");
    EXPECT_FALSE(c.load());
    EXPECT_TRUE(envir_exists(c.file));
    EXPECT_EQ(read_envir(c.file), "");
    EXPECT_EQ(texts_of(*c.list), std::vector<std::string>{"kept"});
  }
}

// The name on disk differs in case from the one the loader asks for, which must also work where
// the file system tells case apart.
TEST_F(NameLists, AFileInAnotherLetterCaseIsFound) {
  write_envir("disablemoveMAP.TXT", "3\r\n");
  EXPECT_TRUE(LoadDisableMoveMap());
  EXPECT_FALSE(CanMoveMap("3"));
}

TEST_F(NameLists, CanMakeItem) {
  write_envir("DisableMakeItem.txt", "Bomb\r\n");
  write_envir("EnableMakeItem.txt", "Bomb\r\nPotion\r\n");
  ASSERT_TRUE(LoadDisableMakeItem());
  ASSERT_TRUE(LoadEnableMakeItem());
  EXPECT_FALSE(CanMakeItem("Bomb"));    // forbidden beats allowed
  EXPECT_TRUE(CanMakeItem("potion"));
  EXPECT_FALSE(CanMakeItem("Shield"));  // in neither list
}

TEST_F(NameLists, CanMoveMap) {
  write_envir("DisableMoveMap.txt", "D5071\r\n");
  ASSERT_TRUE(LoadDisableMoveMap());
  EXPECT_FALSE(CanMoveMap("d5071"));
  EXPECT_TRUE(CanMoveMap("0"));
}

// Entries read from the file count as permanent. One added with a null object is matched by
// lookups but left out by the save, so the next load drops it.
TEST_F(NameLists, DenyListsSaveOnlyPermanentEntries) {
  for (const auto& c : kDenyLists) {
    SCOPED_TRACE(c.file);
    write_envir(c.file, "first\r\nsecond\r\n");
    ASSERT_TRUE(c.load());
    {
      // The list is shared, so it is changed under its lock; the block releases that lock before
      // the lookups and the save run.
      ScopedLock guard(c.list->lock());
      c.list->AddObject("permanent", kPermanentEntry);
      c.list->AddObject("temporary", nullptr);
    }
    EXPECT_TRUE(c.test("TEMPORARY"));
    EXPECT_TRUE(c.test("first"));
    ASSERT_TRUE(c.save());
    EXPECT_EQ(envir_lines(c.file), (std::vector<std::string>{"first", "second", "permanent"}));
    ASSERT_TRUE(c.load());
    EXPECT_FALSE(c.test("temporary"));
    EXPECT_TRUE(c.test("permanent"));
  }
}

TEST_F(NameLists, ASaveThatCannotWriteSaysSo) {
  NoClearMonList.Add("Deer");
  Config.sEnvirDir = ".\\NoSuchDir\\";
  EXPECT_FALSE(SaveNoClearMonList());
}

using PickUpList = EnvirTest;

// Unlike the name lists, a missing file does not keep the old entries: the list ends up holding
// just the comment line that was written to the new file, and the result is still false.
TEST_F(PickUpList, AMissingFileIsCreatedWithItsCommentLine) {
  AllowPickUpItemList.Add("old");
  EXPECT_FALSE(IsAllowPickUpItem("x"));
  EXPECT_FALSE(LoadAllowPickUpItemList());
  const std::string comment = ";允许分身捡取物品列表"_gbk;
  EXPECT_EQ(read_envir("AllowPickUpItemList.txt"), comment + "\r\n");
  EXPECT_EQ(texts_of(AllowPickUpItemList), std::vector<std::string>{comment});
  EXPECT_FALSE(IsAllowPickUpItem("old"));
}

// Comments and blank lines are skipped here, where the name lists would keep them as entries.
TEST_F(PickUpList, TakesTrimmedLinesThatAreNotCommentsOrBlank) {
  write_envir("AllowPickUpItemList.txt", ";header\r\n  Gold \r\n\r\n   \r\nPotion\r\n");
  EXPECT_TRUE(LoadAllowPickUpItemList());
  EXPECT_EQ(texts_of(AllowPickUpItemList), (std::vector<std::string>{"Gold", "Potion"}));
  EXPECT_TRUE(IsAllowPickUpItem("gold"));
  EXPECT_FALSE(IsAllowPickUpItem(";header"));
}

// The load has to block while another thread holds the list's lock and finish once it is released.
// The helper joins its thread, so the lookup afterwards sees the completed list.
TEST_F(PickUpList, IsRefilledInPlaceUnderItsOwnLock) {
  write_envir("AllowPickUpItemList.txt", "Gold\r\n");
  EXPECT_TRUE(waits_for_lock(AllowPickUpItemList.lock(), [] { LoadAllowPickUpItemList(); }));
  EXPECT_TRUE(IsAllowPickUpItem("Gold"));
}

using AdminListFile = EnvirTest;

// Level 10 is written as a star and levels 1 to 9 as 10 minus the level, so 9 gives 1 and 1 gives
// 9. Levels 0 and 11 lie outside that range and get no line.
TEST_F(AdminListFile, WritesTheLevelCharacterAndTheName) {
  FakeEngine engine;
  engine.admins = {{10, "Boss", ""}, {9, "Second", ""}, {5, "Middle", ""},
                   {1, "Lowest", ""}, {0, "Nobody", ""}, {11, "TooHigh", ""}};
  EXPECT_TRUE(SaveAdminList());
  EXPECT_EQ(envir_lines("AdminList.txt"),
            (std::vector<std::string>{"*\tBoss", "1\tSecond", "5\tMiddle", "9\tLowest"}));
}

// The address is a third field, written only when there is one; otherwise the line ends after the
// name with no trailing tab.
TEST_F(AdminListFile, KeepsTheAddressThatBindsAnEntry) {
  FakeEngine engine;
  engine.admins = {{10, "Boss", "10.0.0.7"}, {8, "Helper", ""}};
  EXPECT_TRUE(SaveAdminList());
  EXPECT_EQ(envir_lines("AdminList.txt"), (std::vector<std::string>{"*\tBoss\t10.0.0.7", "2\tHelper"}));
}

// No FakeEngine is created here, so there is no administrator list to write. The save must fail
// without emptying the file that exists.
TEST_F(AdminListFile, WithoutTheEngineListTheFileIsLeftAlone) {
  write_envir("AdminList.txt", "*\tBoss\r\n");
  EXPECT_FALSE(SaveAdminList());
  EXPECT_EQ(read_envir("AdminList.txt"), "*\tBoss\r\n");
}

using LineNotices = EnvirTest;

// A line of only spaces and tabs counts as blank, because trimming comes before the test.
TEST_F(LineNotices, TrimsAndDropsBlankLines) {
  dir_.write("Notice/LineNotice.txt", "  first \r\n\r\n \t \r\nsecond\r\n");
  EXPECT_TRUE(LoadLineNotice(resolve_path(".\\Notice\\LineNotice.txt")));
  EXPECT_EQ(texts_of(LineNoticeList), (std::vector<std::string>{"first", "second"}));
}

// The list is kept, as with the name lists, but no empty file appears.
TEST_F(LineNotices, AMissingFileKeepsTheListAndIsNotCreated) {
  LineNoticeList.Add("kept");
  EXPECT_FALSE(LoadLineNotice(resolve_path(".\\Notice\\LineNotice.txt")));
  EXPECT_EQ(texts_of(LineNoticeList), std::vector<std::string>{"kept"});
  EXPECT_FALSE(file_exists(dir_.file("Notice/LineNotice.txt")));
}
