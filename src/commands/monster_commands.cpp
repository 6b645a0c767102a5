// The administrator's monster and map-event commands.
#include "commands/monster_commands.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

#include "actors/actor_messages.h"
#include "actors/base_object.h"
#include "commands/admin_commands.h"
#include "commands/command_handlers.h"
#include "commands/npc_command_port.h"
#include "engine/user_engine.h"
#include "maps/envirnoment.h"
#include "maps/event.h"
#include "maps/event_manager.h"
#include "maps/map_manager.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/text_routines.h"

// Shared by two commands: CmdMission writes it and CmdMobPlace reads it. There is one point for
// the whole server, and boSet tells whether it has been set.
TMobGatherPoint MobGatherPoint;

namespace {

// Limits for one command, except kMostSlaves, which bounds the administrator's whole slave list.
// They keep a mistyped count from flooding the map.
constexpr int kMostMobs = 64;
constexpr int kMostSlaves = 20;
constexpr int kMostPlaced = 500;
// One day in milliseconds, 24 * 60 * 60 * 1000.
constexpr int64_t kSlaveDay = 86400000;
constexpr int kStatusRange = 2;

// Takes the word from the command table, so a hint that names another command shows the word that
// command has there.
std::string word_of(GameCmdId Slot) { return GameCmd(Slot).sName.str(); }

// The cell in front of the administrator.
void front_of(const TPlayObject& p, int32_t& nX, int32_t& nY) {
  // The administrator's own cell is filled in first, so the outputs hold a valid start even if
  // GetFrontPosition leaves them unchanged.
  nX = p.nCurrX;
  nY = p.nCurrY;
  p.GetFrontPosition(nX, nY);
}


// A burning ground on a cell of the administrator's map, he its owner.
void burn(TPlayObject& p, int32_t nX, int32_t nY, int32_t nType, int64_t nMillis, int32_t nDamage) {
  // The event is created only when there is a manager to receive it, so none is left without a
  // holder.
  if (EventManager) EventManager->AddEvent(new TFireBurnEvent(&p, nX, nY, nType, nMillis, nDamage));
}

// Whether a script word may become one component of a file name: no separator ("\\", "/"),
// no "..", no drive colon, no control byte. The second byte of a GBK character is part of
// the character, whatever its value.
bool confined_script_name(std::string_view sName) {
  if (sName.empty() || sName.find("..") != std::string_view::npos) return false;
  for (size_t i = 0; i < sName.size(); ++i) {
    const auto c = static_cast<unsigned char>(sName[i]);
    // The second byte of a GBK character can be 0x5C, the same value as a backslash, so a bytewise
    // test would refuse ordinary Chinese names. Lead and second byte are therefore passed over
    // together.
    if (gbk_lead(c) && i + 1 < sName.size()) {
      ++i;
      continue;
    }
    if (c < 0x20 || c == 0x7F || c == '\\' || c == '/' || c == ':') return false;
  }
  return true;
}

}  // namespace

// The monsters made here have no master; they stand on the map in front of the administrator.
// CmdRecallMob is the form that makes them his slaves.
void CmdMob(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (Call.Params[0].empty() || Call.Params[0][0] == '?') {
    SendCommandUsage(p, Call.Cmd.sName.view(), "怪物名称 数量 等级"_gbk);
    return;
  }
  const int32_t nLevel = CommandNumber(Call.Params[2], 0);
  // The range is tested before the cast to one byte: 300 becomes 0 instead of wrapping to 44.
  const auto btLevel = static_cast<uint8_t>(nLevel >= 0 && nLevel <= 10 ? nLevel : 0);
  // At least one is made, even with no count or a negative one; a typed 1000 gives 64.
  const int32_t nCount = std::clamp(CommandNumber(Call.Params[1], 0), 1, kMostMobs);
  if (!UserEngine) return;
  for (int i = 0; i < nCount; ++i) {
    int32_t nX, nY;
    front_of(p, nX, nY);
    TBaseObject* mon = UserEngine->SpawnMonsterByName(p.sMapName.view(), nX, nY, Call.Params[0]);
    if (!mon) {
      p.SysMsg("怪物名称不正确或其它未问题！！！"_gbk, mcRed, mtHint);
      // The first failure ends the command, since the same name would go on failing; monsters
      // already made stay.
      return;
    }
    mon->btSlaveMakeLevel = btLevel;
    mon->btSlaveExpLevel = btLevel;
    // Must follow the level fields, so that the abilities and the name colour are worked out with
    // them set.
    mon->RecalcAbility();
    mon->RefNameColor();
  }
}

