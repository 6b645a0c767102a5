/*
 * Builds the main window's menu once as a flat table and runs the commands in it. Small builders
 * make the groups, commands and dialogs; build_menu joins them with actions and enabling tests,
 * and the parent names turn the flat order into a tree. An item found by name goes to
 * RunMenuCommand with the operator's answers, which tests enabling and confirmation before it
 * calls the action. The actions work on global server objects, and those that reload scripts,
 * robots or monster drops hold RunLock meanwhile. Their outcome goes to the log through
 * MainOutMessage or back to the caller as a MenuResult.
 */
#include "admin/main_menu.h"

#include <exception>

#include "actors/item_unit.h"
#include "admin/console_page.h"
#include "data/frm_db.h"
#include "data/game_data.h"
#include "engine/user_engine.h"
#include "engine/world_files.h"
#include "engine/world_services.h"
#include "npc/norm_npc.h"
#include "platform/gbk.h"
#include "server/frm_main.h"
#include "shared/envir_lists.h"
#include "shared/logs.h"
#include "shared/plug_procs.h"
#include "shared/run_lock.h"
#include "shared/server_state.h"
#include "shared/text_routines.h"

namespace {

using Run = std::function<MenuResult(TFrmMain&, const MenuArgs&)>;
using Enabled = std::function<bool(const TFrmMain&)>;

// A group has neither action nor enabling test: MenuItemEnabled answers true for its kind alone,
// and RunMenuCommand refuses it.
TMenuItem group(std::string name, std::string parent, const char* caption) {
  TMenuItem item;
  item.name = std::move(name);
  item.parent = std::move(parent);
  item.caption = to_gbk(caption);
  item.kind = MenuKind::Group;
  return item;
}

// With no run the item stays in the table but is disabled; with no enabled test it can be used
// whenever it has a run. The caption arrives as a UTF-8 literal and is stored as GBK.
TMenuItem command(std::string name, std::string parent, const char* caption, Run run = nullptr,
                  Enabled enabled = nullptr) {
  TMenuItem item;
  item.name = std::move(name);
  item.parent = std::move(parent);
  item.caption = to_gbk(caption);
  item.run = std::move(run);
  item.enabled = std::move(enabled);
  return item;
}

// An administration dialog: a page of the console, enabled once its page is registered.
TMenuItem dialog(std::string name, std::string parent, const char* caption) {
  // Neither an action nor a test is passed on, so the registration of a page under this same name
  // alone decides whether the item is enabled. A renamed item therefore needs its page renamed
  // too.
  TMenuItem item = command(std::move(name), std::move(parent), caption);
  item.kind = MenuKind::Dialog;
  return item;
}

// A default MenuResult: ok is true and both texts are empty, so no message box is asked for.
MenuResult done() { return {}; }

// The actions behind this test use FrmDB and GameData without checking them for null, so an item
// that runs table_reload or reload_monster_drops must carry it.
bool tables_ready(const TFrmMain& form) { return form.InitDone && FrmDB && GameData; }

// A table reload: its success line, or the failure text with the loader's code; a failed
// load leaves the running world with the table it had.
Run table_reload(int (TFrmDB::*load)(), const char* success, const char* failure) {
  // The texts are converted once, while the menu is built, and live in the closure. FrmDB is read
  // when the command runs, so it may still be null at build time.
  return [load, success = to_gbk(success), failure = to_gbk(failure)](TFrmMain&, const MenuArgs&) {
    try {
      const int code = (FrmDB->*load)();
      // Only a negative code is a failure: -3 logs the failure text followed by "-3", while 0 or a
      // positive code logs the success line.
      MainOutMessage(code < 0 ? failure + IntToStr(code) : success);
    } catch (const std::exception& e) {
      MainOutMessage(failure + e.what());
    }
    return done();
  };
}

MenuResult reload_monster_speech(TFrmMain&, const MenuArgs&) {
  LoadMonSayMsg();
  MainOutMessage("重新加载怪物说话配置完成..."_gbk);
  return done();
}

// The list files in the menu's order, the administrator list last.
MenuResult reload_lists(TFrmMain&, const MenuArgs&) {
  // The results are not looked at, so a list that does not load does not stop the ones after it.
  for (bool (*load)() : {LoadDisableTakeOffList, LoadDisableMakeItem, LoadEnableMakeItem, LoadDisableMoveMap})
    load();
  // ItemUnit and UserEngine are tested here because the item is enabled by InitDone alone.
  if (ItemUnit) ItemUnit->LoadCustomNames();
  for (bool (*load)() : {LoadDisableSendMsgList, LoadGameLogItemNameList, LoadItemBindIPaddr, LoadItemBindAccount,
                         LoadItemBindChrName, LoadUnMasterList, LoadUnForceMasterList, LoadDenyIPAddrList,
                         LoadDenyAccountList, LoadDenyChrNameList, LoadNoClearMonList, LoadAllowSellOffItem})
    load();
  if (UserEngine) LoadAdminList(*UserEngine);
  MainOutMessage("重新加载列表配置完成..."_gbk);
  return done();
}

MenuResult reload_start_points(TFrmMain&, const MenuArgs&) {
  if (FrmDB) FrmDB->LoadStartPoint();
  MainOutMessage("重新地图安全区列表完成..."_gbk);
  return done();
}

// Every monster template's drop lines from its file; the pass waits, as monsters read them when
// they are made.
MenuResult reload_monster_drops(TFrmMain&, const MenuArgs&) {
  try {
    // Taken inside the try block, so an exception releases the lock before the failure line is
    // logged.
    ScopedLock lock(RunLock);
    // The lists are filled in place, one template after another. If a load throws, the templates
    // already passed keep what was loaded and the rest are not reached.
    for (TMonInfo& monster : GameData->MonInfoList) FrmDB->LoadMonitems(monster.sName.str(), monster.ItemList);
    MainOutMessage("怪物爆物品列表重加载完成..."_gbk);
  } catch (const std::exception&) {
    MainOutMessage("怪物爆物品列表重加载失败！！！"_gbk);
  }
  return done();
}

// A built-in NPC's script, cleared and read again from its file (the function NPC's the merchants'
// way, the manage NPC's an NPC's way), then its line; nothing while the NPC is absent.
Run script_reload(TMerchant* const& npc, void (TMerchant::*load)(), const char* line) {
  // The closure holds a reference to the global pointer, not its value, so an NPC created or
  // replaced after the menu was built is the one reloaded. The argument must therefore be the
  // global itself; a temporary pointer would dangle.
  return [&npc, load, line = to_gbk(line)](TFrmMain&, const MenuArgs&) {
    ScopedLock lock(RunLock);
    if (npc) {
      // Clearing and loading happen under one lock, so code that takes RunLock does not meet the
      // NPC with an empty script in between.
      npc->ClearScript();
      (npc->*load)();
      MainOutMessage(line);
    }
    return done();
  };
}

// The robots loaded again, then the robot NPC's script; nothing while the robot NPC is absent.
MenuResult reload_robots(TFrmMain&, const MenuArgs&) {
  ScopedLock lock(RunLock);
  if (RobotNpc) {
    // RobotManage is tested on its own, so the NPC's script is still reloaded when there is no
    // robot manager.
    if (RobotManage) RobotManage->ReloadRobots();
    RobotNpc->ClearScript();
    RobotNpc->LoadNpcScript();
    MainOutMessage("重新加载机器人脚本完成..."_gbk);
  }
  return done();
}

// Stricter than the test of the other script items, which stay enabled without their NPC and then
// do nothing.
bool robot_npc_exists(const TFrmMain& form) { return form.InitDone && RobotNpc != nullptr; }

MenuResult clear_log(TFrmMain& form, const MenuArgs&) {
  form.Status.ClearLog();
  return done();
}

MenuResult region_query(TFrmMain& form, const MenuArgs& args) {
  const std::string& address = args.text;
  // RunMenuCommand does not look at the prompt's text, so the command checks it itself. The
  // refusal goes back as a message box and nothing is logged.
  if (!IsStrictIPv4Text(address)) return {false, "输入的IP地址格式不正确！！！"_gbk, "错误信息"_gbk};
  std::string region;
  try {
    region = GetIPLocation(address);
  } catch (...) {
    // A failed lookup is not a refusal: the address is still logged, with this text as its region,
    // and the result is ok.
    region = "未知！！！"_gbk;
  }
  form.Status.AddLogLine(address + ":" + region);
  return done();
}

// Items are tied to their group by the parent string alone, and the push order is the display
// order. Names must be unique, because FindMenuItem returns the first match and a second item of
// that name could not be reached.
std::vector<TMenuItem> build_menu() {
  const Enabled tables = tables_ready;
  const Enabled started = [](const TFrmMain& form) { return form.InitDone; };
  std::vector<TMenuItem> m;

  m.push_back(group("MENU_CONTROL", "", "控制(&C)"));
  {
    TMenuItem item = command("MENU_CONTROL_CLEARLOGMSG", "MENU_CONTROL", "清除日志(&C)", clear_log);
    // A non-empty confirm is what makes RunMenuCommand insist on args.confirmed.
    item.confirm = to_gbk("是否确定清除日志信息！！！");
    item.confirm_title = to_gbk("提示信息");
    m.push_back(std::move(item));
  }
  m.push_back(group("MENU_CONTROL_RELOAD", "MENU_CONTROL", "重新加载(&R)"));
  m.push_back(command("MENU_CONTROL_RELOAD_ITEMDB", "MENU_CONTROL_RELOAD", "物品数据库(&I)",
                      table_reload(&TFrmDB::LoadItemsDB, "重新加载物品数据库完成...", "物品数据库加载失败！！！Code: "),
                      tables));
  m.push_back(command("MENU_CONTROL_RELOAD_MAGICDB", "MENU_CONTROL_RELOAD", "技能数据库(&S)",
                      table_reload(&TFrmDB::LoadMagicDB, "重新加载技能数据库完成...", "加载技能数据库失败！！！Code: "),
                      tables));
  m.push_back(command("MENU_CONTROL_RELOAD_MONSTERDB", "MENU_CONTROL_RELOAD", "怪物数据库(&M)",
                      table_reload(&TFrmDB::LoadMonsterDB, "重新加载怪物数据库完成...",
                                   "加载怪物数据库失败！！！Code: "),
                      tables));
  m.push_back(command("MENU_CONTROL_RELOAD_MONSTERSAY", "MENU_CONTROL_RELOAD", "怪物说话设置(&M)",
                      reload_monster_speech, started));
  m.push_back(command("MENU_CONTROL_RELOAD_DISABLEMAKE", "MENU_CONTROL_RELOAD", "数据列表(&D)", reload_lists, started));
  m.push_back(command("MENU_CONTROL_RELOAD_STARTPOINT", "MENU_CONTROL_RELOAD", "地图安全区(&S)", reload_start_points,
                      started));
  m.push_back(command(
      "MENU_CONTROL_RELOAD_CONF", "MENU_CONTROL_RELOAD", "参数设置(&C)",
      [](TFrmMain& form, const MenuArgs&) {
        form.ReloadConfig();
        return done();
      },
      started));
  // FunctionNpc is passed by reference and may be null at this point; script_reload tests it at
  // each run.
  m.push_back(command("QFunctionNPC", "MENU_CONTROL_RELOAD", "QFunction 脚本(&Q)",
                      script_reload(FunctionNpc, &TMerchant::LoadMarketScript, "QFunction 脚本加载完成..."), started));
  m.push_back(command("QManageNPC", "MENU_CONTROL_RELOAD", "登陆脚本(&L)",
                      script_reload(ManageNpc, &TMerchant::LoadNpcScript, "重新加载登陆脚本完成..."), started));
  m.push_back(command("RobotManageNPC", "MENU_CONTROL_RELOAD", "机器人脚本(&R)", reload_robots, robot_npc_exists));
  m.push_back(command("MonItems", "MENU_CONTROL_RELOAD", "怪物爆率(&M)", reload_monster_drops, tables));
  m.push_back(group("MENU_CONTROL_GATE", "MENU_CONTROL", "游戏网关(&G)"));
  m.push_back(command(
      "MENU_CONTROL_GATE_OPEN", "MENU_CONTROL_GATE", "打开(&O)",
      [](TFrmMain& form, const MenuArgs&) {
        form.OpenGate();
        return done();
      },
      // The gate port has its address only once start-up is complete.
      [](const TFrmMain& form) {
        // Opening is offered only while the gate is shut and the server is not closing, so it and
        // the close item below are not enabled together.
        return form.StartupComplete() && !ServerClosing && !form.GateSocket().IsOpen();
      }));
  m.push_back(command(
      "MENU_CONTROL_GATE_CLOSE", "MENU_CONTROL_GATE", "关闭(&C)",
      [](TFrmMain& form, const MenuArgs&) {
        form.StopGate();
        return done();
      },
      [](const TFrmMain& form) { return form.GateSocket().IsOpen(); }));
  {
    TMenuItem item = command(
        "MENU_CONTROL_EXIT", "MENU_CONTROL", "退出(&X)",
        [](TFrmMain& form, const MenuArgs&) {
          form.FormCloseQuery();
          return done();
        },
        [](const TFrmMain& form) { return !form.Closed; });
    // The question guards the exit in RunMenuCommand as well, so a caller that skips it gets a
    // refusal and FormCloseQuery is not reached.
    item.confirm = to_gbk("是否确认关闭游戏服务器？");
    item.confirm_title = to_gbk("确认信息");
    m.push_back(std::move(item));
  }

  m.push_back(group("MENU_VIEW", "", "查看(&V)"));
  m.push_back(dialog("MENU_VIEW_ONLINEHUMAN", "MENU_VIEW", "在线人物(&O)"));
  m.push_back(dialog("MENU_VIEW_SESSION", "MENU_VIEW", "全局会话(&S)"));
  m.push_back(dialog("MENU_VIEW_LEVEL", "MENU_VIEW", "等级属性(&L)"));
  m.push_back(dialog("MENU_VIEW_LIST", "MENU_VIEW", "列表信息(&L)"));
  m.push_back(dialog("MENU_VIEW_KERNELINFO", "MENU_VIEW", "内核数据(&K)"));

  m.push_back(group("MENU_OPTION", "", "选项(&P)"));
  m.push_back(dialog("MENU_OPTION_GENERAL", "MENU_OPTION", "基本设置(&G)"));
  m.push_back(dialog("MENU_OPTION_GAME", "MENU_OPTION", "参数设置(&O)"));
  m.push_back(dialog("MENU_OPTION_ITEMFUNC", "MENU_OPTION", "物品装备(&I)"));
  m.push_back(dialog("MENU_OPTION_FUNCTION", "MENU_OPTION", "功能设置(&F)"));
  m.push_back(dialog("G1", "MENU_OPTION", "游戏命令(&C)"));
  m.push_back(dialog("MENU_OPTION_MONSTER", "MENU_OPTION", "怪物设置(&M)"));
  m.push_back(dialog("MENU_OPTION_SERVERCONFIG", "MENU_OPTION", "性能参数(&P)"));
  m.push_back(dialog("MENU_OPTION_HERO", "MENU_OPTION", "英雄设置(&H)"));

  m.push_back(group("MENU_MANAGE", "", "管理(&M)"));
  m.push_back(dialog("MENU_MANAGE_ONLINEMSG", "MENU_MANAGE", "在线消息(&S)"));
  m.push_back(dialog("MENU_MANAGE_PLUG", "MENU_MANAGE", "功能插件(&P)"));
  m.push_back(dialog("MENU_MANAGE_CASTLE", "MENU_MANAGE", "城堡管理(&C)"));

  m.push_back(group("MENU_TOOLS", "", "工具(&T)"));
  m.push_back(dialog("MENU_TOOLS_MERCHANT", "MENU_TOOLS", "交易NPC配置(&M)"));
  // The item has no action in the window either.
  m.push_back(command("MENU_TOOLS_NPC", "MENU_TOOLS", "管理NPC配置(&N)"));
  m.push_back(dialog("MENU_TOOLS_MONGEN", "MENU_TOOLS", "刷怪配置(&G)"));
  {
    // No enabling test is given, so the query can be used even before InitDone is set.
    TMenuItem item = command("MENU_TOOLS_IPSEARCH", "MENU_TOOLS", "地区查询(&S)", region_query);
    item.prompt = to_gbk("输入IP地址:");
    item.prompt_title = to_gbk("IP所在地区查询");
    item.prompt_default = "192.168.0.1";
    m.push_back(std::move(item));
  }

  m.push_back(group("MENU_HELP", "", "帮助(&H)"));
  m.push_back(dialog("MENU_HELP_ABOUT", "MENU_HELP", "关于(&A)"));
  return m;
}

}  // namespace

