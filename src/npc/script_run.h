#pragma once
// One run of a label of an NPC's scripts for one player, as the interpreter and the command
// handlers share it: what the label's blocks collected and found, and the state of the action
// list being run. A run lives only during its GotoLable call; a GOTO starts a run of its own.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "npc/npc_script.h"

class TNormNpc;
class TPlayObject;
struct TUserItem;

// A PARAM value of an action list: a text and a number.
struct TScriptParamValue {
  std::string sText;
  int32_t nNumber = 0;
};

// An entry of the batch list: a map name and its delay.
struct TScriptBatchEntry {
  std::string sText;
  int32_t nDelay = 0;
};

// Labels run inside labels (GOTO, GOQUEST, the labels other actions run) nest at most this deep,
// whatever the jump limit says: past it the nesting action ends its list.
inline constexpr int kScriptNestingLimit = 50;
// At most this many labels run inside one outermost run: a label that starts several nested runs
// would otherwise multiply them at every level of the depth allowed.
inline constexpr int kScriptNestedRunBudget = 2000;

struct TScriptRun {
  TScriptRun(TNormNpc& npc, TPlayObject& player) : Npc(npc), Player(player) {}

  TNormNpc& Npc;
  TPlayObject& Player;

  // --- The label's run ---
  std::string sSayText;       // collected from the blocks
  uint8_t boSayNow = 0;       // cleared at each block; a move sets it
  int32_t nFoundItem = 0;     // the serial of the item the last item test found; 0 none
  std::string sTakenItemName;  // the last item TAKE or TAKEW removed
  std::vector<TScriptBatchEntry> BatchList;
  int32_t nBatchDelaySum = 0;

  // --- The action list's run ---
  bool boResult = true;   // false: the label's later blocks do not run
  bool boEndList = false;  // the list ends at once (a refused jump, a move without a guild)
  TScriptParamValue Params[4];
  int32_t nBatchDelay = 0;  // ms

  // The found item, looked up again by its serial (bag first, then the worn slots); nullptr
  // when it has gone.
  TUserItem* FoundItem() const;
  void SetFoundItem(const TUserItem* Item);
  // Starts the action list's own state again.
  void StartActionList();
};

// The labels nested at this moment (0 outside any run).
int ScriptNestingDepth();
// Whether a run for the player is going on at this moment (at any depth).
bool ScriptRunActive(const TPlayObject* PlayObject);
