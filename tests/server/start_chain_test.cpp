// The start-up chain on the sample world: one line a step in both editions, the stop at the
// first failing step, and the engine start whose failure ends the chain.
#include <stdexcept>

#include "frm_main_fixture.h"
#include "actors/base_object.h"
#include "actors/item_unit.h"
#include "engine/user_engine.h"
#include "gate/run_socket.h"
#include "guilds/castle_manager.h"
#include "guilds/guild.h"
#include "links/front_engine.h"
#include "maps/event.h"
#include "maps/map_file.h"
#include "maps/map_manager.h"
#include "maps/map_trigger_files.h"
#include "npc/norm_npc.h"
#include "platform/file_io.h"
#include "shared/controller_msg.h"
#include "shared/merchant_files.h"
#include "shared/quest_diary.h"
#include "shared/world_lookups.h"

namespace {

using Lines = std::vector<std::string>;

// Ties an edition to the lines its start-up must show. The list is a sequence, not a full
// transcript: other lines may stand between two of them.
struct EditionCase {
  int edition;
  Lines lines;  // UTF-8, in order
};

class StartChainTest : public FrmMainTest, public ::testing::WithParamInterface<EditionCase> {};

TEST_P(StartChainTest, WritesOneLineAStepAndStarts) {
  // The edition is chosen before the start, because the chain writes its lines while start() runs.
  set_edition(GetParam().edition);
  start();
  EXPECT_TRUE(ServerStarted);
  EXPECT_TRUE(EngineRunning);
  EXPECT_TRUE(form->StartupComplete());
  EXPECT_TRUE(loop.enabled(form->RunTimer));
  EXPECT_TRUE(loop.enabled(form->ConnectTimer));
  ASSERT_NE(FrontEngine, nullptr);
  EXPECT_TRUE(FrontEngine->Running());
  // view_line gives -1 for a line that is absent and an index from 0 on for one that is there.
  // Starting at -1 lets a first line at index 0 pass, while an absent line fails at once, since -1
  // is not greater than any earlier position. Lines found at 0, 1 and 4 pass; one found at 3 after
  // 4 fails.
  int last = -1;
  for (const std::string& utf8 : GetParam().lines) {
    const int at = view_line(to_gbk(utf8));
    ASSERT_GT(at, last) << utf8;
    last = at;
  }
}

// The numbers in brackets, such as 38 items, 5 maps or 15 spawn points, are those of the sample
// world, so a change to its files has to be made in both lists. From the login server line on,
// both editions expect the same Chinese text.
INSTANTIATE_TEST_SUITE_P(
    Editions, StartChainTest,
    ::testing::Values(
        EditionCase{1,
                    {"正在读取配置信息...", "正在加载客户端版本信息...", "加载客户端版本信息成功...",
                     "正在加载物品数据库...", "物品数据库加载成功(38)...", "正在加载数据图文件...",
                     "小地图数据加载成功...", "正在加载地图数据...", "地图数据加载成功(5)...",
                     "正在加载怪物数据库...", "加载怪物数据库成功(25)...", "正在加载技能数据库...",
                     "加载技能数据库成功(10)...", "正在加载怪物刷新配置信息...", "加载怪物刷新配置信息成功(15)...",
                     "正加载怪物说话配置信息...", "加载怪物说话配置信息成功(0)...",
                     "正在加载寄售物品数据库...", "加载寄售物品数据库成功(0)...", "正在加载无限仓库数据库...",
                     "加载无限仓库数据库成功(0/0)...", "正在加载捆装物品信息...", "加载捆装物品信息成功...",
                     "正在加载任务地图信息...", "加载任务地图信息成功...", "正在加载地图触发事件信息...", "加载地图触发事件信息成功...", "正在加载任务说明信息...",
                     "加载任务说明信息成功...", "正在加载公告提示信息...", "加载公告提示信息成功...", "管理员列表加载成功...", "行会列表加载成功...",
                     "登录服务器连接初始化完成...", "地图环境加载成功...", "矿物数据初始成功...", "交易NPC列表加载成功...", "守卫列表加载成功...",
                     "管理NPC列表加载成功...", "炼制物品信息加载成功...", "回城点配置加载成功...",
                     "人物数据引擎启动成功...", "游戏处理引擎初始化成功...", "引擎插件初始化成功..."}},
        EditionCase{2,
                    {"Loaded client...", "Items loaded(38)...", "Loaded item db...", "Minimap loaded...",
                     "Loaded minimap...", "Loaded maps(5)...", "Loaded Map info...", "Loaded monster(25)...",
                     "Loaded monster db...", "Loaded magic(10)...", "Loaded magic db...", "loaded mongen list(15)...",
                     "Loaded mongen...", "loaded mon say msg(0)...",
                     "Loaded allow sell off item..", "loading sell off good list(0)...",
                     "Loaded sell off good list...", "loading storage(0/0)...", "Loaded storage...", "loaded unbind...",
                     "Loaded type from unbind...", "Loading map quest...", "Loaded map quest...", "Loading Map event...", "Loaded Map event...",
                     "Abuse Loaded...", "Line Notice loaded...", "Admin list loaded...", "Guild Info loaded...", "登录服务器连接初始化完成...",
                     "地图环境加载成功...",
                     "矿物数据初始成功...", "交易NPC列表加载成功...", "守卫列表加载成功...", "管理NPC列表加载成功...",
                     "炼制物品信息加载成功...", "回城点配置加载成功...", "人物数据引擎启动成功...",
                     "游戏处理引擎初始化成功...", "引擎插件初始化成功..."}}));

// Checks the world in two stages: what stands there as soon as start() returns (merchants, NPCs,
// the castle's defenders and the guard), then what the spawn points have made after five simulated
// seconds.
TEST_F(FrmMainTest, TheSampleWorldPlacesItsMerchantsNpcsGuardAndMonsters) {
  start();
  ASSERT_TRUE(ServerStarted);
  ASSERT_NE(UserEngine, nullptr);
  // Beside the three merchants (one of them the castle's) and the two NPCs of the lists: the
  // function NPC, the manage and robot NPCs and the NPCs of the three map quests, which stand on
  // no map.
  EXPECT_EQ(UserEngine->MerchantList.Count(), 5);
  EXPECT_EQ(UserEngine->NpcList.Count(), 9);
  int placed = 0;
  // An ASSERT in a lambda returns from the lambda only, so the test would go on after a failed
  // cast; the object then stays uncounted and the total below is wrong as well. Of the 5 + 9 = 14
  // objects passed in, 8 are to be counted, so six must be hidden.
  auto check_placed = [&](const TBaseObject* object) {
    const auto* npc = dynamic_cast<const TNormNpc*>(object);
    ASSERT_NE(npc, nullptr);
    if (npc->boIsHide) return;
    EXPECT_EQ(npc->boAddToMapFail, 0) << npc->sCharName.str();
    ++placed;
  };
  for (int i = 0; i < UserEngine->MerchantList.Count(); ++i) check_placed(UserEngine->MerchantList[i]);
  for (int i = 0; i < UserEngine->NpcList.Count(); ++i) check_placed(UserEngine->NpcList[i]);
  // The four merchants, the veteran, the matchmaker and the two officials.
  EXPECT_EQ(placed, 8);
  // The last point holds the castle's main door, three walls and archer, then the guard.
  ASSERT_EQ(UserEngine->MonGenInfoList.size(), 15u);
  const TMonGenInfo& catch_all = *UserEngine->MonGenInfoList.back();
  // The count is asserted, not just expected, because the indexes 0 to 5 are read next. Order
  // matters too: the five castle objects come first and the guard is at index 5.
  ASSERT_EQ(catch_all.MonList.Count(), 5 + 1);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(catch_all.MonList[i]->sMapName.str(), "3");
    EXPECT_NE(catch_all.MonList[i]->Castle, nullptr);
  }
  EXPECT_EQ(catch_all.MonList[5]->btRaceServer, 11);
  EXPECT_EQ(catch_all.MonList[5]->sMapName.str(), "0");
  // Within a few seconds of the world pass every point has been visited and filled.
  loop.advance(clock, 5000, 1);
  // The castle loads, owned by the Wolves, and makes its defenders without a failure line.
  EXPECT_TRUE(view_has_suffix("已读取 1个城堡信息..."_gbk));
  // Goes through the whole log, start-up included. Log lines hold GBK bytes, so the markers are
  // converted before the byte search.
  for (const std::string& line : form->Status.LogLines()) {
    EXPECT_EQ(line.find("[错误信息]"_gbk), std::string::npos) << line;
    EXPECT_EQ(line.find("没找到！！！"_gbk), std::string::npos) << line;
  }
  ASSERT_NE(CastleManager, nullptr);
  const TUserCastle* castle = CastleManager->CastleByName("沙巴克"_gbk);
  ASSERT_NE(castle, nullptr);
  ASSERT_NE(castle->OwnerGuild, nullptr);
  EXPECT_EQ(castle->OwnerGuild->sGuildName, "Wolves");
  // Compares pointers: the castle must hold the very map object that the manager finds under this
  // name, not an equal one.
  EXPECT_EQ(castle->PalaceEnvir, MapManager->FindMap("0150"));
  int field = 0, mine = 0, dummies = 0;
  for (const auto& gen : UserEngine->MonGenInfoList) {
    // The checks below compare each monster with the one map of its point. The last point has
    // objects on maps 3 and 0, which no single map could match, so points without a map name are
    // left out.
    if (gen->sMapName.empty()) continue;
    EXPECT_GT(gen->nRace, 0) << gen->sMonName.str();
    EXPECT_GT(gen->dwStartTick, 0) << gen->sMonName.str();
    for (int i = 0; i < gen->MonList.Count(); ++i) {
      const TBaseObject* m = gen->MonList[i];
      EXPECT_EQ(m->PEnvir, gen->Envir);
      EXPECT_EQ(m->boAddToMapFail, 0);
      (gen->sMapName.str() == "1" ? field : mine)++;
      // The dummy is also counted in one of the two totals by the line above; this is an extra
      // tally, not a third group.
      if (dynamic_cast<const TTrainer*>(m)) ++dummies;
    }
  }
  EXPECT_EQ(dummies, 1);  // the training dummy of the town
  // Chickens, deer, scarecrows, cats; a wolf, spiders, axe throwers, Zuma statues and their king,
  // a hive, stick monsters.
  EXPECT_EQ(field, 6 + 4 + 5 + 4 + 1 + 2 + 2 + 3 + 1 + 1 + 2);
  // A lower bound only: this total takes in whatever does not stand on map 1, the dummy of the
  // town among them.
  EXPECT_GE(mine, 5);
  EXPECT_GT(MapManager->FindMap("1")->nMonCount, 0);
  // The start point rings its safe zone: range 6 around (20, 24) on the town.
  TEnvirnoment* town = MapManager->FindMap("0");
  // Two opposite corners of the ring: 20 - 6 = 14 and 24 - 6 = 18, then 20 + 6 = 26 and 24 + 6 =
  // 30. The centre must hold no event, which shows that the zone is drawn as a border and not
  // filled.
  EXPECT_NE(dynamic_cast<TSafeEvent*>(town->EventAt(14, 18)), nullptr);
  EXPECT_NE(dynamic_cast<TSafeEvent*>(town->EventAt(26, 30)), nullptr);
  EXPECT_EQ(town->EventAt(20, 24), nullptr);
  // No line of a failure.
  for (const std::string& line : form->Status.LogLines()) {
    // The list's element type is deduced, so every entry must have the same type; that is why the
    // plain literals are wrapped in std::string beside the converted one. A hit anywhere in a line
    // counts.
    for (const std::string& failure : {std::string("Initalize fail"), std::string("Error"), "失败"_gbk,
                                       std::string("[Exception]"), std::string("MonGen.txt:"),
                                       std::string("GuardList.txt:"), std::string("MonItems:")})
      EXPECT_EQ(line.find(failure), std::string::npos) << to_utf8(line);
  }
}

