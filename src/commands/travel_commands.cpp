// Players' travel and relation commands: the position move, the where-is search, the group and
// guild recalls, the partner searches, the horse, the member window, the whisper-block list and
// the login lock.
#include "commands/travel_commands.h"

#include <algorithm>
#include <string>

#include "actors/actor_messages.h"
#include "actors/actor_ref.h"
#include "commands/admin_commands.h"
#include "commands/command_handlers.h"
#include "guilds/guild.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/logon_services.h"
#include "player/play_object.h"
#include "player/player_services.h"
#include "shared/config.h"
#include "shared/message_texts.h"
#include "shared/text_routines.h"

namespace {

constexpr int kUseItemSlot9 = 9;
// CmdSearching compares with >, so a search exactly 10000 ms after the last is still refused. Its
// remaining-seconds text has its own 10, which must change along with this.
constexpr int64_t kSearchWaitMs = 10000;
constexpr size_t kCharNameMax = 14;

const std::string& not_yet_text() {
  static const std::string text = "您现在还无法使用此功能！！！"_gbk;
  return text;
}

bool wants_help(const std::string& word) { return !word.empty() && word[0] == '?'; }

// A partner held by identity, while it is a live player of the world.
TPlayObject* live_partner(const ActorRef& ref) {
  // A reference can still resolve to a player who is a ghost or on his way out; such a player
  // counts as offline for the searches and the group recall.
  auto* p = dynamic_cast<TPlayObject*>(ref.get());
  return p && !p->boGhost && !p->leaving() ? p : nullptr;
}
TPlayObject* live_partner_of(ObjectId id) { return live_partner(ActorRef::OfIdentity(id)); }

// "<name> <map title>(<x>:<y>)".
std::string position_line(const TPlayObject& p) {
  // A player without a map gets an empty title instead of a null access. On a map titled Forest at
  // 120, 85 the line reads "Ann Forest(120:85)".
  return std::string(p.sCharName.view()) + " " + (p.PEnvir ? p.PEnvir->sMapDesc : std::string()) + "(" +
         IntToStr(p.nCurrX) + ":" + IntToStr(p.nCurrY) + ")";
}

// The asker reads its header and the partner's place; the partner reads its header and the
// asker's place (the places green).
void exchange_places(TPlayObject& Asker, const std::string& sAskerHeader, TMsgColor HeaderColor, TPlayObject& Partner,
                     const std::string& sPartnerHeader) {
  Asker.SysMsg(sAskerHeader, HeaderColor, mtHint);
  Asker.SysMsg(position_line(Partner), mcGreen, mtHint);
  Partner.SysMsg(sPartnerHeader, mcGreen, mtHint);
  Partner.SysMsg(position_line(Asker), mcGreen, mtHint);
}

// The help line for "?" or the red text when the partner's name is empty; true when one was said.
bool partner_refused(TPlayObject& p, const TCommandCall& Call, const std::string& sHelp, bool boNoName,
                     const std::string& sNoName) {
  // Help is tested before the missing partner, so a player without one can still read what the
  // command does.
  if (wants_help(Call.Params[0])) {
    p.SysMsg(sHelp, mcRed, mtHint);
    return true;
  }
  if (!boNoName) return false;
  p.SysMsg(sNoName, mcRed, mtHint);
  return true;
}

// The shared recall count: the whole seconds since its reference taken off it (an administrator
// has it cleared first); true while some are left, after the red remaining-seconds line.
bool recall_still_waits(TPlayObject& p) {
  // Permission above 5 empties the count on every use, so the wait started by the previous recall
  // does not hold these administrators.
  if (p.btPermission > 5) p.wGroupRcallTime = 0;
  const int64_t now = GetTickCount();
  // Whole seconds by integer division; the max keeps a reference tick ahead of the clock from
  // giving a negative number.
  const int64_t seconds = std::max<int64_t>(0, (now - p.dwGroupRcallTick) / 1000);
  if (seconds > 0) {
    // The reference moves by the whole seconds taken off and not to now, so the rest of a second
    // is kept for the next call. With 180 left, a tick of 10000 and now 15700, 5 seconds come off:
    // 175 are left, the tick becomes 15000 and 700 ms carry over.
    p.dwGroupRcallTick += seconds * 1000;
    p.wGroupRcallTime = static_cast<uint16_t>(std::max<int64_t>(0, int64_t{p.wGroupRcallTime} - seconds));
  }
  if (p.wGroupRcallTime == 0) return false;
  p.SysMsg(CommandText("%d 秒之后才可以再使用此功能！！！"_gbk, {TextArg(int32_t{p.wGroupRcallTime})}), mcRed, mtHint);
  return true;
}

// Called at the end of a recall round. The setting is clamped to what the 16-bit count can hold:
// 70000 becomes 65535 and a negative value 0, which means no wait.
void start_recall_wait(TPlayObject& p, int32_t nSeconds) {
  p.dwGroupRcallTick = GetTickCount();
  p.wGroupRcallTime = static_cast<uint16_t>(std::clamp(nSeconds, 0, 0xFFFF));
}

// "命令格式: @<word>" in red.
void word_usage(TPlayObject& p, const TCommandCall& Call) {
  p.SysMsg("命令格式: @"_gbk + std::string(Call.Cmd.sName.view()), mcRed, mtHint);
}

}  // namespace

