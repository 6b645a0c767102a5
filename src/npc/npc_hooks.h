#pragma once
// The NPC library's slots of the plug-ins' hook table; the hook table fills them, and a slot left
// empty keeps the built-in behaviour. The types, and what each hook does, are those of the
// plug-in interface: the script loader asks ScriptConditionCmd and ScriptActionCmd for a keyword
// its table does not list (upper-cased; an answer of 1 or more is the keyword's command number,
// anything else leaves the line refused), and the interpreter asks ScriptCondition and
// ScriptAction for a command number without a case of its own.
#include <cstdint>

#include "korvane/plugin.h"

struct TNpcHooks {
  TScriptCmdHook ScriptConditionCmd = nullptr;  // the active procedure of its family
  TScriptCmdHook ScriptActionCmd = nullptr;     // the active procedure of its family
  TScriptConditionHook ScriptCondition = nullptr;  // the active procedure of its family
  TScriptActionHook ScriptAction = nullptr;        // the active procedure of its family
  // A merchant's list of the single items of one kind, in place of its own.
  TClientGetDetailGoodsListHook ClientGetDetailGoodsList = nullptr;
  // A merchant's dialog label that none of its shop labels takes (the active one of its family).
  TCheckUserSelectHook CheckUserSelect = nullptr;
};
extern TNpcHooks NpcHooks;
