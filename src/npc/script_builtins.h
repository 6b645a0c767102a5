#pragma once
// The command families the interpreter handles itself, each a table of handlers by command
// number (script_commands.cpp joins them to the slots), and the operand rules they share.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "npc/script_commands.h"
#include "shared/lists.h"

struct TScriptCommandInfo;
struct TDynamicVar;
struct TStdItem;
struct TUserItem;
class TPlayObject;
class TNormNpc;

// The families: flow, flags and the player's state; the variables; the world beyond the
// player; the list files.
std::span<const TConditionSlot> BuiltinConditionHandlers();
std::span<const TActionSlot> BuiltinActionHandlers();
std::span<const TConditionSlot> VariableConditionHandlers();
std::span<const TActionSlot> VariableActionHandlers();
std::span<const TConditionSlot> WorldConditionHandlers();
std::span<const TActionSlot> WorldActionHandlers();
std::span<const TConditionSlot> ListFileConditionHandlers();
std::span<const TActionSlot> ListFileActionHandlers();
// GMEXECUTE: a command line run with an administrator's rights.
std::span<const TActionSlot> AdminActionHandlers();
// VAR, CALCVAR, LOADVAR, SAVEVAR and CHECKVAR: the named variables.
std::span<const TConditionSlot> NamedVarConditionHandlers();
std::span<const TActionSlot> NamedVarActionHandlers();

// --- Operand rules ---
// vn: the value of the integer variable the text names, otherwise the parameter's number.
int32_t ScriptVarOrNumber(TScriptRun& Run, const TScriptCommandInfo& Info, int nParam);
// tv: the text of the S or A variable the text names, otherwise the text itself.
const std::string& ScriptTextOrVar(TScriptRun& Run, const TScriptCommandInfo& Info, int nParam);
// The integer variable of a name: its storage, or nullptr for any other name.
int32_t* ScriptIntVar(TPlayObject& Player, std::string_view sName);
std::string* ScriptStrVar(TPlayObject& Player, std::string_view sName);
// The standard item of a bag or worn item, or nullptr.
const TStdItem* ScriptStdItem(const TUserItem& Item);
// The first named variable of the list with the name (case ignored), or nullptr.
TDynamicVar* FindNamedVar(TListOf<TDynamicVar>* List, std::string_view sName);
// A file of a script under the Envir directory and the NPC's script directory, or empty when
// the name is empty or would leave that directory.
std::string ScriptFilePath(const TNormNpc& Npc, std::string_view sName);
// The action error of the command being run, with its keyword.
void ScriptActionFailed(TScriptRun& Run, const TQuestActionInfo& Info, std::string_view sDetail = {});
void ScriptConditionFailed(TScriptRun& Run, const TQuestConditionInfo& Info);
// The two detail texts of the variable commands.
std::string MissingVarDetail(std::string_view sName, std::string_view sScope);
std::string BadScopeDetail(std::string_view sScope);
// A date and time as the scripts show it: the long date, the weekday and the time
// ("2027年1月1日,星期五,04:30:00").
std::string ScriptDateTimeText(double dt);
// Two's complement sums of script values: they wrap, never overflow.
inline int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t WrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