TEST_F(FrmMainTest, TheSecondEditionKeepsTheDiaryLineAsItsProgramHasIt) {
  set_edition(2);
  start();
  // The text holds the single byte A6, so it is compared as raw bytes and not passed through
  // to_gbk. The hex escape ends there only because a full stop is no hex digit; a following digit
  // or a letter from a to f would be taken into it. An absent diary line gives -1 and fails.
  EXPECT_GT(view_line("Loaded quest diary\xA6..."), view_line("Loaded Map event..."));
}

TEST_F(FrmMainTest, MapEventsAndDiariesLoadAtStartAndGoAtTheClose) {
  start();
  ASSERT_TRUE(ServerStarted);
  ASSERT_EQ(MapEventWalkList.Count(), 1);
  EXPECT_EQ(MapEventWalkList[0]->sCommand.str(), "@WalkToField");
  ASSERT_NE(FindQuestDiary(1), nullptr);
  ASSERT_NE(FindQuestDiary(2), nullptr);
  EXPECT_EQ(FindQuestDiary(3), nullptr);
  // The close needs the loop to run, so time is advanced before its results are read. The form
  // itself still exists at the checks below: the lists are emptied by the close, not by the form's
  // destructor.
  form->FormCloseQuery();
  loop.advance(clock, 1000, 10);
  ASSERT_EQ(closed, 1);
  EXPECT_EQ(MapEventWalkList.Count(), 0);
  EXPECT_EQ(FindQuestDiary(1), nullptr);
}

