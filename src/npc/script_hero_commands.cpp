// The conditions and actions on the player's hero companion: whether it owns one and has it
// summoned, its level and job; its creation and deletion through the database server, and the
// changes of the summoned hero's level, job, PK points and experience. A player without a hero
// is an error; a hero that is not summoned makes the actions do nothing and the conditions fail.
// (The hero's magics are with the skill actions.)
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "actors/actor_messages.h"
#include "creatures/hero_object.h"
#include "links/front_engine.h"
#include "npc/norm_npc.h"
#include "npc/script_bonds.h"
#include "npc/script_builtins.h"
#include "npc/script_operands.h"
#include "npc/script_run.h"
#include "platform/gbk.h"
#include "platform/random.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

namespace {

using C = TQuestConditionInfo;
using A = TQuestActionInfo;

constexpr int64_t kTopLevel = 65535;
constexpr int64_t kExpMost = std::numeric_limits<uint32_t>::max();
constexpr int64_t kPkMost = std::numeric_limits<int32_t>::max();
constexpr size_t kHeroNameBytes = 14;
enum : uint8_t { kCreateHero = 1, kDeleteHero = 2 };

// The job a word names by its first three letters (WAR, WIZ, TAO), or -1.
int job_of(std::string_view word) {
  if (SameTextPrefix(word, "WARRIOR", 3)) return 0;
  if (SameTextPrefix(word, "WIZARD", 3)) return 1;
  if (SameTextPrefix(word, "TAOIST", 3)) return 2;
  return -1;
}

TBaseObject* summoned(TPlayObject& p) { return p.MyHero.get(); }

// --- Conditions ---

bool have_hero(TScriptRun& run, C&) { return run.Player.boHasHero != 0; }
bool hero_online(TScriptRun& run, C&) { return summoned(run.Player) != nullptr; }

bool hero_level(TScriptRun& run, C& info) {
  const auto operand = run.Player.boHasHero ? ScriptNumberOrVar(run, info, 1) : std::nullopt;
  if (!operand) {
    ScriptConditionFailed(run, info);
    return false;
  }
  const TBaseObject* hero = summoned(run.Player);
  return hero && ScriptCompare(info.sParam1, hero->Ability.Level, *operand);
}

bool hero_job(TScriptRun& run, C& info) {
  if (!run.Player.boHasHero) {
    ScriptConditionFailed(run, info);
    return false;
  }
  const TBaseObject* hero = summoned(run.Player);
  if (!hero) return false;
  const int job = job_of(info.sParam1);
  return job < 0 || job == hero->btJob;
}

// --- Actions ---

// The summoned hero of a player who owns one; nullptr when there is nothing to change (the
// error written for a player without a hero).
TBaseObject* hero_to_change(TScriptRun& run, A& info) {
  if (!run.Player.boHasHero) {
    ScriptActionFailed(run, info);
    return nullptr;
  }
  return summoned(run.Player);
}

// The change operator of P1 and the operand P2 as nv; nullopt (the error written) for a bad one.
std::optional<int64_t> operand_of(TScriptRun& run, A& info) {
  const auto operand = ScriptNumberOrVar(run, info, 1);
  if (!operand) ScriptActionFailed(run, info);
  return operand;
}

// A name the database request can carry between its separators: 1 to 14 bytes, no "/", no
// blank and no control character.
void create_hero(TScriptRun& run, A& info) {
  MainOutMessage("ActionOfCreateHero");
  TPlayObject& p = run.Player;
  // One hero a player, and one request at a time.
  if (p.boHasHero || p.boHeroRequestPending) return;
  const int32_t job = ScriptNumber(info.sParam1, -1);
  const int32_t gender = ScriptNumber(info.sParam2, -1);
  if (job < 0 || gender < 0) return ScriptActionFailed(run, info);
  if (!IsPlainName(p.sHeroName.view(), kHeroNameBytes)) return ScriptActionFailed(run, info, "英雄名字不正确"_gbk);
  int32_t hair = 0;
  if (gender == 0) hair = 2;
  if (gender == 1) hair = Random(2) == 0 ? 1 : 3;
  const std::string text = p.sAccount.str() + "/" + p.sHeroName.str() + "/" + std::to_string(hair) + "/" +
                           std::to_string(job) + "/" + std::to_string(gender) + "/" +
                           std::to_string(Config.nStartLevel);
  if (FrontEngine) FrontEngine->QueueReloadOfPlayer(p.sHeroName.view(), text, kCreateHero, &p);
}

void delete_hero(TScriptRun& run, A&) {
  TPlayObject& p = run.Player;
  if (!p.boHasHero) {
    run.Npc.GotoLableNested(run, "@NotHaveHero", "DELETEHERO");
    return;
  }
  const TBaseObject* hero = summoned(p);
  if (hero && !hero->boDeath) {
    run.Npc.GotoLableNested(run, "@LogOutHeroFirst", "DELETEHERO");
    return;
  }
  if (FrontEngine) FrontEngine->QueueReloadOfPlayer(p.sHeroName.view(), {}, kDeleteHero, &p);
}

void change_hero_level(TScriptRun& run, A& info) {
  TBaseObject* hero = hero_to_change(run, info);
  if (!hero) return;
  const auto operand = operand_of(run, info);
  if (!operand) return;
  const TScriptChange change = ScriptChangeOf(info.sParam1);
  if (change == TScriptChange::None) return;
  if (change == TScriptChange::Set && (*operand < 1 || *operand > kTopLevel)) return;
  hero->Ability.Level = static_cast<uint16_t>(ScriptChanged(change, hero->Ability.Level, *operand, 0, kTopLevel));
  hero->ApplyLevel();
}

void change_hero_job(TScriptRun& run, A& info) {
  const int job = job_of(info.sParam1);
  if (!run.Player.boHasHero || job < 0) return ScriptActionFailed(run, info);
  TBaseObject* hero = summoned(run.Player);
  if (!hero || hero->btJob == job) return;
  hero->btJob = static_cast<uint8_t>(job);
  hero->ApplyLevel();
}

void change_hero_pk_point(TScriptRun& run, A& info) {
  TBaseObject* hero = hero_to_change(run, info);
  if (!hero) return;
  const auto operand = operand_of(run, info);
  if (!operand) return;
  const TScriptChange change = ScriptChangeOf(info.sParam1);
  if (change == TScriptChange::Set && *operand < 0) return;
  const int32_t level = hero->PKLevel();
  hero->nPkPoint = static_cast<int32_t>(ScriptChanged(change, hero->nPkPoint, *operand, 0, kPkMost));
  if (hero->PKLevel() != level) hero->RefNameColor();
}

void change_hero_exp(TScriptRun& run, A& info) {
  if (!run.Player.boHasHero) return ScriptActionFailed(run, info);
  const auto operand = operand_of(run, info);
  if (!operand) return;
  auto* hero = dynamic_cast<THeroObject*>(summoned(run.Player));
  if (!hero) return;
  const TScriptChange change = ScriptChangeOf(info.sParam1);
  if (change == TScriptChange::Set && *operand < 0) return;
  const int64_t before = hero->Ability.Exp;
  hero->Ability.Exp = static_cast<uint32_t>(ScriptChanged(change, before, *operand, 0, kExpMost));
  if (change == TScriptChange::Add)
    hero->SendMsgToMaster(hero, RM_HEROWINEXP, 0, static_cast<int32_t>(hero->Ability.Exp - before), 0, 0, "");
}

constexpr TConditionSlot kHeroConditions[] = {
    {218, have_hero}, {219, hero_online}, {220, hero_level}, {221, hero_job}};

constexpr TActionSlot kHeroActions[] = {
    {392, create_hero},     {393, delete_hero},          {394, change_hero_level},
    {395, change_hero_job}, {397, change_hero_pk_point}, {398, change_hero_exp},
};

}  // namespace

std::span<const TConditionSlot> HeroConditionHandlers() { return kHeroConditions; }
std::span<const TActionSlot> HeroActionHandlers() { return kHeroActions; }
