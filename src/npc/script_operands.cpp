/*
 * Reads numbers, operators and changes out of script parameters and finds the player in front, for
 * condition and action routines. A routine takes its operand from ScriptNumberOrVar and hands it
 * with the operator text to ScriptCompare, or through ScriptChangeOf to ScriptChanged. No state is
 * kept between calls.
 */
#include "npc/script_operands.h"

#include <algorithm>

#include "npc/npc_script.h"
#include "npc/script_builtins.h"
#include "npc/script_run.h"
#include "player/play_object.h"
#include "shared/text_routines.h"

int32_t ScriptNumber(std::string_view sText, int32_t nDefault) { return StrToIntDefault(sText, nDefault); }

std::optional<int32_t> ScriptNumberOrVar(TScriptRun& Run, const TScriptCommandInfo& Info, int nParam) {
  const int32_t n = ScriptNumber(Info.ParamText(nParam), -1);
  if (n >= 0) return n;
  // The variable's value comes back as it stands and may be negative, so a caller that cannot use
  // a negative operand must test for it.
  if (const int32_t* v = ScriptIntVar(Run.Player, Info.ParamText(nParam))) return *v;
  return std::nullopt;
}

bool ScriptCompare(char cOperator, int64_t nValue, int64_t nOperand) {
  switch (cOperator) {
    case '<': return nValue < nOperand;
    case '=': return nValue == nOperand;
    case '>': return nValue > nOperand;
    default: return nValue >= nOperand;
  }
}

TScriptChange ScriptChangeOf(std::string_view sOperator) {
  if (sOperator.empty()) return TScriptChange::None;
  switch (sOperator[0]) {
    case '+': return TScriptChange::Add;
    case '-': return TScriptChange::Sub;
    case '=': return TScriptChange::Set;
    default: return TScriptChange::None;
  }
}

int64_t ScriptChanged(TScriptChange Change, int64_t nValue, int64_t nOperand, int64_t nMin, int64_t nMax) {
  switch (Change) {
    // With value 65530, operand 10 and maximum 65535 this gives 65535. A negative operand lowers
    // the value, and nMin stops the fall.
    case TScriptChange::Add: return std::clamp(nValue + nOperand, nMin, nMax);
    case TScriptChange::Sub: return std::clamp(nValue - nOperand, nMin, nMax);
    case TScriptChange::Set: return nOperand;
    case TScriptChange::None: break;
  }
  return nValue;
}

TPlayObject* ScriptPlayerInFront(TPlayObject& Player) {
  TBaseObject* front = Player.GetPoseCreate();
  if (!front || front->btRaceServer != RC_PLAYOBJECT) return nullptr;
  return dynamic_cast<TPlayObject*>(front);
}

TPlayObject* ScriptFacingPlayer(TPlayObject& Player) {
  TPlayObject* front = ScriptPlayerInFront(Player);
  return front && front->GetPoseCreate() == &Player ? front : nullptr;
}
