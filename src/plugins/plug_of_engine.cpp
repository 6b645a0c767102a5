#include "plugins/plug_of_engine.h"

#include <type_traits>

#include "actors/actor_hooks.h"
#include "commands/command_line.h"
#include "creatures/magic_manager.h"
#include "engine/user_engine_hooks.h"
#include "npc/npc_hooks.h"
#include "player/player_hooks.h"

TPlugOfEngine* PlugEngine = nullptr;

namespace {

// Where a slot is: read and written through two functions, or (both nullptr) kept by the table
// itself until the code that will consult it exists.
struct TSlot {
  const char* name;
  TPlugProc (*load)();
  void (*store)(TPlugProc proc);
};

template <typename Hook>
TPlugProc as_proc(Hook hook) {
  return reinterpret_cast<TPlugProc>(hook);
}

// A slot that is a member of one of the slot structs.
template <auto* Hooks, auto Member>
constexpr TSlot beside(const char* name) {
  using Hook = std::remove_reference_t<decltype(Hooks->*Member)>;
  return {name, [] { return as_proc(Hooks->*Member); },
          [](TPlugProc proc) { Hooks->*Member = reinterpret_cast<Hook>(proc); }};
}

constexpr TSlot held(const char* name) { return {name, nullptr, nullptr}; }

// The magic manager's slot exists with the manager.
TSlot do_spell_slot() {
  return {"DoSpell", [] { return MagicManager ? as_proc(MagicManager->DoSpellHook) : nullptr; },
          [](TPlugProc proc) {
            if (MagicManager) MagicManager->SetHookDoSpell(reinterpret_cast<TDoSpellHook>(proc));
          }};
}

const TSlot kHookSlots[kPlugHookCount] = {
    beside<&ActorHooks, &TActorHooks::GetFeature>("GetFeature"),
    beside<&ActorHooks, &TActorHooks::EnterAnotherMap>("EnterAnotherMap"),
    beside<&ActorHooks, &TActorHooks::ObjectDie>("ObjectDie"),
    held("ChangeCurrMap"),
    beside<&PlayObjectHooks, &TPlayObjectHooks::ClientQueryBagItems>("ClientQueryBagItems"),
    held("ClientQueryUserState"),
    beside<&PlayObjectHooks, &TPlayObjectHooks::SendActionGood>("SendActionGood"),
    beside<&PlayObjectHooks, &TPlayObjectHooks::SendActionFail>("SendActionFail"),
    beside<&PlayObjectHooks, &TPlayObjectHooks::SendWalkMsg>("SendWalkMsg"),
    beside<&PlayObjectHooks, &TPlayObjectHooks::SendHorseRunMsg>("SendHorseRunMsg"),
    beside<&PlayObjectHooks, &TPlayObjectHooks::SendRunMsg>("SendRunMsg"),
    beside<&PlayObjectHooks, &TPlayObjectHooks::SendDeathMsg>("SendDeathMsg"),
    beside<&PlayObjectHooks, &TPlayObjectHooks::SendSkeletonMsg>("SendSkeletonMsg"),
    beside<&PlayObjectHooks, &TPlayObjectHooks::SendAliveMsg>("SendAliveMsg"),
    beside<&PlayObjectHooks, &TPlayObjectHooks::SendSpaceMoveMsg>("SendSpaceMoveMsg"),
    beside<&PlayObjectHooks, &TPlayObjectHooks::SendChangeFaceMsg>("SendChangeFaceMsg"),
    beside<&PlayObjectHooks, &TPlayObjectHooks::SendUseitemsMsg>("SendUseitemsMsg"),
    beside<&PlayObjectHooks, &TPlayObjectHooks::SendUseMagicMsg>("SendUseMagicMsg"),
    beside<&PlayObjectHooks, &TPlayObjectHooks::SendUserLevelUpMsg>("SendUserLevelUpMsg"),
    beside<&PlayObjectHooks, &TPlayObjectHooks::SendUserAbilieyMsg>("SendUserAbilieyMsg"),
    beside<&PlayObjectHooks, &TPlayObjectHooks::SendUserStruckMsg>("SendUserStruckMsg"),
    beside<&PlayObjectHooks, &TPlayObjectHooks::SendSocket>("SendSocket"),
    beside<&PlayObjectHooks, &TPlayObjectHooks::SendGoodsList>("SendGoodsList"),
    held("SendUserStatusMsg"),  // never stored
    beside<&PlayObjectHooks, &TPlayObjectHooks::CheckClientDropItem>("CheckClientDropItem"),
    beside<&PlayObjectHooks, &TPlayObjectHooks::CheckClientDealItem>("CheckClientDealItem"),
    beside<&PlayObjectHooks, &TPlayObjectHooks::CheckClientStorageItem>("CheckClientStorageItem"),
    beside<&PlayObjectHooks, &TPlayObjectHooks::CheckClientRepairItem>("CheckClientRepairItem"),
    held("CheckUserItems"),
    beside<&PlayObjectHooks, &TPlayObjectHooks::PlayObjectRun>("PlayObjectRun"),
    beside<&CommandLineHooks, &TCommandHooks::FilterMsg>("FilterMsg"),
    beside<&NpcHooks, &TNpcHooks::ClientGetDetailGoodsList>("ClientGetDetailGoodsList"),
    beside<&UserEngineHooks, &TUserEngineHooks::ClientUserMessage>("ClientUserMessage"),
    held("UserRunMsg"),
    do_spell_slot(),
    held("UserLogin1"),
    held("UserLogin2"),
    held("UserLogin3"),
    held("UserLogin4"),
    held("ExecGateMsgOpen"),
    held("ExecGateMsgClose"),
    held("ExecGateMsgEeceive_OK"),
    held("ExecGateMsgData"),
};

const TSlot kFamilySlots[kHookFamilyCount] = {
    beside<&PlayObjectHooks, &TPlayObjectHooks::PlayObjectCreate>("PlayObjectCreate"),
    beside<&PlayObjectHooks, &TPlayObjectHooks::PlayObjectDestroy>("PlayObjectDestroy"),
    beside<&CommandLineHooks, &TCommandHooks::UserCmd>("UserCmd"),
    beside<&PlayObjectHooks, &TPlayObjectHooks::PlayOperateMessage>("PlayOperateMessage"),
    beside<&NpcHooks, &TNpcHooks::ScriptActionCmd>("ScriptActionCmd"),
    beside<&NpcHooks, &TNpcHooks::ScriptConditionCmd>("ScriptConditionCmd"),
    beside<&NpcHooks, &TNpcHooks::ScriptAction>("ScriptAction"),
    beside<&NpcHooks, &TNpcHooks::ScriptCondition>("ScriptCondition"),
    beside<&NpcHooks, &TNpcHooks::CheckUserSelect>("CheckUserSelect"),
    beside<&UserEngineHooks, &TUserEngineHooks::UserEngineRun>("UserEngineRun"),
};

int at(TPlugHook hook) { return static_cast<int>(hook); }
int at(THookFamily family) { return static_cast<int>(family); }

bool valid(TPlugHook hook) { return at(hook) >= 0 && at(hook) < kPlugHookCount; }
bool valid(THookFamily family) { return at(family) >= 0 && at(family) < kHookFamilyCount; }

}  // namespace

