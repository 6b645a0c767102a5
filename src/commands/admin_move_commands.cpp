// The administrator's movement, map and player-control commands: map facts and modes, moves of
// himself and of players between maps and points, and control of single players (disconnect,
// kill, locate, inspect, listen to their whispers, send his own client to another gate).
#include <exception>
#include <string>
#include <vector>

#include "actors/actor_messages.h"
#include "commands/admin_commands.h"
#include "commands/command_handlers.h"
#include "commands/map_modes.h"
#include "commands/travel_commands.h"
#include "maps/envirnoment.h"
#include "maps/map_manager.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/envir_lists.h"
#include "shared/logs.h"
#include "shared/message_texts.h"
#include "shared/text_routines.h"

namespace {

constexpr uint16_t kReconnectNotice = 11332;
constexpr int32_t kMapMoveRange = 1000;
constexpr int32_t kSuperTingLeastRange = 10;

TEnvirnoment* find_map(std::string_view sName) { return MapManager ? MapManager->FindMap(sName) : nullptr; }

bool wants_help(const std::string& word) { return !word.empty() && word[0] == '?'; }

// The usage line when the first word is absent or asks for it.
bool usage_given(TCommandCall& Call, std::string_view sDescription) {
  if (!WantsCommandUsage(Call)) return false;
  SendCommandUsage(Call.PlayObject, Call.Cmd.sName.view(), sDescription);
  return true;
}

// Whether the record's maximum frees the issuer of the move-deny list, or the map is not in it.
bool may_move_to(const TCommandCall& Call, std::string_view sMap) {
  return Call.PlayObject.btPermission >= Call.Cmd.nMaxPermission || CanMoveMap(sMap);
}

void say_map_denied(TPlayObject& p, std::string_view sName, const TEnvirnoment& Envir) {
  p.SysMsg(StringIniTexts.sTheMapDisableMove.format(sName, Envir.sMapDesc), mcRed, mtHint);
}

void say_map_mode(TPlayObject& p, const TEnvirnoment& Envir) {
  p.SysMsg("地图模式: "_gbk + Envir.DescribeFlags(), mcBlue, mtHint);
}

// The live players on the map within the range of the point.
std::vector<TPlayObject*> players_near(const TEnvirnoment& Envir, int32_t nX, int32_t nY, int32_t nRange) {
  std::vector<MapActor*> actors;
  Envir.GetRangeBaseObject(nX, nY, nRange, true, actors);
  std::vector<TPlayObject*> out;
  for (MapActor* a : actors) {
    auto* p = dynamic_cast<TPlayObject*>(a->AsBaseObject());
    if (p && !p->boGhost && !p->boDeath) out.push_back(p);
  }
  return out;
}

// SIGNMOVE's and PositionMove's moves: an exception ends the command with its log line.
template <typename F>
void logged_move(F&& Move) {
  try {
    Move();
  } catch (const std::exception& e) {
    MainOutMessage("[Exceptioin] TPlayObject.CmdPositionMove");
    MainOutMessage(e.what());
  }
}

}  // namespace

void CmdShowMapInfo(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (wants_help(Call.Params[0])) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "");
    return;
  }
  if (!p.PEnvir) return;
  p.SysMsg(CommandText("地图名称: %s(%s)"_gbk, {TextArg(p.PEnvir->sMapName), TextArg(p.PEnvir->sMapDesc)}), mcGreen,
           mtHint);
  p.SysMsg(CommandText("地图大小: X(%d) Y(%d)"_gbk, {TextArg(p.PEnvir->nWidth), TextArg(p.PEnvir->nHeight)}), mcGreen,
           mtHint);
}

void CmdShowMapMode(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& map = Call.Params[0];
  if (map.empty()) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "地图号"_gbk);
    return;
  }
  const TEnvirnoment* envir = find_map(map);
  if (!envir) {
    p.SysMsg(map + " 不存在！！！"_gbk, mcRed, mtHint);
    return;
  }
  say_map_mode(p, *envir);
}

