// The administrator's reloads while the server runs: the administrator list, the merchants' and
// NPCs' scripts, the login, function and robot scripts, the robots, the monsters' drop lists and
// the line notices.
#include <exception>
#include <string>

#include "actors/actor_messages.h"
#include "actors/base_object.h"
#include "commands/command_handlers.h"
#include "commands/npc_command_port.h"
#include "commands/reload_commands.h"
#include "data/frm_db.h"
#include "data/game_data.h"
#include "engine/actor_classes.h"
#include "engine/user_engine.h"
#include "engine/world_files.h"
#include "engine/world_services.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/envir_lists.h"
#include "shared/lists.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

TNpcCommandPort NpcCommandPort;

namespace {

// The administrator list ident the other servers of the group read again.
constexpr int32_t kAdminListIdent = 213;
// How far from the administrator ReloadNpc looks without "all".
constexpr int kNearbyRange = 9;

TBaseObject* system_npc(TSystemNpc kind) {
  return NpcCommandPort.SystemNpc ? NpcCommandPort.SystemNpc(kind) : nullptr;
}

// The NPC's script cleared and read again, the merchants' way or the NPCs' way; false when the
// object is no NPC.
bool reload_script(TBaseObject* npc, bool boMarket) {
  TNpcSetup* setup = npc ? dynamic_cast<TNpcSetup*>(npc) : nullptr;
  if (!setup) return false;
  setup->ClearScript();
  if (boMarket) setup->LoadMarketScript();
  else setup->LoadNpcScript();
  return true;
}

bool asks_usage(const std::string& sParam) { return !sParam.empty() && sParam[0] == '?'; }

// Each NPC of the list reloaded and named in green; false when the list is empty.
bool reload_listed(TPlayObject& p, const TList& List, bool boMarket) {
  for (int i = 0; i < List.Count(); ++i) {
    auto* npc = static_cast<TBaseObject*>(List[i]);
    if (!reload_script(npc, boMarket)) continue;
    p.SysMsg(npc->sCharName.str() + "重新加载成功..."_gbk, mcGreen, mtHint);
  }
  return List.Count() > 0;
}

}  // namespace

void CmdReloadAdmin(TCommandCall& Call) {
  if (UserEngine) {
    LoadAdminList(*UserEngine);
    UserEngine->SendToServerGroup(kAdminListIdent, ServerIndex, "");
  }
  Call.PlayObject.SysMsg("管理员列表重新加载成功..."_gbk, mcGreen, mtHint);
}

void CmdReloadNpc(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (!UserEngine) return;
  if (same_text(Call.Params[0], "all")) {
    // The merchant list and every merchant's goods, then every script.
    if (NpcCommandPort.ReloadMerchantList) NpcCommandPort.ReloadMerchantList();
    UserEngine->ClearMerchantGoods();
    UserEngine->ReloadMerchantScripts();
    p.SysMsg("交易NPC重新加载完成！！！"_gbk, mcRed, mtHint);
    UserEngine->ReloadNpcScripts();
    p.SysMsg("管理NPC重新加载完成！！！"_gbk, mcRed, mtHint);
    return;
  }
  TList merchants;
  UserEngine->MerchantsInRange(p.PEnvir, p.nCurrX, p.nCurrY, kNearbyRange, merchants);
  if (!reload_listed(p, merchants, true)) p.SysMsg("附近未发现任何交易NPC！！！"_gbk, mcRed, mtHint);
  TList npcs;
  UserEngine->NpcsInRange(p.PEnvir, p.nCurrX, p.nCurrY, kNearbyRange, npcs);
  if (!reload_listed(p, npcs, false)) p.SysMsg("附近未发现任何管理NPC！！！"_gbk, mcRed, mtHint);
}

void CmdReloadManage(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (asks_usage(Call.Params[0])) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "");
    return;
  }
  if (!Call.Params[0].empty()) {
    const bool done = reload_script(system_npc(TSystemNpc::Function), true);
    p.SysMsg(done ? "重新加载功能脚本完成..."_gbk : "重新加载功能脚本失败..."_gbk, mcGreen, mtHint);
    return;
  }
  const bool done = reload_script(system_npc(TSystemNpc::Manage), false);
  p.SysMsg(done ? "重新加载登录脚本完成..."_gbk : "重新加载登录脚本失败..."_gbk, mcGreen, mtHint);
}

void CmdReloadRobotManage(TCommandCall& Call) {
  const bool done = reload_script(system_npc(TSystemNpc::Robot), false);
  Call.PlayObject.SysMsg(done ? "重新加载机器人专用脚本完成..."_gbk : "重新加载机器人专用脚本失败..."_gbk, mcGreen,
                         mtHint);
}

void CmdReloadRobot(TCommandCall& Call) {
  if (RobotManage) RobotManage->ReloadRobots();
  Call.PlayObject.SysMsg("重新加载机器人配置完成..."_gbk, mcGreen, mtHint);
}

void CmdReloadMonItems(TCommandCall& Call) {
  if (!FrmDB || !GameData) return;
  // A failure ends the pass; the templates before it keep their new lists.
  try {
    for (TMonInfo& monster : GameData->MonInfoList) {
      if (FrmDB->LoadMonitems(monster.sName.str(), monster.ItemList) < 0) throw std::runtime_error("drop list");
    }
    Call.PlayObject.SysMsg("怪物爆物品列表重加载完成..."_gbk, mcGreen, mtHint);
  } catch (const std::exception& e) {
    MainOutMessage(std::string("ReloadMonItems: ") + e.what());
    Call.PlayObject.SysMsg("怪物爆物品列表重加载失败！！！"_gbk, mcGreen, mtHint);
  }
}

void CmdReloadLineNotice(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (asks_usage(Call.Params[0])) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "");
    return;
  }
  if (LoadLineNotice(resolve_path(join_path(Config.sNoticeDir, "LineNotice.txt"))))
    p.SysMsg("重新加载公告设置信息完成。"_gbk, mcGreen, mtHint);
  else p.SysMsg("重新加载公告设置信息失败！！！"_gbk, mcRed, mtHint);
}

void CmdReloadAbuse(TCommandCall& Call) {
  // The abuse word list is not read again by this command; only the usage is answered.
  if (asks_usage(Call.Params[0])) SendCommandUsage(Call.PlayObject, Call.Cmd.sName.view(), "");
}
