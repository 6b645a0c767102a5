#include "plugins/plug_of_engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "actors/actor_hooks.h"
#include "commands/command_line.h"
#include "creatures/magic_manager.h"
#include "engine/user_engine_hooks.h"
#include "npc/npc_hooks.h"
#include "player/player_hooks.h"
#include "plugin_fixture.h"
#include "shared/plugin_call.h"

namespace {

// Distinct procedures that are only stored, never called.
TPlugProc proc(uintptr_t n) { return reinterpret_cast<TPlugProc>(0x10000 + 16 * n); }

template <typename Hook>
TPlugProc as_proc(Hook hook) {
  return reinterpret_cast<TPlugProc>(hook);
}

// Each single hook whose code is consulted, and the slot beside that code.
struct Slot {
  TPlugHook hook;
  std::function<TPlugProc()> slot;
};
const std::vector<Slot>& consulted_slots() {
  static const std::vector<Slot> slots = {
      {TPlugHook::GetFeature, [] { return as_proc(ActorHooks.GetFeature); }},
      {TPlugHook::EnterAnotherMap, [] { return as_proc(ActorHooks.EnterAnotherMap); }},
      {TPlugHook::ObjectDie, [] { return as_proc(ActorHooks.ObjectDie); }},
      {TPlugHook::SendActionGood, [] { return as_proc(PlayObjectHooks.SendActionGood); }},
      {TPlugHook::SendActionFail, [] { return as_proc(PlayObjectHooks.SendActionFail); }},
      {TPlugHook::SendWalkMsg, [] { return as_proc(PlayObjectHooks.SendWalkMsg); }},
      {TPlugHook::SendHorseRunMsg, [] { return as_proc(PlayObjectHooks.SendHorseRunMsg); }},
      {TPlugHook::SendRunMsg, [] { return as_proc(PlayObjectHooks.SendRunMsg); }},
      {TPlugHook::SendDeathMsg, [] { return as_proc(PlayObjectHooks.SendDeathMsg); }},
      {TPlugHook::SendSkeletonMsg, [] { return as_proc(PlayObjectHooks.SendSkeletonMsg); }},
      {TPlugHook::SendAliveMsg, [] { return as_proc(PlayObjectHooks.SendAliveMsg); }},
      {TPlugHook::SendSpaceMoveMsg, [] { return as_proc(PlayObjectHooks.SendSpaceMoveMsg); }},
      {TPlugHook::SendChangeFaceMsg, [] { return as_proc(PlayObjectHooks.SendChangeFaceMsg); }},
      {TPlugHook::SendUseitemsMsg, [] { return as_proc(PlayObjectHooks.SendUseitemsMsg); }},
      {TPlugHook::SendUseMagicMsg, [] { return as_proc(PlayObjectHooks.SendUseMagicMsg); }},
      {TPlugHook::SendUserLevelUpMsg, [] { return as_proc(PlayObjectHooks.SendUserLevelUpMsg); }},
      {TPlugHook::SendUserAbilieyMsg, [] { return as_proc(PlayObjectHooks.SendUserAbilieyMsg); }},
      {TPlugHook::SendUserStruckMsg, [] { return as_proc(PlayObjectHooks.SendUserStruckMsg); }},
      {TPlugHook::SendSocket, [] { return as_proc(PlayObjectHooks.SendSocket); }},
      {TPlugHook::SendGoodsList, [] { return as_proc(PlayObjectHooks.SendGoodsList); }},
      {TPlugHook::CheckClientDropItem, [] { return as_proc(PlayObjectHooks.CheckClientDropItem); }},
      {TPlugHook::CheckClientDealItem, [] { return as_proc(PlayObjectHooks.CheckClientDealItem); }},
      {TPlugHook::CheckClientStorageItem, [] { return as_proc(PlayObjectHooks.CheckClientStorageItem); }},
      {TPlugHook::ClientQueryBagItems, [] { return as_proc(PlayObjectHooks.ClientQueryBagItems); }},
      {TPlugHook::CheckClientRepairItem, [] { return as_proc(PlayObjectHooks.CheckClientRepairItem); }},
      {TPlugHook::PlayObjectRun, [] { return as_proc(PlayObjectHooks.PlayObjectRun); }},
      {TPlugHook::FilterMsg, [] { return as_proc(CommandLineHooks.FilterMsg); }},
      {TPlugHook::ClientUserMessage, [] { return as_proc(UserEngineHooks.ClientUserMessage); }},
      {TPlugHook::ClientGetDetailGoodsList, [] { return as_proc(NpcHooks.ClientGetDetailGoodsList); }},
      {TPlugHook::DoSpell, [] { return MagicManager ? as_proc(MagicManager->DoSpellHook) : nullptr; }},
  };
  return slots;
}

class HookTable : public PlugInFixture {
protected:
  HookTable() { MagicManager = new TMagicManager; }
  ~HookTable() override {
    delete PlugEngine;
    PlugEngine = nullptr;
    delete MagicManager;
    MagicManager = nullptr;
  }
  // Registered modules that are only handles.
  void register_modules(int count) {
    for (int i = 0; i < count; ++i) PlugEngine->PlugModuleList.AddObjectInt("", 0x7000 + i);
  }
  static intptr_t handle(int i) { return 0x7000 + i; }
};

TEST_F(HookTable, TheSingleHooksAndTheFamiliesStandInTheTablesOrder) {
  const std::vector<std::string> hooks = {
      "GetFeature",         "EnterAnotherMap",       "ObjectDie",          "ChangeCurrMap",
      "ClientQueryBagItems", "ClientQueryUserState", "SendActionGood",     "SendActionFail",
      "SendWalkMsg",        "SendHorseRunMsg",       "SendRunMsg",         "SendDeathMsg",
      "SendSkeletonMsg",    "SendAliveMsg",          "SendSpaceMoveMsg",   "SendChangeFaceMsg",
      "SendUseitemsMsg",    "SendUseMagicMsg",       "SendUserLevelUpMsg", "SendUserAbilieyMsg",
      "SendUserStruckMsg",  "SendSocket",            "SendGoodsList",      "SendUserStatusMsg",
      "CheckClientDropItem", "CheckClientDealItem",  "CheckClientStorageItem", "CheckClientRepairItem",
      "CheckUserItems",     "PlayObjectRun",         "FilterMsg",          "ClientGetDetailGoodsList",
      "ClientUserMessage",  "UserRunMsg",            "DoSpell",            "UserLogin1",
      "UserLogin2",         "UserLogin3",            "UserLogin4",         "ExecGateMsgOpen",
      "ExecGateMsgClose",   "ExecGateMsgEeceive_OK", "ExecGateMsgData"};
  ASSERT_EQ(static_cast<int>(hooks.size()), kPlugHookCount);
  for (int i = 0; i < kPlugHookCount; ++i) EXPECT_EQ(TPlugOfEngine::HookName(static_cast<TPlugHook>(i)), hooks[i]);
  const std::vector<std::string> families = {"PlayObjectCreate", "PlayObjectDestroy", "UserCmd",
                                             "PlayOperateMessage", "ScriptActionCmd", "ScriptConditionCmd",
                                             "ScriptAction", "ScriptCondition", "CheckUserSelect",
                                             "UserEngineRun"};
  ASSERT_EQ(static_cast<int>(families.size()), kHookFamilyCount);
  for (int i = 0; i < kHookFamilyCount; ++i)
    EXPECT_EQ(TPlugOfEngine::FamilyName(static_cast<THookFamily>(i)), families[i]);
}

TEST_F(HookTable, ASingleHookGoesIntoTheSlotItsCodeConsultsAndTheLastSetterWins) {
  for (const Slot& s : consulted_slots()) {
    SCOPED_TRACE(TPlugOfEngine::HookName(s.hook));
    PlugEngine->SetHook(s.hook, proc(1));
    PlugEngine->SetHook(s.hook, proc(2));
    EXPECT_EQ(s.slot(), proc(2));
    EXPECT_EQ(PlugEngine->Hook(s.hook), proc(2));
    // No other slot changed.
    for (const Slot& other : consulted_slots()) {
      if (other.hook == s.hook) continue;
      EXPECT_EQ(other.slot(), nullptr) << TPlugOfEngine::HookName(other.hook);
    }
    PlugEngine->SetHook(s.hook, nullptr);
    EXPECT_EQ(s.slot(), nullptr);
  }
}

TEST_F(HookTable, SlotsTheEngineNeverCallsAreStoredAndTheStatusHookIsNot) {
  for (const TPlugHook hook : {TPlugHook::ChangeCurrMap, TPlugHook::ClientQueryUserState, TPlugHook::CheckUserItems,
                               TPlugHook::UserRunMsg, TPlugHook::UserLogin1, TPlugHook::UserLogin4,
                               TPlugHook::ExecGateMsgOpen, TPlugHook::ExecGateMsgEeceive_OK,
                               TPlugHook::ExecGateMsgData}) {
    PlugEngine->SetHook(hook, proc(3));
    EXPECT_EQ(PlugEngine->Hook(hook), proc(3)) << TPlugOfEngine::HookName(hook);
  }
  PlugEngine->SetHook(TPlugHook::SendUserStatusMsg, proc(4));
  EXPECT_EQ(PlugEngine->Hook(TPlugHook::SendUserStatusMsg), nullptr);
}

TEST_F(HookTable, TheTableIsEmptyWhenMadeAndEmptiedWhenFreed) {
  delete PlugEngine;
  ActorHooks.ObjectDie = reinterpret_cast<TObjectDieHook>(proc(1));
  PlayObjectHooks.SendSocket = reinterpret_cast<TSendSocketHook>(proc(2));
  UserEngineHooks.UserEngineRun = reinterpret_cast<TUserEngineRunHook>(proc(3));
  MagicManager->SetHookDoSpell(reinterpret_cast<TDoSpellHook>(proc(4)));
  PlugEngine = new TPlugOfEngine;
  for (const Slot& s : consulted_slots()) EXPECT_EQ(s.slot(), nullptr) << TPlugOfEngine::HookName(s.hook);
  EXPECT_EQ(UserEngineHooks.UserEngineRun, nullptr);
  for (int f = 0; f < kHookFamilyCount; ++f) EXPECT_EQ(PlugEngine->FamilyIndex(static_cast<THookFamily>(f)), -1);

  register_modules(1);
  for (const Slot& s : consulted_slots()) PlugEngine->SetHook(s.hook, proc(5));
  PlugEngine->SetHook(TPlugHook::UserLogin2, proc(5));
  PlugEngine->SetFamilyHook(THookFamily::PlayObjectCreate, handle(0), proc(6));
  delete PlugEngine;
  PlugEngine = nullptr;
  for (const Slot& s : consulted_slots()) EXPECT_EQ(s.slot(), nullptr) << TPlugOfEngine::HookName(s.hook);
  EXPECT_EQ(PlayObjectHooks.PlayObjectCreate, nullptr);
}

TEST_F(HookTable, AFamilyHookBelongsToThePlugInLoadedLastWhateverTheOrderOfTheCalls) {
  load({"probe_a", "probe_b"});
  const auto user_cmd_a = symbol<TPlugProc>(0, "probe_user_cmd");
  const auto user_cmd_b = symbol<TPlugProc>(1, "probe_user_cmd");
  ASSERT_NE(user_cmd_a, user_cmd_b);
  EXPECT_EQ(PlugEngine->FamilyHook(THookFamily::UserCmd), nullptr);

  EXPECT_EQ(PlugEngine->SetFamilyHook(THookFamily::UserCmd, module(1), user_cmd_b), 1);
  EXPECT_EQ(PlugEngine->SetFamilyHook(THookFamily::UserCmd, module(0), user_cmd_a), 0);
  EXPECT_EQ(PlugEngine->FamilyHook(THookFamily::UserCmd), user_cmd_b);
  EXPECT_EQ(PlugEngine->FamilyIndex(THookFamily::UserCmd), 1);

  PlugEngine->ClearHooks();
  EXPECT_EQ(PlugEngine->SetFamilyHook(THookFamily::UserCmd, module(0), user_cmd_a), 0);
  EXPECT_EQ(PlugEngine->FamilyHook(THookFamily::UserCmd), user_cmd_a);
  EXPECT_EQ(PlugEngine->SetFamilyHook(THookFamily::UserCmd, module(1), user_cmd_b), 1);
  EXPECT_EQ(PlugEngine->FamilyHook(THookFamily::UserCmd), user_cmd_b);
  // The hook that belongs to B answers as B's.
  const auto cmd = reinterpret_cast<TUserCmdHook>(PlugEngine->FamilyHook(THookFamily::UserCmd));
  EXPECT_EQ(cmd(nullptr, "", "", "", "", "", "", "", ""), 2);
}

TEST_F(HookTable, APlugInDoesNotReplaceItsOwnFamilyHook) {
  register_modules(2);
  EXPECT_EQ(PlugEngine->SetFamilyHook(THookFamily::UserCmd, handle(0), proc(1)), 0);
  EXPECT_EQ(PlugEngine->SetFamilyHook(THookFamily::UserCmd, handle(0), proc(2)), 0);
  EXPECT_EQ(PlugEngine->FamilyHook(THookFamily::UserCmd), proc(1));
}

TEST_F(HookTable, AnUnknownModuleOrOneBeyondTheTwentiethStoresNothing) {
  register_modules(22);
  EXPECT_EQ(PlugEngine->SetFamilyHook(THookFamily::ScriptCondition, 0x1234, proc(1)), -1);
  EXPECT_EQ(PlugEngine->SetFamilyHook(THookFamily::ScriptCondition, handle(20), proc(1)), 20);
  EXPECT_EQ(PlugEngine->SetFamilyHook(THookFamily::ScriptCondition, handle(21), proc(1)), 21);
  EXPECT_EQ(PlugEngine->FamilyHook(THookFamily::ScriptCondition), nullptr);
  EXPECT_EQ(PlugEngine->FamilyIndex(THookFamily::ScriptCondition), -1);
  EXPECT_EQ(PlugEngine->SetFamilyHook(THookFamily::ScriptCondition, handle(19), proc(2)), 19);
  EXPECT_EQ(PlugEngine->FamilyHook(THookFamily::ScriptCondition), proc(2));
}

TEST_F(HookTable, TheFamiliesWithConsultingCodeFillTheirSlots) {
  register_modules(1);
  struct Family {
    THookFamily family;
    std::function<TPlugProc()> slot;
  };
  for (const Family& f : {Family{THookFamily::PlayObjectCreate, [] { return as_proc(PlayObjectHooks.PlayObjectCreate); }},
                          Family{THookFamily::PlayObjectDestroy, [] { return as_proc(PlayObjectHooks.PlayObjectDestroy); }},
                          Family{THookFamily::PlayOperateMessage, [] { return as_proc(PlayObjectHooks.PlayOperateMessage); }},
                          Family{THookFamily::UserEngineRun, [] { return as_proc(UserEngineHooks.UserEngineRun); }},
                          Family{THookFamily::UserCmd, [] { return as_proc(CommandLineHooks.UserCmd); }},
                          Family{THookFamily::ScriptActionCmd, [] { return as_proc(NpcHooks.ScriptActionCmd); }},
                          Family{THookFamily::ScriptConditionCmd, [] { return as_proc(NpcHooks.ScriptConditionCmd); }},
                          Family{THookFamily::ScriptAction, [] { return as_proc(NpcHooks.ScriptAction); }},
                          Family{THookFamily::ScriptCondition, [] { return as_proc(NpcHooks.ScriptCondition); }},
                          Family{THookFamily::CheckUserSelect, [] { return as_proc(NpcHooks.CheckUserSelect); }}}) {
    SCOPED_TRACE(TPlugOfEngine::FamilyName(f.family));
    EXPECT_EQ(PlugEngine->SetFamilyHook(f.family, handle(0), proc(7)), 0);
    EXPECT_EQ(f.slot(), proc(7));
    EXPECT_EQ(PlugEngine->FamilyHook(f.family), proc(7));
  }
}

TEST_F(HookTable, AHookARunningPlugInSetsChangesTheCaption) {
  load({"probe_a"});
  EXPECT_EQ(PlugEngine->SetFamilyHook(THookFamily::UserEngineRun, module(0), symbol<TPlugProc>(0, "probe_engine_run")), 0);
  ASSERT_NE(UserEngineHooks.UserEngineRun, nullptr);
  EXPECT_TRUE(CallPlugIn("UserEngineRun", UserEngineHooks.UserEngineRun, nullptr));
  EXPECT_EQ(probe_caption(), "Probe running");
}

}  // namespace