void CmdSetMapMode(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& map = Call.Params[0];
  const std::string& mode = Call.Params[1];
  if (map.empty() || mode.empty()) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "地图号 模式"_gbk);
    return;
  }
  TEnvirnoment* envir = find_map(map);
  if (!envir) {
    p.SysMsg(map + " 不存在！！！"_gbk, mcRed, mtHint);
    return;
  }
  if (const TMapModeRow* row = FindMapMode(mode, false)) ApplyMapMode(*envir, *row, Call.Params[2], Call.Params[3]);
  say_map_mode(p, *envir);
}

void CmdSignMove(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  logged_move([&] {
    const std::string map(p.sLogonMapName.view());
    TEnvirnoment* envir = find_map(map);
    if (!envir) return;
    if (!may_move_to(Call, map)) {
      say_map_denied(p, map, *envir);
      return;
    }
    if (envir->CellIsWalkable(p.nLogonX, p.nLogonY, false)) {
      p.SpaceMove(map, p.nLogonX, p.nLogonY, 0);
      return;
    }
    p.SysMsg(CommandText("无法移动到地图: %s X:%d Y:%d"_gbk, {TextArg(map), TextArg(p.nLogonX), TextArg(p.nLogonY)}),
             mcGreen, mtHint);
  });
}

void CmdMapMoveHuman(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (usage_given(Call, "地图号"_gbk)) return;
  const std::string& map = Call.Params[0];
  const TEnvirnoment* envir = find_map(map);
  if (!envir) {
    p.SysMsg(StringIniTexts.sTheMapNotFound.format(map), mcRed, mtHint);
    return;
  }
  if (!may_move_to(Call, map)) {
    say_map_denied(p, map, *envir);
    return;
  }
  p.SendRefMsg(RM_SPACEMOVE_FIRE, 0, 0, 0, 0, "");
  p.MapRandomMove(map, 0);
}

void CmdPositionMove(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& map = Call.Params[0];
  if (wants_help(map) || map.empty() || Call.Params[1].empty() || Call.Params[2].empty()) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "地图号 座标X 座标Y"_gbk);
    return;
  }
  logged_move([&] {
    TEnvirnoment* envir = find_map(map);
    if (!envir) return;
    if (!may_move_to(Call, map)) {
      say_map_denied(p, map, *envir);
      return;
    }
    const int32_t x = CommandNumber(Call.Params[1]), y = CommandNumber(Call.Params[2]);
    if (envir->CellIsWalkable(x, y, false)) {
      p.SpaceMove(map, x, y, 0);
      return;
    }
    p.SysMsg(CommandText("无法移动到地图: %s X:%s Y:%s"_gbk,
                         {TextArg(map), TextArg(Call.Params[1]), TextArg(Call.Params[2])}),
             mcGreen, mtHint);
  });
}

void CmdMapMove(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (usage_given(Call, "源地图  目标地图"_gbk)) return;
  const std::string& from = Call.Params[0];
  const std::string& to = Call.Params[1];
  const TEnvirnoment* source = find_map(from);
  if (!source) {
    p.SysMsg(CommandText("地图%s不存在！！！"_gbk, {TextArg(from)}), mcRed, mtHint);
    return;
  }
  const TEnvirnoment* target = find_map(to);
  if (!target) {
    p.SysMsg(CommandText("地图%s不存在！！！"_gbk, {TextArg(to)}), mcRed, mtHint);
    return;
  }
  const std::string target_name = target->sMapName;
  for (TPlayObject* player : players_near(*source, source->nWidth / 2, source->nHeight / 2, kMapMoveRange))
    if (player != &p) player->MapRandomMove(target_name, 0);
}

void CmdRecallHuman(TCommandCall& Call) {
  if (usage_given(Call, "人物名称"_gbk)) return;
  Call.PlayObject.RecallPlayer(Call.Params[0]);
}

