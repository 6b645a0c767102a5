// The administrator's reloads of the administrator list, the merchants' and NPCs' scripts, the
// three script NPCs, the robots, the drop lists and the line notices: their lines, their rights,
// and what they reload.
#include <memory>
#include <string>
#include <vector>

#include "commands/command_line.h"
#include "commands/npc_command_port.h"
#include "commands/command_world.h"
#include "data/frm_db.h"
#include "data/game_data.h"
#include "engine/actor_classes.h"
#include "engine/world_services.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/envir_lists.h"
#include "shared/game_commands.h"
#include "support/work_dir.h"

namespace {

// An NPC that counts what the reloads ask of it.
class CountingNpc : public TBaseObject, public TNpcSetup {
public:
  bool IsHiddenNpc() const override { return false; }
  // Each hook only bumps its own counter, so a test can tell which loader a command used and how
  // often, with no script file on disk.
  void LoadNpcScript() override { ++npc_loads; }
  void LoadMarketScript() override { ++market_loads; }
  void LoadNpcData() override { ++data_loads; }
  void ClearScript() override { ++clears; }
  void ClearData() override { ++data_clears; }
  int npc_loads = 0, market_loads = 0, data_loads = 0, clears = 0, data_clears = 0;
};

class CountingRobots : public TRobotManage {
public:
  void Run() override {}
  void ReloadRobots() override { ++reloads; }
  int reloads = 0;
};

using Lines = std::vector<std::string>;

// The commands reach the world through globals: UserEngine, NpcCommandPort, RobotManage and the
// command table. The constructor points them at this fixture and the destructor takes them back.
// The port's lambdas capture the fixture, so they must not outlive it.
class ReloadCommandTest : public CommandWorld {
protected:
  ReloadCommandTest() {
    ResetGameCmdTable();
    Config.boShowPreFixMsg = false;
    UserEngine = engine.get();
    NpcCommandPort.ReloadMerchantList = [this] { ++merchant_list_loads; };
    // The kind is used as an index into system, so its values must stay within 0 to 2. The slots
    // are read at call time: a test that fills them later changes the answer of the next command.
    NpcCommandPort.SystemNpc = [this](TSystemNpc kind) -> TBaseObject* { return system[static_cast<int>(kind)]; };
    RobotManage = &robots;
  }
  ~ReloadCommandTest() override {
    RobotManage = nullptr;
    NpcCommandPort = {};
    // The engine goes first, while UserEngine still holds its address, so code run by its teardown
    // does not meet a null global.
    engine.reset();
    UserEngine = nullptr;
    ResetGameCmdTable();
  }

  // A counting NPC on the field, in the engine's merchant list or its NPC list.
  CountingNpc* placed(const std::string& name, int x, int y, bool boMerchant) {
    auto* n = new CountingNpc;
    n->sCharName = name;
    place(n, field, x, y);
    // The list alone decides whether a command treats the object as a merchant or as an NPC; the
    // class is the same for both.
    if (boMerchant) UserEngine->MerchantList.Add(n);
    else UserEngine->NpcList.Add(n);
    return n;
  }
  CountingNpc* merchant(const std::string& name, int x, int y) { return placed(name, x, y, true); }
  CountingNpc* npc(const std::string& name, int x, int y) { return placed(name, x, y, false); }