// The table is built on the first call and then stays unchanged, so pointers from FindMenuItem
// remain valid while the program runs.
const std::vector<TMenuItem>& MainMenuItems() {
  static const std::vector<TMenuItem> items = build_menu();
  return items;
}

// Works in two steps: a trailing accelerator in brackets is cut off whole, then remaining marks
// are removed. The length is tested first, since size() - 4 would wrap round on a shorter caption.
std::string PlainCaption(std::string_view caption) {
  // "(&X)" at the end: the key alone in brackets. '&' and '(' are never the second byte of a
  // GBK character, so the walk may go byte by byte.
  if (caption.size() >= 4 && caption.substr(caption.size() - 4, 2) == "(&" && caption.back() == ')')
    caption.remove_suffix(4);
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      // A doubled mark yields one '&' and skips its partner, so "A&&B" reads "A&B"; a single mark,
      // even at the very end, is dropped.
      if (i + 1 < caption.size() && caption[i + 1] == '&') out += caption[++i];
      continue;
    }
    out += caption[i];
  }
  return out;
}

// Null for an unknown name, so callers must test the result.
const TMenuItem* FindMenuItem(std::string_view name) {
  for (const TMenuItem& item : MainMenuItems())
    if (item.name == name) return &item;
  return nullptr;
}

