// The list editor's name-list pages on a copy of the sample world: the dialog as the browser
// drives it, with the shared lists and their files read back.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "admin/main_menu.h"
#include "data/game_data.h"
#include "admin/list_editor_fixture.h"
#include "shared/envir_lists.h"

using nlohmann::json;

namespace {

// One row for each page of plain names: the id the browser sends, the live list behind the page,
// the Envir file of that list and the message for a name already there. The list is held by
// address, so a test reads the global list as it stands at that moment and not a copy made when
// the table was built.
struct NamePage {
  const char* id;
  TGStringList* list;
  const char* file;
  const char* duplicate;
};
// The duplicate message is kept per page because the map page speaks of a map where the other
// seven speak of an item, and the tests compare the whole text.
const NamePage kNamePages[] = {
    {"DisableMake", &DisableMakeItemList, "DisableMakeItem.txt", "此物品已在列表中！！！"},
    {"EnableMake", &EnableMakeItemList, "EnableMakeItem.txt", "此物品已在列表中！！！"},
    {"GameLog", &GameLogItemNameList, "GameLogItemNameList.txt", "此物品已在列表中！！！"},
    {"DisableMoveMap", &DisableMoveMapList, "DisableMoveMap.txt", "此地图已在列表中！！！"},
    {"DisableTakeOff", &DisableTakeOffList, "DisableTakeOffList.txt", "此物品已在列表中！！！"},
    {"SellOff", &AllowSellOffItemList, "AllowSellOffItem.txt", "此物品已在列表中！！！"},
    {"NoClearMon", &NoClearMonList, "NoClearMonList.txt", "此物品已在列表中！！！"},
    {"PickItem", &AllowPickUpItemList, "AllowPickUpItemList.txt", "此物品已在列表中！！！"},
};

// Copies the entries out while the list's own lock is held, so callers can compare without holding
// it. The names are turned into UTF-8 because the pages' JSON is UTF-8 while the lists hold GBK.
std::vector<std::string> strings_of(TGStringList& list) {
  ScopedLock guard(list.lock());
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(to_utf8(list.Strings(i)));
  return out;
}

}  // namespace

class ListEditor : public ListEditorTest {
protected:
  // Reads the page as last kept by open() or act(); it sends nothing itself. An answer fetched
  // with raw() is not kept, so rows() does not see it.
  nlohmann::json rows(const std::string& id, const char* which) { return shown[id][which]["rows"]; }
};

TEST_F(ListEditor, TheDialogShowsItsFifteenTabsInOrderAndItsMenuItemIsEnabled) {
  EXPECT_TRUE(MenuItemEnabled(*FindMenuItem("MENU_VIEW_LIST"), *form));
  const json j = open();
  EXPECT_EQ(j["caption"], "查看列表信息");
  std::vector<std::string> captions;
  for (const json& t : j["tabs"]) captions.push_back(t["caption"]);
  EXPECT_EQ(captions, (std::vector<std::string>{"禁止制造物品", "允许制造物品", "游戏日志过滤", "禁止传送地图",
                                                "禁止发言列表", "物品帐号绑定", "物品人物绑定", "物品IP绑定",
                                                "物品名称自定义", "怪物爆物品", "禁止取下物品", "允许寄售物品",
                                                "禁止清理怪物列表", "管理员列表", "允许分身捡取物品"}));
  // Tab 4, the fifth caption, comes without a page object. The fixture's open() skips such tabs,
  // so there is no kept page to read for it.
  EXPECT_FALSE(j["tabs"][4].contains("page"));
  EXPECT_EQ(j["modified"], false);

  // The sources: the game log's four entries before the items, the take-off rows with positions.
  ASSERT_NE(GameData, nullptr);
  const std::string first = to_utf8(GameData->StdItemList[0].Name.str());
  EXPECT_EQ(rows("DisableMake", "source")[0], first);
  EXPECT_EQ(rows("GameLog", "source")[0], "人物死亡事件");
  EXPECT_EQ(rows("GameLog", "source")[1], "金币");
  EXPECT_EQ(rows("GameLog", "source")[4], first);
  // A take-off row is the item's position, two blanks and its name, so the first item reads "0  "
  // and then the name. The size check that follows shows there is one row for each item and no
  // extra ones.
  EXPECT_EQ(rows("DisableTakeOff", "source")[0], "0  " + first);
  EXPECT_EQ(rows("DisableTakeOff", "source").size(), GameData->StdItemList.size());
  EXPECT_EQ(rows("NoClearMon", "source").size(), GameData->MonInfoList.size());
  EXPECT_EQ(rows("DisableMoveMap", "source")[0], "0");
  // The control's name is sent by the server because it does not follow from the page id: one page
  // ends it in DelAll, the other in DeleteAll.
  EXPECT_EQ(shown["GameLog"]["buttons"]["deleteAll"], "ButtonGameLogDelAll");
  EXPECT_EQ(shown["DisableMake"]["buttons"]["deleteAll"], "ButtonDisableMakeDeleteAll");
}

