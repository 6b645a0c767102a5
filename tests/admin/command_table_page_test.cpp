// The command table page: OK as a table of edits on the live table, the names it refuses, and
// each tab's Save writing what the next load of Command.ini reads back.
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "admin/console_page.h"
#include "admin/view_pages.h"
#include "platform/gbk.h"
#include "server/frm_main_fixture.h"
#include "shared/config_files.h"
#include "shared/game_commands.h"

using nlohmann::json;

namespace {

class CommandTablePage : public FrmMainTest {
protected:
  // The directory starts without a Command.ini. The key counts and the checks for absent keys rely
  // on that, and so does the test that makes a directory of that name.
  CommandTablePage() : FrmMainTest(WorkDir::Contents::Empty) {}
  void SetUp() override {
    FrmMainTest::SetUp();
    // The command table is global and outlives a test, so it is put back on both sides; otherwise
    // a rename in one test would show up in the next.
    ResetGameCmdTable();
    RegisterViewPages();
    // The page can be found only once the view pages are registered, so this lookup comes after
    // the call above.
    page = FindConsolePage("G1");
    ASSERT_NE(page, nullptr);
  }
  void TearDown() override {
    UnregisterViewPages();
    ResetGameCmdTable();
    FrmMainTest::TearDown();
  }
  // Checks the status and parses the body in every case, so an answer with status 400 must carry
  // valid JSON too. A name the page refuses still comes with status 200 and says so in its ok
  // field.
  json act(const json& body, int status = 200) {
    const ConsolePage::Answer a = page->Act(*form, body.dump());
    EXPECT_EQ(a.status, status) << a.json;
    return json::parse(a.json);
  }
  // The level is passed as JSON because the tests send numbers as well as texts such as "4" and
  // "abc".
  json ok(const char* tab, int row, const std::string& name, const json& level) {
    return act({{"action", "ok"}, {"tab", tab}, {"row", row}, {"name", name}, {"permission", level}});
  }
  // Sends no values, only the tab: what gets written is the live table as earlier OK calls left
  // it.
  json save(const char* tab) { return act({{"action", "save"}, {"tab", tab}}); }
  // The keys of a section of Command.ini in the file's order.
  static std::vector<std::string> keys(const char* section) { return CommandIni.ReadSection(section); }
  // Gives the bytes as the table keeps them, in GBK. Plain ASCII words compare directly; others
  // need to_utf8 first.
  static std::string word(GameCmdId id) { return std::string(GameCmd(id).sName.view()); }

