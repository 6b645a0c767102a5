#pragma once
// The hook table: the one place through which plug-ins set the procedures that engine code
// consults before its built-in behaviour. Each slot lives beside the code that consults it
// (ActorHooks, PlayObjectHooks, UserEngineHooks, the magic manager's cast slot), since a lower
// library cannot read a table of this one; the table writes each procedure into its slot, keeps
// the slots whose consulting code does not exist yet (and those the engine never calls), and
// holds the plug-in index of the hook families and the list of registered modules.
#include <array>
#include <cstdint>
#include <functional>

#include "korvane/plugin.h"
#include "shared/lists.h"

// The single hooks, in the table's order. UserEngineRun, listed among them, is the active
// procedure of its family (THookFamily::UserEngineRun) and has no entry here.
enum class TPlugHook : int {
  GetFeature,
  EnterAnotherMap,
  ObjectDie,
  ChangeCurrMap,
  ClientQueryBagItems,
  ClientQueryUserState,
  SendActionGood,
  SendActionFail,
  SendWalkMsg,
  SendHorseRunMsg,
  SendRunMsg,
  SendDeathMsg,
  SendSkeletonMsg,
  SendAliveMsg,
  SendSpaceMoveMsg,
  SendChangeFaceMsg,
  SendUseitemsMsg,
  SendUseMagicMsg,
  SendUserLevelUpMsg,
  SendUserAbilieyMsg,
  SendUserStruckMsg,
  SendSocket,
  SendGoodsList,
  SendUserStatusMsg,
  CheckClientDropItem,
  CheckClientDealItem,
  CheckClientStorageItem,
  CheckClientRepairItem,
  CheckUserItems,
  PlayObjectRun,
  FilterMsg,
  ClientGetDetailGoodsList,
  ClientUserMessage,
  UserRunMsg,
  DoSpell,
  UserLogin1,
  UserLogin2,
  UserLogin3,
  UserLogin4,
  ExecGateMsgOpen,
  ExecGateMsgClose,
  ExecGateMsgEeceive_OK,
  ExecGateMsgData,
};
constexpr int kPlugHookCount = static_cast<int>(TPlugHook::ExecGateMsgData) + 1;

// The hooks that belong to one plug-in at a time.
enum class THookFamily : int {
  PlayObjectCreate,
  PlayObjectDestroy,
  UserCmd,
  PlayOperateMessage,
  ScriptActionCmd,
  ScriptConditionCmd,
  ScriptAction,
  ScriptCondition,
  CheckUserSelect,
  UserEngineRun,
};
constexpr int kHookFamilyCount = static_cast<int>(THookFamily::UserEngineRun) + 1;

// Only the first this many registered plug-ins can own a family's hook.
constexpr int32_t kHookFamilyPlugIns = KORVANE_HOOK_FAMILY_PLUGINS;

class TPlugOfEngine {
public:
  // The table starts empty and is emptied again when freed.
  TPlugOfEngine();
  ~TPlugOfEngine();
  TPlugOfEngine(const TPlugOfEngine&) = delete;
  TPlugOfEngine& operator=(const TPlugOfEngine&) = delete;

  // A single hook: the last call wins, nullptr empties the slot. SendUserStatusMsg takes the
  // procedure and keeps nothing.
  void SetHook(TPlugHook hook, TPlugProc proc);
  // What the slot holds.
  TPlugProc Hook(TPlugHook hook) const;

  // A family's hook set by a module: stored only when the module's plug-in index is below
  // kHookFamilyPlugIns and greater than the index of the one that set the active hook, so the
  // plug-in registered last wins whatever the order of the calls. Returns the index (-1 for a
  // module not registered), stored or not.
  int32_t SetFamilyHook(THookFamily family, intptr_t module, TPlugProc proc);
  // The active procedure of the family (nullptr when none) and the index of its plug-in (-1).
  TPlugProc FamilyHook(THookFamily family) const;
  int32_t FamilyIndex(THookFamily family) const;

  // The module's position in PlugModuleList, or -1.
  int32_t IndexOfPlugin(intptr_t module) const;

  // Empties every slot and sets every family index to -1.
  void ClearHooks();

  // Everything the table holds, to be put back where a failed module left its procedures.
  struct TState {
    std::array<TPlugProc, kPlugHookCount> hooks{};
    std::array<TPlugProc, kHookFamilyCount> families{};
    std::array<int32_t, kHookFamilyCount> indexes{};
  };
  TState State() const;
  // Puts back, from the earlier state, every single hook that has changed since and whose
  // procedure the test picks, and every family set since by the plug-in of that index.
  void Restore(const TState& earlier, const std::function<bool(TPlugProc proc)>& picked, int32_t index);

  static const char* HookName(TPlugHook hook);
  static const char* FamilyName(THookFamily family);

  // The registered modules in load order: empty texts whose objects are the module handles.
  TStringList PlugModuleList;

private:
  std::array<TPlugProc, kPlugHookCount> held_hooks_{};
  std::array<TPlugProc, kHookFamilyCount> held_families_{};
  std::array<int32_t, kHookFamilyCount> indexes_{};
};

extern TPlugOfEngine* PlugEngine;
