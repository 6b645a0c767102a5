// The named variables a script declares in the player's, the guild's or the server's list:
// VAR declares one, CALCVAR calculates with it, LOADVAR and SAVEVAR move it to and from an INI
// file under the Envir directory and the NPC's script directory, CHECKVAR compares it.
#include <cstdint>
#include <limits>
#include <string>

#include "npc/norm_npc.h"
#include "npc/script_builtins.h"
#include "npc/script_operands.h"
#include "npc/script_run.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/ini.h"
#include "platform/path.h"
#include "shared/dynamic_var.h"
#include "shared/text_routines.h"

namespace {

using C = TQuestConditionInfo;
using A = TQuestActionInfo;

// The list of the scope word, or nullptr with the scope error written.
TListOf<TDynamicVar>* scope_list(TScriptRun& run, const A& info, std::string_view scope, std::string* section) {
  TListOf<TDynamicVar>* list = run.Npc.GetNamedVarList(&run.Player, scope, section);
  if (!list) ScriptActionFailed(run, info, BadScopeDetail(scope));
  return list;
}

// The variable of the scope and name, or nullptr with the error of what is missing written.
TDynamicVar* named_var(TScriptRun& run, const A& info, std::string_view scope, std::string_view name,
                       std::string* section = nullptr) {
  TListOf<TDynamicVar>* list = scope_list(run, info, scope, section);
  if (!list) return nullptr;
  TDynamicVar* var = FindNamedVar(list, name);
  if (!var) ScriptActionFailed(run, info, MissingVarDetail(name, scope));
  return var;
}

void action_var(TScriptRun& run, A& info) {
  uint8_t kind = 0;
  if (same_text(info.sParam1, "Integer")) kind = 1;
  if (same_text(info.sParam1, "String")) kind = 2;
  if (info.sParam2.empty() || info.sParam3.empty() || kind == 0) return ScriptActionFailed(run, info);
  TListOf<TDynamicVar>* list = scope_list(run, info, info.sParam2, nullptr);
  if (!list) return;
  if (FindNamedVar(list, info.sParam3))
    return ScriptActionFailed(run, info,
                              "变量"_gbk + info.sParam3 + "已存在，变量类型:"_gbk + info.sParam2);
  list->Add(new TDynamicVar{info.sParam3, kind, ScriptNumber(info.sParam4, 0), info.sParam4});
}

void action_calcvar(TScriptRun& run, A& info) {
  if (info.sParam1.empty() || info.sParam2.empty() || info.sParam3.empty()) return ScriptActionFailed(run, info);
  int64_t operand = 0;
  if (info.sParam4.empty() || info.sParam5.empty() || IsAllDigits(info.sParam4) || IsAllDigits(info.sParam5)) {
    operand = ScriptNumber(info.sParam4, 0);
  } else {
    const TDynamicVar* source = named_var(run, info, info.sParam4, info.sParam5);
    if (!source) return;
    operand = source->btKind == 1 ? source->nValue : 0;
  }
  TDynamicVar* target = named_var(run, info, info.sParam1, info.sParam2);
  if (!target || target->btKind != 1) return;
  const int64_t value = target->nValue;
  int64_t result = value;
  switch (info.sParam3[0]) {
    case '+': result = value + operand; break;
    case '-': result = value - operand; break;
    case '*': result = value * operand; break;
    case '/':
      // A division by 0 is refused; the value stays.
      if (operand == 0) return ScriptActionFailed(run, info);
      result = value / operand;
      break;
    case '=': result = operand; break;
    default: return;
  }
  // A result an integer variable cannot hold is refused, not wrapped.
  if (result < std::numeric_limits<int32_t>::min() || result > std::numeric_limits<int32_t>::max())
    return ScriptActionFailed(run, info);
  target->nValue = static_cast<int32_t>(result);
}

// The variable file of P3 (Envir directory, script directory, name), or empty when it does not
// exist or would leave the NPC's directory.
std::string var_file(const TScriptRun& run, const A& info) {
  const std::string path = ScriptFilePath(run.Npc, info.sParam3);
  return !path.empty() && file_exists(path) ? path : std::string();
}

// The variable LOADVAR or SAVEVAR moves, with its file and section; nullptr with the error
// written when the parameters, the file, the scope or the variable are missing.
TDynamicVar* file_var(TScriptRun& run, const A& info, std::string& path, std::string& section) {
  if (info.sParam1.empty() || info.sParam2.empty()) {
    ScriptActionFailed(run, info);
    return nullptr;
  }
  path = var_file(run, info);
  if (path.empty()) {
    ScriptActionFailed(run, info);
    return nullptr;
  }
  return named_var(run, info, info.sParam1, info.sParam2, &section);
}

void action_loadvar(TScriptRun& run, A& info) {
  std::string path, section;
  TDynamicVar* var = file_var(run, info, path, section);
  if (!var) return;
  TIniFile ini(path);
  if (var->btKind == 1) {
    var->nValue = ini.ReadInteger(section, var->sName, 0);
  } else {
    var->sValue = ini.ReadString(section, var->sName, "");
  }
}

void action_savevar(TScriptRun& run, A& info) {
  std::string path, section;
  TDynamicVar* var = file_var(run, info, path, section);
  if (!var) return;
  // A text with a line break would add keys to the file: refused.
  if (var->btKind != 1 && var->sValue.find_first_of("\r\n") != std::string::npos)
    return ScriptActionFailed(run, info);
  TIniFile ini(path);
  try {
    if (var->btKind == 1) {
      ini.WriteInteger(section, var->sName, var->nValue);
    } else {
      ini.WriteString(section, var->sName, var->sValue);
    }
  } catch (const EIniFileException&) {
    // The profile routines' failures are not reported.
  }
}

bool check_var(TScriptRun& run, C& info) {
  if (info.sParam1.empty() || info.sParam2.empty() || info.sParam3.empty()) {
    ScriptConditionFailed(run, info);
    return false;
  }
  const TDynamicVar* var = FindNamedVar(run.Npc.GetNamedVarList(&run.Player, info.sParam1, nullptr), info.sParam2);
  if (!var) {
    ScriptConditionFailed(run, info);
    return false;
  }
  return var->btKind == 1 && ScriptCompare(info.sParam3, var->nValue, ScriptNumber(info.sParam4, 0));
}

constexpr TConditionSlot kConditions[] = {
    {201, check_var},
};
constexpr TActionSlot kActions[] = {
    {364, action_var},
    {365, action_loadvar},
    {366, action_savevar},
    {367, action_calcvar},
};

}  // namespace

std::span<const TConditionSlot> NamedVarConditionHandlers() { return kConditions; }
std::span<const TActionSlot> NamedVarActionHandlers() { return kActions; }
