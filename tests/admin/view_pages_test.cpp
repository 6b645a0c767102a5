// The view pages: the generation point lines, the kernel counters and the online message page
// (its history, memo and stored lines in MsgList.txt).
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <regex>

#include "admin/console_page.h"
#include "admin/main_menu.h"
#include "admin/view_pages.h"
#include "view_page_fixture.h"
#include "engine/user_engine.h"
#include "links/login_link.h"
#include "platform/gbk.h"
#include "shared/config.h"

using nlohmann::json;

TEST(MonGenLines, TheMapNameAndItsBracketAreCutTogetherToFifteenBytes) {
  struct Case {
    std::string map, expected;
  } cases[] = {
      {"3", "3(330:330) - 鸡"},
      {"abcdefghijklmn", "abcdefghijklmn(330:330) - 鸡"},  // 14 + "(" = 15: kept whole
      {"abcdefghijklmno", "abcdefghijklmno330:330) - 鸡"},  // the bracket is cut off
      {"abcdefghijklmnopq", "abcdefghijklmno330:330) - 鸡"},
      {"比奇省比奇省比", "比奇省比奇省比(330:330) - 鸡"},  // 14 bytes + "("
      {"a比奇省比奇省比", "a比奇省比奇省比330:330) - 鸡"},
      {"ab比奇省比奇省比", "ab比奇省比奇省330:330) - 鸡"},  // 16 bytes: no half character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    EXPECT_EQ(to_utf8(MonGenLine(to_gbk(c.map), 330, 330, "鸡"_gbk)), c.expected);
  }
}

class ViewPages : public ViewPageTest {
protected:
  void before_start() override { std::filesystem::remove(dir.file("MsgList.txt")); }
  json msg(const json& body) { return act_json("MENU_MANAGE_ONLINEMSG", body); }
};

TEST_F(ViewPages, TheirMenuItemsAreEnabled) {
  for (const char* item : {"MENU_TOOLS_MONGEN", "MENU_VIEW_KERNELINFO", "MENU_MANAGE_ONLINEMSG", "MENU_MANAGE_PLUG",
                           "MENU_VIEW_SESSION", "MENU_VIEW_LEVEL", "MENU_MANAGE_CASTLE", "MENU_VIEW_ONLINEHUMAN",
                           "G1", "MENU_TOOLS_MERCHANT"}) {
    SCOPED_TRACE(item);
    EXPECT_TRUE(MenuItemEnabled(*FindMenuItem(item), *form));
  }
}

TEST_F(ViewPages, TheGeneratorListShowsEveryPointInListOrder) {
  ASSERT_NE(UserEngine, nullptr);
  const auto& gens = UserEngine->MonGenInfoList;
  ASSERT_GT(gens.size(), 1u);
  const json j = open("MENU_TOOLS_MONGEN");
  EXPECT_EQ(j["caption"], "刷怪配制");
  ASSERT_EQ(j["lines"].size(), gens.size());
  for (size_t i : {size_t{0}, gens.size() / 2, gens.size() - 1})
    EXPECT_EQ(j["lines"][i], to_utf8(MonGenLine(gens[i]->sMapName.view(), gens[i]->nX, gens[i]->nY,
                                                gens[i]->sMonName.view())));
  EXPECT_EQ(act("MENU_TOOLS_MONGEN", json{{"action", "save"}}).status, 400);
}

TEST_F(ViewPages, TheKernelCountersShowTheLiveValuesAndTheThreeThreadRows) {
  Config.nItemNumber = 1234;
  Config.nItemNumberEx = 1073741900;
  Config.nWinLotteryCount = 5;
  Config.nNoWinLotteryCount = 6;
  Config.nWinLotteryLevel6 = 7;
  Config.GlobalVal[0] = 11;
  Config.GlobalVal[9] = 99;
  Config.GlobalVal[10] = 1000;  // not one of the ten shown
  const json j = open("MENU_VIEW_KERNELINFO");
  EXPECT_EQ(j["caption"], "内核数据查看");
  EXPECT_EQ(j["itemNumber"], 1234);
  EXPECT_EQ(j["itemNumberEx"], 1073741900);
  EXPECT_EQ(j["lottery"]["win"], 5);
  EXPECT_EQ(j["lottery"]["noWin"], 6);
  EXPECT_EQ(j["lottery"]["levels"], json::array({0, 0, 0, 0, 0, 7}));
  EXPECT_EQ(j["globals"], json::array({11, 0, 0, 0, 0, 0, 0, 0, 0, 99}));
  // (The sanitizers' allocator reports no figures, so only the form is checked.)
  EXPECT_TRUE(j["memory"]["allocated"].is_number_unsigned());
  EXPECT_EQ(j["threadHeadings"], json::array({"序号", "句柄", "线程ID", "运行时间", "运行状态"}));
  ASSERT_EQ(j["threads"].size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(j["threads"][i][0], i);
    EXPECT_TRUE(std::regex_match(j["threads"][i][3].get<std::string>(), std::regex(R"(-?\d+/\d+/\d+)")));
  }
  // A later poll shows a changed counter.
  Config.nItemNumber = 1235;
  EXPECT_EQ(open("MENU_VIEW_KERNELINFO")["itemNumber"], 1235);
}

