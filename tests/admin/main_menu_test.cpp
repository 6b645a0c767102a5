// The main window's menu commands on a started server: the table reloads with their success
// and failure lines, monster speech, the list files, the configuration, the gate port, the log
// view, the region query, the function and manage scripts and the exit; items whose subsystem is
// not built are disabled.
#include <set>

#include "actors/actor_messages.h"
#include "actors/base_object.h"
#include "actors/item_unit.h"
#include "admin/main_menu.h"
#include "data/frm_db.h"
#include "data/game_data.h"
#include "engine/user_engine.h"
#include "npc/norm_npc.h"
#include "npc/robot_manage.h"
#include "server/frm_main_fixture.h"
#include "shared/envir_lists.h"
#include "shared/game_routines.h"
#include "shared/plug_procs.h"
#include "shared/server_lists.h"

namespace {

// Brings up a whole server for each test and drives it through the menu table. Tests change files
// or the database on disk, run an item, then look at the live globals and at the lines in the log
// view, so each one starts from its own freshly started world.
class MainMenu : public FrmMainTest {
protected:
  void SetUp() override {
    FrmMainTest::SetUp();
    start();
    ASSERT_TRUE(form->StartupComplete());
    // Moves the clock on far enough for the start-up's log lines to reach the view; otherwise they
    // would arrive during the first command and blur a test that counts lines before and after it.
    loop.advance(clock, 2100);
  }
  void TearDown() override {
    // The procedure arrays are global, so a handler put in by one test would still be there for
    // the next. They are emptied before the base fixture takes the server down.
    ClearProcArrays();
    FrmMainTest::TearDown();
  }