void CmdUserMove(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (!p.WornEffects.boTimedCommandItem) {
    p.SysMsg(not_yet_text(), mcRed, mtHint);
    return;
  }
  const int32_t x = CommandNumber(Call.Params[0], -1);
  const int32_t y = CommandNumber(Call.Params[1], -1);
  if (!p.PEnvir) return;
  if (p.PEnvir->boNOPOSITIONMOVE) {
    p.SysMsg("此地图禁止使用此命令！！！"_gbk, mcRed, mtHint);
    return;
  }
  if (!p.PEnvir->CellIsWalkableEx(x, y, Config.boUserMoveCanOnItem, Config.boUserMoveCanDupObj)) {
    p.SysMsg(CommandText("无法移动到地图: %s X:%s Y:%s"_gbk,
                         {TextArg(p.sMapName.view()), TextArg(Call.Params[0]), TextArg(Call.Params[1])}),
             mcGreen, mtHint);
    return;
  }
  const int64_t now = GetTickCount();
  const int64_t wait_ms = int64_t{Config.nUserMoveTime} * 1000;
  // A tick of 0 means the move has not been used yet, so the first one is not held back.
  if (p.dwUserMoveTick != 0 && now - p.dwUserMoveTick <= wait_ms) {
    // Elapsed time is rounded down, so the player sees the wait rounded up: with 10 seconds set
    // and 3400 ms gone, 10 - 3 gives 7.
    const int64_t n = Config.nUserMoveTime - (now - p.dwUserMoveTick) / 1000;
    p.SysMsg(IntToStr(n) + "秒之后才可以再使用此功能！！！"_gbk, mcRed, mtHint);
    return;
  }
  // From here the move goes ahead. The wait and the wear on the item are charged after the last
  // refusal, so a blocked cell or an early try costs neither.
  p.dwUserMoveTick = now;
  TUserItem& item = p.UseItems[kUseItemSlot9];
  if (item.wStdIdx != 0 && item.Dura > 0) {
    // Each move wears off 100, stopping at 0 because the unsigned field would wrap: 250 becomes
    // 150, and 60 becomes 0.
    item.Dura = item.Dura > 100 ? static_cast<uint16_t>(item.Dura - 100) : 0;
    p.SendMsg(&p, RM_DURACHANGE, kUseItemSlot9, item.Dura, item.DuraMax, 0, "");
  }
  // The random move flashes the player away itself.
  if (x < 0 || y < 0) {
    p.RandomMoveInMap();
    return;
  }
  // Sent while the player still stands on the old cell, so the players around that place see him
  // vanish; SpaceMove has to come after it.
  p.SendRefMsg(RM_SPACEMOVE_FIRE, 0, 0, 0, 0, "");
  p.SpaceMove(p.sMapName.view(), x, y, 0);
}