TEST_F(ViewPages, TheMessageListFileIsCreatedEmptyAndHoldsTheAddedLines) {
  EXPECT_EQ(dir.read("MsgList.txt"), "");
  json j = open("MENU_MANAGE_ONLINEMSG");
  EXPECT_EQ(j["caption"], "在线消息");
  EXPECT_TRUE(j["stored"].empty());

  EXPECT_EQ(msg({{"action", "add"}, {"text", "   "}})["ok"], false);  // blanks only: not stored
  EXPECT_EQ(dir.read("MsgList.txt"), "");
  msg({{"action", "add"}, {"text", "  今晚八点攻城 "}});
  j = msg({{"action", "add"}, {"text", "second"}});
  EXPECT_EQ(j["stored"], json::array({"今晚八点攻城", "second"}));
  EXPECT_EQ(dir.read("MsgList.txt"), "今晚八点攻城"_gbk + "\r\nsecond\r\n");

  j = msg({{"action", "delete"}, {"index", 0}});
  EXPECT_EQ(j["stored"], json::array({"second"}));
  // With a single line, Delete leaves it.
  j = msg({{"action", "delete"}, {"index", 0}});
  EXPECT_EQ(j["stored"], json::array({"second"}));
  EXPECT_EQ(dir.read("MsgList.txt"), "second\r\n");

  for (const json& bad : {json{{"action", "delete"}, {"index", 1}}, json{{"action", "delete"}},
                          json{{"action", "add"}, {"text", "a\r\nb"}}, json{{"action", "add"}, {"text", 5}},
                          json{{"action", "add"}, {"text", std::string(3000, 'x')}}, json{{"action", "nope"}},
                          json{{"x", 1}}}) {
    SCOPED_TRACE(bad.dump());
    EXPECT_EQ(act("MENU_MANAGE_ONLINEMSG", bad).status, 400);
  }
  EXPECT_EQ(dir.read("MsgList.txt"), "second\r\n");
}

TEST_F(ViewPages, SentLinesGoIntoTheHistoryNewestFirstAndIntoTheMemoBehindThePrefix) {
  EXPECT_EQ(msg({{"action", "send"}, {"text", " \t "}})["ok"], false);
  json j = msg({{"action", "send"}, {"text", " 大家好 "}});
  EXPECT_EQ(j["history"], json::array({"大家好"}));
  EXPECT_EQ(j["memo"], json::array({to_utf8(Config.sSysMsgPreFix) + "大家好"}));
  for (int i = 2; i <= 21; ++i) j = msg({{"action", "send"}, {"text", "m" + std::to_string(i)}});
  // The history holds 20: past that its entry 19 goes, so the first line sent stays last.
  ASSERT_EQ(j["history"].size(), 20u);
  EXPECT_EQ(j["history"][0], "m21");
  EXPECT_EQ(j["history"][18], "m3");
  EXPECT_EQ(j["history"][19], "大家好");
  EXPECT_EQ(j["memo"].size(), 21u);
  for (int i = 22; i <= 80; ++i) j = msg({{"action", "send"}, {"text", "m" + std::to_string(i)}});
  EXPECT_EQ(j["memo"].size(), 80u);
  j = msg({{"action", "send"}, {"text", "m81"}});
  EXPECT_TRUE(j["memo"].empty());  // cleared past 80
  EXPECT_TRUE(j["stored"].empty());  // sending stores nothing
}