struct BadLineCase {
  const char* file;
  const char* line;
  const char* failure;  // UTF-8
  const char* never;    // the next step's line
};

class BadLineStopTest : public FrmMainTest, public ::testing::WithParamInterface<BadLineCase> {};

TEST_P(BadLineStopTest, ALineOnAMissingMapEndsTheChain) {
  dir.write(GetParam().file, to_gbk(GetParam().line));
  start();
  loop.advance(clock, 3000);
  // The failure line is the text alone: these steps show no code.
  EXPECT_GE(view_line(to_gbk(GetParam().failure)), 0);
  EXPECT_EQ(view_line(to_gbk(GetParam().never)), -1);
  EXPECT_FALSE(ServerStarted);
}

// Both lines name map 9. The two steps follow each other in the chain: the line that must not
// appear in the first case is the opening line of the step that fails in the second. No edition is
// set here, and the texts are those of edition 1.
INSTANTIATE_TEST_SUITE_P(
    TriggerFiles, BadLineStopTest,
    ::testing::Values(BadLineCase{"Envir/MapQuest.txt", "9 [1] 1 鹿 * Q\r\n", "加载任务地图信息失败！！！",
                                  "正在加载地图触发事件信息..."},
                      BadLineCase{"Envir/MapEvent.txt", "9 1 1 1 0:0 4:*:0 1 1:@Nowhere\r\n",
                                  "加载地图触发事件信息失败！！！", "正在加载任务说明信息..."}));

