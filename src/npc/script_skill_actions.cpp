// The actions on the learned magics of the player and of its hero and on the player's timed
// effects: magics added, removed and trained; timed game gold, timed experience, offline play
// and its end; the game-gold transfer with the player in front; and the actions that are
// recognised and do nothing.
#include <algorithm>
#include <string>

#include "actors/actor_messages.h"
#include "actors/user_magic.h"
#include "data/game_data.h"
#include "data/magic.h"
#include "maps/map_manager.h"
#include "npc/norm_npc.h"
#include "npc/script_builtins.h"
#include "npc/script_operands.h"
#include "npc/script_run.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/text_routines.h"

namespace {

using A = TQuestActionInfo;

constexpr int kTopMagicLevel = 3;
constexpr int kAnyJob = 99;  // a magic of this job suits every job
constexpr int64_t kMagicLevelNoticeDelay = 100;

const TMagic* magic_named(std::string_view name) { return GameData ? GameData->FindMagicByName(name) : nullptr; }
const TMagic* hero_magic_named(std::string_view name) {
  return GameData ? GameData->FindHeroMagicByName(name) : nullptr;
}

// The learned magic of the definition, searched from the end; -1 when not learned.
int learned_index(const TBaseObject& actor, const TMagic* magic) {
  for (int i = actor.MagicList.Count() - 1; i >= 0; --i)
    if (actor.MagicList[i]->MagicInfo == magic || actor.MagicList[i]->wMagIdx == magic->MagId) return i;
  return -1;
}

// The client is told (a hero's through its master), the ability rebuild's references dropped,
// the record freed.
void forget(TBaseObject& actor, int index) {
  TUserMagic* magic = actor.MagicList[index];
  actor.NotifyMagicRemoved(magic);
  std::replace(std::begin(actor.SkillMagics), std::end(actor.SkillMagics), magic, static_cast<TUserMagic*>(nullptr));
  actor.MagicList.Delete(index);
  delete magic;
}

// A magic the actor lacks is learned at the level (at most 3); false when it knew it already.
bool learn(TBaseObject& actor, const TMagic* magic, int32_t level) {
  if (learned_index(actor, magic) >= 0) return false;
  auto* learned = new TUserMagic;
  learned->MagicInfo = magic;
  learned->wMagIdx = magic->MagId;
  learned->btLevel = static_cast<uint8_t>(std::min(level, kTopMagicLevel));
  actor.MagicList.Add(learned);
  actor.NotifyMagicAdded(learned);
  actor.RecalcAbility();
  return true;
}

void unlearn(TBaseObject& actor, const TMagic* magic) {
  const int index = learned_index(actor, magic);
  if (index < 0) return;
  forget(actor, index);
  actor.RecalcAbility();
}

// The hero branch: the player must own a hero, the magic be in the hero magic table; a hero
// not summoned is left alone. The hero, or nullptr when nothing is to be done (an error
// written where it is one).
TBaseObject* skill_hero(TScriptRun& run, A& info, const TMagic*& magic) {
  magic = hero_magic_named(info.sParam1);
  if (!run.Player.boHasHero || !magic) {
    ScriptActionFailed(run, info);
    return nullptr;
  }
  return run.Player.MyHero.get();
}

// P2 the level (at most 3; a negative one is unusable); P3's low byte selects the hero.
void add_skill(TScriptRun& run, A& info) {
  const int32_t level = ScriptNumber(info.sParam2, 0);
  const bool hero = (ScriptNumber(info.sParam3, 0) & 0xFF) != 0;
  if (hero) {
    const TMagic* magic = nullptr;
    TBaseObject* actor = skill_hero(run, info, magic);
    if (!actor) return;
    if (level < 0) return ScriptActionFailed(run, info);
    if (learn(*actor, magic, level) && Config.boShowScriptActionMsg)
      actor->HeroSysMsgToMaster(magic->MagName.str() + "练习成功。"_gbk, mcGreen, mtHint);
    return;
  }
  const TMagic* magic = magic_named(info.sParam1);
  if (!magic || level < 0) return ScriptActionFailed(run, info);
  TPlayObject& p = run.Player;
  if (learn(p, magic, level) && Config.boShowScriptActionMsg)
    p.SysMsg(magic->MagName.str() + "练习成功。"_gbk, mcGreen, mtHint);
}

void del_skill(TScriptRun& run, A& info) {
  if ((ScriptNumber(info.sParam2, 0) & 0xFF) != 0) {
    const TMagic* magic = nullptr;
    if (TBaseObject* actor = skill_hero(run, info, magic)) unlearn(*actor, magic);
    return;
  }
  const TMagic* magic = magic_named(info.sParam1);
  if (!magic) return ScriptActionFailed(run, info);
  unlearn(run.Player, magic);
}

void forget_all(TBaseObject& actor) {
  for (int i = actor.MagicList.Count() - 1; i >= 0; --i) forget(actor, i);
  actor.RecalcAbility();
}

void clear_skill(TScriptRun& run, A&) { forget_all(run.Player); }

void clear_hero_skill(TScriptRun& run, A& info) {
  if (!run.Player.boHasHero) return ScriptActionFailed(run, info);
  if (TBaseObject* hero = run.Player.MyHero.get()) forget_all(*hero);
}

void del_no_job_skill(TScriptRun& run, A&) {
  TPlayObject& p = run.Player;
  for (int i = p.MagicList.Count() - 1; i >= 0; --i) {
    const TMagic* magic = p.MagicList[i]->MagicInfo;
    if (magic && magic->Job != p.btJob && magic->Job != kAnyJob) forget(p, i);
  }
}

void skill_level(TScriptRun& run, A& info) {
  const int32_t level = ScriptNumber(info.sParam3, 0);
  if (level < 0) return ScriptActionFailed(run, info);
  const TMagic* magic = magic_named(info.sParam1);
  TPlayObject& p = run.Player;
  const int index = magic ? learned_index(p, magic) : -1;
  if (index < 0) return;
  TUserMagic& learned = *p.MagicList[index];
  learned.btLevel = static_cast<uint8_t>(
      std::clamp<int64_t>(ScriptChanged(ScriptChangeOf(info.sParam2), learned.btLevel, level, 0, kTopMagicLevel), 0,
                          kTopMagicLevel));
  p.SendDelayMsg(&p, RM_MAGIC_LVEXP, 0, learned.wMagIdx, learned.btLevel, learned.nTranPoint, "",
                 kMagicLevelNoticeDelay);
}

// --- Timed effects ---

// AUTOADDGAMEGOLD and AUTOSUBGAMEGOLD: the amount and the interval in seconds from the first two
// PARAM registers.
void timed_game_gold(TScriptRun& run, A& info, bool boAdd) {
  TPlayObject& p = run.Player;
  if (same_text(info.sParam1, "STOP")) {
    (boAdd ? p.boIncGameGold : p.boDecGameGold) = 0;
    return;
  }
  const int32_t amount = run.Params[0].nNumber;
  const int32_t seconds = run.Params[1].nNumber;
  if (!same_text(info.sParam1, "START") || amount <= 0 || seconds <= 0) return ScriptActionFailed(run, info);
  const int64_t interval = int64_t{seconds} * 1000;
  if (boAdd) {
    p.nIncGameGold = amount;
    p.dwIncGameGoldTime = interval;
    p.dwIncGameGoldTick = GetTickCount();
    p.boIncGameGold = 1;
  } else {
    p.nDecGameGold = amount;
    p.dwDecGameGoldTime = interval;
    p.dwDecGameGoldTick = 0;
    p.boDecGameGold = 1;
  }
}
void auto_add_game_gold(TScriptRun& run, A& info) { timed_game_gold(run, info, true); }
void auto_sub_game_gold(TScriptRun& run, A& info) { timed_game_gold(run, info, false); }

void set_auto_get_exp(TScriptRun& run, A& info) {
  const int32_t seconds = ScriptNumber(info.sParam1, -1);
  const int32_t amount = ScriptNumber(info.sParam2, -1);
  TEnvirnoment* envir = nullptr;
  if (!info.sParam4.empty()) envir = MapManager ? MapManager->FindMap(info.sParam4) : nullptr;
  if (seconds <= 0 || amount <= 0 || (!info.sParam4.empty() && !envir)) return ScriptActionFailed(run, info);
  TPlayObject& p = run.Player;
  p.dwTimedExpInterval = int64_t{seconds} * 1000;
  p.nTimedExpValue = amount;
  p.boTimedExpInSafeOnly = !info.sParam3.empty() && info.sParam3[0] == '1';
  p.TimedExpEnvir = envir;
}

void offline_play(TScriptRun& run, A& info) {
  TPlayObject& p = run.Player;
  if (p.boOffLineMode) return;
  const int64_t now = GetTickCount();
  p.dwAutoExpTime = int64_t{ScriptNumber(info.sParam1, 0)} * 60000;
  p.nAutoExpValue = ScriptNumber(info.sParam2, 0);
  p.boOffLineMode = 1;
  p.boAutoExp = 1;
  p.dwAutoExpStartTick = now;
  p.dwAutoExpTick = now;
  p.boSessionClosedSent = 0;
  p.boAllowDeal = 0;
  p.boAllowGuild = 0;
  p.boAllowGroup = 0;
  p.boAllowGuildReCall = 0;
  p.boAllowGroupReCall = 0;
  p.boCanDearRecall = 0;
  p.boCanMasterRecall = 0;
  p.ClearViewLists();
}

void kick_offline(TScriptRun& run, A&) {
  TPlayObject& p = run.Player;
  if (!p.boOffLineMode) return;
  p.boTriggerOffline = 0;
  p.boReconnect = 0;
  p.boSoftClose = 1;
}

void start_take_gold(TScriptRun& run, A&) {
  if (ScriptFacingPlayer(run.Player)) {
    run.Player.nTakeGoldState = 1;
    run.Npc.GotoLableNested(run, "@startdealgold", "STARTTAKEGOLD");
  } else {
    run.Npc.GotoLableNested(run, "@dealgoldpost", "STARTTAKEGOLD");
  }
}

void nothing(TScriptRun&, A&) {}

constexpr TActionSlot kSkillActions[] = {
    {308, add_skill},          {307, del_skill},          {305, clear_skill},        {306, del_no_job_skill},
    {396, clear_hero_skill},   {309, skill_level},        {318, auto_add_game_gold}, {319, auto_sub_game_gold},
    {363, set_auto_get_exp},   {368, offline_play},       {369, kick_offline},       {370, start_take_gold},
    {118, nothing},            {117, nothing},            {373, nothing},            {378, nothing},
};

}  // namespace

std::span<const TActionSlot> SkillActionHandlers() { return kSkillActions; }
