// Character commands: the level, experience and rebirth level, the job and gender, magics
// trained and their levels, the quest flags cleared, and the issuer pushed back.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "actors/actor_messages.h"
#include "actors/user_magic.h"
#include "actors/world_port.h"
#include "commands/admin_commands.h"
#include "commands/command_handlers.h"
#include "data/game_data.h"
#include "data/magic.h"
#include "platform/gbk.h"
#include "platform/random.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

namespace {

// Handles commands that overwrite a character's level, experience, job, gender, magics or quest
// flags from text parameters. CmdLevel and CmdBackStep act on the issuer, the others on a named
// character. The usual path is to check the parameters, find the target, write the field directly,
// call the method that refreshes whatever depends on it, and report to the issuer. Numbers are
// parsed as 64-bit and clamped or range-checked before they are narrowed to the field's type, so
// an oversized argument cannot wrap into a small one.
constexpr int64_t kLastLevel = 65535;
// Caps the range from which CmdBackStep draws a direction, not the distance pushed, which has its
// own limit there.
constexpr int kLongestBackstep = 8;

// The main-log line of a level or experience change, under ShowMakeItemMsg.
void log_change(std::string_view sTag, const TPlayObject& Issuer, std::string_view sTarget, int64_t nOld,
                int64_t nNew) {
  if (!Config.boShowMakeItemMsg) return;
  MainOutMessage(std::string(sTag) + std::string(Issuer.sCharName.view()) + "(" + std::string(sTarget) + " " +
                 IntToStr(nOld) + " -> " + IntToStr(nNew) + ")");
}

// Finds a learned magic by its name, case-blind, and returns the first match or null. Null entries
// and entries without MagicInfo are skipped. The pointer still belongs to the player's list.
TUserMagic* magic_named(TPlayObject& p, std::string_view sMagic) {
  for (int i = 0; i < p.MagicList.Count(); ++i) {
    TUserMagic* m = p.MagicList[i];
    if (m && m->MagicInfo && same_text(m->MagicInfo->MagName.view(), sMagic)) return m;
  }
  return nullptr;
}

}  // namespace

void CmdLevel(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (!Call.Params[0].empty() && Call.Params[0][0] == '?') {
    SendCommandUsage(p, Call.Cmd.sName.view(), "");
    return;
  }
  const int32_t old = p.Ability.Level;
  // Clamping comes before the cast: 70000 is stored as 65535, where a bare cast to uint16_t would
  // give 4464. Zero is allowed here, while CmdAdjustLevel stops at 1.
  p.Ability.Level = static_cast<uint16_t>(std::clamp<int64_t>(CommandNumber64(Call.Params[0], 1), 0, kLastLevel));
  // ApplyLevel takes no argument, so the new level has to be stored before the call.
  p.ApplyLevel();
  if (Config.boShowMakeItemMsg)
    MainOutMessage(CommandText("[等级调整] %s (%d -> %d)"_gbk,
                               {TextArg(p.sCharName.view()), TextArg(old), TextArg(int32_t{p.Ability.Level})}));
}

void CmdAdjustLevel(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  TPlayObject* target = CommandTarget(Call, "人物名称 等级"_gbk);
  if (!target) return;
  const int32_t old = target->Ability.Level;
  // The lower bound is 1, so an argument of 0 or -5 stores level 1.
  target->Ability.Level =
      static_cast<uint16_t>(std::clamp<int64_t>(CommandNumber64(Call.Params[1], 1), 1, kLastLevel));
  target->ApplyLevel();
  p.SysMsg(name + " 等级调整完成。"_gbk, mcGreen, mtHint);
  log_change("[等级调整] "_gbk, p, name, old, target->Ability.Level);
}

void CmdAdjustExp(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  TPlayObject* target = CommandTarget(Call, "人物名称 经验值"_gbk);
  if (!target) return;
  // Held in 64 bits because an unsigned 32-bit count can exceed what int32_t holds; log_change
  // takes 64-bit values as well.
  const int64_t old = target->Ability.Exp;
  // The experience is an unsigned 32-bit count.
  target->Ability.Exp = static_cast<uint32_t>(
      std::clamp<int64_t>(CommandNumber64(Call.Params[1]), 0, std::numeric_limits<uint32_t>::max()));
  target->ApplyLevel();
  p.SysMsg(name + " 经验调整完成。"_gbk, mcGreen, mtHint);
  log_change("[经验调整] "_gbk, p, name, old, target->Ability.Exp);
}