TEST_F(FrmMainTest, AMerchantTakesBackItsGoodsPricesAndUpgradesAtStart) {
  // As a merchant of the last run left them (the files lie below the working directory).
  const std::string name = "武器店-0"_gbk;
  TUserItem sword;
  sword.MakeIndex = 77;
  sword.wStdIdx = 5;
  TUpgradeInfo left;
  left.sUserName = "Hero";
  left.UserItem = sword;
  // Goods are a list of groups: this is one group holding two swords, which must come back as one
  // entry of size 2. The price entry pairs item index 5, the sword's wStdIdx, with 300. All three
  // records have to be on disk before the start, when the merchant reads them.
  ASSERT_EQ(SaveGoodRecord({{sword, sword}}, name), 1);
  ASSERT_EQ(SaveGoodPriceRecord({{5, 300}}, name), 1);
  ASSERT_EQ(SaveUpgradeWeaponRecord(name, {left}), 1);
  start();
  ASSERT_TRUE(ServerStarted);
  const TMerchant* smith = nullptr;
  for (int i = 0; i < UserEngine->MerchantList.Count(); ++i)
    if (auto* m = dynamic_cast<const TMerchant*>(UserEngine->MerchantList[i]); m && m->FileName() == name) smith = m;
  ASSERT_NE(smith, nullptr);
  ASSERT_EQ(smith->GoodsList.size(), 1u);
  EXPECT_EQ(smith->GoodsList[0].size(), 2u);
  ASSERT_EQ(smith->ItemPriceList.size(), 1u);
  EXPECT_EQ(smith->ItemPriceList[0].nPrice, 300);
  ASSERT_EQ(smith->UpgradeWeaponList.size(), 1u);
  // The make index 77 shows that the item inside the upgrade entry came back too, not just an
  // entry of the right count.
  EXPECT_EQ(smith->UpgradeWeaponList[0].UserItem.MakeIndex, 77);
}

