/*
 * Turns one script line into a command number and six parameters, each kept as text and as a
 * number. split cuts the line into views, the upper-cased keyword is looked up in its table, and a
 * keyword without a row goes to the plug-in hook, whose answer must be at least 1. Bracketed
 * keywords must also pass bracket_rule, which rewrites the first parameter. store runs last, so a
 * refused line leaves Info untouched.
 */
#include "npc/script_parse.h"

#include <array>
#include <limits>

#include "npc/npc_hooks.h"
#include "npc/npc_script.h"
#include "npc/script_keywords.h"
#include "platform/gbk.h"
#include "shared/plugin_call.h"

namespace {

constexpr std::string_view kUnknownKeyword = "unknown keyword";
constexpr std::string_view kBracketRule = "the flag in brackets and the value after it must be digits";

bool blank(char c) { return c == ' ' || c == '\t'; }

// Views into the line.
struct SplitLine {
  std::string_view sKeyword;
  std::array<std::string_view, kScriptParamCount> Params;
};

// The keyword and the first six parameters; what follows them is dropped.
SplitLine split(std::string_view line) {
  SplitLine out;
  size_t i = 0;
  const auto next_word = [&]() -> std::string_view {
    while (i < line.size() && blank(line[i])) ++i;
    if (i < line.size() && line[i] == '"') {
      const size_t close = line.find('"', i + 1);
      // Without a closing quote the word takes the rest of the line. With one, the next word may
      // start right after it: "a b"c gives a b and then c.
      const size_t end = close == std::string_view::npos ? line.size() : close;
      const std::string_view word = line.substr(i + 1, end - i - 1);
      i = close == std::string_view::npos ? line.size() : close + 1;
      return word;
    }
    const size_t start = i;
    while (i < line.size() && !blank(line[i])) ++i;
    return line.substr(start, i - start);
  };
  // next_word moves i along, so the keyword must be taken first. At the end of the line it gives
  // empty views, which become the missing parameters.
  out.sKeyword = next_word();
  for (std::string_view& param : out.Params) param = next_word();
  return out;
}

bool digits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// "[100]" gives "100"; a first parameter without its brackets gives nothing.
std::string_view bracketed(std::string_view text) {
  const size_t open = text.find('[');
  if (open == std::string_view::npos) return {};
  const size_t close = text.find(']', open + 1);
  if (close == std::string_view::npos) return {};
  return text.substr(open + 1, close - open - 1);
}

// The bracket rule on the split line: true (and the first parameter reduced to the flag) when
// both the flag and the value are digits.
bool bracket_rule(SplitLine& split) {
  const std::string_view flag = bracketed(split.Params[0]);
  // Both tests come before the write, so a failing line keeps its first parameter as written.
  // "[100] 1" becomes "100" and "1".
  if (!digits(flag) || !digits(split.Params[1])) return false;
  split.Params[0] = flag;
  return true;
}

// A hook whose call fails leaves the keyword unknown.
int32_t hook_number(const char* name, TScriptCmdHook hook, const std::string& keyword) {
  // 0 lies below the smallest accepted command, so both callers refuse it.
  return CallPlugIn(name, hook, keyword.c_str()).value_or(0);
}

void store(const SplitLine& split, int32_t nCommand, TScriptCommandInfo& info, TScriptParseNote* note) {
  info.nCommand = nCommand;
  for (int i = 0; i < kScriptParamCount; ++i) {
    int32_t value = 0;
    if (ScriptNumber(split.Params[i], value) == TScriptNumber::TooLarge && note)
      note->TooLarge.emplace_back(split.Params[i]);
    info.ParamNumber(i) = value;
    info.ParamText(i) = split.Params[i];
  }
}

bool refuse(TScriptParseNote* note, std::string_view why) {
  if (note) note->sRefusal = why;
  return false;
}

}  // namespace

TScriptNumber ScriptNumber(std::string_view sText, int32_t& nValue) {
  nValue = 0;
  if (!digits(sText)) return TScriptNumber::NotNumber;
  int64_t value = 0;
  for (char c : sText) {
    value = value * 10 + (c - '0');
    // Testing after each digit keeps the 64-bit value from overflowing however long the text is.
    // 2147483647 passes; 2147483648 stops here with nValue still 0.
    if (value > std::numeric_limits<int32_t>::max()) return TScriptNumber::TooLarge;
  }
  nValue = static_cast<int32_t>(value);
  return TScriptNumber::Number;
}

bool ParseScriptCondition(std::string_view sLine, TQuestConditionInfo& Info, TScriptParseNote* Note) {
  SplitLine line = split(sLine);
  const std::string keyword = ascii_upper(line.sKeyword);
  if (Note) Note->sKeyword = keyword;
  int32_t command = 0;
  if (const TScriptKeyword* row = FindConditionKeyword(keyword)) {
    // A listed condition that fails the rule is refused at once and never reaches the hook, unlike
    // an action.
    if (IsBracketedConditionKeyword(keyword) && !bracket_rule(line)) return refuse(Note, kBracketRule);
    command = row->nCommand;
    if (Note) Note->Row = row;
  } else {
    command = hook_number("ScriptConditionCmd", NpcHooks.ScriptConditionCmd, keyword);
    if (command < 1) return refuse(Note, kUnknownKeyword);
  }
  store(line, command, Info, Note);
  return true;
}

bool ParseScriptAction(std::string_view sLine, TQuestActionInfo& Info, TScriptParseNote* Note) {
  SplitLine line = split(sLine);
  const std::string keyword = ascii_upper(line.sKeyword);
  if (Note) Note->sKeyword = keyword;
  const TScriptKeyword* row = FindActionKeyword(keyword);
  // An action whose bracket rule fails is a keyword the table does not list.
  if (row && IsBracketedActionKeyword(keyword) && !bracket_rule(line)) row = nullptr;
  const int32_t command = row ? row->nCommand : hook_number("ScriptActionCmd", NpcHooks.ScriptActionCmd, keyword);
  // row is null both for an unlisted keyword and for failed brackets, so the table is asked again
  // to pick the right reason.
  if (command < 1) return refuse(Note, FindActionKeyword(keyword) ? kBracketRule : kUnknownKeyword);
  if (Note) Note->Row = row;
  store(line, command, Info, Note);
  return true;
}