  WorkDir dir;
  int merchant_list_loads = 0;
  TBaseObject* system[3] = {nullptr, nullptr, nullptr};
  CountingRobots robots;
};

TEST_F(ReloadCommandTest, ReloadNpcAllReloadsTheListTheGoodsAndEveryScriptAndAnswersTwiceInRed) {
  TPlayObject& admin = *online("Admin", 10);
  // Far at 55,55 and Guide at 2,2 lie well outside the nine cells of the plain command, so their
  // loads show that ALL ignores distance.
  CountingNpc* far_merchant = merchant("Far", 55, 55);
  CountingNpc* ghost = merchant("Ghost", 21, 21);
  ghost->boGhost = true;
  CountingNpc* far_npc = npc("Guide", 2, 2);
  EXPECT_EQ(run(admin, "@ReloadNpc ALL"), (Lines{"交易NPC重新加载完成！！！"_gbk, "管理NPC重新加载完成！！！"_gbk}));
  EXPECT_EQ(merchant_list_loads, 1);
  // The goods are read again for ghosts too; it is the script load below that passes them over.
  for (CountingNpc* m : {far_merchant, ghost}) EXPECT_EQ(m->data_loads, 1) << m->sCharName.str();
  EXPECT_EQ(far_merchant->market_loads, 1);
  EXPECT_EQ(ghost->market_loads, 0);  // ghosts keep what they had
  EXPECT_EQ(far_npc->clears, 1);
  EXPECT_EQ(far_npc->npc_loads, 1);
}

TEST_F(ReloadCommandTest, ReloadNpcWithoutAllReloadsWhatIsWithinNineCellsAndNamesEach) {
  TPlayObject& admin = *online("Admin", 10);
  CountingNpc* near_merchant = merchant("杂货商擻"_gbk, 29, 11);  // a GBK name, 9 cells off on both axes
  // Ten cells off on one axis is enough to be left out, even with the other axis level. The
  // merchant above is 9 off on both and is taken, so the range is a square, not a circle.
  CountingNpc* far_merchant = merchant("Far", 30, 20);
  CountingNpc* near_npc = npc("Guide", 20, 21);
  EXPECT_EQ(run(admin, "@ReloadNpc"), (Lines{"杂货商擻重新加载成功..."_gbk, "Guide重新加载成功..."_gbk}));
  EXPECT_EQ(near_merchant->clears, 1);
  EXPECT_EQ(near_merchant->market_loads, 1);
  EXPECT_EQ(near_merchant->data_loads, 0);
  EXPECT_EQ(far_merchant->clears, 0);
  EXPECT_EQ(near_npc->npc_loads, 1);
  EXPECT_EQ(merchant_list_loads, 0);

  // Far from every NPC both red lines.
  TPlayObject& away = *online("Away", 10, 50, 50);
  // The word x is not ALL, so this runs as the plain command. Every NPC placed above is at least
  // 30 cells off on one axis.
  EXPECT_EQ(run(away, "@ReloadNpc x"), (Lines{"附近未发现任何交易NPC！！！"_gbk, "附近未发现任何管理NPC！！！"_gbk}));
}

TEST_F(ReloadCommandTest, ReloadManageTakesTheFunctionScriptWithAWordAndTheLoginScriptWithout) {
  TPlayObject& admin = *online("Admin", 10);
  struct Case {
    const char* line;
    Lines answer;
  };
  // Without the NPCs.
  for (const Case& c : {Case{"@ReloadManage x", {"重新加载功能脚本失败..."_gbk}},
                        Case{"@ReloadManage", {"重新加载登录脚本失败..."_gbk}},
                        Case{"@ReloadRobotManage", {"重新加载机器人专用脚本失败..."_gbk}},
                        Case{"@ReloadManage ?", {"命令格式: @ReloadManage "_gbk}}}) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(run(admin, c.line), c.answer);
  }
  // These three are put in no engine list and on no map; the commands reach them through system,
  // by kind.
  CountingNpc manage, function, robot;
  system[0] = &manage;
  system[1] = &function;
  system[2] = &robot;
  EXPECT_EQ(run(admin, "@ReloadManage x"), Lines{"重新加载功能脚本完成..."_gbk});
  EXPECT_EQ(function.clears, 1);
  // The function NPC loads through the market loader, while the login and robot NPCs below use the
  // NPC loader.
  EXPECT_EQ(function.market_loads, 1);
  EXPECT_EQ(manage.clears, 0);
  EXPECT_EQ(run(admin, "@ReloadManage"), Lines{"重新加载登录脚本完成..."_gbk});
  EXPECT_EQ(manage.clears, 1);
  EXPECT_EQ(manage.npc_loads, 1);
  EXPECT_EQ(run(admin, "@ReloadRobotManage"), Lines{"重新加载机器人专用脚本完成..."_gbk});
  EXPECT_EQ(robot.npc_loads, 1);
  // The counters never go down, so a sum of 0 proves that none of the three was loaded through the
  // other loader.
  EXPECT_EQ(function.npc_loads + manage.market_loads + robot.market_loads, 0);
}