TEST_F(ViewPages, ThePlugInPageListsTheLoadedModulesAndRefusesAnIndexThatIsNone) {
  const json j = open("MENU_MANAGE_PLUG");
  EXPECT_EQ(j["caption"], "功能插件");
  ASSERT_TRUE(j["modules"].is_array());
  const int64_t count = static_cast<int64_t>(j["modules"].size());
  for (const json& bad : {json{{"action", "config"}, {"index", count}}, json{{"action", "config"}, {"index", -1}},
                          json{{"action", "config"}}, json{{"action", "run"}, {"index", 0}}}) {
    SCOPED_TRACE(bad.dump());
    EXPECT_EQ(act("MENU_MANAGE_PLUG", bad).status, 400);
  }
}

TEST(SessionRows, EachSessionIsARowInListOrderAndNoneLeavesOneEmptyRow) {
  EXPECT_EQ(SessionRows({}), (std::vector<std::vector<std::string>>{{"", "", "", "", "", ""}}));
  TLoginSessionInfo a, b;
  a.sAccount = "acc1";
  a.sClientAddr = "10.0.0.1";
  a.nSessionNo = 77;
  a.nPayMode = 2;
  a.nPayValue = 300;
  b.sAccount = "账号"_gbk;
  b.nSessionNo = 78;
  EXPECT_EQ(SessionRows({a, b}), (std::vector<std::vector<std::string>>{{"0", "acc1", "10.0.0.1", "77", "300", "2"},
                                                                          {"1", "账号", "", "78", "0", "0"}}));
}

TEST_F(ViewPages, TheSessionViewShowsItsHeadingsAndOneEmptyRowWithoutSessions) {
  const json j = open("MENU_VIEW_SESSION");
  EXPECT_EQ(j["caption"], "查看全局会话");
  EXPECT_EQ(j["headings"], json::array({"序号", "登录帐号", "登录地址", "会话ID号", "充值", "充值模式"}));
  EXPECT_EQ(j["rows"], json::array({json::array({"", "", "", "", "", ""})}));
}

TEST_F(ViewPages, TheLevelViewComputesATaoistOfLevelFortyOnAScratchPlayer) {
  const int players = UserEngine->GetPlayObjectCount();
  const ConsolePage::Answer a = act("MENU_VIEW_LEVEL", json{{"action", "show"}, {"level", 40}, {"job", 2}});
  ASSERT_EQ(a.status, 200) << a.json;
  const json j = json::parse(a.json);
  ASSERT_EQ(j["rows"].size(), 11u);
  std::map<std::string, std::string> row;
  for (const json& r : j["rows"]) row[r[0]] = r[1];
  EXPECT_EQ(row["经验值"], std::to_string(Config.NeedExps[39]));
  // Level 40 of a taoist: DC and SC 40/7-1 .. 40/7, no AC, MAC round(40/6)/2 .. round(40/6)+1.
  EXPECT_EQ(row["攻击力"], "4/5");
  EXPECT_EQ(row["道术"], "4/5");
  EXPECT_EQ(row["魔法"], "0/0");
  EXPECT_EQ(row["防御"], "0/0");
  EXPECT_EQ(row["魔防"], "3/8");
  // Nothing worn or carried: bag 40*40/4 + 50, wear 40*40/50 + 15, hand round(40*40/42) + 12.
  EXPECT_EQ(row["背包"], "0/450");
  EXPECT_EQ(row["负重"], "0/47");
  EXPECT_EQ(row["腕力"], "0/50");
  EXPECT_EQ(UserEngine->GetPlayObjectCount(), players);  // it never entered the world

  // Level 0 shows level 1; the job must be one of the three.
  const json zero = json::parse(act("MENU_VIEW_LEVEL", json{{"action", "show"}, {"level", 0}, {"job", 0}}).json);
  EXPECT_EQ(zero["level"], 1);
  EXPECT_EQ(zero["rows"], open("MENU_VIEW_LEVEL")["rows"]);
  EXPECT_EQ(act("MENU_VIEW_LEVEL", json{{"action", "show"}, {"level", 5}, {"job", 3}}).status, 400);
  EXPECT_EQ(act("MENU_VIEW_LEVEL", json{{"action", "show"}, {"level", "5"}, {"job", 0}}).status, 400);
}
