// The commands the dispatcher answers itself, and the handler pattern the handlers share.
#include "commands/command_handlers.h"

#include "actors/world_port.h"
#include "data/frm_db.h"
#include "guilds/guild.h"
#include "maps/map_manager.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/text_routines.h"

namespace {

// The one bound that SendCommandUsage and CmdSetFlag hand to gbk_cut_string, so a long word is cut
// alike in both usage lines.
constexpr size_t kWordLen = 25;  // a command word as the usage lines show it

}  // namespace

// Only the word is cut; the description goes out whole, so callers keep it short enough for one
// chat line.
void SendCommandUsage(TPlayObject& PlayObject, std::string_view sWord, std::string_view sDescription) {
  PlayObject.SysMsg("命令格式: @"_gbk + gbk_cut_string(sWord, kWordLen) + " " + std::string(sDescription), mcRed,
                    mtHint);
}

// A missing world, an unknown name and a found object that is no TPlayObject all end as a null
// target with the same red line, so a caller checks for null and adds no message of its own.
TPlayObject* FindCommandTarget(TPlayObject& PlayObject, std::string_view sName) {
  WorldPort* world = world_port();
  auto* target = world ? dynamic_cast<TPlayObject*>(world->FindPlayer(sName)) : nullptr;
  if (!target) PlayObject.SysMsg(std::string(sName) + "不在线，或在其它服务器上！！"_gbk, mcRed, mtHint);
  return target;
}

int32_t CommandNumber(std::string_view sParam, int32_t nDefault) { return StrToIntDefault(sParam, nDefault); }

// The empty test comes first, so the first character is read only when there is one. Just that
// character counts: "?" and "?abc" both ask for the usage.
bool WantsCommandUsage(const TCommandCall& Call) {
  return Call.Params[0].empty() || Call.Params[0][0] == '?';
}

// The tab is written once the line has text, so an empty field in the middle keeps its column:
// {"a", "", "b"} gives "a", two tabs, "b". An empty first field leaves no tab.
std::string GameLogLine(std::initializer_list<std::string_view> Fields) {
  std::string line;
  for (std::string_view field : Fields) {
    if (!line.empty()) line += '\t';
    line += field;
  }
  return line;
}

std::string CommandDateText(double dt) {
  // Sunday stands first, to match a weekday number that begins with 1 for Sunday.
  static const std::string* const kWeekdays[] = {&"星期日"_gbk, &"星期一"_gbk, &"星期二"_gbk, &"星期三"_gbk,
                                                 &"星期四"_gbk, &"星期五"_gbk, &"星期六"_gbk};
  const DateTimeParts t = DecodeDateTime(dt);
  const int weekday = DayOfWeek(dt);
  // The index is weekday - 1, folded into 0..6 even for a number below 1: 6 gives 5, Friday, and 0
  // gives -1, then 6. Month and day are not padded; the time parts have two digits.
  return IntToStr(t.year) + "年"_gbk + IntToStr(t.month) + "月"_gbk + IntToStr(t.day) + "日"_gbk + "," +
         *kWeekdays[((weekday - 1) % 7 + 7) % 7] + "," + TwoDigitText(t.hour) + ":" + TwoDigitText(t.minute) + ":" +
         TwoDigitText(t.second);
}

void CmdDate(TCommandCall& Call) {
  Call.PlayObject.SysMsg("当前日期时间: "_gbk + CommandDateText(Now()), mcBlue, mtHint);
}

// One handler serves nine rows of the command table, so it finds its flag by Call.Slot. A new
// switch needs an entry here as well as its row; a slot without an entry does nothing.
void CmdSwitch(TCommandCall& Call) {
  struct Switch {
    GameCmdId Slot;
    // A pointer to member, so one static table serves every player; it is bound to the caller's
    // object in the loop.
    uint8_t TPlayObject::*Flag;
    const std::string& sOff;
    const std::string& sOn;
    TMsgColor Color;
  };
  static const Switch kSwitches[] = {
      {GameCmdId::AllowMsg, &TPlayObject::boHearWhisper, "[禁止私聊]"_gbk, "[允许私聊]"_gbk, mcGreen},
      {GameCmdId::LetShout, &TPlayObject::boBanShout, "[禁止群聊]"_gbk, "[允许群聊]"_gbk, mcGreen},
      {GameCmdId::LetTrade, &TPlayObject::boAllowDeal, "[禁止交易]"_gbk, "[允许交易]"_gbk, mcGreen},
      {GameCmdId::BanGuildChat, &TPlayObject::boBanGuildChat, "[禁止行会聊天]"_gbk, "[允许行会聊天]"_gbk, mcGreen},
      {GameCmdId::LetGuild, &TPlayObject::boAllowGuild, "[禁止加入行会]"_gbk, "[允许加入行会]"_gbk, mcGreen},
      {GameCmdId::AllowGuildReCall, &TPlayObject::boAllowGuildReCall, "[禁止行会合一]"_gbk, "[允许行会合一]"_gbk,
       mcGreen},
      {GameCmdId::AllowDearRecall, &TPlayObject::boCanDearRecall, "禁止夫妻传送！！！"_gbk, "允许夫妻传送！！！"_gbk,
       mcBlue},
      {GameCmdId::AllowMasterRecall, &TPlayObject::boCanMasterRecall, "禁止师徒传送！！！"_gbk,
       "允许师徒传送！！！"_gbk, mcBlue},
      {GameCmdId::AllowRebirth, &TPlayObject::boAllowReAlive, "[禁止复活]"_gbk, "[允许复活]"_gbk, mcGreen},
  };
  for (const Switch& sw : kSwitches) {
    if (sw.Slot != Call.Slot) continue;
    uint8_t& flag = Call.PlayObject.*sw.Flag;
    const bool was_on = flag != 0;
    // Any non-zero value counts as on and is stored back as 0 or 1. The text follows the new
    // value, so boBanShout at 1 says that shouting is allowed.
    flag = was_on ? 0 : 1;
    Call.PlayObject.SysMsg(was_on ? sw.sOff : sw.sOn, sw.Color, mtHint);
    return;
  }
}

