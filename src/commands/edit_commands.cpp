// Character edit commands: gold taken away, bonus points reset, the permission level, hair,
// hunger, PK points, magics deleted, luck, the lottery counters, quest flags, revival, the
// issuer's timed states and the speed-test mode.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "actors/actor_messages.h"
#include "actors/user_magic.h"
#include "commands/admin_commands.h"
#include "commands/command_handlers.h"
#include "data/game_data.h"
#include "data/magic.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/client_messages.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

namespace {

// The longest timed state the test command sets: 60000 seconds and more never count down.
constexpr int64_t kLongestTestSeconds = 59999;

// An empty word is no request for help; callers that need a name test for emptiness themselves.
bool asks_usage(const std::string& sParam) { return !sParam.empty() && sParam[0] == '?'; }

}  // namespace

// Takes gold from a player whether or not he is online. An empty name or an amount of 0 or less
// ends the command without an answer.
void CmdDelGold(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  int64_t amount = CommandNumber64(Call.Params[1]);
  if (name.empty() || amount <= 0) return;
  // Held to the 32-bit maximum because the offline branch casts and negates the amount: 3000000000
  // becomes 2147483647, whose negative also fits.
  amount = std::min<int64_t>(amount, std::numeric_limits<int32_t>::max());
  if (TPlayObject* target = FindPlayerQuietly(name)) {
    // The balance stops at 0, and amount is corrected to what was really taken. With 500 gold,
    // taking 200 leaves 300 and reports 200; taking 800 leaves 0 and reports 500.
    if (amount < target->nGold) {
      target->nGold -= static_cast<int32_t>(amount);
    } else {
      // The lower bound of 0 keeps a negative balance from being reported as a negative amount
      // taken.
      amount = std::max(0, target->nGold);
      target->nGold = 0;
    }
    // Must follow the change, as it receives the corrected amount rather than the one typed.
    TellGoldChanged(p, *target, name, amount, false);
    return;
  }
  // When the offline change is not accepted, the lookup is made just for the answer it gives the
  // issuer; its result is dropped.
  if (!ChangeOfflineGold(p, name, -static_cast<int32_t>(amount), "现在不在线，等其上线时金币将自动减少"_gbk))
    FindOnlineTarget(p, name);
}

// Returns every spent bonus point to the free pool. The counts are zeroed before ApplyLevel runs,
// so the level is applied to a character without spent points.
void CmdRestBonusPoint(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  TPlayObject* target = CommandTarget(Call, "人物名称"_gbk);
  if (!target) return;
  // Summed in 64 bits and brought back to 32 at the end. With 5 free points and counts of 3, 0 and
  // 2, the pool becomes 10 and all counts are 0.
  int64_t points = target->nBonusPoint;
  // The loop variable must be a reference: a copy would add the points but leave the counts
  // standing, and the next reset would pay them out again.
  for (uint16_t& count : target->BonusAbil) {
    points += count;
    count = 0;
  }
  target->nBonusPoint = HeldToInt32(points);
  target->SendMsg(target, RM_ADJUST_BONUS, 0, 0, 0, 0, "");
  target->ApplyLevel();
  target->SysMsg("分配点数已复位！！！"_gbk, mcRed, mtHint);
  p.SysMsg(name + " 的分配点数已复位."_gbk, mcGreen, mtHint);
}

// Sets the permission of an online player for as long as this object holds it; nothing is saved in
// this handler.
void CmdSetPermission(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  const int64_t level = CommandNumber64(Call.Params[1]);
  // The range is tested on the 64-bit number before it is narrowed to a byte, so 256 is refused
  // and cannot become 0.
  if (name.empty() || level < 0 || level > 10) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "人物名称 权限等级(0 - 10)"_gbk);
    return;
  }
  TPlayObject* target = FindOnlineTarget(p, name);
  if (!target) return;
  // Logged before the assignment, because the line shows the old level beside the new one.
  if (Config.boShowMakeItemMsg)
    MainOutMessage(CommandText("[权限调整] %s (%s %d -> %d)"_gbk,
                               {TextArg(p.sCharName.view()), TextArg(name), TextArg(int32_t{target->btPermission}),
                                TextArg(level)}));
  target->btPermission = static_cast<uint8_t>(level);
  p.SysMsg(name + " 当前权限为: "_gbk + IntToStr(level), mcRed, mtHint);
}

void CmdHair(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  const int64_t hair = CommandNumber64(Call.Params[1]);
  // The hair is one byte.
  if (name.empty() || hair < 0 || hair > 255) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "人物名称 类型值"_gbk);
    return;
  }
  TPlayObject* target = FindOnlineTarget(p, name);
  if (!target) return;
  target->btHair = static_cast<uint8_t>(hair);
  // Called after the new value is stored, so that the announced look is the changed one.
  target->FeatureChanged();
  p.SysMsg(name + " 的头发已改变。"_gbk, mcGreen, mtHint);
}

