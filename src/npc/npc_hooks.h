#pragma once
// The NPC library's slots of the plug-ins' hook table; the plug-in loader fills them, and a slot
// left empty keeps the built-in behaviour. Texts are handed over NUL-ended.
#include <cstdint>

class TNormNpc;
class TPlayObject;

// Asked by the script loader for a keyword its table does not list, with the keyword upper-cased;
// an answer of 1 or more is the keyword's command number, anything else leaves the line refused.
using TScriptCmdHook = int32_t (*)(const char* sKeyword);

// Asked by the interpreter for a command number without a case: the NPC, the player, the number
// and the six parameters (text, number). A condition's answer decides it.
using TScriptConditionHook = bool (*)(TNormNpc* Npc, TPlayObject* PlayObject, int32_t nCommand, const char* sParam1,
                                      int32_t nParam1, const char* sParam2, int32_t nParam2, const char* sParam3,
                                      int32_t nParam3, const char* sParam4, int32_t nParam4, const char* sParam5,
                                      int32_t nParam5, const char* sParam6, int32_t nParam6);
using TScriptActionHook = void (*)(TNormNpc* Npc, TPlayObject* PlayObject, int32_t nCommand, const char* sParam1,
                                   int32_t nParam1, const char* sParam2, int32_t nParam2, const char* sParam3,
                                   int32_t nParam3, const char* sParam4, int32_t nParam4, const char* sParam5,
                                   int32_t nParam5, const char* sParam6, int32_t nParam6);

struct TNpcHooks {
  TScriptCmdHook ScriptConditionCmd = nullptr;
  TScriptCmdHook ScriptActionCmd = nullptr;
  TScriptConditionHook ScriptCondition = nullptr;
  TScriptActionHook ScriptAction = nullptr;
};
extern TNpcHooks NpcHooks;