TEST_F(ListEditor, EveryNamePageRefusesADuplicateReplacesOnAddAllAndChangesNothingUnsaved) {
  for (const NamePage& p : kNamePages) {
    SCOPED_TRACE(p.id);
    // Both the list and the file are taken before the dialog is opened, so the last two checks of
    // the loop compare with the state before any edit.
    const std::vector<std::string> live = strings_of(*p.list);
    const std::string file = envir_text(p.file);
    open();
    // The target mirrors the live list (the pick-up list's missing file left its comment there).
    json expected = json::array();
    for (const std::string& s : live) expected.push_back(s);
    EXPECT_EQ(rows(p.id, "target"), expected);
    // The first add has to succeed for the second to be the duplicate, so row 1 of each source
    // must not be in the live list beforehand.
    act(p.id, "add", {{"row", 1}});
    const json dup = act(p.id, "add", {{"row", 1}});
    EXPECT_EQ(dup["ok"], false);
    EXPECT_EQ(dup["title"], "错误信息");
    EXPECT_EQ(dup["message"], p.duplicate);
    // Exactly one copy is expected behind the live entries: the first add put it there and the
    // refused one left the box alone.
    expected.push_back(rows(p.id, "source")[1]);
    EXPECT_EQ(rows(p.id, "target"), expected);
    // The refusal itself changes nothing; the mark is set by the add before it and must survive
    // the refused one.
    EXPECT_EQ(dup["modified"], true);

    // Add all on a page that holds a name: every candidate once.
    act(p.id, "add", {{"row", 0}});
    // The box now holds row 1 before row 0, after whatever the live list had. Appending would
    // leave that order or doubled names, so equality with the source proves the box was replaced.
    act(p.id, "addAll");
    EXPECT_EQ(rows(p.id, "target"), rows(p.id, "source"));

    // The dialog closed (opened again) without Save: list and file as they were.
    open();
    EXPECT_EQ(strings_of(*p.list), live);
    EXPECT_EQ(envir_text(p.file), file);
  }
}

TEST_F(ListEditor, ASaveReplacesTheLiveListWritesItsFileAndClearsTheMarkOfAllEightPages) {
  open();
  act("DisableMoveMap", "add", {{"row", 1}});
  act("NoClearMon", "add", {{"row", 0}});
  const json saved = act("DisableMoveMap", "save");
  EXPECT_EQ(saved["ok"], true);
  // The mark is shared by the pages: saving the map page clears it although the monster page still
  // has an unsaved row.
  EXPECT_EQ(saved["modified"], false);
  const std::string map = rows("DisableMoveMap", "source")[1];
  EXPECT_EQ(strings_of(DisableMoveMapList), std::vector<std::string>{map});
  // The server's check takes a GBK name and answers whether moving is allowed, so a listed map
  // gives false.
  EXPECT_FALSE(CanMoveMap(to_gbk(map)));
  EXPECT_EQ(envir_text("DisableMoveMap.txt"), map + "\r\n");
  // The other page's edit is still only in its list box.
  EXPECT_TRUE(strings_of(NoClearMonList).empty());
  EXPECT_EQ(rows("NoClearMon", "target").size(), 1u);

  // Delete and Delete all change the box and set the mark; nothing without a selected row.
  EXPECT_EQ(act("DisableMoveMap", "delete")["modified"], false);
  // The save above cleared the mark, so it can only be set here by the row that is really deleted.
  EXPECT_EQ(act("DisableMoveMap", "delete", {{"row", 0}})["modified"], true);
  EXPECT_TRUE(rows("DisableMoveMap", "target").empty());
  act("DisableMoveMap", "save");
  EXPECT_TRUE(strings_of(DisableMoveMapList).empty());
  EXPECT_EQ(envir_text("DisableMoveMap.txt"), "");
}

