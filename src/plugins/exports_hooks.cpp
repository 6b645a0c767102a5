// The hook setters and getters: every one goes through the hook table.
#include "korvane/plugin.h"
#include "plugins/export_guard.h"
#include "plugins/plug_of_engine.h"

using plug_exports::guarded;
using plug_exports::guarded_void;

namespace {

// Takes hook registrations from modules through C-linkage exports and hands them to the plug
// engine. Single-slot setters go through this helper, which casts the typed pointer to TPlugProc
// and stores it under a TPlugHook value, with no result for the module. Family setters also pass
// the module handle and return a number, and the family getters read a pointer back by the same
// THookFamily value. PlugEngine is the only shared state. It is tested on each call, so the engine
// must exist before a module registers anything.
template <typename Hook>
void set_hook(const char* name, TPlugHook slot, Hook hook) {
  // The body runs inside the guard because the caller is a module across a C boundary, where an
  // exception must not escape. The name passed in is the export's own, so keep the two equal when
  // an export is added or copied.
  guarded_void(name, [&] {
    // Without an engine the hook is dropped, not queued: a module that registers too early gets no
    // sign of it and has to call again later. A null Hook is passed on as a null TPlugProc, so its
    // meaning is left to SetHook.
    if (PlugEngine) PlugEngine->SetHook(slot, reinterpret_cast<TPlugProc>(hook));
  });
}

// Registers a hook in a family, where the module handle goes along with the pointer. Unlike
// set_hook it answers the module, so the caller can see that a registration failed.
template <typename Hook>
int32_t set_family(const char* name, THookFamily family, intptr_t module, Hook hook) {
  // The -1 given here is the guard's empty result. It matches the -1 for a missing engine below,
  // so a module handles both cases with one test.
  return guarded<int32_t>(name, -1, [&] {
    // The answer of SetFamilyHook goes back unchanged. The cast drops the hook's signature, so the
    // code that finally calls it must cast back to the same type: calling a function through a
    // different type is undefined behaviour in C++.
    return PlugEngine ? PlugEngine->SetFamilyHook(family, module, reinterpret_cast<TPlugProc>(hook)) : -1;
  });
}

// Reads a family's hook back in its typed form. Hook cannot be deduced from the arguments, so each
// getter names it explicitly, and it must be the type that the family's setter takes.
template <typename Hook>
Hook family_hook(const char* name, THookFamily family) {
  // Null is the result for a failure caught by the guard as well as for a missing engine, so a
  // module must test the pointer before calling it.
  return guarded<Hook>(name, nullptr, [&] {
    // Nothing checks this cast at run time. A round trip such as TUserCmdHook to TPlugProc and
    // back gives the original pointer only while setter and getter agree on the type.
    return PlugEngine ? reinterpret_cast<Hook>(PlugEngine->FamilyHook(family)) : nullptr;
  });
}

}  // namespace