TPlugOfEngine::TPlugOfEngine() { ClearHooks(); }

TPlugOfEngine::~TPlugOfEngine() { ClearHooks(); }

void TPlugOfEngine::SetHook(TPlugHook hook, TPlugProc proc) {
  if (!valid(hook) || hook == TPlugHook::SendUserStatusMsg) return;
  const TSlot& slot = kHookSlots[at(hook)];
  if (slot.store) slot.store(proc);
  else held_hooks_[static_cast<size_t>(at(hook))] = proc;
}

TPlugProc TPlugOfEngine::Hook(TPlugHook hook) const {
  if (!valid(hook)) return nullptr;
  const TSlot& slot = kHookSlots[at(hook)];
  return slot.load ? slot.load() : held_hooks_[static_cast<size_t>(at(hook))];
}

int32_t TPlugOfEngine::SetFamilyHook(THookFamily family, intptr_t module, TPlugProc proc) {
  const int32_t index = IndexOfPlugin(module);
  if (!valid(family) || index < 0 || index >= kHookFamilyPlugIns) return index;
  int32_t& owner = indexes_[static_cast<size_t>(at(family))];
  if (index <= owner) return index;
  owner = index;
  const TSlot& slot = kFamilySlots[at(family)];
  if (slot.store) slot.store(proc);
  else held_families_[static_cast<size_t>(at(family))] = proc;
  return index;
}

