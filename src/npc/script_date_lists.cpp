// The list-file conditions: the name-and-address lists and the position of a name under the
// Envir directory, and the name-date lists under the NPC's script directory. Files are read
// afresh at every test, never created, and named only inside their directory.
#include "npc/script_date_lists.h"

#include <algorithm>
#include <limits>

#include "npc/norm_npc.h"
#include "npc/script_builtins.h"
#include "npc/script_operands.h"
#include "npc/script_run.h"
#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

namespace {

using C = TQuestConditionInfo;

// Stands for a line without a valid date and is also the cap on elapsed days, so such a line
// compares as the longest possible time.
constexpr int32_t kBadDateDays = std::numeric_limits<int32_t>::max();

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The first word of a trimmed line (up to a blank or tab) and the rest after the blanks.
std::string_view first_word(std::string_view line, std::string_view* rest = nullptr) {
  line = TrimmedView(line);
  size_t end = 0;
  while (end < line.size() && !is_blank(line[end])) ++end;
  if (rest) {
    size_t next = end;
    while (next < line.size() && is_blank(line[next])) ++next;
    *rest = line.substr(next);
  }
  return line.substr(0, end);
}

// A number of exactly the digits of the text, within its width.
bool read_number(std::string_view text, int& value) {
  // Four digits at most keep the value at 9999 or less, so the sum below cannot overflow.
  if (text.empty() || text.size() > 4) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// "YYYY-MM-DD" or "YYYY/MM/DD" as a date, or nullopt.
std::optional<double> parse_date(std::string_view text) {
  const size_t first = text.find_first_of("-/");
  if (first == std::string_view::npos) return std::nullopt;
  // The second separator must be the same character as the first: "2024-05/01" has no second "-"
  // and is refused, while "2024-5-1" passes because the parts need no leading zeros.
  const size_t second = text.find(text[first], first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  int year = 0, month = 0, day = 0;
  if (!read_number(text.substr(0, first), year) || !read_number(text.substr(first + 1, second - first - 1), month) ||
      !read_number(text.substr(second + 1), day))
    return std::nullopt;
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  const double date = EncodeDate(year, month, day);
  const DateTimeParts back = DecodeDateTime(date);
  // A day up to 31 passes the range test in every month. 2023-02-30 is refused here, since no
  // decoded date can give those parts back.
  if (back.year != year || back.month != month || back.day != day) return std::nullopt;
  return date;
}

// The file under the Envir directory (with the NPC's script directory for the name-date lists),
// or empty when the name would leave it.
std::string list_file(const TNormNpc& npc, std::string_view name, bool boScriptDir) {
  // Confinement is judged on the NPC's directory and the name joined, so it is relative to the
  // Envir directory. An empty name is refused separately because the joined path would then be the
  // directory itself.
  const std::string relative = (boScriptDir ? npc.sPath : std::string()) + std::string(name);
  if (name.empty() || !is_confined_path(normalize_path(relative))) return {};
  return resolve_path(Config.sEnvirDir + relative);
}

bool failed(TScriptRun& run, const C& info) {
  ScriptConditionFailed(run, info);
  return false;
}

bool address_listed(TScriptRun& run, C& info, std::string_view name) {
  const std::string path = list_file(run.Npc, info.sParam1, false);
  // A refused name or a missing file is a script error; a file that exists but cannot be read is
  // only logged. The condition is false either way.
  if (path.empty() || !file_exists(path)) return failed(run, info);
  const auto lines = read_lines(path);
  if (!lines) {
    MainOutMessage("loading fail.... => " + path);
    return false;
  }
  return ScriptAddressListed(*lines, name, run.Player.sIPAddr.view());
}

bool check_account_ip_list(TScriptRun& run, C& info) { return address_listed(run, info, run.Player.sAccount.view()); }
bool check_name_ip_list(TScriptRun& run, C& info) { return address_listed(run, info, run.Player.sCharName.view()); }

bool check_name_list_position(TScriptRun& run, C& info) {
  // A list that cannot be read is reported but does not end the test: the position stays -1, is
  // stored in the variable and is still compared with the operand.
  int32_t position = -1;
  const std::string path = list_file(run.Npc, info.sParam1, false);
  std::optional<std::vector<std::string>> lines;
  if (!path.empty() && file_exists(path)) lines = read_lines(path);
  if (lines) {
    position = ScriptNameListPosition(*lines, run.Player.sCharName.view());
  } else {
    ScriptConditionFailed(run, info);
  }
  // Stored before the operand is checked, so the script gets the position even when the operand is
  // bad and the condition fails.
  run.Npc.SetVarIntValue(&run.Player, info.sParam4, position);
  const int32_t operand = ScriptNumber(info.sParam3, -1);
  if (operand < 0) return failed(run, info);
  return ScriptCompare(info.sParam2, position, operand);
}

// CHECKNAMEDATELIST and CHECKUSERDATE.
bool check_name_date_list(TScriptRun& run, C& info) {
  // The default of -1 lets one test for a negative number catch both missing or unreadable text
  // and a negative count.
  const int32_t days = ScriptNumber(info.sParam3, -1);
  const std::string path = list_file(run.Npc, info.sParam1, true);
  if (days < 0 || path.empty()) return failed(run, info);
  if (!file_exists(path)) {
    MainOutMessage("file not found => " + path);
    return false;
  }
  auto lines = read_lines(path);
  if (!lines) {
    MainOutMessage("loading fail.... => " + path);
    // An unreadable file goes on as an empty list, in which no line is found, so the condition
    // ends false and nothing is written back.
    lines.emplace();
  }
  const auto index = ScriptNameDateLine(*lines, run.Player.sCharName.view(), info.sParam6 == "1");
  if (!index) return false;
  const int32_t elapsed = ScriptNameDateElapsed((*lines)[*index], Now());
  const bool holds = ScriptCompare(info.sParam2, elapsed, days);
  // Both variables are written whether or not the comparison held; a parameter that yields no
  // variable is passed over. With 30 days and an invalid date the second one gets 30 - 2147483647
  // = -2147483617.
  if (int32_t* v = ScriptIntVar(run.Player, info.sParam4)) *v = elapsed;
  if (int32_t* v = ScriptIntVar(run.Player, info.sParam5)) *v = WrapSub(days, elapsed);
  // The sixth parameter holds either "1" or this word, so the line removed is always one found by
  // the player's name. Only that first match goes, and only when the comparison failed.
  if (!holds && info.sParam6 == "清理"_gbk) {
    lines->erase(lines->begin() + static_cast<std::ptrdiff_t>(*index));
    if (!write_lines(path, *lines)) MainOutMessage("Save fail.... => " + path);
  }
  return holds;
}

constexpr TConditionSlot kDateListConditions[] = {
    {153, check_account_ip_list}, {152, check_name_ip_list}, {161, check_name_list_position},
    {198, check_name_date_list},  {206, check_name_date_list},
};

}  // namespace

std::span<const TConditionSlot> DateListConditionHandlers() { return kDateListConditions; }

bool ScriptAddressListed(const std::vector<std::string>& Lines, std::string_view sName, std::string_view sAddress) {
  for (const std::string& line : Lines) {
    if (line.empty() || line[0] == ';') continue;
    const size_t sep = line.find_first_of(" /\t");
    // Exactly one separator is taken off. In "name / address" the blank is the separator, the rest
    // still begins with "/" and the line does not match.
    if (sep == std::string::npos) continue;
    if (std::string_view(line).substr(0, sep) == sName && TrimmedView(std::string_view(line).substr(sep + 1)) == sAddress)
      return true;
  }
  return false;
}

int32_t ScriptNameListPosition(const std::vector<std::string>& Lines, std::string_view sName) {
  // The bound on i keeps i + 1 within int32_t. Comment and empty lines are passed over but still
  // counted: a name below one of each has position 3.
  for (size_t i = 0; i < Lines.size() && i < static_cast<size_t>(kBadDateDays); ++i) {
    const std::string_view line = TrimmedView(Lines[i]);
    if (!line.empty() && line[0] != ';' && same_text(line, sName)) return static_cast<int32_t>(i + 1);
  }
  return -1;
}

std::optional<size_t> ScriptNameDateLine(const std::vector<std::string>& Lines, std::string_view sName,
                                         bool boAnyLine) {
  // The first line is taken even if it is blank; its elapsed days then come out as kBadDateDays.
  if (boAnyLine) return Lines.empty() ? std::nullopt : std::optional<size_t>(0);
  for (size_t i = 0; i < Lines.size(); ++i)
    if (same_text(first_word(Lines[i]), sName)) return i;
  return std::nullopt;
}

int32_t ScriptNameDateElapsed(std::string_view sLine, double dNow) {
  std::string_view rest;
  first_word(sLine, &rest);
  // From "Bob 2024-05-01 note" the first cut leaves "2024-05-01 note" and the second takes the
  // date, so later words are ignored. A line with a name alone gives an empty date, which is
  // invalid.
  const auto date = parse_date(first_word(rest));
  if (!date) return kBadDateDays;
  return static_cast<int32_t>(std::min<int64_t>(WholeDifference(*date, dNow), kBadDateDays));
}