void CmdReGotoHuman(TCommandCall& Call) {
  TPlayObject* target = CommandTarget(Call, "人物名称"_gbk);
  if (!target || wants_help(Call.Params[0])) return;
  Call.PlayObject.SpaceMove(target->sMapName.view(), target->nCurrX, target->nCurrY, 0);
}

void CmdTing(TCommandCall& Call) {
  if (usage_given(Call, "人物名称"_gbk)) return;
  if (TPlayObject* target = FindOnlineTarget(Call.PlayObject, Call.Params[0]))
    target->MapRandomMove(Call.PlayObject.sHomeMap.view(), 0);
}

void CmdSuperTing(TCommandCall& Call) {
  if (usage_given(Call, "人物名称 范围(0-10)"_gbk)) return;
  TPlayObject& p = Call.PlayObject;
  TPlayObject* target = FindOnlineTarget(p, Call.Params[0]);
  if (!target || !target->PEnvir) return;
  const int32_t range = std::max(kSuperTingLeastRange, CommandNumber(Call.Params[1], 2));
  for (TPlayObject* player : players_near(*target->PEnvir, target->nCurrX, target->nCurrY, range))
    if (player != &p) player->MapRandomMove(player->sHomeMap.view(), 0);
}

void CmdKickHuman(TCommandCall& Call) {
  if (usage_given(Call, "人物名称"_gbk)) return;
  TPlayObject* target = FindOnlineTarget(Call.PlayObject, Call.Params[0]);
  if (!target) return;
  // As the world's own kick: the player leaves on its next turn and its client is told to go.
  target->boKicked = 1;
  target->boOffLineMode = 0;
  target->boReconnect = 0;
}

void CmdKill(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  if (!name.empty()) {
    if (TPlayObject* target = FindOnlineTarget(p, name)) target->Die();
    return;
  }
  TBaseObject* front = p.GetPoseCreate();
  if (!front) {
    p.SysMsg("命令使用方法不正确，必须与角色面对面站好！！！"_gbk, mcRed, mtHint);
    return;
  }
  front->Die();
}

void CmdHumanLocal(TCommandCall& Call) {
  if (usage_given(Call, "人物名称"_gbk)) return;
  if (TPlayObject* target = FindOnlineTarget(Call.PlayObject, Call.Params[0]))
    Call.PlayObject.SysMsg(CommandText("%s来自:%s"_gbk, {TextArg(Call.Params[0]), TextArg(target->sIPLocation)}),
                           mcGreen, mtHint);
}

void CmdHumanInfo(TCommandCall& Call) {
  if (usage_given(Call, "人物名称"_gbk)) return;
  if (TPlayObject* target = FindOnlineTarget(Call.PlayObject, Call.Params[0]))
    Call.PlayObject.SysMsg(GetInfoText(*target), mcGreen, mtHint);
}

void CmdViewWhisper(TCommandCall& Call) {
  if (usage_given(Call, " 人物名称"_gbk)) return;
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  TPlayObject* target = FindOnlineTarget(p, name);
  if (!target) return;
  if (target->WhisperListener.is(&p)) {
    target->WhisperListener.clear();
    p.SysMsg(CommandText("已停止侦听%s的私聊信息..."_gbk, {TextArg(name)}), mcGreen, mtHint);
    return;
  }
  target->WhisperListener = &p;
  p.SysMsg(CommandText("正在侦听%s的私聊信息..."_gbk, {TextArg(name)}), mcGreen, mtHint);
}

void CmdReconnection(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& address = Call.Params[0];
  const std::string& port = Call.Params[1];
  if (wants_help(address)) {
    p.SysMsg("此命令用于改变客户端连接网关的IP及端口。"_gbk, mcBlue, mtHint);
    return;
  }
  if (address.empty() || port.empty()) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "IP地址 端口"_gbk);
    return;
  }
  p.SendMsg(&p, kReconnectNotice, 0, 0, 0, 0, address + "/" + port);
}

void CmdMapInfo(TCommandCall& Call) {
  Call.PlayObject.MapInfoCmd(Call.Params[0], CommandNumber(Call.Params[1]), CommandNumber(Call.Params[2]));
}