void CmdRecallMob(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (Call.Params[0].empty() || Call.Params[0][0] == '?') {
    SendCommandUsage(p, Call.Cmd.sName.view(), "怪物名称 数量 等级"_gbk);
    return;
  }
  if (!UserEngine) return;
  const int32_t nLevel = CommandNumber(Call.Params[2], 0);
  const int32_t nCycle = CommandNumber(Call.Params[3], 0);
  const int32_t nFixColour = CommandNumber(Call.Params[4], 0);
  // The count is held to the slaves still allowed: a bad name cannot spin for a huge count.
  const int nRoom = std::max(0, kMostSlaves - static_cast<int>(p.SlaveList.size()));
  // With 18 slaves and 5 asked, the room is 2 and two are tried. With 20 the room is 0 and the
  // loop does not run; no message is sent.
  const int32_t nCount = std::min(std::max(1, CommandNumber(Call.Params[1], 0)), nRoom);
  for (int i = 0; i < nCount && static_cast<int>(p.SlaveList.size()) < kMostSlaves; ++i) {
    int32_t nX, nY;
    front_of(p, nX, nY);
    TBaseObject* mon = UserEngine->SpawnMonsterByName(p.sMapName.view(), nX, nY, Call.Params[0]);
    // A failed spawn uses up one of the tries, so the loop still ends after nCount rounds.
    if (!mon) continue;
    mon->Master = &p;
    // This is a moment on the tick clock, one day from now, not a length of time.
    mon->dwMasterRoyaltyTick = GetTickCount() + kSlaveDay;
    mon->btSlaveMakeLevel = 3;
    // Takes 0 to 9, where CmdMob also takes 10; anything else becomes 0. The make level is a fixed
    // 3, whatever is typed.
    mon->btSlaveExpLevel = static_cast<uint8_t>(nLevel >= 0 && nLevel < 10 ? nLevel : 0);
    // A fourth word of 1 cycles the slave's colour; else a fifth above 0 fixes it at that less one.
    if (nCycle == 1) {
      mon->boColorCycling = 1;
    } else if (nFixColour > 0) {
      mon->boFixColor = 1;
      // A typed 1 gives index 0, because a typed 0 already means that no colour is fixed.
      mon->nFixColorIndex = nFixColour - 1;
    }
    mon->RecalcAbility();
    mon->RefNameColor();
    // The list's length is what the limit is measured by, so each slave made must be entered here.
    p.SlaveList.push_back(mon);
  }
}

// Serves two commands: the HumanCount slot counts the players on the named map, another slot its
// monsters.
void CmdMobCount(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (Call.Params[0].empty() || Call.Params[0][0] == '?') {
    SendCommandUsage(p, Call.Cmd.sName.view(), "地图号"_gbk);
    return;
  }
  TEnvirnoment* envir = MapManager ? MapManager->FindMap(Call.Params[0]) : nullptr;
  if (!envir || !UserEngine) {
    p.SysMsg("指定的地图不存在！！！"_gbk, mcRed, mtHint);
    return;
  }
  // Players are counted by the map name as typed, monsters by the map object found above.
  const int nCount = Call.Slot == GameCmdId::HumanCount ? UserEngine->CountPlayersOnMap(Call.Params[0])
                                                        : UserEngine->CountMapMonsters(envir, nullptr);
  p.SysMsg(CommandText("怪物数量：%d"_gbk, {nCount}), mcGreen, mtHint);
}

// Call keeps its own slot, and by that CmdMobCount knows which count is wanted.
void CmdHumanCount(TCommandCall& Call) { CmdMobCount(Call); }