// Sets the rebirth level or only shows it. The closing message reads the field back, so it reports
// the level in force whether or not a new one was written.
void CmdReNewLevel(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  if (WantsCommandUsage(Call)) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "人物名称 点数(为空则查看)"_gbk);
    return;
  }
  WorldPort* world = world_port();
  // A missing world, an unknown name and an object that is not a TPlayObject all end as null and
  // share one reply.
  auto* target = world ? dynamic_cast<TPlayObject*>(world->FindPlayer(name)) : nullptr;
  if (!target) {
    p.SysMsg(name + " 没在线上！！！"_gbk, mcRed, mtHint);
    return;
  }
  // The fallback of -1 lies outside the accepted range, so a call without a number changes
  // nothing.
  const int64_t level = CommandNumber64(Call.Params[1], -1);
  // An out-of-range number is ignored rather than clamped: 300 leaves the level as it was. The
  // bounds are those of the uint8_t cast below.
  if (level >= 0 && level <= 255) {
    target->btReLevel = static_cast<uint8_t>(level);
    target->RefShowName();
  }
  p.SysMsg(name + " 的转生等级为 "_gbk + IntToStr(target->btReLevel), mcGreen, mtHint);
}

void CmdChangeJob(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  const std::string& job = Call.Params[1];
  if (name.empty() || job.empty()) {
    SendCommandUsage(p, Call.Cmd.sName.view(), " 人物名称 职业类型(Warr Wizard Taos)"_gbk);
    return;
  }
  TPlayObject* target = FindOnlineTarget(p, name);
  if (!target) return;
  // Job words are compared case-blind, so "WIZARD" stores 1 just as "Wizard" does.
  if (same_text(job, "Warr")) target->btJob = 0;
  else if (same_text(job, "Wizard")) target->btJob = 1;
  else if (same_text(job, "Taos")) target->btJob = 2;
  target->ApplyLevel();
  target->SysMsg("职业更改成功。"_gbk, mcGreen, mtHint);
  p.SysMsg(CommandText("%s 的职业更改成功。"_gbk, {TextArg(name)}), mcGreen, mtHint);
}

void CmdChangeGender(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  const std::string& word = Call.Params[1];
  // Stays -1 for an unknown word, which leads to the usage line below. The words are matched
  // exactly, so "man" is not accepted, unlike the case-blind job words.
  int gender = -1;
  if (word == "Man" || word == "男"_gbk || word == "0") gender = 0;
  else if (word == "WoMan" || word == "女"_gbk || word == "1") gender = 1;
  if (name.empty() || gender < 0) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "人物名称 性别(男、女)"_gbk);
    return;
  }
  WorldPort* world = world_port();
  auto* target = world ? dynamic_cast<TPlayObject*>(world->FindPlayer(name)) : nullptr;
  if (!target) {
    p.SysMsg(name + "没有在线！！！"_gbk, mcRed, mtHint);
    return;
  }
  // Tested before the write, so FeatureChanged runs only when the gender really changes.
  if (target->btGender == gender) {
    p.SysMsg(name + " 的性别未改变！！！"_gbk, mcRed, mtHint);
    return;
  }
  target->btGender = static_cast<uint8_t>(gender);
  target->FeatureChanged();
  p.SysMsg(name + " 的性别已改变。"_gbk, mcGreen, mtHint);
}

