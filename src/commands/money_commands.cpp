// Money and point commands: the control commands on game gold, game points and credit points,
// gold given to a player online or offline, game gold added and taken, and the bonus points.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "actors/actor_messages.h"
#include "actors/world_port.h"
#include "commands/admin_commands.h"
#include "commands/command_handlers.h"
#include "data/game_data.h"
#include "engine/user_engine.h"
#include "links/front_engine.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

namespace {

const std::string& kOffline = "%s 现在不在线，或在其它服务器上！！！"_gbk;

constexpr int32_t kAddGamePointCap = 2000000;

// The three control commands: the field, its range and its texts.
struct ControlPoint {
  GameCmdId Slot;
  // Bounds the amount typed, not the balance that results: CmdControlPoint holds game gold and
  // game points to the int32 maximum and credit points to 255.
  int32_t nMax;
  int32_t nLogCode;  // 0: no game-log line
  const std::string& sUsage;
};

const ControlPoint kControlPoints[] = {
    {GameCmdId::GameGold, 200000000, GAMELOG_GAMEGOLD, " 人物名称 控制符(+,-,=) 游戏币(1-200000000)"_gbk},
    {GameCmdId::GamePoint, 100000000, GAMELOG_GAMEPOINT, "人物名称 控制符(+,-,=) 游戏点数(1-100000000)"_gbk},
    {GameCmdId::CreditPoint, 255, 0, "人物名称 控制符(+,-,=) 声望点数(0-255)"_gbk},
};

// "+" adds, "-" subtracts, "=" sets; computed wide and held to the field's range.
int64_t controlled(int64_t nOld, char cControl, int64_t nAmount, int64_t nCeiling) {
  // The 64-bit sum cannot overflow for the amounts let through: 2147483647 + 200000000 is formed
  // whole and then held to the ceiling. At the other end, 50 less 80 gives -30, which becomes 0. A
  // character other than "+" or "-" sets the value, so the caller must have checked the control
  // first.
  int64_t result = cControl == '+' ? nOld + nAmount : cControl == '-' ? nOld - nAmount : nAmount;
  return std::clamp<int64_t>(result, 0, nCeiling);
}

// Another world server that reports the character, by number; -1 when none does.
int32_t OtherServerOf(std::string_view sName) {
  int32_t server = -1;
  if (UserEngine && UserEngine->FindPlayerOnOtherServer(sName, server)) return server;
  return -1;
}

// The gold change of a character that is not in this world: the other server that holds it
// said, else the change queued for the database thread; false when neither can be done.
}  // namespace

// Gives nullptr after telling the administrator, so a caller simply returns. The cast also turns
// away an object that is not a TPlayObject, and a world that is not there counts as nobody online.
TPlayObject* FindOnlineTarget(TPlayObject& PlayObject, std::string_view sName) {
  WorldPort* world = world_port();
  auto* target = world ? dynamic_cast<TPlayObject*>(world->FindPlayer(sName)) : nullptr;
  if (!target) PlayObject.SysMsg(CommandText(kOffline, {TextArg(sName)}), mcRed, mtHint);
  return target;
}

// Both ways to nullptr have already answered the issuer, an empty name with the usage line and an
// absent player with the offline text. A caller must not send a second message.
TPlayObject* CommandTarget(TCommandCall& Call, std::string_view sUsage) {
  const std::string& name = Call.Params[0];
  if (name.empty()) {
    SendCommandUsage(Call.PlayObject, Call.Cmd.sName.view(), sUsage);
    return nullptr;
  }
  return FindOnlineTarget(Call.PlayObject, name);
}

std::string CommandText(std::string_view sFormat, std::initializer_list<TextArg> Args) {
  // The span only views the list, which lives as long as the call; the text itself is returned by
  // value.
  return FormatConfigText(sFormat, std::span<const TextArg>(Args.begin(), Args.size()));
}