// Sends the administrator one status line for each creature within two cells of him.
void CmdMobLevel(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (Call.Params[0] == "?") {
    SendCommandUsage(p, Call.Cmd.sName.view(), "");
    return;
  }
  if (!p.PEnvir) return;
  std::vector<MapActor*> actors;
  p.PEnvir->GetRangeBaseObject(p.nCurrX, p.nCurrY, kStatusRange, true, actors);
  for (MapActor* actor : actors) {
    // Not everything standing on a map need be a TBaseObject; what is not has no status text and
    // is passed over.
    TBaseObject* object = actor ? actor->AsBaseObject() : nullptr;
    if (!object) continue;
    std::string sText;
    object->BuildStatusText(sText);
    p.SysMsg(sText, mcGreen, mtHint);
  }
}

void CmdMission(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (Call.Params[0].empty() || Call.Params[1].empty() || Call.Params[0][0] == '?') {
    p.SysMsg("命令格式: @"_gbk + Call.Cmd.sName.str() + " X  Y", mcRed, mtHint);
    return;
  }
  // The map is not typed: it is the one the administrator stands on. The whole point is replaced
  // at once, so map and coordinates belong together.
  MobGatherPoint = {true, p.sMapName.str(), CommandNumber(Call.Params[0]), CommandNumber(Call.Params[1])};
  p.SysMsg("怪物集中目标已设定为: "_gbk + MobGatherPoint.sMapName + "(" + IntToStr(MobGatherPoint.nX) + ":" +
               IntToStr(MobGatherPoint.nY) + ")",
           mcGreen, mtHint);
}

// Places monsters that are to walk to the gathering point. The typed coordinates are where they
// appear, on the gathering point's map, which need not be the administrator's own.
void CmdMobPlace(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const int32_t nX = CommandNumber(Call.Params[0]);
  const int32_t nY = CommandNumber(Call.Params[1]);
  const std::string& sName = Call.Params[2];
  // More than 500 is cut to 500; zero or less is left for the test below, which answers with the
  // usage.
  const int32_t nCount = std::min(CommandNumber(Call.Params[3]), kMostPlaced);
  if (nX <= 0 || nY <= 0 || nCount <= 0 || sName.empty()) {
    p.SysMsg("命令格式: @"_gbk + Call.Cmd.sName.str() + " X  Y 怪物名称 怪物数量"_gbk, mcRed, mtHint);
    return;
  }
  const TMobGatherPoint& point = MobGatherPoint;
  // The point keeps the map by name, so the name is looked up again here before anything is
  // spawned.
  if (!point.boSet || !MapManager || !MapManager->FindMap(point.sMapName) || !UserEngine) {
    p.SysMsg("还没有设定怪物集中点！！！"_gbk, mcRed, mtHint);
    p.SysMsg("请先用命令"_gbk + word_of(GameCmdId::Mission) + "设置怪物的集中点。"_gbk, mcRed, mtHint);
    return;
  }
  for (int i = 0; i < nCount; ++i) {
    TBaseObject* mon = UserEngine->SpawnMonsterByName(point.sMapName, nX, nY, sName);
    if (!mon) break;
    // Each monster gets its own copy of the target, so a later CmdMission does not redirect those
    // already placed.
    mon->boMission = 1;
    mon->nMissionX = point.nX;
    mon->nMissionY = point.nY;
  }
  p.SysMsg(IntToStr(nCount) + " 只 "_gbk + sName + " 已正在往地图 "_gbk + point.sMapName + " " + IntToStr(point.nX) +
               ":" + IntToStr(point.nY) + " 集中。"_gbk,
           mcGreen, mtHint);
}

void CmdDelNpc(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (Call.Params[0] == "?") {
    SendCommandUsage(p, Call.Cmd.sName.view(), "");
    return;
  }
  TBaseObject* front = p.GetPoseCreate();
  TBaseObject* npc = front && UserEngine ? UserEngine->IsMerchant(front) : nullptr;
  // Merchants and other NPCs are kept apart in the engine, so the second lookup is tried only when
  // the first finds nothing.
  if (!npc && front && UserEngine) npc = UserEngine->IsNpc(front);
  if (!npc) {
    p.SysMsg("命令使用方法不正确，必须与NPC面对面，才能使用此命令！！！"_gbk, mcRed, mtHint);
    return;
  }
  // The NPC is only marked as a ghost, with the time noted; it is not freed here, so pointers to
  // it do not dangle because of this command.
  npc->boGhost = 1;
  npc->dwGhostTick = GetTickCount();
  p.SysMsg("删除NPC成功..."_gbk, mcRed, mtHint);
}

