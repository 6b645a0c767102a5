// The actions on the player's own values: level, experience, PK points, credit points, the two
// currencies, membership, HP and MP, bonus points, job, looks, rights and rates, renewals, the
// rank-level pattern, the storage password, the death and EXEACTION. Each changes by the change
// operator of script_operands.h; unusable parameters write the action error line and change
// nothing.
#include <algorithm>
#include <limits>
#include <string>

#include "actors/actor_messages.h"
#include "data/game_data.h"
#include "npc/norm_npc.h"
#include "npc/script_builtins.h"
#include "npc/script_operands.h"
#include "npc/script_run.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/dynamic_var.h"
#include "shared/logs.h"
#include "shared/message_texts.h"
#include "shared/text_format.h"
#include "shared/text_routines.h"

namespace {

using A = TQuestActionInfo;

// The limits are 64-bit so that sums are formed and clamped before they are narrowed to the
// field's own type.
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kExpMax = std::numeric_limits<uint32_t>::max();
constexpr int64_t kWordMax = 65535;
constexpr int64_t kTopLevel = 65535;
constexpr int32_t kBonusPointMax = 10000;
// An allotted bonus word stays where the client's own adjustments keep it.
constexpr int64_t kBonusWordMax = 32767;
constexpr int kBonusWordsUsable = 9;

// The value as a system line (colour 1, kind 1), when the setting lets actions tell it.
void tell(TPlayObject& p, std::string_view text) {
  if (Config.boShowScriptActionMsg) p.SysMsg(text, mcGreen, mtHint);
}

void tell_format(TPlayObject& p, std::string_view pattern, std::initializer_list<TextArg> args) {
  tell(p, FormatConfigText(pattern, std::span<const TextArg>(args.begin(), args.size())));
}

// The change operator of P1 and the operand P2 as nv; nullopt (the error written) for a bad
// operand.
struct Change {
  TScriptChange Kind;
  int64_t nOperand;
};
std::optional<Change> change_of(TScriptRun& run, A& info) {
  // A variable may supply a negative operand, so each caller decides what that means for its
  // value. An operator text that selects no change is not an error here: it comes back as None
  // with a usable operand, and the caller chooses whether to ignore it, report it or just show the
  // value.
  const auto operand = ScriptNumberOrVar(run, info, 1);
  if (!operand) {
    ScriptActionFailed(run, info);
    return std::nullopt;
  }
  return Change{ScriptChangeOf(info.sParam1), *operand};
}
// "=" with a negative value (from a variable) leaves a value that cannot be negative.
bool refused(const Change& c) { return c.Kind == TScriptChange::Set && c.nOperand < 0; }

void change_level(TScriptRun& run, A& info) {
  const auto c = change_of(run, info);
  if (!c) return;
  TPlayObject& p = run.Player;
  if (c->Kind == TScriptChange::None) return;
  // ScriptChanged does not bound "=", so the range is tested here; without it 70000 would be cut
  // to 4464 by the 16-bit cast. "=" refuses level 0, while "-" can still bring the level down to
  // it.
  if (c->Kind == TScriptChange::Set && (c->nOperand < 1 || c->nOperand > kTopLevel)) return;
  p.Ability.Level = static_cast<uint16_t>(ScriptChanged(c->Kind, p.Ability.Level, c->nOperand, 0, kTopLevel));
  // Runs only once the new level is stored, as in the other routines here that change the level.
  p.ApplyLevel();
}

void change_exp(TScriptRun& run, A& info) {
  const auto c = change_of(run, info);
  if (!c || refused(*c)) return;
  TPlayObject& p = run.Player;
  // Kept so that the message can carry the experience really gained, not the operand. With
  // 4294967290 before and "+" 100, the cap leaves a gain of 5. The gain is never larger than the
  // operand, so it fits the message's 32-bit number.
  const int64_t before = p.Ability.Exp;
  p.Ability.Exp = static_cast<uint32_t>(ScriptChanged(c->Kind, before, c->nOperand, 0, kExpMax));
  if (c->Kind == TScriptChange::Add)
    p.SendMsg(&p, RM_WINEXP, 0, static_cast<int32_t>(p.Ability.Exp - before), 0, 0, "");
}

void change_pk_point(TScriptRun& run, A& info) {
  const auto c = change_of(run, info);
  if (!c || refused(*c)) return;
  TPlayObject& p = run.Player;
  // Taken before the points change, so that the name colour is refreshed only when the change
  // moves the player to another PK level.
  const int32_t level = p.PKLevel();
  p.nPkPoint = static_cast<int32_t>(ScriptChanged(c->Kind, p.nPkPoint, c->nOperand, 0, kInt32Max));
  if (p.PKLevel() != level) p.RefNameColor();
}

// The credit points are a byte: "+" and "-" take the operand's low byte.
void credit_point(TScriptRun& run, A& info) {
  const auto c = change_of(run, info);
  if (!c || refused(*c)) return;
  TPlayObject& p = run.Player;
  // An operand of 300 counts as 44 for "+" and "-", and a variable holding -1 counts as 255. "="
  // uses the whole operand and stops at 255, so "=" 300 gives 255. An unknown operator writes the
  // error line here, where change_level and change_exp leave it without one.
  const int64_t low = c->nOperand & 0xFF;
  switch (c->Kind) {
    case TScriptChange::Add: p.btRenownPoints = static_cast<uint8_t>(std::min<int64_t>(255, p.btRenownPoints + low)); break;
    case TScriptChange::Sub: p.btRenownPoints = static_cast<uint8_t>(std::max<int64_t>(0, p.btRenownPoints - low)); break;
    case TScriptChange::Set: p.btRenownPoints = static_cast<uint8_t>(std::min<int64_t>(255, c->nOperand)); break;
    case TScriptChange::None: ScriptActionFailed(run, info); break;
  }
}

// GAMEGOLD and GAMEPOINT: summed in 64 bits, within 0 and the largest 32-bit value.
void change_currency(TScriptRun& run, A& info, int32_t TPlayObject::*Field, bool boLogged, int nCode,
                     const std::string& sName) {
  const auto c = change_of(run, info);
  if (!c || refused(*c)) return;
  TPlayObject& p = run.Player;
  // Compared at the end, so that GameGoldChanged runs only when the amount really moved; "+" at
  // the maximum or "-" at 0 does not call it.
  const int32_t before = p.*Field;
  p.*Field = static_cast<int32_t>(ScriptChanged(c->Kind, before, c->nOperand, 0, kInt32Max));
  if (boLogged) {
    // refused has ruled out a negative "=", so the operand and the stored amount are then equal.
    // The log therefore carries the balance after the action, not the amount added or taken. It is
    // written even when the balance did not move, and an empty operator text gives an empty field,
    // since substr(0, 1) is allowed on it.
    const int64_t logged = c->Kind == TScriptChange::Set ? c->nOperand : p.*Field;
    const std::string x = std::to_string(p.nCurrX), y = std::to_string(p.nCurrY), value = std::to_string(logged);
    AddGameDataLog(GameDataLogText(nCode, {p.sMapName.view(), x, y, p.sCharName.view(), sName, value,
                                           std::string_view(info.sParam1).substr(0, 1), run.Npc.sCharName.view()}));
  }
  if (p.*Field != before) p.GameGoldChanged();
}
void game_gold(TScriptRun& run, A& info) {
  change_currency(run, info, &TPlayObject::nGameGold, GameLogGameGold, 111, Config.sGameGold);
}
void game_point(TScriptRun& run, A& info) {
  change_currency(run, info, &TPlayObject::nGamePoint, GameLogGamePoint, 112, Config.sGamePoint);
}

void change_member(TScriptRun& run, A& info, int32_t TPlayObject::*Field, std::string_view sPattern) {
  const auto c = change_of(run, info);
  if (!c) return;
  TPlayObject& p = run.Player;
  // The bounds hold for "+" and "-" only; "=" stores the operand as it stands. An operator that
  // selects no change leaves the value, and the line below still tells it, so such an action works
  // as a query.
  p.*Field = static_cast<int32_t>(ScriptChanged(c->Kind, p.*Field, c->nOperand, 0, kWordMax));
  tell_format(p, sPattern, {p.*Field});
}
void member_type(TScriptRun& run, A& info) { change_member(run, info, &TPlayObject::nMemberType, "当前会员类型为:%d"_gbk); }
void member_level(TScriptRun& run, A& info) {
  change_member(run, info, &TPlayObject::nMemberLevel, "当前会员等级为:%d"_gbk);
}

// HP and MP: "+" stops at the maximum, "=" at the largest 16-bit value.
void change_points(TScriptRun& run, A& info, uint16_t TAbility::*Field, uint16_t TAbility::*Max,
                   std::string_view sPattern) {
  const auto c = change_of(run, info);
  if (!c) return;
  TPlayObject& p = run.Player;
  // Only "+" is held to the maximum. With HP 500 and a maximum of 300, "+" 10 gives 300 but "-" 10
  // gives 490, because a subtraction is bounded by the 16-bit limit alone.
  const int64_t max = c->Kind == TScriptChange::Add ? int64_t{p.WAbility.*Max} : kWordMax;
  const int64_t value = ScriptChanged(c->Kind, p.WAbility.*Field, c->nOperand, 0, std::max<int64_t>(max, 0));
  // This second clamp is for "=", which ScriptChanged returns unbounded: a variable holding -5
  // gives 0 and an operand of 70000 gives 65535 instead of wrapping in the cast.
  p.WAbility.*Field = static_cast<uint16_t>(std::clamp<int64_t>(value, 0, kWordMax));
  tell_format(p, sPattern, {p.WAbility.*Field});
}
void human_hp(TScriptRun& run, A& info) { change_points(run, info, &TAbility::HP, &TAbility::MaxHP, "当前HP值为:%d"_gbk); }
void human_mp(TScriptRun& run, A& info) { change_points(run, info, &TAbility::MP, &TAbility::MaxMP, "当前MP值为:%d"_gbk); }

void bonus_point(TScriptRun& run, A& info) {
  const auto c = change_of(run, info);
  if (!c) return;
  // Tested before the operator is looked at, so an operand outside 0 to 10000 writes the error
  // line even when the operator would change nothing.
  if (c->nOperand < 0 || c->nOperand > kBonusPointMax) return ScriptActionFailed(run, info);
  TPlayObject& p = run.Player;
  switch (c->Kind) {
    case TScriptChange::Add:
    case TScriptChange::Sub:
      p.nBonusPoint = static_cast<int32_t>(ScriptChanged(c->Kind, p.nBonusPoint, c->nOperand, 0, kInt32Max));
      break;
    case TScriptChange::Set:
      // "=" starts the allotment afresh: the words are emptied and are not added to the free
      // points. With 20 points allotted and 10 free, "=" 100 leaves 100 free and none allotted.
      // ApplyLevel comes after the words are cleared, so it works on the empty allotment.
      std::fill(std::begin(p.BonusAbil), std::end(p.BonusAbil), uint16_t{0});
      p.ApplyLevel();
      p.nBonusPoint = static_cast<int32_t>(c->nOperand);
      break;
    // Returns rather than breaks, so that no adjust message goes out when nothing changed.
    case TScriptChange::None: return;
  }
  p.SendMsg(&p, RM_ADJUST_BONUS, 0, 0, 0, 0, "");
}

// --- Other player values ---

void change_job(TScriptRun& run, A& info) {
  // Stays -1 when P1 matches none of the three words, which leads to the error line.
  int job = -1;
  if (SameTextPrefix(info.sParam1, "WARRIOR", 3)) job = 0;
  if (SameTextPrefix(info.sParam1, "WIZARD", 3)) job = 1;
  if (SameTextPrefix(info.sParam1, "TAOIST", 3)) job = 2;
  if (job < 0) return ScriptActionFailed(run, info);
  // Naming the job the player already has is no error, but it skips ApplyLevel.
  if (run.Player.btJob == job) return;
  run.Player.btJob = static_cast<uint8_t>(job);
  run.Player.ApplyLevel();
}

void change_gender(TScriptRun& run, A& info) {
  const int32_t gender = ScriptNumber(info.sParam1, -1);
  // The default -1 makes an empty or non-numeric P1 fail here, so neither is taken for gender 0.
  if (gender != 0 && gender != 1) return ScriptActionFailed(run, info);
  run.Player.btGender = static_cast<uint8_t>(gender);
  run.Player.FeatureChanged();
}

void hair_style(TScriptRun& run, A& info) {
  const int32_t hair = ScriptNumber(info.sParam1, -1);
  if (hair < 0) return ScriptActionFailed(run, info);
  run.Player.btHair = static_cast<uint8_t>(hair);
  run.Player.FeatureChanged();
}

void change_name_color(TScriptRun& run, A& info) {
  const int32_t colour = ScriptVarOrNumber(run, info, 0);
  // The range is that of the byte the colour is stored in, so the cast below cannot change the
  // number.
  if (colour < 0 || colour > 255) return ScriptActionFailed(run, info);
  run.Player.btNameColor = static_cast<uint8_t>(colour);
  run.Player.RefNameColor();
}

void change_permission(TScriptRun& run, A& info) {
  const int32_t level = ScriptNumber(info.sParam1, -1);
  if (level < 0 || level > 10) return ScriptActionFailed(run, info);
  run.Player.btPermission = static_cast<uint8_t>(level);
  tell_format(run.Player, "当前权限等级为:%d"_gbk, {level});
}

// KILLMONEXPRATE and POWERRATE: a rate in percent for some seconds (the turn counts them down).
void timed_rate(TScriptRun& run, A& info, int32_t TPlayObject::*Rate, int32_t TPlayObject::*Seconds,
                std::string_view sPattern) {
  const int32_t rate = ScriptNumber(info.sParam1, -1);
  const int32_t seconds = ScriptNumber(info.sParam2, -1);
  // Both numbers are tested before either is stored, so a bad duration does not leave a new rate
  // running on the old time. A new call replaces the rate and time still running; it does not add
  // to them.
  if (rate < 0 || seconds < 0) return ScriptActionFailed(run, info);
  run.Player.*Rate = rate;
  run.Player.*Seconds = seconds;
  // The rate is kept in percent and told as a factor: 150 is shown as 1.5.
  tell_format(run.Player, sPattern, {rate / 100.0, seconds});
}
void kill_mon_exp_rate(TScriptRun& run, A& info) {
  timed_rate(run, info, &TPlayObject::nKillMonExpRate, &TPlayObject::nKillMonExpRateTime, "经验倍数:%g 时长%d秒"_gbk);
}
void power_rate(TScriptRun& run, A& info) {
  timed_rate(run, info, &TPlayObject::nPowerRate, &TPlayObject::nPowerRateTime, "攻击力倍数:%g 时长%d秒"_gbk);
}

void renew_level(TScriptRun& run, A& info) {
  const auto renewals = ScriptNumberOrVar(run, info, 0);
  const auto level = ScriptNumberOrVar(run, info, 1);
  const auto bonus = ScriptNumberOrVar(run, info, 2);
  // Variables can hold negative numbers, so having a value is not enough. All three are tested
  // before anything is written.
  if (!renewals || !level || !bonus || *renewals < 0 || *level < 0 || *bonus < 0) return ScriptActionFailed(run, info);
  TPlayObject& p = run.Player;
  // The count is a byte, and a sum beyond it drops the whole action, level and bonus included,
  // without an error line. From 250, 5 renewals pass and give 255; 6 are dropped.
  if (int64_t{p.btReLevel} + *renewals >= 256) return;
  p.btReLevel = static_cast<uint8_t>(p.btReLevel + *renewals);
  // A P2 of 0 keeps the present level, so points and renewals can be given without a new level.
  if (*level > 0) p.Ability.Level = static_cast<uint16_t>(std::min<int64_t>(*level, kTopLevel));
  if (Config.boReNewLevelClearExp) p.Ability.Exp = 0;
  p.nBonusPoint = static_cast<int32_t>(std::min<int64_t>(kInt32Max, int64_t{p.nBonusPoint} + *bonus));
  p.SendMsg(&p, RM_ADJUST_BONUS, 0, 0, 0, 0, "");
  p.ApplyLevel();
  p.RefShowName();
}

void rest_renew_level(TScriptRun& run, A&) {
  run.Player.btReLevel = 0;
  run.Player.ApplyLevel();
}

void rest_bonus_point(TScriptRun& run, A&) {
  TPlayObject& p = run.Player;
  // Gathers the free points and all allotted words in 64 bits, so the sum cannot overflow before
  // it is capped. With 20 free and words of 5 and 3, the player ends with 28 free.
  int64_t free = p.nBonusPoint;
  for (uint16_t& word : p.BonusAbil) {
    free += word;
    word = 0;
  }
  p.nBonusPoint = static_cast<int32_t>(std::min(free, kInt32Max));
  p.SendMsg(&p, RM_ADJUST_BONUS, 0, 0, 0, 0, "");
  // Must follow the loop, so that it works on the emptied words.
  p.ApplyLevel();
  p.SysMsg("分配点数已复位！！！"_gbk, mcRed, mtHint);
}

// Word P1 (1 to 9) by the amount P3; each word stays between 0 and its maximum.
void use_bonus_point(TScriptRun& run, A& info) {
  const int32_t word = ScriptNumber(info.sParam1, -1);
  const int32_t amount = ScriptNumber(info.sParam3, -1);
  if (word < 0 || amount < 0) return ScriptActionFailed(run, info);
  TPlayObject& p = run.Player;
  // P1 counts from 1 and the array from 0, so 1 selects BonusAbil[0]. A number outside 1 to 9 that
  // is not negative changes no word and writes no error, but the abilities are still recalculated
  // and sent.
  if (word >= 1 && word <= kBonusWordsUsable) {
    uint16_t& entry = p.BonusAbil[word - 1];
    // The outer clamp is needed for "=", which ScriptChanged does not bound: an amount of 40000 is
    // stored as 32767. An operator that selects no change keeps the word.
    entry = static_cast<uint16_t>(
        std::clamp<int64_t>(ScriptChanged(ScriptChangeOf(info.sParam2), entry, amount, 0, kBonusWordMax), 0, kBonusWordMax));
  }
  p.RecalcAndSendAbilities();
}

// The pattern P1 (or the text variable it names); with P2, the text of the named variable P2 of
// scope P1.
void set_rank_level_name(TScriptRun& run, A& info) {
  if (info.sParam1.empty()) return ScriptActionFailed(run, info);
  std::string pattern;
  if (info.sParam2.empty()) {
    pattern = ScriptTextOrVar(run, info, 0);
  } else {
    // The scope is tested before the lookup, so that the error line can tell a wrong scope word
    // from a variable missing in a valid scope.
    if (!IsVarScopeWord(info.sParam1)) return ScriptActionFailed(run, info, BadScopeDetail(info.sParam1));
    const TDynamicVar* var = FindNamedVar(run.Npc.GetNamedVarList(&run.Player, info.sParam1, nullptr), info.sParam2);
    if (!var) return ScriptActionFailed(run, info, MissingVarDetail(info.sParam2, info.sParam1));
    pattern = var->btKind == 2 ? var->sValue : info.sParam1;
  }
  // The configured wording steps in before the "%s" test, so it gets the placeholder too if it has
  // none.
  if (pattern.empty()) pattern = StringIniTexts.sRankLevelName.wording();
  // A pattern without a placeholder is put after one: Hero becomes %s\Hero. A pattern that already
  // has "%s" is kept as written.
  if (pattern.find("%s") == std::string::npos) pattern = "%s\\" + pattern;
  run.Player.sRankLevelFormat = pattern;
  run.Player.RefShowName();
}

void clear_password(TScriptRun& run, A&) {
  run.Player.sBankPassword = "";
  // Goes with the emptied password; otherwise the storage would stay marked as locked with no
  // password set.
  run.Player.boStorageLocked = 0;
}

void set_script_flag(TScriptRun& run, A& info) {
  const int32_t which = ScriptNumber(info.sParam1, -1);
  // Only a P2 of 1 turns the right on. Any other text, an empty one included, turns it off and is
  // not an error; only an unknown P1 is.
  const uint8_t on = ScriptNumber(info.sParam2, -1) == 1 ? 1 : 0;
  if (which == 0) {
    run.Player.boBlessRight = on;
  } else if (which == 1) {
    run.Player.boRenameRight = on;
  } else {
    ScriptActionFailed(run, info);
  }
}

// Mode 1 no drops, 2 the NPC the last hitter, 3 both; then the death.
void die_by(TScriptRun& run, int32_t nMode) {
  TPlayObject& p = run.Player;
  // The flag and the last hitter are set before Die, so that they are in place when the death is
  // carried out. A mode outside 1 to 3 sets neither and still kills.
  if (nMode == 1 || nMode == 3) p.boNoItem = 1;
  if (nMode == 2 || nMode == 3) p.SetLastHiter(&run.Npc);
  p.Die();
}

void kill(TScriptRun& run, A& info) {
  const int32_t mode = ScriptNumber(info.sParam1, -1);
  // An empty P1 reads as -1 and is refused, so a plain death must be asked for with a written 0.
  if (mode < 0 || mode > 3) return ScriptActionFailed(run, info);
  die_by(run, mode);
}

void exe_action(TScriptRun& run, A& info) {
  // Done before the command word in P1 is looked at, so it happens for an unknown word as well.
  // Such a word has no other effect and writes no error line.
  run.Params[3].nNumber = info.nParam1;
  TPlayObject& p = run.Player;
  const int32_t mode = ScriptNumber(info.sParam2, -1);
  // Widened to 64 bits so that the additions below cannot wrap before they are capped: 4294967000
  // plus 1000 stops at 4294967295.
  const int64_t amount = info.nParam3;
  if (same_text(info.sParam1, "CHANGEEXP")) {
    const int64_t before = p.Ability.Exp;
    // Mode 0 sets, 1 adds and 2 takes away. An empty or other mode changes nothing.
    if (mode == 0 && amount >= 0) p.Ability.Exp = static_cast<uint32_t>(std::min(amount, kExpMax));
    if (mode == 1) p.Ability.Exp = static_cast<uint32_t>(std::min(before + amount, kExpMax));
    if (mode == 2) p.Ability.Exp = static_cast<uint32_t>(std::max<int64_t>(0, before - amount));
    if ((mode == 0 && amount >= 0) || mode == 1 || mode == 2) p.ApplyLevel();
    // Sent whatever the mode was, so an unknown mode only shows the value. It goes straight to
    // SysMsg and does not depend on the setting that tell checks.
    p.SysMsg("您当前经验点数为: "_gbk + std::to_string(p.Ability.Exp) + "/" + std::to_string(p.Ability.MaxExp), mcGreen,
             mtHint);
  } else if (same_text(info.sParam1, "CHANGELEVEL")) {
    const int64_t level = p.Ability.Level;
    // Cleared when no mode applies, so that ApplyLevel runs only after a write to the level.
    bool changed = true;
    if (mode == 0 && amount >= 0) {
      p.Ability.Level = static_cast<uint16_t>(amount);
    } else if (mode == 1) {
      p.Ability.Level = static_cast<uint16_t>(std::min(level + amount, kTopLevel));
    } else if (mode == 2) {
      p.Ability.Level = static_cast<uint16_t>(std::max<int64_t>(0, level - amount));
    } else {
      changed = false;
    }
    if (changed) p.ApplyLevel();
    p.SysMsg("您当前等级为: "_gbk + std::to_string(p.Ability.Level), mcGreen, mtHint);
  } else if (same_text(info.sParam1, "KILL")) {
    // The mode is not range-checked here as it is in kill: an empty P2 gives -1, which is a plain
    // death.
    die_by(run, mode);
  } else if (same_text(info.sParam1, "KICK")) {
    // Only marks the player; nothing in this routine ends the session.
    p.boKicked = 1;
  }
}

// Pairs a command number with its routine. Actions and conditions are numbered apart: 106 is
// hair_style here and check_group_count among the conditions, so a number must be unique only
// among the actions.
constexpr TActionSlot kPlayerValueActions[] = {
    {300, change_level},      {311, change_exp},        {310, change_pk_point},     {335, credit_point},
    {317, game_gold},         {344, game_point},        {315, member_type},         {316, member_level},
    {348, human_hp},          {349, human_mp},          {329, bonus_point},         {312, change_job},
    {272, change_gender},     {106, hair_style},        {320, change_name_color},   {326, change_permission},
    {323, kill_mon_exp_rate}, {324, power_rate},        {322, renew_level},         {330, rest_renew_level},
    {346, rest_bonus_point},  {389, use_bonus_point},   {355, set_rank_level_name}, {321, clear_password},
    {362, set_script_flag},   {327, kill},              {16, exe_action},
};

}  // namespace

// The span points at an array that lives as long as the program, so the caller may keep it.
std::span<const TActionSlot> PlayerValueActionHandlers() { return kPlayerValueActions; }