void CmdSearching(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (!p.WornEffects.boLocateItem && p.btPermission <= 5) {
    p.SysMsg(not_yet_text(), mcRed, mtHint);
    return;
  }
  const std::string& name = Call.Params[0];
  if (name.empty()) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "人物名称"_gbk);
    return;
  }
  const int64_t now = GetTickCount();
  // Permission above 2 skips the wait, though the gate at the top asks for the item or a
  // permission above 5.
  if (p.dwSearchCmdTick == 0 || now - p.dwSearchCmdTick > kSearchWaitMs || p.btPermission > 2) {
    // Set before the lookup, so a search that finds nobody uses up the wait as well.
    p.dwSearchCmdTick = now;
    TPlayObject* target = FindPlayerQuietly(name);
    if (target && !target->boGhost && target->PEnvir)
      p.SysMsg(name + " 现在位于 "_gbk + target->PEnvir->sMapDesc + " " + IntToStr(target->nCurrX) + ":" +
                   IntToStr(target->nCurrY),
               mcBlue, mtHint);
    else
      p.SysMsg(name + " 现在不在线，或位于其它服务器上！！！"_gbk, mcRed, mtHint);
    return;
  }
  // The seconds gone are rounded down: 4200 ms after the last search the text says 6.
  p.SysMsg(IntToStr(10 - (now - p.dwSearchCmdTick) / 1000) + " 秒之后才可以再使用此功能！！！"_gbk, mcRed, mtHint);
}

void CmdGroupRecall(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (!p.boRecallSuite && p.btPermission <= 5) {
    p.SysMsg(not_yet_text(), mcRed, mtHint);
    return;
  }
  if (p.PEnvir && p.PEnvir->boNORECALL) {
    p.SysMsg("此地图禁止使用此命令！！！"_gbk, mcRed, mtHint);
    return;
  }
  // The count is shared with CmdGuildRecall, so either recall makes the player wait before the
  // other.
  if (recall_still_waits(p)) return;
  // A player who does not lead the group gets no answer, and no new wait is started.
  if (!p.GroupOwner.is(&p)) return;
  // Starts at 1 to pass over the leader himself. This relies on the group list keeping its owner
  // in entry 0.
  for (int i = 1; i < p.GroupMembersList.Count(); ++i) {
    const std::string& name = p.GroupMembersList[i];
    // The entry's object value is an identity and is looked up afresh; a member who has left gives
    // null, and the answer then uses the name stored in the list.
    TPlayObject* member = live_partner_of(static_cast<ObjectId>(p.GroupMembersList.ObjectInt(i)));
    if (!member)
      p.SysMsg(name + " 现在不在线，或在其它服务器上！！！"_gbk, mcRed, mtHint);
    else if (!member->boAllowGroupReCall)
      p.SysMsg(CommandText("%s 不允许天地合一！！！"_gbk, {TextArg(name)}), mcRed, mtHint);
    else if (member->PEnvir && member->PEnvir->boNORECALL)
      p.SysMsg(CommandText("%s 所在的地图不允许传送。"_gbk, {TextArg(name)}), mcRed, mtHint);
    else
      p.RecallPlayer(member->sCharName.view());
  }
  // The wait starts after the round even when no member could be moved.
  start_recall_wait(p, Config.nGroupRecallTime);
}