void CmdFireBurn(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const int32_t nType = CommandNumber(Call.Params[0]);
  const int32_t nTime = CommandNumber(Call.Params[1]);
  const int32_t nDamage = CommandNumber(Call.Params[2]);
  if (nType == 0 || nTime == 0 || nDamage == 0) {
    p.SysMsg("命令格式: @"_gbk + word_of(GameCmdId::FireBurn) + " nInt nTime nN", mcRed, mtHint);
    return;
  }
  // The time goes on as typed, in milliseconds, whereas CmdTestFire and CmdMobFireBurn take
  // seconds.
  burn(p, p.nCurrX, p.nCurrY, nType, nTime, nDamage);
}

// Lays fire along the edge of a square with the administrator at its centre; the inside stays
// free.
void CmdTestFire(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const int32_t nRange = CommandNumber(Call.Params[0]);
  // Past the view range the border would be laid for nothing a client sees: refused silently.
  if (nRange < 0 || nRange > Config.nSendRefMsgRange) return;
  const int32_t nType = CommandNumber(Call.Params[1]);
  // Widened before multiplying: 3000000 seconds are 3000000000 milliseconds, too many for an
  // int32.
  const int64_t nMillis = int64_t{CommandNumber(Call.Params[2])} * 1000;
  const int32_t nDamage = CommandNumber(Call.Params[3]);
  for (int32_t dx = -nRange; dx <= nRange; ++dx) {
    for (int32_t dy = -nRange; dy <= nRange; ++dy) {
      // A cell is kept when either distance equals the range. Range 2 covers 25 cells, skips the
      // inner 9 and burns 16; range 0 burns the one cell he stands on.
      if (std::abs(dx) != nRange && std::abs(dy) != nRange) continue;  // the border only
      burn(p, p.nCurrX + dx, p.nCurrY + dy, nType, nMillis, nDamage);
    }
  }
}

void CmdShowEffect(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const int32_t nKind = CommandNumber(Call.Params[0]);
  if (nKind <= 0 || Call.Params[1].empty()) {
    p.SysMsg("命令格式: @"_gbk + Call.Cmd.sName.str() + " 类型(1-8) 时间(秒)"_gbk, mcRed, mtHint);
    return;
  }
  // Kinds 2 to 8 become event types 8 to 14. Kind 1 and kinds above 8 give type 7.
  const int32_t nType = nKind >= 2 && nKind <= 8 ? nKind + 6 : 7;
  const int64_t nMillis = int64_t{CommandNumber(Call.Params[1], 1)} * 1000;
  if (EventManager) EventManager->AddEvent(new TFlowerEvent(p.PEnvir, p.nCurrX, p.nCurrY, nType, nMillis));
}

void CmdSpiritStart(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (Call.Params[0] == "?") {
    p.SysMsg("此命令用于开始祈祷生效宝宝叛变。"_gbk, mcRed, mtHint);
    return;
  }
  const int32_t nSeconds = CommandNumber(Call.Params[0], -1);
  // The configured time is already in milliseconds, while the typed one is in seconds: 90 becomes
  // 90000. No number, or one below 1, takes the configured time.
  const int64_t nMillis = nSeconds < 1 ? int64_t{Config.nSpiritMutinyTime} : int64_t{nSeconds} * 1000;
  // Holds the tick at which the effect ends, not the one at which it began; a second start
  // replaces it and does not add to it.
  dwSpiritMutinyTick = GetTickCount() + nMillis;
  p.SysMsg("祈祷叛变已开始。持续时长 "_gbk + std::to_string(nMillis / 1000) + " 秒。"_gbk, mcGreen, mtHint);
}

void CmdSpiritStop(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (Call.Params[0] == "?") {
    p.SysMsg("此命令用于停止祈祷生效导致宝宝叛变。"_gbk, mcRed, mtHint);
    return;
  }
  // Zero replaces the end tick set by CmdSpiritStart, however much time was left.
  dwSpiritMutinyTick = 0;
  p.SysMsg("祈祷叛变已停止。"_gbk, mcGreen, mtHint);
}

