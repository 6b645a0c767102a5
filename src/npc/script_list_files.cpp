// The name and text list files of the scripts: a file under the Envir directory and the NPC's
// script directory, one entry a line, compared trimmed and ignoring case. The conditions test
// whether a line equals (or occurs in) a text; the actions add or remove a line.
#include <optional>
#include <string>
#include <vector>

#include "actors/guild_port.h"
#include "npc/norm_npc.h"
#include "npc/script_builtins.h"
#include "npc/script_run.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "player/play_object.h"
#include "player/player_services.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

namespace {

using C = TQuestConditionInfo;
using A = TQuestActionInfo;

// The file's lines; nullopt (logged) when it is missing or cannot be read.
std::optional<std::vector<std::string>> read_list(const std::string& path, bool boMissingIsEmpty) {
  // A condition gets nullopt for a missing file, while edit_list asks for an empty list instead,
  // so that an entry can be added to a list that has no file yet.
  if (!file_exists(path)) {
    if (!boMissingIsEmpty) MainOutMessage("file not found => " + path);
    return boMissingIsEmpty ? std::optional<std::vector<std::string>>(std::vector<std::string>{}) : std::nullopt;
  }
  auto lines = read_lines(path);
  if (!lines) {
    MainOutMessage("loading fail.... => " + path);
    return std::vector<std::string>{};
  }
  return lines;
}

bool has_line(const std::vector<std::string>& lines, std::string_view text) {
  const std::string_view wanted = TrimmedView(text);
  for (const std::string& line : lines)
    if (same_text(TrimmedView(line), wanted)) return true;
  return false;
}

// Whether the list file named by parameter nFile has a line equal to the text.
bool listed(TScriptRun& run, C& info, int nFile, std::string_view text) {
  // An empty path means an unusable file name and is reported as a parameter error of the
  // condition. A missing file is logged by read_list instead; both make the condition fail.
  const std::string path = ScriptFilePath(run.Npc, info.ParamText(nFile));
  if (path.empty()) {
    ScriptConditionFailed(run, info);
    return false;
  }
  const auto lines = read_list(path, false);
  return lines && has_line(*lines, text);
}

bool check_name_list(TScriptRun& run, C& info) { return listed(run, info, 0, run.Player.sCharName.view()); }
bool check_account_list(TScriptRun& run, C& info) { return listed(run, info, 0, run.Player.sAccount.view()); }
bool check_ip_list(TScriptRun& run, C& info) { return listed(run, info, 0, run.Player.sIPAddr.view()); }
bool check_guild_list(TScriptRun& run, C& info) {
  // The test of MyGuild comes first because it is dereferenced next. A player without a guild
  // fails the condition with no file read and nothing logged.
  return run.Player.MyGuild && listed(run, info, 0, GuildPort().GuildName(*run.Player.MyGuild));
}
// Here the text to look for is parameter 0, so the file name moves to parameter 1; the checks
// above take their text from the player and the file from parameter 0.
bool check_text_list(TScriptRun& run, C& info) { return listed(run, info, 1, ScriptTextOrVar(run, info, 0)); }

bool check_contains_text_list(TScriptRun& run, C& info) {
  const std::string path = ScriptFilePath(run.Npc, info.sParam2);
  if (path.empty()) {
    ScriptConditionFailed(run, info);
    return false;
  }
  const auto lines = read_list(path, false);
  if (!lines) return false;
  const std::string& text = ScriptTextOrVar(run, info, 0);
  for (const std::string& line : *lines) {
    const std::string_view entry = TrimmedView(line);
    // The search runs from the line to the text: a line "gold" matches the text "golden ring", but
    // a line "golden ring" does not match the text "gold". Blank lines are skipped because an
    // empty entry occurs in every text.
    if (!entry.empty() && find_text(text, entry) != std::string::npos) return true;
  }
  return false;
}

// Adds or removes one entry of the list file named by parameter nFile.
void edit_list(TScriptRun& run, A& info, int nFile, std::string_view text, bool boAdd) {
  const std::string path = ScriptFilePath(run.Npc, info.ParamText(nFile));
  // A line break inside the text would turn one entry into two when the file is read again, so
  // such a text is refused like an unusable file name.
  if (path.empty() || text.find_first_of("\r\n") != std::string_view::npos) return ScriptActionFailed(run, info);
  // Removing from a file that does not exist is no error: there is nothing to take out.
  if (!boAdd && !file_exists(path)) return;
  auto lines = read_list(path, true);
  // The list can be dereferenced unchecked because read_list, called with true, always returns a
  // value.
  if (boAdd) {
    // An entry already listed is not added twice, and the file is left unwritten.
    if (has_line(*lines, text)) return;
    lines->emplace_back(text);
  } else {
    const std::string_view wanted = TrimmedView(text);
    auto it = lines->begin();
    while (it != lines->end() && !same_text(TrimmedView(*it), wanted)) ++it;
    if (it == lines->end()) return;
    // Only the first matching line goes. With the lines "Ann", "Bob", "ann", removing "ANN" leaves
    // "Bob" and "ann".
    lines->erase(it);
  }
  // Each change writes the whole list back. A failed write is only logged; the script's action
  // list carries on.
  if (!write_lines(path, *lines)) MainOutMessage("saving fail.... => " + path);
}

void add_name(TScriptRun& run, A& info) { edit_list(run, info, 0, run.Player.sCharName.view(), true); }
void del_name(TScriptRun& run, A& info) { edit_list(run, info, 0, run.Player.sCharName.view(), false); }
void add_guild(TScriptRun& run, A& info) {
  if (run.Player.MyGuild) edit_list(run, info, 0, GuildPort().GuildName(*run.Player.MyGuild), true);
}
void del_guild(TScriptRun& run, A& info) {
  if (run.Player.MyGuild) edit_list(run, info, 0, GuildPort().GuildName(*run.Player.MyGuild), false);
}
void add_account(TScriptRun& run, A& info) { edit_list(run, info, 0, run.Player.sAccount.view(), true); }
void del_account(TScriptRun& run, A& info) { edit_list(run, info, 0, run.Player.sAccount.view(), false); }
void add_ip(TScriptRun& run, A& info) { edit_list(run, info, 0, run.Player.sIPAddr.view(), true); }
void del_ip(TScriptRun& run, A& info) { edit_list(run, info, 0, run.Player.sIPAddr.view(), false); }
void add_text(TScriptRun& run, A& info) { edit_list(run, info, 1, ScriptTextOrVar(run, info, 0), true); }
void del_text(TScriptRun& run, A& info) { edit_list(run, info, 1, ScriptTextOrVar(run, info, 0), false); }

// CheckConditionList finds a handler by these numbers. Conditions and actions are numbered
// separately: 135 is a condition here and an unrelated action among the item actions.
constexpr TConditionSlot kConditions[] = {
    {48, check_name_list},   {135, check_account_list}, {136, check_ip_list},
    {162, check_guild_list}, {209, check_text_list},    {211, check_contains_text_list},
};

constexpr TActionSlot kActions[] = {
    {57, add_name},    {58, del_name},    {59, add_guild}, {60, del_guild}, {61, add_account},
    {62, del_account}, {63, add_ip},      {64, del_ip},    {379, add_text}, {380, del_text},
};

}  // namespace

std::string ScriptFilePath(const TNormNpc& Npc, std::string_view sName) {
  const std::string relative = Npc.sPath + std::string(sName);
  // The check is made on the script directory and name joined and normalized, since the name alone
  // does not show where the path ends up. An empty name is refused separately, because the join
  // would then name just the directory. Callers take the empty result as a parameter error.
  if (sName.empty() || !is_confined_path(normalize_path(relative))) return {};
  // The parts are joined as plain text with no separator added, so the directory settings must
  // bring their own.
  return resolve_path(Config.sEnvirDir + relative);
}

std::span<const TConditionSlot> ListFileConditionHandlers() { return kConditions; }
std::span<const TActionSlot> ListFileActionHandlers() { return kActions; }