  // Runs an item by name, as the console does, and flushes the log into the view.
  MenuResult run(const std::string& name, MenuArgs args = {}) {
    const TMenuItem* item = FindMenuItem(name);
    // An ASSERT cannot be used in a function that returns a value, so a missing item is recorded
    // here and the next line turns it into a failed result instead of dereferencing null.
    EXPECT_NE(item, nullptr) << name;
    if (!item) return {false, "", ""};
    MenuResult r = RunMenuCommand(*item, *form, args);
    loop.advance(clock, 2100);
    return r;
  }
  // The name has to be one in the menu table, because the looked-up item is dereferenced at once.
  bool enabled(const std::string& name) { return MenuItemEnabled(*FindMenuItem(name), *form); }
  // Counts the lines that end with the suffix, so whatever a log line carries in front of its text
  // does not matter. For a 30-byte line and a 10-byte suffix the comparison starts at byte 20; the
  // size test comes first because the unsigned subtraction would wrap on a shorter line.
  size_t view_count(const std::string& suffix) const {
    size_t n = 0;
    for (const std::string& line : form->Status.LogLines())
      if (line.size() >= suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0) ++n;
    return n;
  }
  // Runs the statements on the database file in the test's directory. The tables the server
  // already holds in memory stay as they are until a reload item is run.
  void sql(const std::string& text) { build_sqlite_database(dir.file("HeroDB.db"), {text}); }
};

TEST(MenuTable, EveryItemSitsInAGroupDeclaredBeforeIt) {
  // The empty name is seeded as a known group so that top-level items, whose parent is empty, pass
  // the same check as the nested ones.
  std::set<std::string> names, groups = {""};
  for (const TMenuItem& item : MainMenuItems()) {
    // The insert reports false for a name already seen, which makes a duplicate fail. Names must
    // be unique because items are looked up by name.
    EXPECT_TRUE(names.insert(item.name).second) << item.name;
    EXPECT_TRUE(groups.count(item.parent)) << item.name;
    // A group is added after its own parent has been checked, so a group naming itself or a later
    // group as its parent fails.
    if (item.kind == MenuKind::Group) groups.insert(item.name);
    EXPECT_FALSE(item.caption.empty()) << item.name;
  }
  EXPECT_EQ(FindMenuItem("MENU_CONTROL")->caption, "控制(&C)"_gbk);
}

// A bracketed accelerator goes as a whole, a lone ampersand is dropped and a doubled one becomes a
// single literal one. Brackets without an ampersand are ordinary text and stay, and a caption that
// is nothing but an accelerator ends up empty.
TEST(MenuTable, APlainCaptionHasNoAcceleratorMarkup) {
  const struct {
    const char* caption;
    const char* plain;
  } cases[] = {{"退出(&X)", "退出"},       {"QFunction 脚本(&Q)", "QFunction 脚本"}, {"&Open", "Open"},
               {"Save && Quit", "Save & Quit"}, {"(&A)", ""},                           {"无标记", "无标记"},
               {"括号(A)", "括号(A)"},     {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(PlainCaption(to_gbk(c.caption)), to_gbk(c.plain)) << c.caption;
}

TEST(MenuTable, StrictIPv4Text) {
  for (const char* good : {"192.168.0.1", "0.0.0.0", "255.255.255.255", "10.0.0.10"})
    EXPECT_TRUE(IsStrictIPv4Text(good)) << good;
  for (const char* bad : {"", "1.2.3", "1.2.3.256", "1.2.3.4.5", "+1.2.3.4", "-1.2.3.4", "01.2.3.4", " 1.2.3.4",
                          "1.2.3.4 ", "1..2.3", "1.2.3.4.", ".1.2.3", "1234.1.1.1", "1.2.3.0x1", "a.b.c.d",
                          "1.2.3.4\n", "1.2.3.4:80", "１.2.3.4"})
    EXPECT_FALSE(IsStrictIPv4Text(bad)) << bad;
}

TEST_F(MainMenu, ItemsWhoseSubsystemIsNotBuiltAreDisabled) {
  for (const char* name : {"MENU_VIEW_ONLINEHUMAN", "MENU_OPTION_GENERAL", "MENU_MANAGE_PLUG",
                           "MENU_TOOLS_NPC", "MENU_HELP_ABOUT"}) {
    EXPECT_FALSE(enabled(name)) << name;
    // Being disabled is more than a display state: running the item by name must be refused as
    // well.
    EXPECT_FALSE(run(name).ok) << name;
  }
  for (const char* name : {"MENU_CONTROL_CLEARLOGMSG", "MENU_CONTROL_RELOAD_ITEMDB", "MENU_CONTROL_RELOAD_MAGICDB",
                           "MENU_CONTROL_RELOAD_MONSTERDB", "MENU_CONTROL_RELOAD_MONSTERSAY",
                           "MENU_CONTROL_RELOAD_DISABLEMAKE", "MENU_CONTROL_RELOAD_STARTPOINT", "MonItems",
                           "MENU_CONTROL_RELOAD_CONF", "MENU_CONTROL_GATE_CLOSE", "MENU_CONTROL_EXIT",
                           "MENU_TOOLS_IPSEARCH", "QFunctionNPC", "QManageNPC", "RobotManageNPC"})
    EXPECT_TRUE(enabled(name)) << name;
}

// Both script files are rewritten before either command runs, so the check between the two
// commands shows that each item reads its own script and leaves the other's alone.
TEST_F(MainMenu, TheFunctionAndManageScriptsAreReadAgain) {
  ASSERT_NE(FunctionNpc, nullptr);
  ASSERT_NE(ManageNpc, nullptr);
  ASSERT_EQ(ManageNpc->ScriptList.size(), 1u);
  EXPECT_EQ(ManageNpc->ScriptList[0]->SayingList[0].sLabel, "@Login");
  ASSERT_EQ(FunctionNpc->ScriptList.size(), 1u);
  EXPECT_EQ(FunctionNpc->ScriptList[0]->SayingList[0].sLabel, "@WalkToField");
  dir.write("Envir/Market_Def/QFunction-0.txt", "[@PlayLevelUp]\r\n#SAY\r\nup\r\n");
  dir.write("Envir/MapQuest_def/QManage.txt", "[@Login]\r\n#SAY\r\nnew\r\n[@Other]\r\n");
  run("QFunctionNPC");
  // The count stays at one because the reload replaces the script; a reload that added to the list
  // would give two.
  ASSERT_EQ(FunctionNpc->ScriptList.size(), 1u);
  EXPECT_EQ(FunctionNpc->ScriptList[0]->SayingList[0].sLabel, "@PlayLevelUp");
  EXPECT_EQ(view_count("QFunction 脚本加载完成..."_gbk), 1u);
  EXPECT_EQ(ManageNpc->ScriptList[0]->SayingList.size(), 1u) << "not read again yet";
  run("QManageNPC");
  ASSERT_EQ(ManageNpc->ScriptList.size(), 1u);
  EXPECT_EQ(ManageNpc->ScriptList[0]->SayingList.size(), 2u);
  EXPECT_EQ(ManageNpc->ScriptList[0]->SayingList[0].ProcedureList[0].sSayText, "new");
  EXPECT_EQ(view_count("重新加载登陆脚本完成..."_gbk), 1u);
}

// One command reads the robot list and the script of the robot NPC, so both are checked after a
// single run.
TEST_F(MainMenu, TheRobotsAndTheRobotScriptAreReadAgain) {
  ASSERT_NE(RobotNpc, nullptr);
  auto* robots = dynamic_cast<TRobotManager*>(RobotManage);
  ASSERT_NE(robots, nullptr);
  EXPECT_TRUE(robots->RobotTable.empty());
  dir.write("Envir/Robot.txt", "R1 tick\r\nP1 tick 1\r\n");
  dir.write("Envir/Robot_def/tick.txt", "#AUTORUN NPC SEC 1 @tick\r\n");
  dir.write("Envir/Robot_def/RobotManage.txt", "[@tick]\r\n#SAY\r\nt\r\n");
  EXPECT_TRUE(run("RobotManageNPC").ok);
  // The list file has two lines but gives one robot: the R1 line is taken and the P1 line adds
  // nothing to this table.
  ASSERT_EQ(robots->RobotTable.size(), 1u);
  EXPECT_EQ(robots->RobotTable[0].sName, "R1");
  ASSERT_EQ(RobotNpc->ScriptList.size(), 1u);
  EXPECT_EQ(RobotNpc->ScriptList[0]->SayingList[0].sLabel, "@tick");
  EXPECT_EQ(view_count("重新加载机器人脚本完成..."_gbk), 1u);
}

TEST_F(MainMenu, TableReloadsLogTheirLine) {
  struct Case {
    const char* item;
    const char* line;
  };
  for (const Case& c : {Case{"MENU_CONTROL_RELOAD_ITEMDB", "重新加载物品数据库完成..."},
                        Case{"MENU_CONTROL_RELOAD_MAGICDB", "重新加载技能数据库完成..."},
                        Case{"MENU_CONTROL_RELOAD_MONSTERDB", "重新加载怪物数据库完成..."}}) {
    EXPECT_TRUE(run(c.item).ok);
    // Exactly one is expected, so neither the start-up nor the other reloads may log the same
    // line.
    EXPECT_EQ(view_count(to_gbk(c.line)), 1u) << c.item;
  }
}

TEST_F(MainMenu, AFailedReloadLogsItsCodeAndKeepsTheRunningTable) {
  // The counts are taken while the good tables are loaded and must not be zero, or a table emptied
  // by the failed reload could not be told from one that was kept.
  const int items = GameData->StdItemCount();
  const int monsters = GameData->MonsterCount();
  ASSERT_GT(items, 1);
  ASSERT_GT(monsters, 0);
  // An out-of-order Idx in the item table, and a monster table without rows.
  sql("UPDATE StdItems SET Idx = Idx + 1 WHERE Idx = 1; DELETE FROM Monster;");
  run("MENU_CONTROL_RELOAD_ITEMDB");
  run("MENU_CONTROL_RELOAD_MONSTERDB");
  // The code in the line tells the failures apart: the item row out of sequence gives -100, the
  // monster table without rows gives -1.
  EXPECT_EQ(view_count("物品数据库加载失败！！！Code: -100"_gbk), 1u);
  EXPECT_EQ(view_count("加载怪物数据库失败！！！Code: -1"_gbk), 1u);
  EXPECT_EQ(view_count("重新加载物品数据库完成..."_gbk), 0u);
  EXPECT_EQ(view_count("重新加载怪物数据库完成..."_gbk), 0u);
  EXPECT_EQ(GameData->StdItemCount(), items);
  EXPECT_EQ(GameData->MonsterCount(), monsters);
}

TEST_F(MainMenu, MonsterSpeechReloadsFromItsFile) {
  dir.write("Envir/MonSayMsg.txt", to_gbk("0 100 0 Hen 咯咯\r\n1 50 1 Deer 呦呦\r\n"));
  run("MENU_CONTROL_RELOAD_MONSTERSAY");
  EXPECT_EQ(MonSayMsgList.Count(), 2);
  EXPECT_EQ(view_count("重新加载怪物说话配置完成..."_gbk), 1u);
}

// Speech lines for the sample world's NPC and merchant, there before they are placed.
class MainMenuWithSpeech : public MainMenu {
protected:
  void SetUp() override {
    dir.write("Envir/MonSayMsg.txt", to_gbk("3 1 0 老兵 旧话\r\n3 1 0 杂货商 旧话\r\n"));
    // The base SetUp starts the server, so the speech file has to be written before this call for
    // the first load to find it.
    MainMenu::SetUp();
  }
  // Returns the first actor with that name, or null if there is none. The name is given in UTF-8
  // and converted, since actor names are held in GBK.
  TBaseObject* named(TListOf<TBaseObject>& list, const std::string& name) {
    for (int i = 0; i < list.Count(); ++i)
      if (list[i]->sCharName.str() == to_gbk(name)) return list[i];
    return nullptr;
  }
  static std::string first_line(const TBaseObject& actor) {
    // An actor without a speech list, or with an empty one, gives an empty string, so a comparison
    // fails cleanly instead of reading through null.
    return actor.MonSayMsgList && actor.MonSayMsgList->Count() > 0 ? actor.MonSayMsgList->Items(0)->sSayMsg : "";
  }
};

TEST_F(MainMenuWithSpeech, NpcsAndMerchantsPlacedBeforeAReloadSpeakTheReloadedLines) {
  TBaseObject* npc = named(UserEngine->NpcList, "老兵");
  TBaseObject* merchant = nullptr;
  {
    // The guard lives in its own block so that the merchant list is no longer locked when the
    // reload command runs further down.
    ScopedLock guard(UserEngine->MerchantList.lock());
    for (int i = 0; i < UserEngine->MerchantList.Count(); ++i)
      if (UserEngine->MerchantList[i]->sCharName.str() == to_gbk("杂货商")) merchant = UserEngine->MerchantList[i];
  }
  ASSERT_NE(npc, nullptr);
  ASSERT_NE(merchant, nullptr);
  ASSERT_EQ(first_line(*npc), to_gbk("旧话"));
  dir.write("Envir/MonSayMsg.txt", to_gbk("3 1 0 老兵 新话\r\n3 1 0 杂货商 新话\r\n"));
  run("MENU_CONTROL_RELOAD_MONSTERSAY");
  Config.boMonSayMsg = true;
  for (TBaseObject* actor : {npc, merchant}) {
    // The new text is looked for after the actor has been asked to speak, not straight after the
    // reload. What the test demands is that an actor placed earlier has the current lines by the
    // time it speaks.
    actor->MonsterSayMsg(nullptr, MONSAY_APPEARED);
    EXPECT_EQ(first_line(*actor), to_gbk("新话")) << actor->sCharName.str();
  }
  // Speech the file no longer has is gone.
  dir.write("Envir/MonSayMsg.txt", to_gbk("3 1 0 别人 话\r\n"));
  run("MENU_CONTROL_RELOAD_MONSTERSAY");
  npc->MonsterSayMsg(nullptr, MONSAY_APPEARED);
  // With no line left for its name the actor ends with no list at all, not with an empty one.
  EXPECT_EQ(npc->MonSayMsgList, nullptr);
}

TEST_F(MainMenu, TheListReloadReadsTheListFilesAgain) {
  // Checked first so that the later success can come from nothing but the file written here. The
  // single command then has to pick up four different list files.
  ASSERT_FALSE(CanMakeItem("木剑"_gbk));
  dir.write("Envir/EnableMakeItem.txt", to_gbk("木剑\r\n"));
  dir.write("Envir/DenyIPAddrList.txt", "10.1.1.1\r\n");
  dir.write("Envir/NoClearMonList.txt", "Hen\r\n");
  dir.write("Envir/ItemNameList.txt", "1001\t1\tBlade\r\n1002\t2\tShield\r\n");
  run("MENU_CONTROL_RELOAD_DISABLEMAKE");
  ASSERT_NE(ItemUnit, nullptr);
  EXPECT_EQ(ItemUnit->CustomNameCount(), 2);
  // The second row of the name file, 1002 and 2 with Shield, is found again by the same pair of
  // numbers.
  EXPECT_EQ(ItemUnit->GetCustomItemName(1002, 2), "Shield");
  EXPECT_TRUE(CanMakeItem("木剑"_gbk));
  EXPECT_TRUE(IsDenyIPAddr("10.1.1.1"));
  EXPECT_TRUE(IsNoClearMon("Hen"));
  EXPECT_EQ(view_count("重新加载列表配置完成..."_gbk), 1u);
}

TEST_F(MainMenu, TheListReloadEndsWithTheAdministrators) {
  int32_t level = 0;
  std::string text;
  ASSERT_FALSE(UserEngine->LookupAdmin("Boss", level, text));
  dir.write("Envir/AdminList.txt", "*\tBoss\r\n");
  run("MENU_CONTROL_RELOAD_DISABLEMAKE");
  EXPECT_TRUE(UserEngine->LookupAdmin("Boss", level, text));
  // The asterisk in front of the name in the file is what gives level 10.
  EXPECT_EQ(level, 10);
}

TEST_F(MainMenu, TheStartPointReloadReadsTheFileAgain) {
  std::string map;
  int32_t x = 0, y = 0;
  ASSERT_TRUE(GetStartPoint(0, map, x, y));
  EXPECT_EQ(map, "0");
  dir.write("Envir/StartPoint.txt", "1 30 31 0 6 1 0 0\r\n0 20 24\r\n");
  run("MENU_CONTROL_RELOAD_STARTPOINT");
  ASSERT_TRUE(GetStartPoint(0, map, x, y));
  EXPECT_EQ(map, "1");
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 31);
  // The file has two lines, so indexes 0 and 1 exist and 2 is past the end. The second line has
  // three fields against the first one's eight and still counts as a start point.
  EXPECT_TRUE(GetStartPoint(1, map, x, y));
  EXPECT_FALSE(GetStartPoint(2, map, x, y));
  EXPECT_EQ(view_count("重新地图安全区列表完成..."_gbk), 1u);
}

TEST_F(MainMenu, TheDropReloadReadsEveryMonstersFile) {
  const TMonInfo* deer = GameData->FindMonster("鹿"_gbk);
  ASSERT_NE(deer, nullptr);
  EXPECT_TRUE(deer->ItemList.empty());
  dir.write("Envir/MonItems/" + "鹿"_gbk + ".txt", "1/4 " + "鹿肉"_gbk + "\r\n");
  run("MonItems");
  // The monster is looked up again instead of going on with the pointer from before the reload,
  // which may have replaced the record.
  deer = GameData->FindMonster("鹿"_gbk);
  ASSERT_EQ(deer->ItemList.size(), 1u);
  EXPECT_EQ(deer->ItemList[0].sItemName, "鹿肉"_gbk);
  // The chance 1/4 in the file is stored with its first number lowered by one: point 0 out of a
  // maximum of 4.
  EXPECT_EQ(deer->ItemList[0].nRatePoint, 0);
  EXPECT_EQ(deer->ItemList[0].nRateMax, 4);
  EXPECT_EQ(view_count("怪物爆物品列表重加载完成..."_gbk), 1u);
}

TEST_F(MainMenu, TheConfigurationReloadReadsTheFilesAndTheServerTable) {
  ConfigIni.WriteInteger("Setup", "HomeX", 77);
  dir.write("!servertable.txt", "; comment\r\nfirst A 1 B\r\n");
  // The start-up may have logged this line too, so the reload is measured as one more than the
  // count before it.
  const size_t version_lines = view_count("加载客户端版本信息成功..."_gbk);
  run("MENU_CONTROL_RELOAD_CONF");
  EXPECT_EQ(Config.nHomeX, 77);
  // The comment line is skipped, which leaves one row with one entry.
  ASSERT_EQ(ServerTableList.size(), 1u);
  EXPECT_EQ(ServerTableList[0].Count(), 1);
  EXPECT_EQ(view_count("加载客户端版本信息成功..."_gbk), version_lines + 1);

  std::remove(dir.file("!servertable.txt").c_str());
  run("MENU_CONTROL_RELOAD_CONF");
  // A missing file empties the table; the row from the previous reload must not survive.
  EXPECT_TRUE(ServerTableList.empty());
  EXPECT_GE(view_count("文件!servertable.txt未找到！！！"_gbk), 1u);
}

TEST_F(MainMenu, TheGatePortClosesAndOpensAndAnOpenPortIsLeftAlone) {
  ASSERT_TRUE(form->GateSocket().IsOpen());
  // The lines name the port listened on (the configured port is 0: the system picks one).
  const auto where = [&] {
    return form->GateSocket().Address() + ":" + std::to_string(form->GateSocket().LocalPort());
  };
  const std::string first = where();
  EXPECT_FALSE(enabled("MENU_CONTROL_GATE_OPEN"));
  EXPECT_FALSE(run("MENU_CONTROL_GATE_OPEN").ok);
  form->OpenGate();  // the command itself, past the menu: an open port does nothing, logs nothing
  loop.advance(clock, 2100);
  EXPECT_EQ(view_count("游戏网关端口("_gbk + first + ")已打开..."_gbk), 1u);  // the start-up's own line

  EXPECT_TRUE(run("MENU_CONTROL_GATE_CLOSE").ok);
  EXPECT_FALSE(form->GateSocket().IsOpen());
  EXPECT_EQ(view_count("游戏网关端口("_gbk + first + ")已关闭..."_gbk), 1u);
  // The run timer leaves a port closed by the menu closed.
  loop.advance(clock, 100);
  EXPECT_FALSE(form->GateSocket().IsOpen());
  EXPECT_FALSE(enabled("MENU_CONTROL_GATE_CLOSE"));

  EXPECT_TRUE(run("MENU_CONTROL_GATE_OPEN").ok);
  EXPECT_TRUE(form->GateSocket().IsOpen());
  const std::string again = where();
  // If the system hands out the same port again, the new line reads exactly like the start-up's
  // and both are counted, giving 2. With another port the text is new and is counted once.
  EXPECT_EQ(view_count("游戏网关端口("_gbk + again + ")已打开..."_gbk), again == first ? 2u : 1u);
}

TEST_F(MainMenu, ClearingTheLogNeedsTheConfirmation) {
  ASSERT_FALSE(form->Status.LogLines().empty());
  // No confirmation is passed, so the command is refused and the view keeps its lines.
  EXPECT_FALSE(run("MENU_CONTROL_CLEARLOGMSG").ok);
  EXPECT_FALSE(form->Status.LogLines().empty());
  const TMenuItem* item = FindMenuItem("MENU_CONTROL_CLEARLOGMSG");
  EXPECT_EQ(item->confirm, "是否确定清除日志信息！！！"_gbk);
  EXPECT_EQ(item->confirm_title, "提示信息"_gbk);
  MenuArgs yes;
  yes.confirmed = true;
  // Calls the command directly because the fixture's own helper also moves the loop on, which
  // could put new lines into the view before the check that it is empty.
  EXPECT_TRUE(RunMenuCommand(*item, *form, yes).ok);
  EXPECT_TRUE(form->Status.LogLines().empty());
}

TEST_F(MainMenu, TheRegionQueryChecksTheAddressAndLogsItsRegion) {
  const TMenuItem* item = FindMenuItem("MENU_TOOLS_IPSEARCH");
  EXPECT_EQ(item->prompt, "输入IP地址:"_gbk);
  EXPECT_EQ(item->prompt_title, "IP所在地区查询"_gbk);
  EXPECT_EQ(item->prompt_default, "192.168.0.1");
  // Each bad text goes straight to the command as typed, so the command itself has to check the
  // address and return the error text and title.
  for (const char* bad : {"", "1.2.3", "300.1.1.1", "1.2.3.4; rm -rf /", "+1.2.3.4"}) {
    MenuArgs args;
    args.text = bad;
    const MenuResult r = RunMenuCommand(*item, *form, args);
    EXPECT_FALSE(r.ok) << bad;
    EXPECT_EQ(r.message, "输入的IP地址格式不正确！！！"_gbk);
    EXPECT_EQ(r.title, "错误信息"_gbk);
  }
  MenuArgs args;
  args.text = "10.2.3.4";
  const size_t lines = form->Status.LogLines().size();
  EXPECT_TRUE(RunMenuCommand(*item, *form, args).ok);
  // The answer is in the view at once, without the loop moving on, and is exactly one line. With
  // no lookup procedure registered the region reads as unknown.
  ASSERT_EQ(form->Status.LogLines().size(), lines + 1);
  EXPECT_EQ(form->Status.LogLines().back(), "10.2.3.4:"_gbk + "未知！！！"_gbk);

  set_edition(2);
  RegisterIPLocationProc();
  // A negative slot would index outside the procedure array on the next line.
  ASSERT_GE(IPLocationProcSlot(), 0);
  // The plus sign turns the captureless lambda into a plain function pointer, which the cast to a
  // void pointer needs. Its parameters have to match those the region query calls it with.
  PlugProcArray[IPLocationProcSlot()].nProcAddr =
      reinterpret_cast<void*>(+[](const char*, char* location, int32_t) { std::strcpy(location, "Harbour"); });
  EXPECT_TRUE(RunMenuCommand(*item, *form, args).ok);
  EXPECT_EQ(form->Status.LogLines().back(), "10.2.3.4:Harbour");
}

TEST_F(MainMenu, ExitNeedsTheConfirmationThenClosesInOrder) {
  EXPECT_FALSE(run("MENU_CONTROL_EXIT").ok);
  // The refused exit must leave no trace: the closing flag is still down before the confirmed run.
  EXPECT_FALSE(ServerClosing);
  MenuArgs yes;
  yes.confirmed = true;
  EXPECT_TRUE(run("MENU_CONTROL_EXIT", yes).ok);
  EXPECT_TRUE(ServerClosing);
  EXPECT_FALSE(form->GateSocket().IsOpen());
  // The flag and the gate port have already changed when the command returns to the test; the
  // form's own close is waited for by pumping the loop, and it must have happened exactly once.
  ASSERT_TRUE(pump_until([&] { return closed == 1; }));
}

}  // namespace