void CmdStartQuest(TCommandCall& Call) {
  if (Call.Params[0].empty() || Call.Params[0][0] == '?') {
    Call.PlayObject.SysMsg("命令格式: @"_gbk + Call.Cmd.sName.str() + " 问答名称"_gbk, mcRed, mtHint);
    return;
  }
  // The typed word is handed on as the label to run for the players; it is not checked here, and
  // no answer is sent.
  if (UserEngine) UserEngine->RunManageLabelForAll(Call.Params[0]);
}

// Makes a merchant in front of the administrator, from a script named by a single file name. Once
// the words have passed, a failure ends the command without a message.
void CmdMobNpc(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& sName = Call.Params[0];
  const std::string& sScript = Call.Params[1];
  // The script word becomes a file name: a path form is refused with the usage line.
  if (sName.empty() || sScript.empty() || sName[0] == '?' || !confined_script_name(sScript)) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "NPC名称 脚本文件名 外形(数字) 属沙城(0,1)"_gbk);
    return;
  }
  // MakeMerchant is a hook filled in elsewhere and may be unset, so it is tested before the call.
  if (!NpcCommandPort.MakeMerchant || !UserEngine || !p.PEnvir) return;
  TNewMerchant New;
  New.sName = gbk_cut_string(sName, 14);
  New.sScript = sScript;
  New.Envir = p.PEnvir;
  front_of(p, New.nX, New.nY);
  New.wAppr = static_cast<uint16_t>(CommandNumber(Call.Params[2]));
  // Only a plain "1" makes it a castle merchant; any other word, or none, does not.
  New.boCastle = Call.Params[3] == "1";
  TBaseObject* merchant = NpcCommandPort.MakeMerchant(New);
  if (!merchant) return;
  // Initialised before it is added, so the engine does not list a merchant that is not yet set up.
  merchant->Initialize();
  UserEngine->AddMerchant(merchant);
}

void CmdMobFireBurn(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& sMap = Call.Params[0];
  const int32_t nX = CommandNumber(Call.Params[1], -1);
  const int32_t nY = CommandNumber(Call.Params[2], -1);
  const int32_t nType = CommandNumber(Call.Params[3], -1);
  const int32_t nSeconds = CommandNumber(Call.Params[4], -1);
  int32_t nDamage = CommandNumber(Call.Params[5], -1);
  // A missing number arrives as -1 and is caught here. Zero is accepted for the place, type and
  // time, unlike in CmdFireBurn.
  if (sMap.empty() || sMap == "?" || nX < 0 || nY < 0 || nType < 0 || nSeconds < 0) {
    p.SysMsg(CommandText("命令格式: %s %s %s %s %s %s %s"_gbk,
                         {Call.sWord, sMap, Call.Params[1], Call.Params[2], Call.Params[3], Call.Params[4],
                          Call.Params[5]}),
             mcRed, mtHint);
    return;
  }
  // The damage may be left out: a missing or negative one becomes 1, while a typed 0 stays 0.
  if (nDamage < 0) nDamage = 1;
  TEnvirnoment* envir = MapManager ? MapManager->FindMap(sMap) : nullptr;
  if (!envir) {
    p.SysMsg(CommandText("地图%s 不存在"_gbk, {sMap}), mcRed, mtHint);
    return;
  }
  // Made on the given map; the administrator's own map is never touched.
  if (EventManager)
    EventManager->AddEvent(new TFireBurnEvent(&p, envir, nX, nY, nType, int64_t{nSeconds} * 1000, nDamage));
}

void CmdNpcScript(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (Call.Params[0].empty() || Call.Params[0] == "?") {
    SendCommandUsage(p, Call.Cmd.sName.view(), "？？？？"_gbk);
    return;
  }
  TBaseObject* front = p.GetPoseCreate();
  // The engine's two lookups are both asked, as in CmdDelNpc, and either one finding the creature
  // is enough.
  const bool boNpc = front && UserEngine && (UserEngine->IsMerchant(front) || UserEngine->IsNpc(front));
  if (!boNpc) p.SysMsg("命令使用方法不正确，必须与NPC面对面，才能使用此命令！！！"_gbk, mcRed, mtHint);
  // Facing an NPC nothing further happens: the script listing is not built.
}