// Call it after the target's gold has been altered: it changes no balance itself, but refreshes
// the target, tells the administrator and writes the log line. That line carries the
// administrator's map, position and name, with the target's name last.
void TellGoldChanged(TPlayObject& p, TPlayObject& Target, std::string_view sName, int64_t nAmount, bool boAdded) {
  Target.GoldChanged();
  p.SysMsg(std::string(sName) + (boAdded ? "的金币已增加"_gbk : "的金币已减少"_gbk) + IntToStr(nAmount) + ".", mcGreen,
           mtHint);
  if (GameLogGold)
    AddGameDataLog(GameDataLogLine(boAdded ? GAMELOG_GOLD_ADDED : GAMELOG_GOLD_REMOVED, p.sMapName.view(), p.nCurrX,
                                   p.nCurrY, p.sCharName.view(), "金币"_gbk, nAmount, true, sName));
}

// True means that the administrator has had his answer, not that gold has moved: for a character
// on another server only that server's number is told. False leaves the message to the caller. The
// sign of nChange carries the direction, above zero for a gain.
bool ChangeOfflineGold(TPlayObject& p, std::string_view sName, int32_t nChange, const std::string& sQueued) {
  const int32_t server = OtherServerOf(sName);
  // Servers count from 0 here, since -1 is the mark for none.
  if (server >= 0) {
    p.SysMsg(std::string(sName) + (nChange > 0 ? " 现在"_gbk : "现在"_gbk) + IntToStr(server) + "号服务器上"_gbk,
             mcGreen, mtHint);
    return true;
  }
  // Without the database thread's engine the change cannot be queued, and this is the one way to
  // false.
  if (!FrontEngine) return false;
  FrontEngine->QueueGoldChange(p.sCharName.view(), sName, nChange);
  p.SysMsg(std::string(sName) + sQueued, mcGreen, mtHint);
  return true;
}

// Unlike FindOnlineTarget it sends no message, so a caller can go on to ChangeOfflineGold when the
// player is not here.
TPlayObject* FindPlayerQuietly(std::string_view sName) {
  WorldPort* world = world_port();
  return world && !sName.empty() ? dynamic_cast<TPlayObject*>(world->FindPlayer(sName)) : nullptr;
}

// Amounts are read in 64 bits so that a number beyond int32 can be compared with a limit before it
// is narrowed.
int64_t CommandNumber64(std::string_view sParam, int64_t nDefault) { return StrToInt64Default(sParam, nDefault); }

