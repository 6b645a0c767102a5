// The conditions on the player's guild and on the castle the NPC belongs to. A player in no
// guild makes the guild rows false; an NPC that belongs to no castle makes the castle rows
// errors.
#include <optional>
#include <string>

#include "creatures/guards.h"
#include "guilds/guild.h"
#include "guilds/user_castle.h"
#include "npc/norm_npc.h"
#include "npc/script_builtins.h"
#include "npc/script_operands.h"
#include "npc/script_run.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "player/player_services.h"
#include "shared/text_routines.h"

namespace {

using C = TQuestConditionInfo;

bool failed(TScriptRun& run, const C& info) {
  ScriptConditionFailed(run, info);
  return false;
}

bool have_guild(TScriptRun& run, C&) { return run.Player.MyGuild != nullptr; }
bool is_guild_master(TScriptRun& run, C&) { return run.Player.IsGuildChief(); }
// Searches the castles for one held by the player's guild; the NPC's own castle plays no part,
// unlike in the rows further down.
bool is_castle_guild(TScriptRun& run, C&) { return PlayerCastles().CastleOfGuildMember(&run.Player) != nullptr; }
bool is_castle_master(TScriptRun& run, C&) {
  return run.Player.IsGuildChief() && PlayerCastles().CastleOfGuildMember(&run.Player) != nullptr;
}

bool check_of_guild(TScriptRun& run, C& info) {
  const std::string& name = ScriptTextOrVar(run, info, 0);
  // The operand is checked before the guild, so an empty name is a script error even for a player
  // in no guild.
  if (name.empty()) return failed(run, info);
  return run.Player.MyGuild && same_text(run.Player.MyGuild->sGuildName, name);
}

// Taking the field as a template argument gives one plain function per guild value, which the
// table can hold. The operand is checked first, so a bad one is an error with or without a guild.
template <int32_t TGUild::*Value>
bool check_guild_value(TScriptRun& run, C& info) {
  const auto operand = ScriptNumberOrVar(run, info, 1);
  if (!operand) return failed(run, info);
  const TGUild* guild = run.Player.MyGuild;
  return guild && ScriptCompare(info.sParam1, guild->*Value, *operand);
}

// A plain number, no variable.
bool check_chief_item_count(TScriptRun& run, C& info) {
  // The default of -1 makes text that is no number fail the same test as a negative one.
  const int32_t operand = ScriptNumber(info.sParam2, -1);
  if (operand < 0) return failed(run, info);
  const TGUild* guild = run.Player.MyGuild;
  return guild && ScriptCompare(info.sParam1, guild->nChiefItemCount, operand);
}

// --- The NPC's castle ---

using WarRole = bool (TUserCastle::*)(const TGUild*) const;

// The castle's member function is the template argument, so the four war rows share these checks:
// no castle is an error, no guild is simply false.
template <WarRole Role>
bool check_war_role(TScriptRun& run, C& info) {
  if (!run.Npc.Castle) return failed(run, info);
  const TGUild* guild = run.Player.MyGuild;
  return guild && (run.Npc.Castle->*Role)(guild);
}

// The operand as nv, 0 or more; nullopt (the error written) otherwise or without a castle.
std::optional<int32_t> castle_operand(TScriptRun& run, C& info) {
  const auto operand = ScriptNumberOrVar(run, info, 1);
  // One error is written for a missing castle, a bad operand or a negative one. Callers rely on a
  // returned value also meaning that run.Npc.Castle is not null, and use it without a test of
  // their own.
  if (!run.Npc.Castle || !operand || *operand < 0) {
    ScriptConditionFailed(run, info);
    return std::nullopt;
  }
  return operand;
}

template <double TUserCastle::*Date>
bool check_castle_days(TScriptRun& run, C& info) {
  const auto operand = castle_operand(run, info);
  if (!operand) return false;
  // Whole days from the castle's date to now, kept in 64 bits up to the comparison.
  const int64_t days = WholeDifference(run.Npc.Castle->*Date, Now());
  return ScriptCompare(info.sParam1, days, *operand);
}

bool check_castle_gold(TScriptRun& run, C& info) {
  const auto operand = castle_operand(run, info);
  return operand && ScriptCompare(info.sParam1, run.Npc.Castle->nTotalGold, *operand);
}

// The main door damaged (dead), open, or closed (not open).
bool check_castle_door(TScriptRun& run, C& info) {
  // Only the presence of a valid operand counts here; its value is not used, but without one the
  // door test is an error.
  const auto operand = castle_operand(run, info);
  if (!operand) return false;
  const TBaseObject* door = run.Npc.Castle->MainDoor.Creature;
  // A null door gives a null cast, so a castle without a main door is neither damaged nor open and
  // counts as closed. A dead door that is not opened answers to both damaged and closed.
  const auto* castle_door = dynamic_cast<const TCastleDoor*>(door);
  const bool open = castle_door && castle_door->boOpened != 0;
  if (info.sParam1 == "损坏"_gbk) return door && door->boDeath != 0;
  if (info.sParam1 == "开启"_gbk) return open;
  if (info.sParam1 == "关闭"_gbk) return !open;
  // Any other state word is a script error; the three words are compared exactly, as GBK bytes.
  return failed(run, info);
}

// Pairs each condition number with its handler; rows that differ only in a field or a member
// function are instances of one template.
constexpr TConditionSlot kGuildConditions[] = {
    {68, have_guild},
    {55, is_guild_master},
    {61, is_castle_guild},
    {155, is_castle_master},
    {167, check_of_guild},
    {186, check_guild_value<&TGUild::nBuildPoint>},
    {187, check_guild_value<&TGUild::nAurae>},
    {188, check_guild_value<&TGUild::nStability>},
    {189, check_guild_value<&TGUild::nFlourishing>},
    {197, check_chief_item_count},
    {63, check_war_role<&TUserCastle::IsAttackGuild>},
    {73, check_war_role<&TUserCastle::IsAttackAllyGuild>},
    {65, check_war_role<&TUserCastle::IsDefenseGuild>},
    {74, check_war_role<&TUserCastle::IsDefenseAllyGuild>},
    {194, check_castle_days<&TUserCastle::dtChangeDate>},
    {195, check_castle_days<&TUserCastle::dtWarDate>},
    {182, check_castle_gold},
    {69, check_castle_door},
};

}  // namespace

// The span points at a table with static storage, so it stays valid for the whole run.
std::span<const TConditionSlot> GuildConditionHandlers() { return kGuildConditions; }