bool MenuItemEnabled(const TMenuItem& item, const TFrmMain& form) {
  if (item.kind == MenuKind::Group) return true;
  // A dialog has no run, so it must be answered before the test for a missing action below, which
  // would disable it.
  if (item.kind == MenuKind::Dialog) return FindConsolePage(item.name) && (!item.enabled || item.enabled(form));
  if (!item.run) return false;
  return !item.enabled || item.enabled(form);
}

MenuResult RunMenuCommand(const TMenuItem& item, TFrmMain& form, const MenuArgs& args) {
  // Enabling is tested at the moment of running, since the state may have changed after the menu
  // was shown. These refusals carry no text, unlike those an action returns itself.
  if (!MenuItemEnabled(item, form) || item.kind != MenuKind::Command) return {false, "", ""};
  if (!item.confirm.empty() && !args.confirmed) return {false, "", ""};
  return item.run(form, args);
}

// Reads one number per turn and accepts only if the fourth ends exactly at the end of the text.
// "1.2.3" fails for want of a dot after 3, and "1.2.3.4.5" fails because text is left over.
bool IsStrictIPv4Text(std::string_view text) {
  int parts = 0;
  size_t i = 0;
  while (true) {
    const size_t start = i;
    // At most three digits are taken, so value cannot pass 999. In "1234.1.1.1" the reading stops
    // before the 4, which is then not the dot expected.
    int value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 3) value = value * 10 + (text[i++] - '0');
    const size_t digits = i - start;
    // A leading zero is refused as well: "0" passes, "01" and "00" do not.
    if (digits == 0 || value > 255 || (digits > 1 && text[start] == '0')) return false;
    if (++parts == 4) return i == text.size();
    if (i >= text.size() || text[i] != '.') return false;
    ++i;
  }
}