void CmdHunger(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  const int64_t hunger = CommandNumber64(Call.Params[1]);
  if (name.empty() || hunger < 0) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "人物名称 能量值"_gbk);
    return;
  }
  // The quiet lookup leaves the answer for an offline player to this handler, which words it
  // itself.
  TPlayObject* target = FindPlayerQuietly(name);
  if (!target) {
    p.SysMsg(name + "没有在线！！！"_gbk, mcRed, mtHint);
    return;
  }
  // No upper limit is refused; a number beyond 32 bits is held to that range. The status message
  // and the recalculation come after the store and so work with the new value.
  target->nHungerStatus = HeldToInt32(hunger);
  target->SendMsg(target, RM_MYSTATUS, 0, 0, 0, 0, "");
  target->RecalcAndNotify();
  p.SysMsg(name + " 的能量值已改变。"_gbk, mcGreen, mtHint);
}

// One handler for several command words; the matched slot decides whether the points are cleared,
// changed or just shown. The target is found the same way for all of them.
void CmdPkPoints(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  if (asks_usage(name)) {
    SendCommandUsage(p, Call.Cmd.sName.view(),
                     Call.Slot == GameCmdId::IncPkPoint ? "人物名称 PK点数"_gbk : "人物名称"_gbk);
    return;
  }
  // The name is looked up even when empty: an empty name is answered as offline.
  TPlayObject* target = FindOnlineTarget(p, name);
  if (!target) return;
  switch (Call.Slot) {
    // RefNameColor follows the change here and in the next case, since the colour of the name has
    // to be renewed once the points differ.
    case GameCmdId::FreePenalty:
      target->nPkPoint = 0;
      target->RefNameColor();
      target->SysMsg("你的PK值已经被清除..."_gbk, mcGreen, mtHint);
      p.SysMsg(CommandText("%s的PK值已经被清除..."_gbk, {TextArg(name)}), mcGreen, mtHint);
      break;
    case GameCmdId::IncPkPoint: {
      const int64_t points = CommandNumber64(Call.Params[1]);
      // Added in 64 bits and then held to 32, so a large addition ends at the limit instead of
      // wrapping to a negative number.
      target->nPkPoint = HeldToInt32(int64_t{target->nPkPoint} + points);
      target->RefNameColor();
      // The sign picks the wording, and the number is shown without it: -30 is reported as reduced
      // by 30, and 0 also takes this branch.
      if (points <= 0)
        p.SysMsg(CommandText("%s的PK值已减少%d点..."_gbk, {TextArg(name), TextArg(-points)}), mcGreen, mtHint);
      else
        p.SysMsg(CommandText("%s的PK值已增加%d点..."_gbk, {TextArg(name), TextArg(points)}), mcGreen, mtHint);
      break;
    }
    // Any slot other than the two above only reads the points, so a new slot routed here changes
    // nothing until it has its own case.
    default:
      p.SysMsg(CommandText("%s的PK点数为:%d"_gbk, {TextArg(name), TextArg(target->nPkPoint)}), mcGreen, mtHint);
      break;
  }
}

// Removes one magic by name, or the whole list for the word "All". The list holds owning pointers,
// so each removal both takes the entry out and frees the object.
void CmdDeleteSkill(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  const std::string& magic_name = Call.Params[1];
  if (name.empty() || asks_usage(name) || magic_name.empty()) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "人物名称 技能名称)"_gbk);
    return;
  }
  TPlayObject* target = FindOnlineTarget(p, name);
  if (!target) return;
  TListOf<TUserMagic>& magics = target->MagicList;
  // Tested before the search by name, so this word is never looked up as the name of a magic.
  if (same_text(magic_name, "All")) {
    // The objects are freed first, while the list still holds their addresses; Clear then drops
    // the pointers before anything can read them.
    for (int i = 0; i < magics.Count(); ++i) delete magics[i];
    magics.Clear();
    return;
  }
  // Searches from the end and returns at the first hit, so at most one entry is removed. Entries
  // without an object or a magic record are passed over.
  for (int i = magics.Count() - 1; i >= 0; --i) {
    TUserMagic* magic = magics[i];
    if (!magic || !magic->MagicInfo || !same_text(magic->MagicInfo->MagName.view(), magic_name)) continue;
    // The notice needs the live object, so it comes first; then the entry leaves the list, and
    // only then is the object freed.
    target->NotifyMagicRemoved(magic);
    magics.Delete(i);
    delete magic;
    target->SysMsg(CommandText("技能%s已删除。"_gbk, {TextArg(magic_name)}), mcGreen, mtHint);
    p.SysMsg(CommandText("%s的技能%s已删除。"_gbk, {TextArg(name), TextArg(magic_name)}), mcGreen, mtHint);
    return;
  }
}