TEST_F(ListEditor, TheTakeOffEntryOfTheFirstItemIsSavedWithItsPositionAndMatchesIndexOne) {
  open();
  act("DisableTakeOff", "add", {{"row", 0}});
  const json dup = act("DisableTakeOff", "add", {{"row", 0}});
  EXPECT_EQ(dup["message"], "此物品已在列表中！！！");
  act("DisableTakeOff", "save");
  const std::string first = to_utf8(GameData->StdItemList[0].Name.str());
  // The live list keeps the bare name; the position appears only in the file, behind a tab.
  EXPECT_EQ(strings_of(DisableTakeOffList), std::vector<std::string>{first});
  EXPECT_EQ(envir_text("DisableTakeOffList.txt"), first + "\t0\r\n");
  // Positions count from 0 and item indexes from 1, so the entry saved with position 0 must match
  // index 1. Index 0 and the neighbour 2 guard against being off by one either way.
  EXPECT_TRUE(IsDisableTakeOffItem(1));
  EXPECT_FALSE(IsDisableTakeOffItem(0));
  EXPECT_FALSE(IsDisableTakeOffItem(2));
  // Opened again, the row reads position, two blanks and name.
  open();
  EXPECT_EQ(rows("DisableTakeOff", "target"), json::array({"0  " + first}));
}

TEST_F(ListEditor, DeleteAllOfTheSellOffAndPickUpPagesDisablesItselfUntilTheDialogOpensAgain) {
  for (const char* id : {"SellOff", "PickItem", "DisableMake"}) {
    SCOPED_TRACE(id);
    // DisableMake is the counterexample: its Delete all stays enabled and can be sent again, while
    // the other two pages refuse a second one.
    const bool once = std::string(id) != "DisableMake";
    open();
    act(id, "addAll");
    EXPECT_TRUE(act(id, "deleteAll")["page"]["target"]["rows"].empty());
    EXPECT_EQ(shown[id]["deleteAllEnabled"], !once);
    // Sent with raw() because act() expects status 200, and the disabled button's request is
    // answered with 400.
    EXPECT_EQ(raw({{"action", "deleteAll"}, {"page", id}}).status, once ? 400 : 200);
    open();
    EXPECT_EQ(shown[id]["deleteAllEnabled"], true);
  }
}

TEST_F(ListEditor, ThePickUpPageWritesItsOwnFile) {
  open();
  // Empties the box first, since this list starts with the comment line of its missing file, which
  // would otherwise be saved in front of the two names.
  act("PickItem", "deleteAll");
  act("PickItem", "add", {{"row", 2}});
  act("PickItem", "add", {{"row", 3}});
  act("PickItem", "save");
  const json src = rows("PickItem", "source");
  const std::vector<std::string> expected{src[2], src[3]};
  EXPECT_EQ(strings_of(AllowPickUpItemList), expected);
  EXPECT_TRUE(IsAllowPickUpItem(to_gbk(expected[0])));
  EXPECT_EQ(envir_text("AllowPickUpItemList.txt"), expected[0] + "\r\n" + expected[1] + "\r\n");
}