TEST_F(FrmMainTest, TheBuiltInNpcsAndTheMapQuestsAreMadeAtStart) {
  start();
  ASSERT_TRUE(ServerStarted);
  ASSERT_NE(ManageNpc, nullptr);
  ASSERT_NE(FunctionNpc, nullptr);
  ASSERT_NE(RobotNpc, nullptr);
  EXPECT_EQ(ManageNpc->sCharName.str(), "QManage");
  // The sample world's function script is its own; the other two were written with their
  // default text.
  EXPECT_NE(dir.read("Envir/Market_Def/QFunction-0.txt").find("[@WalkToField]"), std::string::npos);
  // Line counts of the default texts, 11 and 1, so a change to either text has to be followed
  // here.
  EXPECT_EQ(split_lines(dir.read("Envir/MapQuest_def/QManage.txt")).size(), 11u);
  EXPECT_EQ(split_lines(dir.read("Envir/Robot_def/RobotManage.txt")).size(), 1u);
  const TEnvirnoment* field = MapManager->FindMap("1");
  // Two of the three map quests belong to this map. The size is asserted before the first entry is
  // read.
  ASSERT_EQ(field->QuestList.size(), 2u);
  ASSERT_NE(field->QuestList[0].Npc, nullptr);
  EXPECT_EQ(field->QuestList[0].Npc->sCharName.str(), "猎鹿"_gbk);
  form->FormCloseQuery();
  loop.advance(clock, 1000, 10);
  ASSERT_EQ(closed, 1);
  EXPECT_EQ(FunctionNpc, nullptr);
  EXPECT_EQ(ManageNpc, nullptr);
}

// Neither file is needed to start: each absence gives its own line and the chain goes on, unlike
// the files taken away in ChainStopTest.
TEST_F(FrmMainTest, AWorldWithoutServerTableAndLineNoticesSaysSo) {
  ASSERT_EQ(::unlink(dir.file("!servertable.txt").c_str()), 0);
  ASSERT_EQ(::unlink(dir.file("Notice/LineNotice.txt").c_str()), 0);
  start();
  EXPECT_TRUE(ServerStarted);
  EXPECT_GE(view_line("文件!servertable.txt未找到！！！"_gbk), 0);
  EXPECT_GE(view_line("加载公告提示信息失败！！！"_gbk), 0);
}

TEST_F(FrmMainTest, FilesPresentGiveTheirSuccessLines) {
  // The blank line between the two words must not make the load fail.
  dir.write("!abuse.txt", "bad\r\n  \r\nworse\r\n");
  dir.write("Notice/LineNotice.txt", "a notice\r\n");
  start();
  EXPECT_GE(view_line("加载文字过滤信息成功..."_gbk), 0);
  EXPECT_GE(view_line("加载公告提示信息成功..."_gbk), 0);
  EXPECT_EQ(view_line("加载公告提示信息失败！！！"_gbk), -1);
}

// A file whose absence must stop the chain. Unlike in BadLineCase, the failure text here includes
// the code that the step returned.
struct FailCase {
  const char* remove;      // file of the world to take away
  const char* failure;     // UTF-8 failure line
  const char* never;       // a line of a later step that must not appear
};

class ChainStopTest : public FrmMainTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(ChainStopTest, StopsAtTheFirstFailingStep) {
  ASSERT_EQ(::unlink(dir.file(GetParam().remove).c_str()), 0);
  // The explicit length 4 keeps the zero bytes; without it the string would end after its first
  // byte. The file is 4 + 52 = 56 bytes long and is compared as a whole at the end.
  const std::string stored = std::string("\x01\x00\x00\x00", 4) + std::string(52, 'k');
  dir.write("Envir/Market_Storage/UserStorage.db", stored);
  int sv[2];
  // Datagram sockets keep the bounds of each message, so one message to the controller is one
  // entry in the list read below. The form gets the number of sv[0] as its start argument and the
  // test reads from sv[1].
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM, 0, sv), 0);
  // Called directly instead of through start(), so that the descriptor can be passed and the state
  // between the failure and the close can be looked at.
  form->FormCreate({std::to_string(sv[0])});
  // The start timer has run the chain; the close that follows a failed start has not yet.
  loop.advance(clock, 150, 10);
  ASSERT_GE(view_line(to_gbk(GetParam().failure)), 0);
  // The database thread was made with the other singletons and is never resumed.
  ASSERT_NE(FrontEngine, nullptr);
  EXPECT_FALSE(FrontEngine->Running());
  loop.advance(clock, 5000, 10);
  EXPECT_EQ(view_line(to_gbk(GetParam().never)), -1);
  EXPECT_FALSE(ServerStarted);
  EXPECT_FALSE(EngineRunning);
  EXPECT_FALSE(loop.enabled(form->RunTimer));
  EXPECT_FALSE(form->GateSocket().IsOpen());
  std::vector<uint16_t> idents;
  for (const std::string& d : take_datagrams(sv[1])) {
    uint16_t ident = 0;
    std::string text;
    ASSERT_TRUE(parse_controller_datagram(d, ident, text));
    idents.push_back(ident);
  }
  // Compares the whole list: exactly these two messages in this order, so a further one would fail
  // as well.
  EXPECT_EQ(idents, (std::vector<uint16_t>{1000, 1001}));
  // After the failure line the server says it stops, closes in the ordinary order by itself and
  // ends with status 1.
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(form->ExitStatus(), 1);
  EXPECT_FALSE(form->InitDone);
  // The reason is the failure line with its code, for example "start-up failed: 地图数据加载失败！！！Code:
  // -1; the server stops". The view holds it in GBK and the log file in UTF-8, hence the
  // conversion back before the file is searched.
  const std::string stop = "start-up failed: " + to_gbk(GetParam().failure) + "; the server stops";
  EXPECT_TRUE(view_has_suffix(stop));
  EXPECT_NE(read_file(MainLogFileName).value_or("").find(to_utf8(stop)), std::string::npos)
      << read_file(MainLogFileName).value_or("");
  // Nothing was loaded, so nothing is written over the files.
  EXPECT_EQ(dir.read("Envir/Market_Storage/UserStorage.db"), stored);
  // The form goes first, as it was given sv[0]; closing the descriptors earlier would leave it
  // with a number that is closed or reused.
  form.reset();
  ::close(sv[0]);
  ::close(sv[1]);
}