void CmdLuckPoint(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  if (name.empty() || asks_usage(name)) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "人物名称 控制符 幸运点数"_gbk);
    return;
  }
  TPlayObject* target = FindOnlineTarget(p, name);
  if (!target) return;
  // A control word changes nothing.
  if (!Call.Params[1].empty()) return;
  // The level and the luck value are whole numbers, while the middle figure is a floating-point
  // value and takes %g.
  p.SysMsg(CommandText("%s 的幸运点数为:%d/%g 幸运值为:%d"_gbk, {TextArg(name), TextArg(target->nBodyLuckLevel),
                                                                   TextArg(target->duBodyLuck), TextArg(target->nLuck)}),
           mcGreen, mtHint);
}

void CmdLotteryTicket(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (asks_usage(Call.Params[0])) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "");
    return;
  }
  // The counters live in the server configuration and are the same whoever asks; this command only
  // reads them.
  p.SysMsg(CommandText("已中彩票数:%d 未中彩票数:%d 一等奖:%d 二等奖:%d 三等奖:%d 四等奖:%d 五等奖:%d 六等奖:%d "_gbk,
                       {TextArg(Config.nWinLotteryCount), TextArg(Config.nNoWinLotteryCount),
                        TextArg(Config.nWinLotteryLevel1), TextArg(Config.nWinLotteryLevel2),
                        TextArg(Config.nWinLotteryLevel3), TextArg(Config.nWinLotteryLevel4),
                        TextArg(Config.nWinLotteryLevel5), TextArg(Config.nWinLotteryLevel6)}),
           mcGreen, mtHint);
}

void CmdShowHumanFlag(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  if (name.empty() || asks_usage(name)) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "人物名称 标识号"_gbk);
    return;
  }
  TPlayObject* target = FindOnlineTarget(p, name);
  if (!target) return;
  const int32_t flag = CommandNumber(Call.Params[1]);
  // Only a status of exactly 1 counts as ON; every other result is shown as OFF. The answer uses
  // the character's own name, not the word as typed.
  const bool on = target->GetQuestFlagStatus(flag) == 1;
  p.SysMsg(CommandText(on ? "%s: [%d] = ON" : "%s: [%d] = OFF", {TextArg(target->sCharName.view()), TextArg(flag)}),
           mcGreen, mtHint);
}

// Unlike a swallowed row, which has no handler, a row that points here still has its check run,
// and with it any refusal.
void CmdNothing(TCommandCall&) {}

// Brings an online player back to life with full hit points. Nothing here tests whether he is
// dead.
void CmdReAlive(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  if (name.empty() || asks_usage(name)) {
    SendCommandUsage(p, Call.Cmd.sName.view(), " 人物名称"_gbk);
    return;
  }
  TPlayObject* target = FindOnlineTarget(p, name);
  if (!target) return;
  target->Revive();
  // Set after Revive, so the hit points end at the maximum whatever that call leaves, and before
  // the message that sends the abilities.
  target->WAbility.HP = target->WAbility.MaxHP;
  target->SendMsg(target, RM_ABILITY, 0, 0, 0, 0, "");
  p.SysMsg(CommandText("%s 已获重生."_gbk, {TextArg(name)}), mcGreen, mtHint);
  p.SysMsg(name + " 已获重生。"_gbk, mcGreen, mtHint);
}

// Puts a timed state on the issuer himself; there is no target parameter. Both numbers default to
// -1, which the range test below refuses.
void CmdTestStatus(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const int64_t status = CommandNumber64(Call.Params[0], -1);
  const int64_t seconds = CommandNumber64(Call.Params[1], -1);
  // The status is used as an index into two arrays below, so it must stay under kStatusCount.
  if (status < 0 || status >= kStatusCount || seconds < 0) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "类型(0..11) 时长"_gbk);
    return;
  }
  const auto n = static_cast<size_t>(status);
  // The held value also fits the 16-bit field: 90000 seconds are stored as 59999.
  p.wStatusTimeArr[n] = static_cast<uint16_t>(std::min(seconds, kLongestTestSeconds));
  p.dwStatusArrTick[n] = GetTickCount();
  // The combined status is worked out again after the time is stored, and StatusChanged comes last
  // so that it finds the new value in place.
  p.nCharStatus = p.GetCharStatus();
  p.StatusChanged();
  p.SysMsg(CommandText("状态编号:%d 时间长度: %d 秒"_gbk, {TextArg(status), TextArg(seconds)}), mcGreen, mtHint);
}

void CmdTestSpeedMode(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  // A switch without a parameter: each use turns the mode over, and the answer names the state now
  // in force.
  p.boShowSpeedInfo = p.boShowSpeedInfo ? 0 : 1;
  p.SysMsg(p.boShowSpeedInfo ? "开启速度测试模式"_gbk : "关闭速度测试模式"_gbk, mcRed, mtHint);
}
