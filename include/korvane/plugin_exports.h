/*
 * The functions the server exports to plug-in modules: the one list of them. Each row is
 *   X(<result type>, <name>, (<parameters>), <family>)
 * The header plugin.h declares every row as a C function; the server defines each in the file
 * of its family (src/plugins/exports_<family>.cpp), and the build exports exactly these names
 * from the server's programs (no other symbol of ours). A module binds them by name, with dlsym
 * on the program or through undefined references resolved when it is loaded.
 *
 * Conventions of every export: handles are the engine objects' own pointers; a creature, player,
 * NPC, merchant, map or guild handle that names no live object gives the empty result (0, null,
 * nothing done), as does a call made off the main thread; an exception inside the server never
 * reaches the module (it is logged with the export's name and the empty result is returned).
 * Texts passed in are zero-terminated. A "length-prefixed" result is one length byte followed by
 * that many bytes, in a buffer of the export's own, valid until the export is called again.
 * Results of type uint8_t are one-byte booleans (0 false); "long bool" results are int32_t with
 * -1 for true and 0 for false.
 */
#ifndef KORVANE_PLUGIN_EXPORTS_H
#define KORVANE_PLUGIN_EXPORTS_H

#define KORVANE_EXPORTS(X)                                                                                     \
  /* ---- Lists: the engine's own lists; their handles are not checked, an index out of range      \
   * gives the empty result. */                                                                          \
  X(TList*, TList_Create, (void), lists)                                                                 \
  X(void, TList_Free, (TList * List), lists)                                                             \
  X(int32_t, TList_Count, (TList * List), lists)                                                         \
  X(int32_t, TList_Add, (TList * List, void* Item), lists)                                               \
  X(void, TList_Insert, (TList * List, int32_t nIndex, void* Item), lists)                               \
  X(void*, TList_Get, (TList * List, int32_t nIndex), lists)                                             \
  X(void, TList_Put, (TList * List, int32_t nIndex, void* Item), lists) /* does nothing */               \
  X(void, TList_Delete, (TList * List, int32_t nIndex), lists)                                           \
  X(void, TList_Clear, (TList * List), lists)                                                            \
  X(void, TList_Exchange, (TList * List, int32_t nIndex1, int32_t nIndex2), lists)                       \
  X(TStringList*, TStringList_Create, (void), lists)                                                     \
  X(void, TStringList_Free, (TStringList * List), lists)                                                 \
  X(int32_t, TStringList_Count, (TStringList * List), lists)                                             \
  X(int32_t, TStringList_Add, (TStringList * List, const char* S), lists)                                \
  X(int32_t, TStringList_AddObject, (TStringList * List, const char* S, void* Object), lists)            \
  X(void, TStringList_Insert, (TStringList * List, int32_t nIndex, const char* S), lists)                \
  /* The text of an entry, zero-terminated, in a buffer the next call reuses. */                         \
  X(const char*, TStringList_Get, (TStringList * List, int32_t nIndex), lists)                           \
  X(void*, TStringList_GetObject, (TStringList * List, int32_t nIndex), lists)                           \
  X(void, TStringList_Put, (TStringList * List, int32_t nIndex, const char* S), lists) /* nothing */     \
  X(void, TStringList_PutObject, (TStringList * List, int32_t nIndex, void* Object), lists) /* nothing */ \
  X(void, TStringList_Delete, (TStringList * List, int32_t nIndex), lists)                               \
  X(void, TStringList_Clear, (TStringList * List), lists)                                                \
  X(void, TStringList_Exchange, (TStringList * List, int32_t nIndex1, int32_t nIndex2), lists)           \
  X(void, TStringList_LoadFormFile, (TStringList * List, const char* sFileName), lists)                  \
  X(void, TStringList_SaveToFile, (TStringList * List, const char* sFileName), lists)                    \
  /* ---- Logs, names, the 6-bit codec, settings, versions ---- */                                       \
  X(void, MainOutMessageAPI, (const char* sMsg), engine)                                                 \
  X(void, AddGameDataLogAPI, (const char* sMsg), engine)                                                 \
  X(const char*, GetGameGoldName, (void), engine) /* length-prefixed */                                  \
  X(int32_t, EDcode_Decode6BitBuf, (const char* sSource, char* pBuf, int32_t nSrcLen, int32_t nBufLen), engine) \
  X(int32_t, EDcode_Encode6BitBuf, (const char* pSrc, char* pDest, int32_t nSrcLen, int32_t nDestLen), engine)  \
  X(void, EDcode_DecodeBuffer, (const char* sSource, char* pBuf, int32_t nBufSize), engine)              \
  X(void, EDcode_EncodeBuffer, (const char* pBuf, int32_t nBufSize, char* pDest, int32_t nDestSize), engine) \
  X(void, EDcode_EncodeString, (const char* sSource, char* pDest, int32_t nDestSize), engine)            \
  X(void, EDcode_DeCodeString, (const char* sSource, char* pDest, int32_t nDestSize), engine)            \
  X(void, EDcode_SetDecode, (void* Proc), engine) /* ignored */                                          \
  X(void, EDcode_SetEncode, (void* Proc), engine) /* ignored */                                          \
  X(int32_t*, TConfig_AmyOunsulPoint, (void), engine)                                                    \
  X(const char*, TConfig_sEnvirDir, (void), engine) /* length-prefixed, at most 80 */                    \
  X(int32_t, TPlugOfEngine_GetUserVersion, (void), engine)                                               \
  X(int32_t, TPlugOfEngine_GetProductVersion, (void), engine)                                            \
  /* ---- Creatures ---- */                                                                              \
  X(const char*, TBaseObject_sMapFileName, (TBaseObject * Actor), base_object) /* length-prefixed */     \
  X(const char*, TBaseObject_sMapName, (TBaseObject * Actor), base_object)                               \
  X(const char*, TBaseObject_sMapNameA, (TBaseObject * Actor), base_object) /* at most 16 */             \
  X(const char*, TBaseObject_sCharName, (TBaseObject * Actor), base_object)                              \
  X(const char*, TBaseObject_sCharNameA, (TBaseObject * Actor), base_object) /* at most 14 */            \
  X(const char*, TBaseObject_sHomeMap, (TBaseObject * Actor), base_object)                               \
  X(int32_t*, TBaseObject_nCurrX, (TBaseObject * Actor), base_object)                                    \
  X(int32_t*, TBaseObject_nCurrY, (TBaseObject * Actor), base_object)                                    \
  X(uint8_t*, TBaseObject_btDirection, (TBaseObject * Actor), base_object)                               \
  X(uint8_t*, TBaseObject_btGender, (TBaseObject * Actor), base_object)                                  \
  X(uint8_t*, TBaseObject_btHair, (TBaseObject * Actor), base_object)                                    \
  X(uint8_t*, TBaseObject_btJob, (TBaseObject * Actor), base_object)                                     \
  X(int32_t*, TBaseObject_nGold, (TBaseObject * Actor), base_object)                                     \
  X(int32_t*, TBaseObject_nCharStatus, (TBaseObject * Actor), base_object)                               \
  X(int32_t*, TBaseObject_nHomeX, (TBaseObject * Actor), base_object)                                    \
  X(int32_t*, TBaseObject_nHomeY, (TBaseObject * Actor), base_object)                                    \
  X(uint8_t*, TBaseObject_boOnHorse, (TBaseObject * Actor), base_object)                                 \
  X(uint8_t*, TBaseObject_btHorseType, (TBaseObject * Actor), base_object)                               \
  X(uint8_t*, TBaseObject_btDressEffType, (TBaseObject * Actor), base_object)                            \
  X(int32_t*, TBaseObject_nPkPoint, (TBaseObject * Actor), base_object)                                  \
  X(int32_t*, TBaseObject_nFightZoneDieCount, (TBaseObject * Actor), base_object)                        \
  X(int32_t*, TBaseObject_nBonusPoint, (TBaseObject * Actor), base_object)                               \
  X(double*, TBaseObject_duBodyLuck, (TBaseObject * Actor), base_object)                                 \
  X(int32_t*, TBaseObject_nBodyLuckLevel, (TBaseObject * Actor), base_object)                            \
  X(int32_t*, TBaseObject_nCharStatusEx, (TBaseObject * Actor), base_object)                             \
  X(uint32_t*, TBaseObject_dwFightExp, (TBaseObject * Actor), base_object)                               \
  X(int32_t*, TBaseObject_nViewRange, (TBaseObject * Actor), base_object)                                \
  X(uint16_t*, TBaseObject_wAppr, (TBaseObject * Actor), base_object)                                    \
  X(uint8_t*, TBaseObject_btRaceServer, (TBaseObject * Actor), base_object)                              \
  X(uint8_t*, TBaseObject_btRaceImg, (TBaseObject * Actor), base_object)                                 \
  X(uint8_t*, TBaseObject_btHitPoint, (TBaseObject * Actor), base_object)                                \
  X(uint8_t*, TBaseObject_nHitPlus, (TBaseObject * Actor), base_object)                                  \
  X(uint8_t*, TBaseObject_nHitDouble, (TBaseObject * Actor), base_object)                                \
  X(uint8_t*, TBaseObject_boRecallSuite, (TBaseObject * Actor), base_object)                             \
  X(uint8_t*, TBaseObject_nHealthRecover, (TBaseObject * Actor), base_object)                            \
  X(uint8_t*, TBaseObject_nSpellRecover, (TBaseObject * Actor), base_object)                             \
  X(uint8_t*, TBaseObject_btAntiPoison, (TBaseObject * Actor), base_object)                              \
  X(uint8_t*, TBaseObject_nPoisonRecover, (TBaseObject * Actor), base_object)                            \
  X(uint8_t*, TBaseObject_nAntiMagic, (TBaseObject * Actor), base_object)                                \
  X(int32_t*, TBaseObject_nLuck, (TBaseObject * Actor), base_object)                                     \
  X(int32_t*, TBaseObject_nPerHealth, (TBaseObject * Actor), base_object)                                \
  X(int32_t*, TBaseObject_nPerHealing, (TBaseObject * Actor), base_object)                               \
  X(int32_t*, TBaseObject_nPerSpell, (TBaseObject * Actor), base_object)                                 \
  X(uint8_t*, TBaseObject_btGreenPoisoningPoint, (TBaseObject * Actor), base_object)                     \
  X(int32_t*, TBaseObject_nGoldMax, (TBaseObject * Actor), base_object)                                  \
  X(uint8_t*, TBaseObject_btSpeedPoint, (TBaseObject * Actor), base_object)                              \
  X(uint8_t*, TBaseObject_btPermission, (TBaseObject * Actor), base_object)                              \
  X(int8_t*, TBaseObject_nHitSpeed, (TBaseObject * Actor), base_object)                                  \
  X(uint8_t*, TBaseObject_btLifeAttrib, (TBaseObject * Actor), base_object)                              \
  X(uint8_t*, TBaseObject_btAttatckMode, (TBaseObject * Actor), base_object)                             \
  X(uint8_t*, TBaseObject_btNameColor, (TBaseObject * Actor), base_object)                               \
  X(int32_t*, TBaseObject_nLight, (TBaseObject * Actor), base_object)                                    \
  X(uint8_t*, TBaseObject_btMonsterWeapon, (TBaseObject * Actor), base_object)                           \
  X(uint8_t*, TBaseObject_boGhost, (TBaseObject * Actor), base_object)                                   \
  X(uint8_t*, TBaseObject_boDeath, (TBaseObject * Actor), base_object)                                   \
  X(TEnvirnoment**, TBaseObject_PEnvir, (TBaseObject * Actor), base_object)                              \
  X(TUserItem*, TBaseObject_UseItems, (TBaseObject * Actor), base_object) /* the worn items */          \
  /* The four creature references: the address of a slot holding the creature (read at once). */        \
  X(TBaseObject**, TBaseObject_TargetCret, (TBaseObject * Actor), base_object)                           \
  X(TBaseObject**, TBaseObject_LastHiter, (TBaseObject * Actor), base_object)                            \
  X(TBaseObject**, TBaseObject_ExpHitter, (TBaseObject * Actor), base_object)                            \
  X(TBaseObject**, TBaseObject_Master, (TBaseObject * Actor), base_object)                               \
  X(TList*, TBaseObject_ItemList, (TBaseObject * Actor), base_object) /* by value */                     \
  X(TList*, TBaseObject_MagicList, (TBaseObject * Actor), base_object) /* by value */                    \
  X(TGUild*, TBaseObject_MyGuild, (TBaseObject * Actor), base_object) /* by value */                     \
  X(void, TBaseObject_nSlaveType, (TBaseObject * Actor), base_object) /* does nothing */                 \
  X(void, TBaseObject_AddCustomData, (TBaseObject * Actor, void* Data), base_object) /* nothing */       \
  X(void*, TBaseObject_GetCustomData, (TBaseObject * Actor), base_object) /* nothing */                  \
  X(void, TBaseObject_ClearBagItem, (TBaseObject * Actor), base_object) /* does nothing */               \
  X(void, TBaseObject_ClearStorageItem, (TBaseObject * Actor), base_object) /* does nothing */           \
  /* Refused (0) when the storage already holds more than 45 items; else a copy is appended. */         \
  X(int32_t, PlayObject_AddItemToStorage, (TPlayObject * PlayObject, const TUserItem* UserItem), base_object) \
  /* ---- Players ---- */                                                                                \
  X(uint8_t*, TPlayObject_boAllowGroup, (TPlayObject * PlayObject), play_object) \
  X(uint8_t*, TPlayObject_boAllowGuild, (TPlayObject * PlayObject), play_object) \
  X(int32_t*, TPlayObject_nHungerStatus, (TPlayObject * PlayObject), play_object) \
  X(uint8_t*, TPlayObject_boAllowGuildReCall, (TPlayObject * PlayObject), play_object) \
  X(uint16_t*, TPlayObject_wGroupRcallTime, (TPlayObject * PlayObject), play_object) \
  X(uint8_t*, TPlayObject_boAllowGroupReCall, (TPlayObject * PlayObject), play_object) \
  X(TStringList*, TPlayObject_GroupMembersList, (TPlayObject * PlayObject), play_object) \
  X(uint8_t*, TPlayObject_boHearWhisper, (TPlayObject * PlayObject), play_object) \
  X(uint8_t*, TPlayObject_boBanShout, (TPlayObject * PlayObject), play_object) \
  X(uint8_t*, TPlayObject_boBanGuildChat, (TPlayObject * PlayObject), play_object) \
  X(uint8_t*, TPlayObject_boAllowDeal, (TPlayObject * PlayObject), play_object) \
  X(int32_t*, TPlayObject_nSoftVersionDate, (TPlayObject * PlayObject), play_object) \
  X(int32_t*, TPlayObject_nSoftVersionDateEx, (TPlayObject * PlayObject), play_object) \
  X(double*, TPlayObject_dLogonTime, (TPlayObject * PlayObject), play_object) \
  X(int64_t*, TPlayObject_dwLogonTick, (TPlayObject * PlayObject), play_object) \
  X(int32_t*, TPlayObject_nMemberType, (TPlayObject * PlayObject), play_object) \
  X(int32_t*, TPlayObject_nMemberLevel, (TPlayObject * PlayObject), play_object) \
  X(int32_t*, TPlayObject_nGameGold, (TPlayObject * PlayObject), play_object) \
  X(int32_t*, TPlayObject_nGamePoint, (TPlayObject * PlayObject), play_object) \
  X(int32_t*, TPlayObject_nPayMentPoint, (TPlayObject * PlayObject), play_object) \
  X(int32_t*, TPlayObject_nClientFlag, (TPlayObject * PlayObject), play_object) \
  X(int32_t*, TPlayObject_nSelectID, (TPlayObject * PlayObject), play_object) \
  X(uint32_t*, TPlayObject_dwClientTick, (TPlayObject * PlayObject), play_object) \
  X(int32_t*, TPlayObject_nClientFlagMode, (TPlayObject * PlayObject), play_object) /* = nClientFlag */ \
  X(TUserItem*, TPlayObject_PlayUseItems, (TPlayObject * PlayObject), play_object) /* worn items */ \
  X(TBaseObject*, TPlayObject_GroupOwner, (TPlayObject * PlayObject), play_object) /* by value */ \
  /* The player's tick stamp 0 to 99, else null; Set stamps it with the current tick count. */          \
  X(uint32_t*, TPlayObject_GetPlayObjectTick, (TPlayObject * PlayObject, int32_t nCount), play_object)   \
  X(void, TPlayObject_SetPlayObjectTick, (TPlayObject * PlayObject, int32_t nCount), play_object)        \
  X(const char*, TPlayObject_sBankPassword, (TPlayObject * PlayObject), play_object) /* at most 7 */     \
  X(void, TPlayObject_SetBankPassword, (TPlayObject * PlayObject, const char* sPassword), play_object)   \
  X(void, TPlayObject_wClientType, (TPlayObject * PlayObject), play_object) /* does nothing */           \
  X(void, TPlayObject_nBankGold, (TPlayObject * PlayObject), play_object) /* does nothing */             \
  /* ---- Hook setters: a single hook's setter stores the procedure (null empties the slot); a  \
   * family's setter takes the module's handle and returns its plug-in index, its getter gives  \
   * the family's active procedure. */                                                           \
  X(void, TBaseObject_SetHookGetFeature, (TGetFeatureHook Hook), hooks) \
  X(void, TBaseObject_SetHookEnterAnotherMap, (TEnterAnotherMapHook Hook), hooks) \
  X(void, TBaseObject_SetHookObjectDie, (TObjectDieHook Hook), hooks) \
  X(void, TBaseObject_SetHookChangeCurrMap, (TPlugProc Hook), hooks) \
  X(void, TPlayObject_SetHookClientQueryBagItems, (TPlayObjectHook Hook), hooks) \
  X(void, TPlayObject_SetHookClientQueryUserState, (TPlugProc Hook), hooks) \
  X(void, TPlayObject_SetHookSendActionGood, (TPlayObjectHook Hook), hooks) \
  X(void, TPlayObject_SetHookSendActionFail, (TPlayObjectHook Hook), hooks) \
  X(void, TPlayObject_SetHookSendWalkMsg, (TSendMoveMsgHook Hook), hooks) \
  X(void, TPlayObject_SetHookSendHorseRunMsg, (TSendMoveMsgHook Hook), hooks) \
  X(void, TPlayObject_SetHookSendRunMsg, (TSendMoveMsgHook Hook), hooks) \
  X(void, TPlayObject_SetHookSendDeathMsg, (TSendDeathMsgHook Hook), hooks) \
  X(void, TPlayObject_SetHookSendSkeletonMsg, (TSendMoveMsgHook Hook), hooks) \
  X(void, TPlayObject_SetHookSendAliveMsg, (TSendMoveMsgHook Hook), hooks) \
  X(void, TPlayObject_SetHookSendSpaceMoveMsg, (TSendSpaceMoveMsgHook Hook), hooks) \
  X(void, TPlayObject_SetHookSendChangeFaceMsg, (TSendChangeFaceMsgHook Hook), hooks) \
  X(void, TPlayObject_SetHookSendUseitemsMsg, (TPlayObjectHook Hook), hooks) \
  X(void, TPlayObject_SetHookSendUseMagicMsg, (TPlayObjectHook Hook), hooks) \
  X(void, TPlayObject_SetHookSendUserLevelUpMsg, (TPlayObjectHook Hook), hooks) \
  X(void, TPlayObject_SetHookSendUserAbilieyMsg, (TPlayObjectHook Hook), hooks) \
  X(void, TPlayObject_SetHookSendUserStruckMsg, (TSendUserStruckMsgHook Hook), hooks) \
  X(void, TPlayObject_SetHookSendSocket, (TSendSocketHook Hook), hooks) \
  X(void, TPlayObject_SetHookSendGoodsList, (TSendGoodsListHook Hook), hooks) \
  X(void, TPlayObject_SetHookSendUserStatusMsg, (TPlugProc Hook), hooks) \
  X(void, TPlayObject_SetCheckClientDropItem, (TCheckClientDropItemHook Hook), hooks) \
  X(void, TPlayObject_SetCheckClientDealItem, (TCheckClientItemHook Hook), hooks) \
  X(void, TPlayObject_SetCheckClientStorageItem, (TCheckClientItemHook Hook), hooks) \
  X(void, TPlayObject_SetCheckClientRepairItem, (TCheckClientItemHook Hook), hooks) \
  X(void, TPlayObject_SetHookCheckUserItems, (TPlugProc Hook), hooks) \
  X(void, TPlayObject_SetHookRun, (TPlayObjectHook Hook), hooks) \
  X(void, TPlayObject_SetHookFilterMsg, (TFilterMsgHook Hook), hooks) \
  X(void, TMerchant_SetHookClientGetDetailGoodsList, (TClientGetDetailGoodsListHook Hook), hooks) \
  X(void, TUserEngine_SetHookClientUserMessage, (TClientUserMessageHook Hook), hooks) \
  X(void, TPlayObject_SetHookUserRunMsg, (TPlugProc Hook), hooks) \
  X(void, TMagicManager_SetHookDoSpell, (TDoSpellHook Hook), hooks) \
  X(void, TPlayObject_SetHookUserLogin1, (TPlugProc Hook), hooks) \
  X(void, TPlayObject_SetHookUserLogin2, (TPlugProc Hook), hooks) \
  X(void, TPlayObject_SetHookUserLogin3, (TPlugProc Hook), hooks) \
  X(void, TPlayObject_SetHookUserLogin4, (TPlugProc Hook), hooks) \
  X(void, TRunSocket_SetHookExecGateMsgOpen, (TPlugProc Hook), hooks) \
  X(void, TRunSocket_SetHookExecGateMsgClose, (TPlugProc Hook), hooks) \
  X(void, TRunSocket_SetHookExecGateMsgEeceive_OK, (TPlugProc Hook), hooks) \
  X(void, TRunSocket_SetHookExecGateMsgData, (TPlugProc Hook), hooks) \
  X(int32_t, TPlayObject_SetHookCreate, (intptr_t Module, TPlayObjectHook Hook), hooks) \
  X(TPlayObjectHook, TPlayObject_GetHookCreate, (void), hooks) \
  X(int32_t, TPlayObject_SetHookDestroy, (intptr_t Module, TPlayObjectHook Hook), hooks) \
  X(TPlayObjectHook, TPlayObject_GetHookDestroy, (void), hooks) \
  X(int32_t, TPlayObject_SetHookUserCmd, (intptr_t Module, TUserCmdHook Hook), hooks) \
  X(TUserCmdHook, TPlayObject_GetHookUserCmd, (void), hooks) \
  X(int32_t, TPlayObject_SetHookPlayOperateMessage, (intptr_t Module, TPlayOperateMessageHook Hook), hooks) \
  X(TPlayOperateMessageHook, TPlayObject_GetHookPlayOperateMessage, (void), hooks) \
  X(int32_t, TNormNpc_SetScriptActionCmd, (intptr_t Module, TScriptCmdHook Hook), hooks) \
  X(TScriptCmdHook, TNormNpc_GetScriptActionCmd, (void), hooks) \
  X(int32_t, TNormNpc_SetScriptConditionCmd, (intptr_t Module, TScriptCmdHook Hook), hooks) \
  X(TScriptCmdHook, TNormNpc_GetScriptConditionCmd, (void), hooks) \
  X(int32_t, TNormNpc_SetScriptAction, (intptr_t Module, TScriptActionHook Hook), hooks) \
  X(TScriptActionHook, TNormNpc_GetScriptAction, (void), hooks) \
  X(int32_t, TNormNpc_SetScriptCondition, (intptr_t Module, TScriptConditionHook Hook), hooks) \
  X(TScriptConditionHook, TNormNpc_GetScriptCondition, (void), hooks) \
  X(int32_t, TMerchant_SetCheckUserSelect, (intptr_t Module, TCheckUserSelectHook Hook), hooks) \
  X(TCheckUserSelectHook, TMerchant_GetCheckUserSelect, (void), hooks) \
  X(int32_t, TUserEngine_SetHookRun, (intptr_t Module, TUserEngineRunHook Hook), hooks) \
  X(TUserEngineRunHook, TUserEngine_GetHookRun, (void), hooks) \
  /* ---- The world engine ---- */                                                                      \
  X(TUserEngine*, TUserEngine_GetUserEngine, (void), user_engine)                                        \
  X(TPlayObject*, TUserEngine_GetPlayObject, (const char* sName), user_engine)                           \
  X(int32_t, TUserEngine_GetPlayObjectCount, (void), user_engine)                                        \
  X(int32_t, TUserEngine_GetLoadPlayCount, (void), user_engine)                                         \
  X(const TStdItem*, TUserEngine_GetStdItemByName, (const char* sItemName), user_engine)                 \
  X(const TStdItem*, TUserEngine_GetStdItemByIndex, (int32_t nIndex), user_engine)

#endif /* KORVANE_PLUGIN_EXPORTS_H */