// Values past either end stop there instead of wrapping: 3000000000 becomes 2147483647.
int32_t HeldToInt32(int64_t nValue) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(nValue, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// One handler serves the three commands. The slot picks the table row, the row bounds the amount
// and gives the usage text, and the switch below changes the matching field of the online target.
void CmdControlPoint(TCommandCall& Call) {
  const auto row = std::find_if(std::begin(kControlPoints), std::end(kControlPoints),
                                [&](const ControlPoint& c) { return c.Slot == Call.Slot; });
  if (row == std::end(kControlPoints)) return;
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  const std::string& control = Call.Params[1];
  const int64_t amount = CommandNumber64(Call.Params[2]);
  const bool control_ok = control == "+" || control == "-" || control == "=";
  // Zero passes the test, so "=" with 0 empties the balance. The name and control are checked
  // before control[0] is read further down.
  if (name.empty() || name[0] == '?' || !control_ok || amount < 0 || amount > row->nMax) {
    SendCommandUsage(p, Call.Cmd.sName.view(), row->sUsage);
    return;
  }
  TPlayObject* target = FindOnlineTarget(p, name);
  if (!target) return;
  const char c = control[0];
  // The amount is at most 200000000 by now, so it fits an int32.
  const int32_t n = static_cast<int32_t>(amount);
  switch (row->Slot) {
    case GameCmdId::GameGold: {
      target->nGameGold =
          static_cast<int32_t>(controlled(target->nGameGold, c, amount, std::numeric_limits<int32_t>::max()));
      const std::string& gold = Config.sGameGold;
      target->SysMsg(CommandText("你的%s已增加%d，当前拥有%d%s。"_gbk, {TextArg(gold), TextArg(n),
                                                                        TextArg(target->nGameGold), TextArg(gold)}),
                     mcGreen, mtHint);
      p.SysMsg(CommandText("%s的%s已增加%d，当前拥有%d%s。"_gbk,
                          {TextArg(name), TextArg(gold), TextArg(n), TextArg(target->nGameGold), TextArg(gold)}),
               mcGreen, mtHint);
      break;
    }
    case GameCmdId::GamePoint:
      target->nGamePoint =
          static_cast<int32_t>(controlled(target->nGamePoint, c, amount, std::numeric_limits<int32_t>::max()));
      target->SysMsg(CommandText("你的游戏点已增加%d点，当前总点数为%d点。"_gbk,
                                {TextArg(n), TextArg(target->nGamePoint)}),
                     mcGreen, mtHint);
      p.SysMsg(CommandText("%s的游戏点已增加%d点，当前总点数为%d点。"_gbk,
                          {TextArg(name), TextArg(n), TextArg(target->nGamePoint)}),
               mcGreen, mtHint);
      break;
    default:
      // The ceiling of 255 is what lets the result fit the one-byte field: 250 + 10 is held to 255
      // instead of wrapping to 4.
      target->btRenownPoints = static_cast<uint8_t>(controlled(target->btRenownPoints, c, amount, 255));
      target->SysMsg(CommandText("你的声望点已增加%d点，当前总声望点数为%d点。"_gbk,
                                {TextArg(n), TextArg(int32_t{target->btRenownPoints})}),
                     mcGreen, mtHint);
      p.SysMsg(CommandText("%s的声望点已增加%d点，当前总声望点数为%d点。"_gbk,
                          {TextArg(name), TextArg(n), TextArg(int32_t{target->btRenownPoints})}),
               mcGreen, mtHint);
      // Credit points end here: their row has log code 0, and neither the log line nor the
      // GameGoldChanged call below is meant for them.
      return;
  }
  // Game gold and game points have separate log switches; below this line the slot is one of these
  // two.
  const bool log_on = row->Slot == GameCmdId::GameGold ? GameLogGameGold : GameLogGamePoint;
  if (log_on)
    AddGameDataLog(GameDataLogText(row->nLogCode, {target->sMapName.view(), IntToStr(target->nCurrX),
                                                   IntToStr(target->nCurrY), target->sCharName.view(),
                                                   row->Slot == GameCmdId::GameGold ? Config.sGameGold : Config.sGamePoint,
                                                   IntToStr(n), control, p.sCharName.view()}));
  // Called for game points as well as game gold, after the new balance is stored.
  target->GameGoldChanged();
}

// An online target is paid at once, within his carrying limit. For a character not found in this
// world the whole amount goes to ChangeOfflineGold.
void CmdAddGold(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  int64_t amount = CommandNumber64(Call.Params[1]);
  if (name.empty() || amount <= 0) {
    p.SysMsg("命令格式: @"_gbk + std::string(Call.Cmd.sName.view()) + " 人物名称  金币数量"_gbk, mcRed, mtHint);
    return;
  }
  // Held to the int32 maximum first, because both ways below narrow the amount to an int32.
  amount = std::min<int64_t>(amount, std::numeric_limits<int32_t>::max());
  if (TPlayObject* target = FindPlayerQuietly(name)) {
    // The amount is lowered to the real rise below the carrying limit.
    amount = std::clamp<int64_t>(int64_t{target->nGoldMax} - target->nGold, 0, amount);
    // With a limit of 5000, 4800 carried and 500 asked, the room is 200, so 200 is added and the
    // messages and log show 200. A player already at or over the limit gets 0 and loses nothing.
    target->nGold += static_cast<int32_t>(amount);
    TellGoldChanged(p, *target, name, amount, true);
    return;
  }
  // This message is due only when ChangeOfflineGold returned false; otherwise it has spoken
  // already.
  if (!ChangeOfflineGold(p, name, static_cast<int32_t>(amount), " 现在不在线，等其上线时金币将自动增加"_gbk))
    p.SysMsg(CommandText(kOffline, {TextArg(name)}), mcRed, mtHint);
}

// The balance raised is nGameGold, the field the GameGold control command changes, not nGamePoint.
// The player must be online, since nothing is queued for later.
void CmdAddGamePoint(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  const int64_t amount = CommandNumber64(Call.Params[1]);
  if (name.empty() || amount <= 0) {
    p.SysMsg("命令格式: @"_gbk + std::string(Call.Cmd.sName.view()) + " 人物名称  金币数量"_gbk, mcRed, mtHint);
    return;
  }
  TPlayObject* target = FindOnlineTarget(p, name);
  if (!target) return;
  // Held to the cap; a balance above it already is not lowered by an addition.
  const int64_t old = target->nGameGold;
  // From 1999900 an addition of 500 stops at 2000000 and is reported as 100. From 3000000 the
  // outer max keeps 3000000 and reports 0.
  const int64_t now = std::max(old, std::min<int64_t>(old + amount, kAddGamePointCap));
  target->nGameGold = static_cast<int32_t>(now);
  const std::string risen = IntToStr(now - old);
  target->GoldChanged();
  p.SysMsg(name + "的游戏点已增加"_gbk + risen + ".", mcGreen, mtHint);
  target->SysMsg("游戏点已增加"_gbk + risen + ".", mcGreen, mtHint);
}

// Takes from nGameGold, as CmdAddGamePoint adds to it. A missing name or an amount of zero or less
// ends without an answer, where that command shows its usage.
void CmdDelGamePoint(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  const int64_t amount = CommandNumber64(Call.Params[1]);
  if (name.empty() || amount <= 0) return;
  TPlayObject* target = FindOnlineTarget(p, name);
  if (!target) return;
  // Takes no more than there is: of a balance of 30, a request for 50 removes 30 and reports 30. A
  // balance below zero counts as 0 here, so it is left as it is.
  const int64_t taken = std::min<int64_t>(amount, std::max(0, target->nGameGold));
  target->nGameGold = static_cast<int32_t>(target->nGameGold - taken);
  target->GoldChanged();
  p.SysMsg(name + "的游戏点已减少"_gbk + IntToStr(taken) + ".", mcGreen, mtHint);
  target->SysMsg("游戏点已减少"_gbk + IntToStr(taken) + ".", mcGreen, mtHint);
}

// A number above zero sets the target's points; without one, or with zero or less, the command
// only shows his free and spent points.
void CmdBonusPoint(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  TPlayObject* target = CommandTarget(Call, "人物名称 属性点数(不输入为查看点数)"_gbk);
  if (!target) return;
  const int32_t points = CommandNumber(Call.Params[1]);
  if (points > 0) {
    // The number replaces the unspent points and is not added to them; what is already spent in
    // BonusAbil stays.
    target->nBonusPoint = points;
    target->SendMsg(&p, RM_ADJUST_BONUS, 0, 0, 0, 0, "");
    return;
  }
  // The order of the entries is fixed by the labels below: 0 to 4 are DC, MC, SC, AC and MAC, 5
  // and 6 are HP and MP, 7 is HIT and 8 is SPEED. The array must hold at least these nine.
  const uint16_t* b = target->BonusAbil;
  std::string counts = "未分配点数:"_gbk + IntToStr(target->nBonusPoint) + " 已分配点数:(DC:"_gbk + IntToStr(b[0]) +
                       " MC:" + IntToStr(b[1]) + " SC:" + IntToStr(b[2]) + " AC:" + IntToStr(b[3]) +
                       " MAC:" + IntToStr(b[4]) + " HP:" + IntToStr(b[5]) + " MP:" + IntToStr(b[6]) +
                       " HIT:" + IntToStr(b[7]) + " SPEED:" + IntToStr(b[8]) + ")";
  p.SysMsg(name + "的属性点数为:"_gbk + counts, mcRed, mtHint);
}

// Clears both the spent and the unspent points. The spent ones are not handed back as free points,
// so the player ends with 0 of either.
void CmdDelBonusPoint(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  TPlayObject* target = CommandTarget(Call, "人物名称"_gbk);
  if (!target) return;
  std::fill(std::begin(target->BonusAbil), std::end(target->BonusAbil), uint16_t{0});
  target->nBonusPoint = 0;
  target->SendMsg(target, RM_ADJUST_BONUS, 0, 0, 0, 0, "");
  // Runs after both clearings, so it works from the emptied points.
  target->ApplyLevel();
  target->SysMsg("分配点数已清除！！！"_gbk, mcRed, mtHint);
  p.SysMsg(name + " 的分配点数已清除."_gbk, mcGreen, mtHint);
}