extern "C" {

// To add a single-slot hook, follow this pattern: the typed parameter lets the compiler check the
// module's function, the string repeats the export's name, and the TPlugHook value picks the slot.
// A wrong slot value still compiles, because the cast in set_hook accepts any function pointer.
void TBaseObject_SetHookGetFeature(TGetFeatureHook Hook) { set_hook("TBaseObject_SetHookGetFeature", TPlugHook::GetFeature, Hook); }
void TBaseObject_SetHookEnterAnotherMap(TEnterAnotherMapHook Hook) { set_hook("TBaseObject_SetHookEnterAnotherMap", TPlugHook::EnterAnotherMap, Hook); }
void TBaseObject_SetHookObjectDie(TObjectDieHook Hook) { set_hook("TBaseObject_SetHookObjectDie", TPlugHook::ObjectDie, Hook); }
// The parameter here is the bare TPlugProc, so the compiler cannot check the hook's real
// signature. The module has to cast its function itself and match what the engine calls for this
// slot.
void TBaseObject_SetHookChangeCurrMap(TPlugProc Hook) { set_hook("TBaseObject_SetHookChangeCurrMap", TPlugHook::ChangeCurrMap, Hook); }
void TPlayObject_SetHookClientQueryBagItems(TPlayObjectHook Hook) { set_hook("TPlayObject_SetHookClientQueryBagItems", TPlugHook::ClientQueryBagItems, Hook); }
void TPlayObject_SetHookClientQueryUserState(TPlugProc Hook) { set_hook("TPlayObject_SetHookClientQueryUserState", TPlugHook::ClientQueryUserState, Hook); }
void TPlayObject_SetHookSendActionGood(TPlayObjectHook Hook) { set_hook("TPlayObject_SetHookSendActionGood", TPlugHook::SendActionGood, Hook); }
void TPlayObject_SetHookSendActionFail(TPlayObjectHook Hook) { set_hook("TPlayObject_SetHookSendActionFail", TPlugHook::SendActionFail, Hook); }
// The walk, horse-run, run, skeleton and alive setters share TSendMoveMsgHook. One function can
// serve several of them, but a mixed-up slot among them gives no compile error.
void TPlayObject_SetHookSendWalkMsg(TSendMoveMsgHook Hook) { set_hook("TPlayObject_SetHookSendWalkMsg", TPlugHook::SendWalkMsg, Hook); }
void TPlayObject_SetHookSendHorseRunMsg(TSendMoveMsgHook Hook) { set_hook("TPlayObject_SetHookSendHorseRunMsg", TPlugHook::SendHorseRunMsg, Hook); }
void TPlayObject_SetHookSendRunMsg(TSendMoveMsgHook Hook) { set_hook("TPlayObject_SetHookSendRunMsg", TPlugHook::SendRunMsg, Hook); }
void TPlayObject_SetHookSendDeathMsg(TSendDeathMsgHook Hook) { set_hook("TPlayObject_SetHookSendDeathMsg", TPlugHook::SendDeathMsg, Hook); }
void TPlayObject_SetHookSendSkeletonMsg(TSendMoveMsgHook Hook) { set_hook("TPlayObject_SetHookSendSkeletonMsg", TPlugHook::SendSkeletonMsg, Hook); }
void TPlayObject_SetHookSendAliveMsg(TSendMoveMsgHook Hook) { set_hook("TPlayObject_SetHookSendAliveMsg", TPlugHook::SendAliveMsg, Hook); }
void TPlayObject_SetHookSendSpaceMoveMsg(TSendSpaceMoveMsgHook Hook) { set_hook("TPlayObject_SetHookSendSpaceMoveMsg", TPlugHook::SendSpaceMoveMsg, Hook); }
void TPlayObject_SetHookSendChangeFaceMsg(TSendChangeFaceMsgHook Hook) { set_hook("TPlayObject_SetHookSendChangeFaceMsg", TPlugHook::SendChangeFaceMsg, Hook); }
void TPlayObject_SetHookSendUseitemsMsg(TPlayObjectHook Hook) { set_hook("TPlayObject_SetHookSendUseitemsMsg", TPlugHook::SendUseitemsMsg, Hook); }
void TPlayObject_SetHookSendUseMagicMsg(TPlayObjectHook Hook) { set_hook("TPlayObject_SetHookSendUseMagicMsg", TPlugHook::SendUseMagicMsg, Hook); }
void TPlayObject_SetHookSendUserLevelUpMsg(TPlayObjectHook Hook) { set_hook("TPlayObject_SetHookSendUserLevelUpMsg", TPlugHook::SendUserLevelUpMsg, Hook); }
void TPlayObject_SetHookSendUserAbilieyMsg(TPlayObjectHook Hook) { set_hook("TPlayObject_SetHookSendUserAbilieyMsg", TPlugHook::SendUserAbilieyMsg, Hook); }
void TPlayObject_SetHookSendUserStruckMsg(TSendUserStruckMsgHook Hook) { set_hook("TPlayObject_SetHookSendUserStruckMsg", TPlugHook::SendUserStruckMsg, Hook); }
void TPlayObject_SetHookSendSocket(TSendSocketHook Hook) { set_hook("TPlayObject_SetHookSendSocket", TPlugHook::SendSocket, Hook); }
void TPlayObject_SetHookSendGoodsList(TSendGoodsListHook Hook) { set_hook("TPlayObject_SetHookSendGoodsList", TPlugHook::SendGoodsList, Hook); }
void TPlayObject_SetHookSendUserStatusMsg(TPlugProc Hook) { set_hook("TPlayObject_SetHookSendUserStatusMsg", TPlugHook::SendUserStatusMsg, Hook); }
void TPlayObject_SetCheckClientDropItem(TCheckClientDropItemHook Hook) { set_hook("TPlayObject_SetCheckClientDropItem", TPlugHook::CheckClientDropItem, Hook); }
// The deal, storage and repair checks share one hook type, while the drop check above has its own.
// A function written for one of these three is accepted by the other two setters.
void TPlayObject_SetCheckClientDealItem(TCheckClientItemHook Hook) { set_hook("TPlayObject_SetCheckClientDealItem", TPlugHook::CheckClientDealItem, Hook); }
void TPlayObject_SetCheckClientStorageItem(TCheckClientItemHook Hook) { set_hook("TPlayObject_SetCheckClientStorageItem", TPlugHook::CheckClientStorageItem, Hook); }
void TPlayObject_SetCheckClientRepairItem(TCheckClientItemHook Hook) { set_hook("TPlayObject_SetCheckClientRepairItem", TPlugHook::CheckClientRepairItem, Hook); }
void TPlayObject_SetHookCheckUserItems(TPlugProc Hook) { set_hook("TPlayObject_SetHookCheckUserItems", TPlugHook::CheckUserItems, Hook); }
// This slot is PlayObjectRun, stored through set_hook. TUserEngine_SetHookRun further down has a
// similar name but belongs to a family and needs a module handle.
void TPlayObject_SetHookRun(TPlayObjectHook Hook) { set_hook("TPlayObject_SetHookRun", TPlugHook::PlayObjectRun, Hook); }
void TPlayObject_SetHookFilterMsg(TFilterMsgHook Hook) { set_hook("TPlayObject_SetHookFilterMsg", TPlugHook::FilterMsg, Hook); }
void TMerchant_SetHookClientGetDetailGoodsList(TClientGetDetailGoodsListHook Hook) { set_hook("TMerchant_SetHookClientGetDetailGoodsList", TPlugHook::ClientGetDetailGoodsList, Hook); }
void TUserEngine_SetHookClientUserMessage(TClientUserMessageHook Hook) { set_hook("TUserEngine_SetHookClientUserMessage", TPlugHook::ClientUserMessage, Hook); }
void TPlayObject_SetHookUserRunMsg(TPlugProc Hook) { set_hook("TPlayObject_SetHookUserRunMsg", TPlugHook::UserRunMsg, Hook); }
void TMagicManager_SetHookDoSpell(TDoSpellHook Hook) { set_hook("TMagicManager_SetHookDoSpell", TPlugHook::DoSpell, Hook); }
// The four login hooks have separate slots, so a module that wants more than one must make one
// call for each.
void TPlayObject_SetHookUserLogin1(TPlugProc Hook) { set_hook("TPlayObject_SetHookUserLogin1", TPlugHook::UserLogin1, Hook); }
void TPlayObject_SetHookUserLogin2(TPlugProc Hook) { set_hook("TPlayObject_SetHookUserLogin2", TPlugHook::UserLogin2, Hook); }
void TPlayObject_SetHookUserLogin3(TPlugProc Hook) { set_hook("TPlayObject_SetHookUserLogin3", TPlugHook::UserLogin3, Hook); }
void TPlayObject_SetHookUserLogin4(TPlugProc Hook) { set_hook("TPlayObject_SetHookUserLogin4", TPlugHook::UserLogin4, Hook); }
void TRunSocket_SetHookExecGateMsgOpen(TPlugProc Hook) { set_hook("TRunSocket_SetHookExecGateMsgOpen", TPlugHook::ExecGateMsgOpen, Hook); }
void TRunSocket_SetHookExecGateMsgClose(TPlugProc Hook) { set_hook("TRunSocket_SetHookExecGateMsgClose", TPlugHook::ExecGateMsgClose, Hook); }
// With C linkage the exact spelling of the function is the symbol a module looks up, so changing
// it would break modules already built against it.
void TRunSocket_SetHookExecGateMsgEeceive_OK(TPlugProc Hook) { set_hook("TRunSocket_SetHookExecGateMsgEeceive_OK", TPlugHook::ExecGateMsgEeceive_OK, Hook); }
void TRunSocket_SetHookExecGateMsgData(TPlugProc Hook) { set_hook("TRunSocket_SetHookExecGateMsgData", TPlugHook::ExecGateMsgData, Hook); }
// From here on the exports come in setter and getter pairs joined by one THookFamily value. Change
// the family or the hook type in both halves together, or the getter would hand back a pointer of
// the wrong kind.
int32_t TPlayObject_SetHookCreate(intptr_t Module, TPlayObjectHook Hook) { return set_family("TPlayObject_SetHookCreate", THookFamily::PlayObjectCreate, Module, Hook); }
// The getter takes no module handle, so which pointer stands for the family is the engine's
// choice. A module that means to chain to it should keep the result before setting its own hook.
TPlayObjectHook TPlayObject_GetHookCreate(void) { return family_hook<TPlayObjectHook>("TPlayObject_GetHookCreate", THookFamily::PlayObjectCreate); }
int32_t TPlayObject_SetHookDestroy(intptr_t Module, TPlayObjectHook Hook) { return set_family("TPlayObject_SetHookDestroy", THookFamily::PlayObjectDestroy, Module, Hook); }
TPlayObjectHook TPlayObject_GetHookDestroy(void) { return family_hook<TPlayObjectHook>("TPlayObject_GetHookDestroy", THookFamily::PlayObjectDestroy); }
int32_t TPlayObject_SetHookUserCmd(intptr_t Module, TUserCmdHook Hook) { return set_family("TPlayObject_SetHookUserCmd", THookFamily::UserCmd, Module, Hook); }
TUserCmdHook TPlayObject_GetHookUserCmd(void) { return family_hook<TUserCmdHook>("TPlayObject_GetHookUserCmd", THookFamily::UserCmd); }
int32_t TPlayObject_SetHookPlayOperateMessage(intptr_t Module, TPlayOperateMessageHook Hook) { return set_family("TPlayObject_SetHookPlayOperateMessage", THookFamily::PlayOperateMessage, Module, Hook); }
TPlayOperateMessageHook TPlayObject_GetHookPlayOperateMessage(void) { return family_hook<TPlayOperateMessageHook>("TPlayObject_GetHookPlayOperateMessage", THookFamily::PlayOperateMessage); }
// The action and condition command families both use TScriptCmdHook, so swapping them compiles
// without complaint. The ScriptAction and ScriptCondition pairs below have distinct types, and the
// compiler catches a mix-up there.
int32_t TNormNpc_SetScriptActionCmd(intptr_t Module, TScriptCmdHook Hook) { return set_family("TNormNpc_SetScriptActionCmd", THookFamily::ScriptActionCmd, Module, Hook); }
TScriptCmdHook TNormNpc_GetScriptActionCmd(void) { return family_hook<TScriptCmdHook>("TNormNpc_GetScriptActionCmd", THookFamily::ScriptActionCmd); }
int32_t TNormNpc_SetScriptConditionCmd(intptr_t Module, TScriptCmdHook Hook) { return set_family("TNormNpc_SetScriptConditionCmd", THookFamily::ScriptConditionCmd, Module, Hook); }
TScriptCmdHook TNormNpc_GetScriptConditionCmd(void) { return family_hook<TScriptCmdHook>("TNormNpc_GetScriptConditionCmd", THookFamily::ScriptConditionCmd); }
int32_t TNormNpc_SetScriptAction(intptr_t Module, TScriptActionHook Hook) { return set_family("TNormNpc_SetScriptAction", THookFamily::ScriptAction, Module, Hook); }
TScriptActionHook TNormNpc_GetScriptAction(void) { return family_hook<TScriptActionHook>("TNormNpc_GetScriptAction", THookFamily::ScriptAction); }
int32_t TNormNpc_SetScriptCondition(intptr_t Module, TScriptConditionHook Hook) { return set_family("TNormNpc_SetScriptCondition", THookFamily::ScriptCondition, Module, Hook); }
TScriptConditionHook TNormNpc_GetScriptCondition(void) { return family_hook<TScriptConditionHook>("TNormNpc_GetScriptCondition", THookFamily::ScriptCondition); }
int32_t TMerchant_SetCheckUserSelect(intptr_t Module, TCheckUserSelectHook Hook) { return set_family("TMerchant_SetCheckUserSelect", THookFamily::CheckUserSelect, Module, Hook); }
TCheckUserSelectHook TMerchant_GetCheckUserSelect(void) { return family_hook<TCheckUserSelectHook>("TMerchant_GetCheckUserSelect", THookFamily::CheckUserSelect); }
int32_t TUserEngine_SetHookRun(intptr_t Module, TUserEngineRunHook Hook) { return set_family("TUserEngine_SetHookRun", THookFamily::UserEngineRun, Module, Hook); }
TUserEngineRunHook TUserEngine_GetHookRun(void) { return family_hook<TUserEngineRunHook>("TUserEngine_GetHookRun", THookFamily::UserEngineRun); }

}  // extern "C"