void CmdGuildRecall(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (wants_help(Call.Params[0])) {
    p.SysMsg("命令功能: 行会传送，行会掌门人可以将整个行会成员全部集中。"_gbk, mcRed, mtHint);
    return;
  }
  if (!p.WornEffects.boGuildRecallItem && p.btPermission <= 5) {
    p.SysMsg(not_yet_text(), mcRed, mtHint);
    return;
  }
  // The loops below use MyGuild without a null check, so they depend on this test having turned
  // away players without a guild.
  if (!p.IsGuildChief()) {
    p.SysMsg("行会掌门人才可以使用此功能！！！"_gbk, mcRed, mtHint);
    return;
  }
  if (p.PEnvir && p.PEnvir->boNOGUILDRECALL) {
    p.SysMsg("本地图不允许使用此功能！！！"_gbk, mcRed, mtHint);
    return;
  }
  // Refused only while the castle whose area the chief stands in is at war; a war at another
  // castle does not matter here.
  if (const TPlayerCastle* castle = PlayerCastles().CastleAtPosition(&p); castle && castle->WarRunning()) {
    p.SysMsg("攻城区域不允许使用此功能！！！"_gbk, mcRed, mtHint);
    return;
  }
  if (recall_still_waits(p)) return;
  int recalled = 0, refused = 0;
  for (int r = 0; r < p.MyGuild->RankList.Count(); ++r) {
    const TStringList& members = p.MyGuild->RankList[r]->Members;
    for (int i = 0; i < members.Count(); ++i) {
      // The entry's object counts while it is the world's player of that name.
      TPlayObject* member = FindPlayerQuietly(members[i]);
      // Members who are offline, on their way out or the chief himself are passed over without a
      // line and enter neither count.
      if (!member || member != members.Objects(i) || member == &p || member->boGhost || member->leaving()) continue;
      if (!member->boAllowGuildReCall) {
        p.SysMsg(CommandText("%s 不允许行会合一！！！"_gbk, {TextArg(member->sCharName.view())}), mcRed, mtHint);
        ++refused;
      } else if (member->PEnvir && member->PEnvir->boNORECALL) {
        p.SysMsg(CommandText("%s 所在的地图不允许传送。"_gbk, {TextArg(member->sCharName.view())}), mcRed, mtHint);
      } else {
        p.RecallPlayer(member->sCharName.view());
        ++recalled;
      }
    }
  }
  p.SysMsg(CommandText("已传送%d个成员，%d个成员未被传送。"_gbk, {TextArg(recalled), TextArg(refused)}), mcGreen,
           mtHint);
  start_recall_wait(p, Config.nGuildRecallTime);
}

void CmdSearchDear(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const TStringIniTexts& t = StringIniTexts;
  if (partner_refused(p, Call, "此命令用于查询配偶当前所在位置。"_gbk, p.sDearName.empty(), t.sYouAreNotMarryedMsg.text()))
    return;
  const bool male = p.btGender == 0;
  // The stored reference may outlive the spouse's session, so it is checked for a live player
  // before both sides are told each other's place.
  TPlayObject* dear = live_partner(p.DearHuman);
  if (!dear) {
    p.SysMsg(male ? t.sYourWifeNotOnlineMsg.text() : t.sYourHusbandNotOnlineMsg.text(), mcRed, mtHint);
    return;
  }
  if (male)
    exchange_places(p, t.sYourWifeNowLocateMsg.text(), mcGreen, *dear, t.sYourHusbandSearchLocateMsg.text());
  else
    exchange_places(p, t.sYourHusbandNowLocateMsg.text(), mcRed, *dear, t.sYourWifeSearchLocateMsg.text());
}

// Works in both directions: a master gets the places of all his online apprentices, an apprentice
// that of his master. Whoever is found is told about the search and where the asker stands.
void CmdSearchMaster(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const TStringIniTexts& t = StringIniTexts;
  if (partner_refused(p, Call, "此命令用于查询师徒当前所在位置。"_gbk, p.sMasterName.empty(), t.sYouAreNotMasterMsg.text()))
    return;
  if (p.boMaster) {
    // Holds back the header until the first online apprentice turns up, so it is said once, and
    // afterwards shows whether anybody was found at all.
    bool told = false;
    for (int i = 0; i < p.ApprenticeList.Count(); ++i) {
      TPlayObject* apprentice = live_partner_of(static_cast<ObjectId>(p.ApprenticeList.ObjectInt(i)));
      if (!apprentice) continue;
      if (!told) p.SysMsg(t.sYourMasterListNowLocateMsg.text(), mcGreen, mtHint);
      told = true;
      p.SysMsg(position_line(*apprentice), mcGreen, mtHint);
      apprentice->SysMsg(t.sYourMasterSearchLocateMsg.text(), mcGreen, mtHint);
      apprentice->SysMsg(position_line(p), mcGreen, mtHint);
    }
    if (!told) p.SysMsg(t.sYourMasterListNotOnlineMsg.text(), mcRed, mtHint);
    return;
  }
  TPlayObject* master = live_partner(p.MasterHuman);
  if (!master) {
    p.SysMsg(t.sYourMasterNotOnlineMsg.text(), mcRed, mtHint);
    return;
  }
  exchange_places(p, t.sYourMasterNowLocateMsg.text(), mcRed, *master, t.sYourMasterListSearchLocateMsg.text());
}

