// The actions on map properties, on the player's guild's values and the NPC's castle gold, and
// on the name-date lists of the NPC's script directory.
#include <limits>
#include <string>
#include <vector>

#include "commands/map_modes.h"
#include "guilds/castle_manager.h"
#include "guilds/guild.h"
#include "guilds/user_castle.h"
#include "maps/envirnoment.h"
#include "maps/map_manager.h"
#include "npc/norm_npc.h"
#include "npc/script_builtins.h"
#include "npc/script_date_lists.h"
#include "npc/script_operands.h"
#include "npc/script_run.h"
#include "npc/script_world_actions.h"
#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/path.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/text_format.h"

namespace {

using A = TQuestActionInfo;

// Held in 64 bits although it is the int32_t maximum: it is the upper bound handed to
// ScriptChanged, whose result is narrowed to int32_t afterwards.
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// SETMPAMODE: a property of the map by its word, on with a non-empty P3 and off without.
void set_map_mode(TScriptRun& run, A& info) {
  TEnvirnoment* envir = MapManager ? MapManager->FindMap(info.sParam1) : nullptr;
  // An unknown map or an empty P2 is a script error; without the early return the next line would
  // dereference a null map.
  if (!envir || info.sParam2.empty()) return ScriptActionFailed(run, info);
  // A word without a row changes nothing and is not reported, unlike an unknown map.
  if (const TMapModeRow* row = FindMapMode(info.sParam2, true)) ApplyMapMode(*envir, *row, info.sParam3, info.sParam4);
}

// One of the guild's values: its field, its setter (which marks the guild for saving) and the
// text that tells the new value.
struct GuildValue {
  int32_t TGUild::*Field;
  void (TGUild::*Set)(int32_t);
  // Only a view: the text has to live until change_guild_value returns, which a temporary built in
  // the same call expression does.
  std::string_view sPattern;
};

// P1 gives the kind of change and P2 the operand. The operand is resolved first, so a bad one is a
// script error even for a player without a guild.
void change_guild_value(TScriptRun& run, A& info, const GuildValue& value) {
  const auto operand = ScriptNumberOrVar(run, info, 1);
  if (!operand) return ScriptActionFailed(run, info);
  TPlayObject& p = run.Player;
  TGUild* guild = p.MyGuild;
  // Having no guild is no script error: the player is told, whatever boShowScriptActionMsg says.
  if (!guild) {
    p.SysMsg("你还没加入行会！！！"_gbk, mcRed, mtHint);
    return;
  }
  // An unknown kind of change ends the action silently. The cast in the write below relies on
  // ScriptChanged keeping its result between the bounds 0 and kInt32Max.
  const TScriptChange change = ScriptChangeOf(info.sParam1);
  if (change == TScriptChange::None) return;
  (guild->*value.Set)(static_cast<int32_t>(ScriptChanged(change, guild->*value.Field, *operand, 0, kInt32Max)));
  if (!Config.boShowScriptActionMsg) return;
  // The field is read again after the setter ran, so the message tells the value now stored, not
  // the operand.
  const TextArg args[] = {TextArg(guild->*value.Field)};
  p.SysMsg(FormatConfigText(value.sPattern, args), mcGreen, mtHint);
}

// This wrapper and the four after it differ only in field, setter and text. Field and setter must
// belong to the same value; their types are alike for all five, so the compiler cannot catch a
// mix-up.
void guild_build_point(TScriptRun& run, A& info) {
  change_guild_value(run, info, {&TGUild::nBuildPoint, &TGUild::SetBuildPoint, "你的行会的建筑度为:%d"_gbk});
}
void guild_aurae_point(TScriptRun& run, A& info) {
  change_guild_value(run, info, {&TGUild::nAurae, &TGUild::SetAuraePoint, "你的行会人气度为:%d"_gbk});
}
void guild_stability_point(TScriptRun& run, A& info) {
  change_guild_value(run, info, {&TGUild::nStability, &TGUild::SetStabilityPoint, "你的行会的安定度为:%d"_gbk});
}
void guild_flourish_point(TScriptRun& run, A& info) {
  change_guild_value(run, info, {&TGUild::nFlourishing, &TGUild::SetFlourishPoint, "你的行会的繁荣度为:%d"_gbk});
}
void guild_chief_item_count(TScriptRun& run, A& info) {
  change_guild_value(run, info,
                     {&TGUild::nChiefItemCount, &TGUild::SetChiefItemCount, "你的行会的超级装备数为:%d"_gbk});
}

// TAKECASTLEGOLD: out of the NPC's castle's gold, not below 0, under the castle manager's lock.
void take_castle_gold(TScriptRun& run, A& info) {
  const auto amount = ScriptNumberOrVar(run, info, 0);
  // A negative amount is refused because subtracting it would add gold.
  if (!amount || *amount < 0 || !run.Npc.Castle) return ScriptActionFailed(run, info);
  auto& castle = const_cast<TUserCastle&>(*run.Npc.Castle);
  // The comparison and the write both stay under the lock, so no other holder of it can change the
  // gold in between.
  if (CastleManager) CastleManager->Lock();
  // With 500 gold, taking 200 leaves 300, while taking 500 or 800 leaves 0.
  castle.nTotalGold = castle.nTotalGold > *amount ? castle.nTotalGold - *amount : 0;
  if (CastleManager) CastleManager->UnLock();
}

// --- The name-date lists: the player's line, a tab and today's date ---

std::string list_path(TScriptRun& run, A& info) { return ScriptFilePath(run.Npc, info.sParam1); }

void add_name_date(TScriptRun& run, A& info) {
  const std::string path = list_path(run, info);
  if (path.empty()) return ScriptActionFailed(run, info);
  std::vector<std::string> lines;
  // A missing file is no error here: the list starts empty and the write below stores its first
  // line.
  if (file_exists(path)) {
    auto read = read_lines(path);
    // Stopping here keeps a file that exists but cannot be read from being overwritten with a
    // single line.
    if (!read) return MainOutMessage("loading fail.... => " + path);
    lines = std::move(*read);
  }
  const std::string name = run.Player.sCharName.str();
  std::string line = name + "\t" + date_text(Now());
  // A name already listed has its line replaced in place, so running the action again renews the
  // date instead of adding a duplicate.
  if (const auto index = ScriptNameDateLine(lines, name, false)) {
    lines[*index] = std::move(line);
  } else {
    lines.push_back(std::move(line));
  }
  if (!write_lines(path, lines)) MainOutMessage("saving fail.... => " + path);
}

void del_name_date(TScriptRun& run, A& info) {
  const std::string path = list_path(run, info);
  if (path.empty()) return ScriptActionFailed(run, info);
  // Unlike in add_name_date, a missing file counts as a failed load and is logged.
  auto lines = file_exists(path) ? read_lines(path) : std::nullopt;
  if (!lines) return MainOutMessage("loading fail.... => " + path);
  const auto index = ScriptNameDateLine(*lines, run.Player.sCharName.view(), false);
  // A player who is not listed leaves the file unwritten.
  if (!index) return;
  // Just the one line found is removed; the whole list is then written back.
  lines->erase(lines->begin() + static_cast<std::ptrdiff_t>(*index));
  if (!write_lines(path, *lines)) MainOutMessage("saving fail.... => " + path);
}

// Writes an empty list over the file without reading it, so unreadable old content does not
// matter.
void clear_name_list(TScriptRun& run, A& info) {
  const std::string path = list_path(run, info);
  if (path.empty()) return ScriptActionFailed(run, info);
  if (!write_lines(path, {})) MainOutMessage("saving fail.... => " + path);
}

// Pairs each action number with its handler; 358 and 374 share one handler, as do 359 and 375.
constexpr TActionSlot kRows[] = {
    {343, set_map_mode},        {350, guild_build_point},      {351, guild_aurae_point},
    {352, guild_stability_point}, {353, guild_flourish_point}, {357, guild_chief_item_count},
    {347, take_castle_gold},    {358, add_name_date},          {374, add_name_date},
    {359, del_name_date},       {375, del_name_date},          {238, clear_name_list},
};

}  // namespace

// The span points into a static array, so it stays valid for the whole run.
std::span<const TActionSlot> MapGuildActionRows() { return kRows; }