TEST_F(ReloadCommandTest, TheRowsChecksAndReloadRobotNeedsItsRecordsLevel) {
  struct Case {
    const char* line;
    int permission;
    Lines answer;
  };
  // Silent rows at 5; the record rows (ReloadRobot among them) refuse below their minimum.
  for (const Case& c : {Case{"@ReloadAdmin", 5, {}}, Case{"@ReloadNpc", 5, {}}, Case{"@ReloadMonItems", 5, {}},
                        Case{"@ReloadRobotManage", 5, {}}, Case{"@ReloadRobot", 5, {"权限不够！！！"_gbk}},
                        Case{"@ReloadLineNotice", 5, {"权限不够！！！"_gbk}},
                        Case{"@ReloadManage", 5, {"权限不够！！！"_gbk}}}) {
    SCOPED_TRACE(c.line);
    // Each row logs in its own player, named after the line, such as P@ReloadAdmin, so one row's
    // player and permission cannot carry over to the next.
    TPlayObject& p = *online(std::string("P") + c.line, c.permission);
    EXPECT_EQ(run(p, c.line), c.answer);
  }
  // Checked after all the refused lines: a refusal has to come before the work, not just replace
  // the answer.
  EXPECT_EQ(robots.reloads, 0);
  TPlayObject& admin = *online("Admin", 10);
  EXPECT_EQ(run(admin, "@ReloadRobot"), Lines{"重新加载机器人配置完成..."_gbk});
  EXPECT_EQ(robots.reloads, 1);
}

TEST_F(ReloadCommandTest, ReloadAbuseAnswersOnlyTheUsage) {
  TPlayObject& admin = *online("Admin", 10);
  EXPECT_EQ(run(admin, "@ReloadAbuse ?"), Lines{"命令格式: @ReloadAbuse "_gbk});
  EXPECT_EQ(run(admin, "@ReloadAbuse"), Lines{});
  EXPECT_EQ(run(admin, "@ReloadAbuse x"), Lines{});
}

TEST_F(ReloadCommandTest, ReloadAdminAndReloadLineNoticeReadTheirFilesAgain) {
  TPlayObject& admin = *online("Admin", 10);
  Config.sEnvirDir = "./Envir/";
  Config.sNoticeDir = "./Notice/";
  dir.write("Envir/AdminList.txt", "*\t" + "新管理员"_gbk + "\r\n");
  EXPECT_EQ(run(admin, "@ReloadAdmin"), Lines{"管理员列表重新加载成功..."_gbk});
  int32_t level = 0;
  std::string text;
  EXPECT_TRUE(UserEngine->LookupAdmin("新管理员"_gbk, level, text));
  EXPECT_EQ(level, 10);

  EXPECT_EQ(run(admin, "@ReloadLineNotice"), Lines{"重新加载公告设置信息失败！！！"_gbk});
  dir.write("Notice/LineNotice.txt", "one\r\n\r\ntwo\r\n");
  EXPECT_EQ(run(admin, "@ReloadLineNotice"), Lines{"重新加载公告设置信息完成。"_gbk});
  // The file has three lines, the middle one blank. Blank lines do not become notices, so 2
  // remain.
  EXPECT_EQ(LineNoticeList.Count(), 2);
  EXPECT_EQ(run(admin, "@ReloadLineNotice ?"), Lines{"命令格式: @ReloadLineNotice "_gbk});
}

TEST_F(ReloadCommandTest, ReloadMonItemsReadsEveryDropListInOrder) {
  TPlayObject& admin = *online("Admin", 10);
  Config.sEnvirDir = "./Envir/";
  FrmDB = new TFrmDB;
  std::vector<TMonInfo> monsters(3);
  monsters[0].sName = "Hen";
  monsters[1].sName = "Deer";
  monsters[2].sName = "Wolf";
  // A drop from before the reload. Deer must end with one entry, Antler; keeping Old would make
  // two, so the list is replaced and not appended to.
  monsters[1].ItemList.push_back(TMonItem{0, 1, "Old", 1});
  GameData->MonInfoList = monsters;
  dir.write("Envir/MonItems/Hen.txt", "1/2 Meat\r\n");
  // A broken file halfway: its bad lines are skipped, its good ones taken.
  dir.write("Envir/MonItems/Deer.txt", "x/y\r\n1/3\r\n1/5 Antler\r\n");
  // Wolf comes after the broken Deer file and must still be read. The number after the item name
  // becomes nCount.
  dir.write("Envir/MonItems/Wolf.txt", "1/1 Fang 2\r\n");
  EXPECT_EQ(run(admin, "@ReloadMonItems"), Lines{"怪物爆物品列表重加载完成..."_gbk});
  ASSERT_EQ(GameData->MonInfoList[1].ItemList.size(), 1u);
  EXPECT_EQ(GameData->MonInfoList[1].ItemList[0].sItemName, "Antler");
  EXPECT_EQ(GameData->MonInfoList[0].ItemList.at(0).sItemName, "Meat");
  EXPECT_EQ(GameData->MonInfoList[2].ItemList.at(0).nCount, 2);
  delete FrmDB;
  FrmDB = nullptr;
}

}  // namespace