// Mended: the Save of a page whose file cannot be written says so with the path; the world
// still uses the new list.
TEST_F(ListEditor, AFileThatCannotBeWrittenIsReportedWithItsPathAndTheLiveListKeepsTheEdit) {
  for (const char* id : {"DisableMoveMap", "PickItem"}) {
    SCOPED_TRACE(id);
    const std::string file = std::string(id) == "PickItem" ? "AllowPickUpItemList.txt" : "DisableMoveMap.txt";
    // A directory cannot be made where a file of that name stands, so the file goes first.
    // Removing one that does not exist is no error.
    std::filesystem::remove(envir_path(file));
    std::filesystem::create_directories(envir_path(file) + "/blocked");  // a directory where the file goes
    open();
    act(id, "deleteAll");
    act(id, "add", {{"row", 0}});
    const json j = act(id, "save");
    EXPECT_EQ(j["ok"], false);
    EXPECT_EQ(j["title"], "错误信息");
    EXPECT_NE(j["message"].get<std::string>().find(file), std::string::npos) << j["message"];
    // The mark is cleared even though the write failed, because the live list has taken the edit.
    EXPECT_EQ(j["modified"], false);
    TGStringList& list = std::string(id) == "PickItem" ? AllowPickUpItemList : DisableMoveMapList;
    EXPECT_EQ(strings_of(list), std::vector<std::string>{rows(id, "source")[0]});
  }
}

TEST_F(ListEditor, TheGameLogSaveAsksToReloadTheItemsAndNoLeavesTheirMarks) {
  open();
  const int item = 4;  // its row follows the four fixed entries
  // The item must start unmarked, or finding it marked after the reload would prove nothing.
  ASSERT_EQ(GameData->StdItemList[item].boGameLog, 0);
  // Item 4 stands at row 8 of the source: 4 fixed entries and then the items from 0.
  act("GameLog", "add", {{"row", 4 + item}});
  const json j = act("GameLog", "save");
  EXPECT_EQ(j["modified"], false);
  EXPECT_EQ(j["ask"]["title"], "确认信息");
  EXPECT_EQ(j["ask"]["message"], "此设置必须重新加载物品数据库才能生效，是否重新加载？");
  EXPECT_EQ(strings_of(GameLogItemNameList), std::vector<std::string>{rows("GameLog", "source")[4 + item]});
  EXPECT_EQ(envir_text("GameLogItemNameList.txt"), rows("GameLog", "source")[4 + item].get<std::string>() + "\r\n");
  // No: the loaded items keep their marks.
  EXPECT_EQ(GameData->StdItemList[item].boGameLog, 0);
  // Yes: the item table is read again and the item is marked.
  act("GameLog", "reload");
  // The item is looked up through GameData again because the table has just been read anew; a
  // reference taken earlier might no longer be valid.
  EXPECT_EQ(GameData->StdItemList[item].boGameLog, 1);
  // The question is answered once.
  EXPECT_EQ(raw({{"action", "reload"}, {"page", "GameLog"}}).status, 400);
}

TEST_F(ListEditor, RequestsNoControlCanSendAreRefusedAndChangeNothing) {
  open();
  // Rows count from 0, so the size itself is the first row past the end.
  const int sources = static_cast<int>(rows("DisableMake", "source").size());
  // Each request has one thing wrong: a row past the end, below zero or sent as text, a delete
  // from an empty box, a page that is unknown, absent or a number, an action that is unknown or
  // absent.
  for (const json& bad : {json{{"action", "add"}, {"page", "DisableMake"}, {"row", sources}},
                          json{{"action", "add"}, {"page", "DisableMake"}, {"row", -2}},
                          json{{"action", "add"}, {"page", "DisableMake"}, {"row", "1"}},
                          json{{"action", "delete"}, {"page", "DisableMake"}, {"row", 0}},
                          json{{"action", "add"}, {"page", "Nope"}, {"row", 0}}, json{{"action", "add"}, {"row", 0}},
                          json{{"action", "save"}, {"page", 3}}, json{{"action", "fly"}, {"page", "DisableMake"}},
                          json{{"page", "DisableMake"}}}) {
    SCOPED_TRACE(bad.dump());
    EXPECT_EQ(raw(bad).status, 400);
  }
  // No row at all is different from a bad row: it stands for nothing selected and is answered with
  // 200 and no change. This answer also refreshes the kept page for the check below.
  EXPECT_EQ(act("DisableMake", "add")["modified"], false);
  EXPECT_TRUE(rows("DisableMake", "target").empty());
}