void CmdTakeOnHorse(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (wants_help(Call.Params[0])) {
    p.SysMsg("上马命令，在戴好马牌后输入此命令就可以骑上马。"_gbk, mcRed, mtHint);
    word_usage(p, Call);
    return;
  }
  if (p.boOnHorse) return;
  if (p.btHorseType == 0) {
    p.SysMsg("骑马必须先戴上马牌！！！"_gbk, mcRed, mtHint);
    return;
  }
  // The flag is set before FeatureChanged, which announces the new look; the other way round the
  // old one would be announced. Getting off keeps the same order.
  p.boOnHorse = 1;
  p.FeatureChanged();
}

void CmdTakeOffHorse(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (wants_help(Call.Params[0])) {
    p.SysMsg("下马命令，在骑马状态输入此命令下马。"_gbk, mcRed, mtHint);
    word_usage(p, Call);
    return;
  }
  // A player who is not riding gets no answer, just as mounting twice gives none.
  if (!p.boOnHorse) return;
  p.boOnHorse = 0;
  p.FeatureChanged();
}

// Two commands lead to the same label by different scripts: MemberFuncEx goes through
// RunFunctionLabel, the other runs it on the manage NPC and does nothing while that NPC does not
// exist.
void CmdMemberFunc(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (wants_help(Call.Params[0])) {
    p.SysMsg("打开会员功能窗口."_gbk, mcRed, mtHint);
    return;
  }
  static const std::string kLabel = "@Member";
  if (Call.Slot == GameCmdId::MemberFuncEx) {
    PlayerScripts().RunFunctionLabel(&p, kLabel);
    return;
  }
  if (TBaseObject* npc = LogonServices().ManageNpc()) PlayerScripts().GotoLabel(npc, &p, kLabel);
}

// A toggle: a name already on the list is taken off, any other is added. The name is not looked
// up, so a player who is offline can be blocked too.
void CmdPrvMsg(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  // The cast matters for GBK names: their bytes from 0x80 up are negative where char is signed and
  // would all count as control characters.
  const bool control = std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
  if (name.empty() || wants_help(name) || name.size() > kCharNameMax || control) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "人物名称"_gbk);
    return;
  }
  TStringList& list = p.WhisperBlockList;
  // Returns right after the deletion, so the changed list is not walked any further.
  for (int i = list.Count() - 1; i >= 0; --i) {
    if (!same_text(list[i], name)) continue;
    list.Delete(i);
    p.SysMsg(name + " 已从禁止私聊列表中删除..."_gbk, mcGreen, mtHint);
    return;
  }
  // Tested after the removal pass, so a player with a full list can still take names off it.
  if (list.Count() >= kWhisperBlockListMax) {
    p.SysMsg("禁止私聊列表已满！！！"_gbk, mcRed, mtHint);
    return;
  }
  list.Add(name);
  p.SysMsg(name + " 已被加入禁止私聊列表..."_gbk, mcGreen, mtHint);
}

void CmdLockLogin(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (!Config.boPasswordLockHumanLogin) {
    p.SysMsg("本服务器还没有启用登录锁功能！！！"_gbk, mcRed, mtHint);
    return;
  }
  // A lock that is on can be switched off only once it has been unlocked, while switching it on
  // needs no unlocking. Off turns on, on and unlocked turns off, on and still locked is refused.
  if (p.boLoginLockOn && !p.boLoginUnlocked) {
    p.SysMsg("您还没有打开登录锁或还没有设置锁密码！！！"_gbk, mcRed, mtHint);
    return;
  }
  p.boLoginLockOn = p.boLoginLockOn ? 0 : 1;
  p.SysMsg(p.boLoginLockOn ? "已开启登录锁"_gbk : "已关闭登录锁"_gbk, mcGreen, mtHint);
}
