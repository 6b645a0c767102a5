// Arbitrary bytes as condition and action lines of a script: each line parses without reading
// outside it, a parsed command has a number, each parameter text comes from the line itself, and
// a parameter's number is the value its text spells or 0.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "npc/npc_script.h"
#include "npc/script_parse.h"
#include "platform/file_io.h"

namespace {

bool from_line(const std::string& line, const std::string& part) {
  return part.empty() || line.find(part) != std::string::npos;
}

void check(const std::string& line, const TScriptCommandInfo& info, bool parsed) {
  if (!parsed) return;
  if (info.nCommand < 1) std::abort();
  for (int i = 0; i < kScriptParamCount; ++i) {
    if (!from_line(line, info.ParamText(i))) std::abort();
    int32_t value = 0;
    ScriptNumber(info.ParamText(i), value);
    if (info.ParamNumber(i) != value) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const std::string& line : split_lines(text)) {
    TQuestConditionInfo condition;
    TScriptParseNote note;
    check(line, condition, ParseScriptCondition(line, condition, &note));
    TQuestActionInfo action;
    check(line, action, ParseScriptAction(line, action, &note));
  }
  return 0;
}