// Gives the target a magic it does not have yet; CmdTraining changes the level of one already
// learned. The checks all come before the allocation, so no early return has an entry to free.
void CmdTrainingSkill(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  const std::string& magic_name = Call.Params[1];
  const int64_t level = CommandNumber64(Call.Params[2]);
  // A level outside 0 to 3 is refused here: 4 brings up the usage line, whereas CmdTraining lowers
  // it to 3.
  if (WantsCommandUsage(Call) || magic_name.empty() || level < 0 || level > 3) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "人物名称  技能名称 修炼等级(0-3)"_gbk);
    return;
  }
  TPlayObject* target = FindOnlineTarget(p, name);
  if (!target) return;
  const TMagic* magic = GameData ? GameData->FindMagicByName(magic_name) : nullptr;
  if (!magic) {
    p.SysMsg(CommandText("%s 技能名称不正确！！！"_gbk, {TextArg(magic_name)}), mcRed, mtHint);
    return;
  }
  // Keeps a magic from being listed twice; the test goes by MagId, not by the typed name.
  if (target->HasMagic(magic->MagId)) {
    p.SysMsg(CommandText("%s 技能已修炼过了！！！"_gbk, {TextArg(magic_name)}), mcRed, mtHint);
    return;
  }
  auto* learned = new TUserMagic;
  // Points at the definition found in GameData instead of copying it, so that definition must
  // outlive the entry. magic_named reads the name through this pointer.
  learned->MagicInfo = magic;
  learned->wMagIdx = static_cast<uint16_t>(magic->MagId);
  learned->btLevel = static_cast<uint8_t>(level);
  learned->btKey = 0;
  learned->nTranPoint = 0;
  // The entry is filled in before it is listed and announced, and the list keeps the raw pointer
  // from here on. RecalcAbility comes last, when the new magic is already in the list.
  target->MagicList.Add(learned);
  target->NotifyMagicAdded(learned);
  target->RecalcAbility();
  p.SysMsg(CommandText("%s 的 %s 技能修炼成功！！！"_gbk, {TextArg(name), TextArg(magic_name)}), mcGreen, mtHint);
}

void CmdTraining(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  const std::string& magic_name = Call.Params[1];
  // Anything above 3 becomes 3, so 9 trains the magic to level 3.
  const int64_t level = std::min<int64_t>(CommandNumber64(Call.Params[2]), 3);
  if (name.empty() || magic_name.empty() || level <= 0) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "人物名称  技能名称 修炼等级(0-3)"_gbk);
    return;
  }
  TPlayObject* target = FindCommandTarget(p, name);
  if (!target) return;
  TUserMagic* magic = magic_named(*target, magic_name);
  // A magic the target has not learned ends the command without a reply.
  if (!magic) return;
  magic->btLevel = static_cast<uint8_t>(level);
  // Sent after the level is stored, because the message carries magic->btLevel. The training
  // points go along as they stand; changing the level does not reset them.
  target->SendMsg(target, RM_MAGIC_LVEXP, 0, magic->wMagIdx, magic->btLevel, magic->nTranPoint, "");
  target->SysMsg(CommandText("%s的修改炼等级为%d"_gbk, {TextArg(magic_name), TextArg(level)}), mcGreen, mtHint);
  p.SysMsg(CommandText("%s的技能%s修炼等级为%d"_gbk, {TextArg(name), TextArg(magic_name), TextArg(level)}), mcGreen,
           mtHint);
}

void CmdClearMission(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  if (name.empty()) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "人物名称)"_gbk);
    return;
  }
  // The empty check above guarantees a first character. A leading '?' is answered with a
  // description instead of being looked up as a name.
  if (name[0] == '?') {
    p.SysMsg("此命令用于清除人物的任务标志。"_gbk, mcBlue, mtHint);
    return;
  }
  TPlayObject* target = FindCommandTarget(p, name);
  if (!target) return;
  // sizeof covers all the flags only while QuestFlag is an array member; with a pointer it would
  // give the pointer's size.
  std::memset(target->QuestFlag, 0, sizeof target->QuestFlag);
  p.SysMsg(CommandText("%s的任务标志已经全部清零。"_gbk, {TextArg(name)}), mcGreen, mtHint);
}

void CmdBackStep(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  // A positive range draws a random direction, with 20 cut to 8 first. Zero or less pushes the
  // issuer opposite to the way they face: direction 6 gives (6 + 4) % 8 = 2.
  const int64_t range = std::min<int64_t>(CommandNumber64(Call.Params[0]), kLongestBackstep);
  const int64_t cells = CommandNumber64(Call.Params[1], 1);
  if (cells <= 0) return;
  // The push stops at the map's edge and at the first blocked cell, whatever the count.
  const uint8_t dir = range > 0 ? static_cast<uint8_t>(Random(static_cast<int32_t>(range)))
                                : static_cast<uint8_t>((p.btDirection + 4) % 8);
  // The 64-bit count is capped at the largest int before the cast, so a huge number cannot turn
  // negative.
  p.PushBack(dir, static_cast<int>(std::min<int64_t>(cells, std::numeric_limits<int>::max())));
}