TPlugProc TPlugOfEngine::FamilyHook(THookFamily family) const {
  if (!valid(family)) return nullptr;
  const TSlot& slot = kFamilySlots[at(family)];
  return slot.load ? slot.load() : held_families_[static_cast<size_t>(at(family))];
}

int32_t TPlugOfEngine::FamilyIndex(THookFamily family) const {
  return valid(family) ? indexes_[static_cast<size_t>(at(family))] : -1;
}

int32_t TPlugOfEngine::IndexOfPlugin(intptr_t module) const {
  for (int i = 0; i < PlugModuleList.Count(); ++i)
    if (PlugModuleList.ObjectInt(i) == module) return i;
  return -1;
}

void TPlugOfEngine::ClearHooks() {
  // Whole structs, so that a slot added to one later is emptied too.
  ActorHooks = TActorHooks{};
  PlayObjectHooks = TPlayObjectHooks{};
  UserEngineHooks = TUserEngineHooks{};
  NpcHooks = TNpcHooks{};
  CommandLineHooks = TCommandHooks{};
  for (const TSlot& slot : kHookSlots)
    if (slot.store) slot.store(nullptr);
  for (const TSlot& slot : kFamilySlots)
    if (slot.store) slot.store(nullptr);
  held_hooks_.fill(nullptr);
  held_families_.fill(nullptr);
  indexes_.fill(-1);
}

TPlugOfEngine::TState TPlugOfEngine::State() const {
  TState state;
  for (int i = 0; i < kPlugHookCount; ++i) state.hooks[static_cast<size_t>(i)] = Hook(static_cast<TPlugHook>(i));
  for (int i = 0; i < kHookFamilyCount; ++i) {
    state.families[static_cast<size_t>(i)] = FamilyHook(static_cast<THookFamily>(i));
    state.indexes[static_cast<size_t>(i)] = indexes_[static_cast<size_t>(i)];
  }
  return state;
}

void TPlugOfEngine::Restore(const TState& earlier, const std::function<bool(TPlugProc proc)>& picked,
                            int32_t index) {
  for (int i = 0; i < kPlugHookCount; ++i) {
    const auto hook = static_cast<TPlugHook>(i);
    const TPlugProc now = Hook(hook);
    if (now != earlier.hooks[static_cast<size_t>(i)] && picked(now)) SetHook(hook, earlier.hooks[static_cast<size_t>(i)]);
  }
  for (int i = 0; i < kHookFamilyCount; ++i) {
    const size_t k = static_cast<size_t>(i);
    if (indexes_[k] == earlier.indexes[k] || indexes_[k] != index) continue;
    const TSlot& slot = kFamilySlots[i];
    if (slot.store) slot.store(earlier.families[k]);
    else held_families_[k] = earlier.families[k];
    indexes_[k] = earlier.indexes[k];
  }
}

const char* TPlugOfEngine::HookName(TPlugHook hook) { return valid(hook) ? kHookSlots[at(hook)].name : ""; }

const char* TPlugOfEngine::FamilyName(THookFamily family) {
  return valid(family) ? kFamilySlots[at(family)].name : "";
}