  ConsolePage* page = nullptr;
};

TEST_F(CommandTablePage, OpensWithTheLiveTableInTheFixedRowOrders) {
  // Changed before the page is opened, so "7/10" in the make row shows that the levels come from
  // the live table.
  GameCmd(GameCmdId::Make).nMinPermission = 7;
  const ConsolePage::Answer a = page->Open(*form);
  ASSERT_EQ(a.status, 200);
  const json j = json::parse(a.json);
  EXPECT_EQ(j["caption"], "游戏命令设置");
  ASSERT_EQ(j["tabs"].size(), 3u);
  struct Case {
    size_t tab;
    const char* caption;
    // The size of the grid, which is larger than the number of rows holding a command: the user
    // tab has 50 grid rows and 11 filled ones.
    int grid_rows;
    size_t filled;
    size_t row;  // 1-based
    json cells;  // name, level, format, description
  } cases[] = {
      {0, "普通命令", 50, 11, 1, {"Date", "0/10", "@Date", "查看当前服务器日期时间"}},
      {0, "普通命令", 50, 11, 10, {"联盟", "0/10", "@联盟", "开始进行行会联盟"}},
      {1, "管理命令", 105, 104, 1, {"ClrPassword", "10/10", "@ClrPassword 人物名称", "清除人物仓库/登录密码(支持权限分配)"}},
      {1, "管理命令", 105, 104, 2, {"Who ", "3/10", "@Who ", "查看当前服务器在线人数(支持权限分配)"}},
      {1, "管理命令", 105, 104, 7, {"make", "7/10", "@make 物品名称 数量",
                                    "制造指定物品(支持权限分配，小于最大权限受允许、禁止制造列表限制)"}},
      {1, "管理命令", 105, 104, 9, {"Move", "3/6", "@Move 地图号",
                                    "移动到指定地图(支持权限分配，小于最大权限受受禁止传送地图列表限制)"}},
      {1, "管理命令", 105, 104, 84, {"ShowMapMode", "10/10", "@ShowMapMode 地图号", "显示地图模式"}},
      {1, "管理命令", 105, 104, 104, {"停止叛变", "10/10", "@停止叛变", ""}},
      {2, "调试命令", 41, 39, 1, {"showflag", "10/10", "@showflag", ""}},
      {2, "调试命令", 41, 39, 39, {"ClearBag", "10/10", "@ClearBag", "清除背包全部物品"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + " row " + std::to_string(c.row));
    const json& tab = j["tabs"][c.tab];
    EXPECT_EQ(tab["caption"], c.caption);
    EXPECT_EQ(tab["gridRows"], c.grid_rows);
    // Must stop the test on a mismatch, because the next line indexes the array without a range
    // check.
    ASSERT_EQ(tab["rows"].size(), c.filled);
    const json& r = tab["rows"][c.row - 1];
    EXPECT_EQ(json::array({r["name"], r["level"], r["format"], r["description"]}), c.cells);
  }
}

TEST_F(CommandTablePage, OkRenamesTheChosenRowsCommandAndSetsItsLevelAtOnce) {
  struct Case {
    const char* tab;
    int row;
    // The name as sent; word below is what the table should hold after blanks at both ends are
    // trimmed and the length is cut to 25 bytes.
    std::string typed;
    json level;
    GameCmdId id;
    std::string word;
    // The typed level replaces only the minimum and is held to 0..10, not to the record's own
    // maximum: 99 for Move gives 10 beside an unchanged 6, and -3 gives 0.
    int32_t min, max;
  } cases[] = {
      {"user", 1, "Time", 0, GameCmdId::Date, "Time", 0, 10},
      {"user", 2, "  Whisper  ", 3, GameCmdId::PrvMsg, "Whisper", 3, 10},
      {"master", 7, "make", 5, GameCmdId::Make, "make", 5, 10},  // the maximum is never changed
      {"master", 9, "Go", 99, GameCmdId::Move, "Go", 10, 6},
      {"master", 10, "Jump", -3, GameCmdId::PositionMove, "Jump", 0, 6},
      {"debug", 39, "Empty", "abc", GameCmdId::ClearBag, "Empty", 0, 10},  // no number reads as 0
      {"debug", 38, "Where", "4", GameCmdId::MapInfo, "Where", 4, 10},
      // 30 bytes are cut to 25; a two-byte character across the cut goes whole.
      {"user", 4, "abcdefghijklmnopqrstuvwxyz1234", 0, GameCmdId::LetShout, "abcdefghijklmnopqrstuvwxy", 0, 10},
      {"user", 5, "abcdefghijklmnopqrstuvwx交易", 0, GameCmdId::LetTrade, "abcdefghijklmnopqrstuvwx", 0, 10},
  };
  // The table is not reset between cases; this works because each case changes a different record.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const json a = ok(c.tab, c.row, c.typed, c.level);
    ASSERT_TRUE(a["ok"].get<bool>()) << a;
    EXPECT_EQ(to_utf8(word(c.id)), c.word);
    EXPECT_EQ(GameCmd(c.id).nMinPermission, c.min);
    EXPECT_EQ(GameCmd(c.id).nMaxPermission, c.max);
    // The answer is the tab filled again from the live table.
    const json& r = a["tab"]["rows"][c.row - 1];
    EXPECT_EQ(r["name"], c.word);
    EXPECT_EQ(r["level"], std::to_string(c.min) + "/" + std::to_string(c.max));
  }
  // A row beyond the filled ones holds no record: nothing changes, the grid is filled again.
  std::array<TGameCmd, kGameCmdCount> before = GameCmdTable;
  // Row 12 is the first one past the user tab's 11 commands but still inside the grid, so it is
  // answered as a success and not with status 400.
  const json a = ok("user", 12, "Nothing", 1);
  EXPECT_TRUE(a["ok"].get<bool>());
  EXPECT_EQ(a["tab"]["rows"].size(), 11u);
  // Compares the whole table, not just the user tab's records, so a change that landed on another
  // tab's command would be noticed.
  EXPECT_TRUE(std::equal(before.begin(), before.end(), GameCmdTable.begin(), [](const TGameCmd& x, const TGameCmd& y) {
    return x.sName == y.sName && x.nMinPermission == y.nMinPermission;
  }));
}

TEST_F(CommandTablePage, OkRefusesANameThatCanNeverBeTypedAsTheCommand) {
  struct Case {
    std::string typed;
    const char* message;
  } cases[] = {
      {"", "命令名称不能为空！！！"},
      {"  \t ", "命令名称不能为空！！！"},
      {"Ti me", "命令名称不能包含空格、冒号、逗号或控制字符！！！"},
      {"Ti:me", "命令名称不能包含空格、冒号、逗号或控制字符！！！"},
      {"Ti,me", "命令名称不能包含空格、冒号、逗号或控制字符！！！"},
      {"Ti\tme", "命令名称不能包含空格、冒号、逗号或控制字符！！！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const json a = ok("user", 1, c.typed, 0);
    EXPECT_FALSE(a["ok"].get<bool>());
    EXPECT_EQ(a["message"], c.message);
    EXPECT_EQ(a["title"], "提示信息");
    // Names the input the browser should put the cursor back into.
    EXPECT_EQ(a["focus"], "EditUserCmdName");
    // Checked after every case: a refused name must leave the record as it was.
    EXPECT_EQ(word(GameCmdId::Date), "Date");
  }
  // Requests the page cannot have sent properly get status 400 instead of a message: row 0, row
  // 50, an unknown tab, a missing name and an unknown action.
  for (const json& bad : {json{{"action", "ok"}, {"tab", "user"}, {"row", 0}, {"name", "x"}},
                          json{{"action", "ok"}, {"tab", "user"}, {"row", 50}, {"name", "x"}},
                          json{{"action", "ok"}, {"tab", "other"}, {"row", 1}, {"name", "x"}},
                          json{{"action", "ok"}, {"tab", "user"}, {"row", 1}},
                          json{{"action", "rename"}, {"tab", "user"}}}) {
    SCOPED_TRACE(bad.dump());
    act(bad, 400);
  }
}

TEST_F(CommandTablePage, TheUserSaveWritesItsThirtyFiveWordsAndThreeLevelsForTheNextLoad) {
  ok("user", 1, "Time", 2);
  ok("user", 8, "NoGuildChat", 0);
  EXPECT_TRUE(save("user")["ok"].get<bool>());
  const std::vector<std::string> words = keys("Command");
  // Stops the test on a wrong count, since the iterator range and back() below need the elements
  // to be there.
  ASSERT_EQ(words.size(), 35u);
  EXPECT_EQ(std::vector<std::string>(words.begin(), words.begin() + 4),
            (std::vector<std::string>{"Date", "PrvMsg", "AllowMsg", "LetShout"}));
  EXPECT_EQ(words.back(), "TakeOffHorse");
  // Only these three levels are written by this Save, so a level set on another user row, such as
  // row 8, does not reach the file.
  EXPECT_EQ(keys("Permission"), (std::vector<std::string>{"Date", "PrvMsg", "AllowMsg"}));
  // The key stays the record's fixed name while the value is the current word. That is how the
  // loader finds the record again after a rename.
  EXPECT_EQ(CommandIni.ReadString("Command", "Date", ""), "Time");
  // This command was not renamed, yet it is written too, in the GBK bytes the file uses.
  EXPECT_EQ(CommandIni.ReadString("Command", "TakeOnHorse", ""), "骑马"_gbk);

  // Puts the default words back first, so whatever the checks below find must have come from the
  // file.
  ResetGameCmdTable();
  LoadGameCommand();
  EXPECT_EQ(word(GameCmdId::Date), "Time");
  EXPECT_EQ(GameCmd(GameCmdId::Date).nMinPermission, 2);
  EXPECT_EQ(word(GameCmdId::BanGuildChat), "NoGuildChat");
}

TEST_F(CommandTablePage, TheAdministratorSaveWritesEveryRowOfItsPageWithBothLevelsWhereTheyAreKept) {
  ok("master", 7, "make", 5);
  ok("master", 62, "Monster", 9);    // Mob: not among the keys the page used to write
  ok("master", 101, "Weapon", 8);    // ChangeWeaponDura
  EXPECT_TRUE(save("master")["ok"].get<bool>());
  EXPECT_EQ(CommandIni.ReadString("Permission", "MakeMin", ""), "5");
  // OK cannot change a maximum, but Save writes it next to the minimum for the records that keep
  // both.
  EXPECT_EQ(CommandIni.ReadString("Permission", "MakeMax", ""), "10");
  EXPECT_EQ(CommandIni.ReadString("Permission", "MoveMax", ""), "6");
  const std::vector<std::string> words = keys("Command");
  ASSERT_EQ(words.size(), 104u);
  EXPECT_EQ(std::vector<std::string>(words.begin(), words.begin() + 3),
            (std::vector<std::string>{"ObServer", "GameMaster", "SuperMan"}));
  // 101 records with one key and three with a Min and a Max key: 101 + 6 = 107.
  EXPECT_EQ(keys("Permission").size(), 107u);  // three records keep two levels
  // The user page's records are not this Save's.
  EXPECT_FALSE(CommandIni.ValueExists("Command", "Date"));

  ResetGameCmdTable();
  LoadGameCommand();
  EXPECT_EQ(GameCmd(GameCmdId::Make).nMinPermission, 5);
  // Reading the new word back proves that the loader uses the same key for this record as Save
  // does.
  EXPECT_EQ(word(GameCmdId::Mob), "Monster");
  EXPECT_EQ(GameCmd(GameCmdId::Mob).nMinPermission, 9);
  EXPECT_EQ(word(GameCmdId::ChangeWeaponDura), "Weapon");
}

TEST_F(CommandTablePage, TheDebugSaveWritesTheRecordsTheLoaderReads) {
  ok("debug", 1, "flags", 4);
  EXPECT_TRUE(save("debug")["ok"].get<bool>());
  // The tab shows 39 commands; without the two that have no key, 37 are left.
  EXPECT_EQ(keys("Command").size(), 37u);  // TestFire and ReLoadMinMap have no keys
  EXPECT_FALSE(CommandIni.ValueExists("Command", "TestFire"));
  ResetGameCmdTable();
  LoadGameCommand();
  EXPECT_EQ(word(GameCmdId::Flag), "flags");
  EXPECT_EQ(GameCmd(GameCmdId::Flag).nMinPermission, 4);
}

TEST_F(CommandTablePage, AFailedWriteIsToldOnThePage) {
  // A directory where Command.ini should be: it cannot be replaced.
  ASSERT_EQ(::mkdir("Command.ini", 0755), 0);
  // All three tabs write to the same file, so each of them has to report the failure.
  for (const char* tab : {"user", "master", "debug"}) {
    SCOPED_TRACE(tab);
    // The helper expects status 200 here as well: a failed write is reported in the body, not
    // through the status.
    const json a = save(tab);
    EXPECT_FALSE(a["ok"].get<bool>());
    EXPECT_EQ(a["message"], "Unable to write to .\\Command.ini");
    EXPECT_EQ(a["title"], "提示信息");
  }
}

}  // namespace