void CmdAuthAlly(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  // This must precede the use of MyGuild, which is dereferenced without a test of its own. The
  // flag belongs to the guild, not to the chief.
  if (!p.IsGuildChief()) return;
  uint8_t& allowed = p.MyGuild->boAllyAllowed;
  const bool was_on = allowed != 0;
  allowed = was_on ? 0 : 1;
  p.SysMsg(was_on ? "[禁止行会联盟]"_gbk : "[允许行会联盟]"_gbk, mcGreen, mtHint);
}

void CmdGuildAlly(TCommandCall& Call) {
  if (Call.PlayObject.IsGuildChief()) Call.PlayObject.ClientGuildAlly();
}

void CmdGuildBreakAlly(TCommandCall& Call) {
  if (Call.PlayObject.IsGuildChief()) Call.PlayObject.ClientGuildBreakAlly(Call.Params[0]);
}

void CmdReloadTable(TCommandCall& Call) {
  struct Reload {
    GameCmdId Slot;
    // A plain function pointer, so the loaders below may capture nothing. A negative result means
    // failure; -3 stands for a missing FrmDB.
    int (*Load)();
    const std::string& sDone;
    const std::string& sFailed;
  };
  static const Reload kReloads[] = {
      {GameCmdId::ReloadItemDB, [] { return FrmDB ? FrmDB->LoadItemsDB() : -3; }, "物品数据库重新加载完成。"_gbk,
       "物品数据库加载失败！！！Code: "_gbk},
      {GameCmdId::ReloadMagicDB, [] { return FrmDB ? FrmDB->LoadMagicDB() : -3; }, "魔法数据库重新加载完成。"_gbk,
       "加载技能数据库失败！！！Code: "_gbk},
      {GameCmdId::ReloadMonsterDB, [] { return FrmDB ? FrmDB->LoadMonsterDB() : -3; }, "怪物数据库重新加载完成。"_gbk,
       "加载怪物数据库失败！！！Code: "_gbk},
      {GameCmdId::ReLoadMinMap,
       [] {
         // The list keeps what it had when the file cannot be read; the loader logs why.
         if (MapManager) {
           MapManager->LoadMiniMap();
           // Linking follows loading, so that the maps are linked from the list just read.
           MapManager->LinkMiniMaps();
         }
         return 1;
       },
       "小地图配置重新加载完成。"_gbk, ""},
  };
  for (const Reload& reload : kReloads) {
    if (reload.Slot != Call.Slot) continue;
    // A failed load leaves the running world with the table it had, and says so.
    const int code = reload.Load();
    if (code < 0) Call.PlayObject.SysMsg(reload.sFailed + IntToStr(code), mcRed, mtHint);
    else Call.PlayObject.SysMsg(reload.sDone, mcGreen, mtHint);
    return;
  }
}

// Sets the flag where CmdSwitch would flip it: typing the word twice leaves it on.
void CmdRemoteMsg(TCommandCall& Call) {
  Call.PlayObject.boRemoteMsg = 1;
  Call.PlayObject.SysMsg("允许接受消息。"_gbk, mcGreen, mtHint);
}

void CmdSetFlag(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  WorldPort* world = world_port();
  auto* target = name.empty() || !world ? nullptr : dynamic_cast<TPlayObject*>(world->FindPlayer(name));
  // An empty name, a missing world and a player not found all get the usage line here, not the
  // offline line of FindCommandTarget.
  if (!target) {
    p.SysMsg("@" + gbk_cut_string(Call.Cmd.sName.view(), kWordLen) + " 人物名称 标志号 数字(0 - 1)"_gbk, mcRed, mtHint);
    return;
  }
  const int32_t flag = CommandNumber(Call.Params[1]);
  // Only 1 sets the flag; a missing third word, 0 or 2 clears it.
  target->SetQuestFlagStatus(flag, CommandNumber(Call.Params[2]) == 1);
  // Read back from the target, so the reply shows the state it really holds: "Bob 12 1" answers
  // "Bob: [12] = ON" once flag 12 is set.
  const bool on = target->GetQuestFlagStatus(flag) == 1;
  p.SysMsg(name + ": [" + IntToStr(flag) + (on ? "] = ON" : "] = OFF"), mcGreen, mtHint);
}

void CmdTestServerConfig(TCommandCall& Call) { Call.PlayObject.CmdTestServerConfig(); }