INSTANTIATE_TEST_SUITE_P(
    Loaders, ChainStopTest,
    ::testing::Values(FailCase{"HeroDB.db", "物品数据库加载失败！！！Code: -3", "正在加载数据图文件..."},
                      FailCase{"Envir/MapInfo.txt", "地图数据加载失败！！！Code: -1", "正在加载怪物数据库..."}));

TEST_F(FrmMainTest, AnItemOutOfOrderIsShownInTheLogViewAndStopsTheChain) {
  // Row 5 gets the index 99, so the indexes no longer run on without a gap. The log must name the
  // row as read, index 99 and name bad, and the step ends with code -100, where a removed database
  // gives -3.
  build_sqlite_database(dir.file("HeroDB.db"), {"UPDATE StdItems SET Idx = 99, Name = 'bad' WHERE Idx = 5;"});
  start();
  loop.advance(clock, 3000);
  // Straight to the view: a line of the main log would carry its time stamp in front.
  EXPECT_GE(view_line("加载物品(Idx:99 Name:bad)数据失败！！！"_gbk), 0);
  EXPECT_GE(view_line("物品数据库加载失败！！！Code: -100"_gbk), 0);
  EXPECT_FALSE(ServerStarted);
}

TEST_F(FrmMainTest, AFailedEngineStartEndsTheWholeChain) {
  TStartStep failing;
  failing.name = "failing";
  // Both slots get the same text, so the result does not depend on which is shown. With
  // failure_shows_code set, the returned -1 is added to it: "Code: " becomes "Code: -1".
  failing.failure = {"Load Merchant Error ！！！Code: "_gbk, "Load Merchant Error ！！！Code: "_gbk};
  failing.failure_shows_code = true;
  failing.run = [](TFrmMain&) { return StartStepResult{-1}; };
  // Placed second, so one real step runs before the failure and the rest come after it. The
  // mineral line checked below belongs to a later step and must be absent.
  form->EngineChain.insert(form->EngineChain.begin() + 1, failing);
  start();
  loop.advance(clock, 3000);
  EXPECT_GE(view_line("Load Merchant Error ！！！Code: -1"_gbk), 0);
  EXPECT_EQ(view_line("矿物数据初始成功..."_gbk), -1);
  EXPECT_FALSE(ServerStarted);
  EXPECT_FALSE(EngineRunning);
  EXPECT_FALSE(loop.enabled(form->RunTimer));
  EXPECT_FALSE(form->StartupComplete());
  EXPECT_TRUE(view_has_suffix("start-up failed: Load Merchant Error ！！！Code: -1; the server stops"_gbk));
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(form->ExitStatus(), 1);
}

