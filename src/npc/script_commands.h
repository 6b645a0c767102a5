#pragma once
// The handler slots of the script commands: one slot for every command number the interpreter
// has a case for, conditions and actions apart. A slot's handler is the command; an empty slot
// acts as a number without a case (a condition holds, an action does nothing, unless a plug-in's
// script hook takes the number). A compile-time check keeps the slots and the keyword tables in
// step: every number whose row has a case has a slot, and a number only hooks can give an
// effect has none.
#include <cstdint>

struct TQuestConditionInfo;
struct TQuestActionInfo;
// One run of a label for a player, as the interpreter keeps it: the NPC, the player, what the
// run found and took, and the state of the action list being run.
struct TScriptRun;

// A condition answers whether it holds; an action changes the world. Both may write back to
// their own parsed command where the command's rule says so.
using TConditionHandler = bool (*)(TScriptRun& Run, TQuestConditionInfo& Info);
using TActionHandler = void (*)(TScriptRun& Run, TQuestActionInfo& Info);

struct TConditionSlot {
  int32_t nCommand;
  TConditionHandler Handler;
};
struct TActionSlot {
  int32_t nCommand;
  TActionHandler Handler;
};

// Whether the number has a slot (a case of the interpreter), filled or not.
bool HasConditionCase(int32_t nCommand);
bool HasActionCase(int32_t nCommand);
// The handler of the number's slot; nullptr for a number without a case or an empty slot.
TConditionHandler ConditionHandler(int32_t nCommand);
TActionHandler ActionHandler(int32_t nCommand);