TEST_F(FrmMainTest, AnExceptionInTheEngineStartIsLoggedAndEndsTheChain) {
  TStartStep raising;
  raising.name = "raising";
  raising.run = [](TFrmMain&) -> StartStepResult { throw std::runtime_error("broken"); };
  // Put at the end, so the real engine steps have run by then; even so the server must not count
  // as started. The logged line ends without the exception's own text "broken", unlike in the load
  // chain below.
  form->EngineChain.push_back(raising);
  start();
  loop.advance(clock, 2000, 10);
  EXPECT_TRUE(view_has_suffix("服务启动时出现异常错误 ！！！"_gbk));
  EXPECT_TRUE(view_has_suffix("start-up failed: 服务启动时出现异常错误 ！！！; the server stops"_gbk));
  EXPECT_FALSE(ServerStarted);
  EXPECT_FALSE(form->StartupComplete());
  EXPECT_EQ(form->ExitStatus(), 1);
}

TEST_F(FrmMainTest, AnExceptionInTheLoadChainIsLoggedWithItsMessage) {
  TStartStep raising;
  raising.name = "raising";
  raising.run = [](TFrmMain&) -> StartStepResult { throw std::runtime_error("disk gone"); };
  // Put in front of every load step, so the first line of the item load must not appear. Here the
  // exception's message is added to the logged text and to the stop line.
  form->LoadChain.insert(form->LoadChain.begin(), raising);
  start();
  loop.advance(clock, 2000, 10);
  EXPECT_TRUE(view_has_suffix("服务器启动异常！！！disk gone"_gbk));
  EXPECT_TRUE(view_has_suffix("start-up failed: 服务器启动异常！！！disk gone; the server stops"_gbk));
  EXPECT_EQ(view_line("正在加载物品数据库..."_gbk), -1);
  EXPECT_FALSE(ServerStarted);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(form->ExitStatus(), 1);
}

// The counterpart of the failed starts: the same close, asked for after a full start, ends with
// status 0 instead of 1.
TEST_F(FrmMainTest, AnOrdinaryCloseEndsWithStatusZero) {
  start();
  ASSERT_TRUE(form->StartupComplete());
  form->FormCloseQuery();
  loop.advance(clock, 500, 10);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(form->ExitStatus(), 0);
}

TEST_F(FrmMainTest, TheStartLoadsTheCustomItemNamesAndTheCloseFreesThem) {
  // The fields are split by tabs and the name has a space in it, so the checks below also show
  // that a name is not cut at its space.
  dir.write("Envir/ItemNameList.txt", "1001\t5\t" + "屠龙 之刃"_gbk + "\r\n");
  start();
  ASSERT_TRUE(ServerStarted);
  ASSERT_NE(ItemUnit, nullptr);
  EXPECT_EQ(ItemUnit->GetCustomItemName(1001, 5), "屠龙 之刃"_gbk);
  TUserItem named;
  // Make index and item index together are the key, 1001 and 5 as in the file's line.
  named.MakeIndex = 1001;
  named.wStdIdx = 5;
  named.btAddValue[13] = 1;
  EXPECT_EQ(shown_item_name(named), "屠龙 之刃"_gbk);
  // Destroying the form frees the table and sets the global to null. The lookup through
  // custom_item_name must still work then and give an empty name.
  form.reset();
  EXPECT_EQ(ItemUnit, nullptr);
  EXPECT_EQ(custom_item_name(1001, 5), "");
}

TEST_F(FrmMainTest, StoneMinesFillTheRockOfMiningMapsOnly) {
  start();
  TEnvirnoment* mine = MapManager->FindMap("d001");
  TEnvirnoment* town = MapManager->FindMap("0");
  ASSERT_TRUE(mine && town);
  int deposits = 0, rock = 0;
  for (int x = 0; x < mine->nWidth; ++x) {
    for (int y = 0; y < mine->nHeight; ++y) {
      TMapCell cell;
      // The cell's flag is read only after CellAt has filled it, so a failed read ends the test.
      ASSERT_TRUE(mine->CellAt(x, y, cell));
      if (cell.btFlag != CELL_OPEN) ++rock;
      if (mine->EventAt(x, y)) ++deposits;
    }
  }
  // Without this, a map with no rock at all would pass the next check as 0 == 0.
  EXPECT_GT(rock, 0);
  EXPECT_EQ(deposits, rock);
  // The town holds only the safe-zone ring of its start point.
  for (int x = 0; x < town->nWidth; ++x)
    for (int y = 0; y < town->nHeight; ++y) ASSERT_EQ(dynamic_cast<TStoneMineEvent*>(town->EventAt(x, y)), nullptr);
}

}  // namespace
