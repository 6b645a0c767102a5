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

/* Holds the export table as an X-macro: it produces no code until a user passes a four-argument
   macro, which is applied to each row in turn. With X(R, N, P, F) defined as R N P; the row for
   TList_Count becomes int32_t TList_Count (TList * List); and the parentheses around the
   parameters keep their commas inside one argument. Rows have no separator, so X must supply its
   own semicolon or comma, and the types named need declaring only where the expansion uses them.
   Backslashes join everything into one logical line, so a // comment would swallow all later rows,
   and a row without its backslash ends the table. */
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
  X(TAbility*, TBaseObject_Ability, (TBaseObject * Actor), base_object) /* the working abilities */ \
  X(TAbility*, TBaseObject_WAbility, (TBaseObject * Actor), base_object) /* the base abilities */ \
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
  /* ---- Creature operations: the creature first. Free frees only a creature TBaseObject_Create \
   * made and that stands on no map; anything else is refused with a log line. ---- */ \
  X(TBaseObject*, TBaseObject_Create, (void), base_object_ops) \
  X(void, TBaseObject_Free, (TBaseObject * Actor), base_object_ops) \
  X(int32_t, TBaseObject_DeleteBagItem, (TBaseObject * Actor, TUserItem* UserItem), base_object_ops /* long bool */) \
  X(void, TBaseObject_SendMsg, (TBaseObject * Actor, TBaseObject* Sender, uint16_t wIdent, uint16_t wParam, int32_t nParam1, int32_t nParam2, int32_t nParam3, const char* sMsg), base_object_ops) \
  X(void, TBaseObject_SendRefMsg, (TBaseObject * Actor, uint16_t wIdent, uint16_t wParam, int32_t nParam1, int32_t nParam2, int32_t nParam3, const char* sMsg), base_object_ops) \
  X(void, TBaseObject_SendDelayMsg, (TBaseObject * Actor, TBaseObject* Sender, uint16_t wIdent, uint16_t wParam, int32_t nParam1, int32_t nParam2, int32_t nParam3, const char* sMsg, uint32_t dwDelay), base_object_ops) \
  /* Colour 0 red, 1 green, 2 blue; the kind as the server's line kinds; others are refused. */ \
  X(void, TBaseObject_SysMsg, (TBaseObject * Actor, const char* sMsg, int32_t nColor, uint8_t btType), base_object_ops) \
  X(uint8_t, TBaseObject_GetFrontPosition, (TBaseObject * Actor, int32_t* nX, int32_t* nY), base_object_ops) \
  X(uint8_t, TBaseObject_GetRecallXY, (TBaseObject * Actor, int32_t nX, int32_t nY, int32_t nRange, int32_t* nOutX, int32_t* nOutY), base_object_ops) \
  X(void, TBaseObject_SpaceMove, (TBaseObject * Actor, const char* sMapName, int32_t nX, int32_t nY, int32_t nInt), base_object_ops) \
  X(void, TBaseObject_FeatureChanged, (TBaseObject * Actor), base_object_ops) \
  X(void, TBaseObject_StatusChanged, (TBaseObject * Actor), base_object_ops) \
  X(void, TBaseObject_GoldChanged, (TBaseObject * Actor), base_object_ops) \
  X(void, TBaseObject_GameGoldChanged, (TBaseObject * Actor), base_object_ops) \
  X(void, TBaseObject_RefNameColor, (TBaseObject * Actor), base_object_ops) \
  X(void, TBaseObject_MakeGhost, (TBaseObject * Actor), base_object_ops) \
  X(int32_t, TBaseObject_GetFeatureToLong, (TBaseObject * Actor), base_object_ops) \
  X(int32_t, TBaseObject_GetFeature, (TBaseObject * Actor, TBaseObject* Viewer), base_object_ops) \
  X(int32_t, TBaseObject_GetCharColor, (TBaseObject * Actor, TBaseObject* Viewer), base_object_ops) \
  X(int32_t, TBaseObject_GetNamecolor, (TBaseObject * Actor), base_object_ops) \
  X(void, TBaseObject_SetTargetCreat, (TBaseObject * Actor, TBaseObject* Target), base_object_ops) \
  X(uint8_t, TBaseObject_MagCanHitTarget, (TBaseObject * Actor, int32_t nX, int32_t nY, TBaseObject* Target), base_object_ops) \
  X(uint8_t, TBaseObject_IsProtectTarget, (TBaseObject * Actor, TBaseObject* Target), base_object_ops) \
  X(uint8_t, TBaseObject_IsAttackTarget, (TBaseObject * Actor, TBaseObject* Target), base_object_ops) \
  X(uint8_t, TBaseObject_IsProperTarget, (TBaseObject * Actor, TBaseObject* Target), base_object_ops) \
  X(uint8_t, TBaseObject_IsProperFriend, (TBaseObject * Actor, TBaseObject* Target), base_object_ops) \
  X(void, TBaseObject_TrainSkillPoint, (TBaseObject * Actor, TUserMagic* UserMagic, int32_t nTranPoint), base_object_ops) \
  X(int32_t, TBaseObject_GetAttackPower, (TBaseObject * Actor, int32_t nBasePower, int32_t nPower), base_object_ops) \
  /* nReserved is not used. */ \
  X(TBaseObject*, TBaseObject_MakeSlave, (TBaseObject * Actor, const char* sMonName, int32_t nMakeLevel, int32_t nExpLevel, int32_t nMaxCount, int32_t nReserved, int32_t nServiceSeconds), base_object_ops) \
  /* nKind 0 defence, else magic defence; nReserved is not used. */ \
  X(int32_t, TBaseObject_MagMakeDefenceArea, (TBaseObject * Actor, int32_t nX, int32_t nY, int32_t nRange, int32_t nSeconds, int32_t nKind, int32_t nReserved), base_object_ops) \
  X(uint8_t, TBaseObject_MagBubbleDefenceUp, (TBaseObject * Actor, int32_t nLevel, int32_t nSeconds), base_object_ops) \
  X(TBaseObject*, TBaseObject_GetPoseCreate, (TBaseObject * Actor), base_object_ops) \
  /* A copy of the item into the bag (long bool); nothing added when the bag is full. */ \
  X(int32_t, TBaseObject_AddItemToBag, (TBaseObject * Actor, const TUserItem* UserItem), base_object_ops) \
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
  /* ---- Player operations: the player first. Free frees only a player TPlayObject_Create made \
   * and that stands on no map. ---- */ \
  X(TPlayObject*, TPlayObject_Create, (void), play_object_ops) \
  X(void, TPlayObject_Free, (TPlayObject * PlayObject), play_object_ops) \
  X(void, TPlayObject_SendSocket, (TPlayObject * PlayObject, const TDefMessage* DefMsg, const char* sMsg), play_object_ops) \
  X(void, TPlayObject_SendDefMessage, (TPlayObject * PlayObject, uint16_t wIdent, int32_t nRecog, uint16_t nParam, uint16_t nTag, uint16_t nSeries, const char* sMsg), play_object_ops) \
  X(void, TPlayObject_SendAddItem, (TPlayObject * PlayObject, const TUserItem* UserItem), play_object_ops) \
  X(void, TPlayObject_SendDelItem, (TPlayObject * PlayObject, const TUserItem* UserItem), play_object_ops) \
  X(uint8_t, TPlayObject_TargetInNearXY, (TPlayObject * PlayObject, TBaseObject* Target, int32_t nX, int32_t nY), play_object_ops) \
  X(uint8_t, TPlayObject_IsEnoughBag, (TPlayObject * PlayObject), play_object_ops) \
  X(void, TPlayObject_SetUserInPutInteger, (TPlayObject * PlayObject, int32_t nData), play_object_ops) \
  X(void, TPlayObject_SetUserInPutString, (TPlayObject * PlayObject, const char* sData), play_object_ops) \
  X(uint8_t, TPlayObject_IncGold, (TPlayObject * PlayObject, int32_t nGold), play_object_ops) \
  X(void, TPlayObject_IncGameGold, (TPlayObject * PlayObject, int32_t nGameGold), play_object_ops) \
  X(void, TPlayObject_IncGamePoint, (TPlayObject * PlayObject, int32_t nGamePoint), play_object_ops) \
  X(uint8_t, TPlayObject_DecGold, (TPlayObject * PlayObject, int32_t nGold), play_object_ops) \
  X(void, TPlayObject_DecGameGold, (TPlayObject * PlayObject, int32_t nGameGold), play_object_ops) \
  X(void, TPlayObject_DecGamePoint, (TPlayObject * PlayObject, int32_t nGamePoint), play_object_ops) \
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
  X(const TStdItem*, TUserEngine_GetStdItemByIndex, (int32_t nIndex), user_engine) \
  /* Create refuses while a world engine runs; Free frees only one Create made. */ \
  X(TUserEngine*, TUserEngine_Create, (void), world) \
  X(void, TUserEngine_Free, (TUserEngine * Engine), world) \
  X(TStringList*, TUserEngine_GetLoadPlayList, (void), world /* by value */) \
  X(TStringList*, TUserEngine_GetPlayObjectList, (void), world /* by value */) \
  X(int32_t, TUserEngine_CopyToUserItemFromName, (const char* sItemName, TUserItem* UserItem), world /* long bool */) \
  /* Lists of the records (TStdItem*, TMagic*), valid until the next call. */ \
  X(TList*, TUserEngine_GetStdItemList, (void), world) \
  X(TList*, TUserEngine_GetMagicList, (void), world) \
  X(const TMagic*, TUserEngine_FindMagic, (int32_t nMagIdx), world) \
  X(uint8_t, TUserEngine_AddMagic, (const TMagic* Magic), world) \
  /* Refused (0) while a live creature has learned the magic. */ \
  X(uint8_t, TUserEngine_DelMagic, (int32_t nMagIdx), world) \
  /* ---- Maps, guilds, items, gates ---- */ \
  X(TEnvirnoment*, TMapManager_FindMap, (const char* sMapName), world) \
  /* The creatures of the square around the point (clipped to the map) are added to the list; \
   * boFlag: only the live ones. The number added. */ \
  X(int32_t, TEnvirnoment_GetRangeBaseObject, (TEnvirnoment * Envir, int32_t nX, int32_t nY, int32_t nRange, uint8_t boFlag, TList* List), world) \
  X(void, TEnvirnoment_boCANRIDE, (TEnvirnoment * Envir), world /* does nothing */) \
  X(void, TEnvirnoment_boCANBAT, (TEnvirnoment * Envir), world /* does nothing */) \
  X(TList*, TGuild_RankList, (TGUild * Guild), world /* by value */) \
  X(void, TItemUnit_GetItemAddValue, (const TUserItem* UserItem, TStdItem* StdItem), world) \
  X(void, TRunSocket_CloseUser, (int32_t nGateIdx, int32_t nSocket), world) \
  /* ---- NPCs and merchants ---- */ \
  X(const char*, TNormNpc_sFilePath, (TNormNpc * Npc), npc /* length-prefixed */) \
  X(const char*, TNormNpc_sPath, (TNormNpc * Npc), npc /* length-prefixed */) \
  /* The text with its variables replaced, zero-terminated in at most nOutSize bytes. */ \
  X(void, TNormNpc_GetLineVariableText, (TNormNpc * Npc, TPlayObject* PlayObject, const char* sMsg, char* sOut, int32_t nOutSize), npc) \
  X(void, TNormNpc_GotoLable, (TNormNpc * Npc, TPlayObject* PlayObject, const char* sLabel), npc) \
  X(TNormNpc*, TNormNpc_GetManageNpc, (void), npc) \
  X(TNormNpc*, TNormNpc_GetFunctionNpc, (void), npc) \
  /* A list of lists, one a kind of goods, each of the items (TUserItem*); valid until the next call. */ \
  X(TList*, TMerchant_GoodsList, (TMerchant * Merchant), npc) \
  X(int32_t, TMerchant_GetItemPrice, (TMerchant * Merchant, int32_t nIndex), npc /* -1 outside the list */) \
  X(int32_t, TMerchant_GetUserPrice, (TMerchant * Merchant, TPlayObject* PlayObject, int32_t nPrice), npc) \
  X(int32_t, TMerchant_GetUserItemPrice, (TMerchant * Merchant, const TUserItem* UserItem), npc) \
  /* ---- The magic manager's routines, with the routines' arguments ---- */ \
  X(TMagicManager*, TMagicManager_GetMagicManager, (void), magic) \
  X(uint8_t, TMagicManager_DoSpell, (TMagicManager * Manager, TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY, TBaseObject* Target), magic) \
  X(int32_t, TMagicManager_MPow, (TMagicManager * Manager, const TUserMagic* UserMagic), magic) \
  X(int32_t, TMagicManager_GetPower, (TMagicManager * Manager, int32_t nPower, const TUserMagic* UserMagic), magic) \
  X(int32_t, TMagicManager_GetPower13, (TMagicManager * Manager, int32_t nPower, const TUserMagic* UserMagic), magic) \
  X(uint16_t, TMagicManager_GetRPow, (TMagicManager * Manager, int32_t wInt), magic) \
  X(uint8_t, TMagicManager_IsWarrSkill, (TMagicManager * Manager, int32_t wMagIdx), magic) \
  X(uint8_t, TMagicManager_MagBigHealing, (TMagicManager * Manager, TBaseObject* Caster, int32_t nPower, int32_t nX, int32_t nY), magic) \
  X(int32_t, TMagicManager_MagPushArround, (TMagicManager * Manager, TBaseObject* Caster, int32_t nPushLevel), magic) \
  X(int32_t, TMagicManager_MagPushArroundTaos, (TMagicManager * Manager, TBaseObject* Caster, int32_t nPushLevel), magic) \
  X(uint8_t, TMagicManager_MagTurnUndead, (TMagicManager * Manager, TBaseObject* Caster, TBaseObject* Target, int32_t nTargetX, int32_t nTargetY, int32_t nLevel), magic) \
  X(int32_t, TMagicManager_MagMakeHolyCurtain, (TMagicManager * Manager, TBaseObject* Caster, int32_t nSeconds, int32_t nX, int32_t nY), magic) \
  X(uint8_t, TMagicManager_MagMakeGroupTransparent, (TMagicManager * Manager, TBaseObject* Caster, int32_t nX, int32_t nY, int32_t nSeconds), magic) \
  X(uint8_t, TMagicManager_MagTamming, (TMagicManager * Manager, TBaseObject* Caster, TBaseObject* Target, int32_t nTargetX, int32_t nTargetY, int32_t nLevel), magic) \
  X(uint8_t, TMagicManager_MagSaceMove, (TMagicManager * Manager, TBaseObject* Caster, int32_t nLevel), magic) \
  X(uint8_t, TMagicManager_MagMakeFireCross, (TMagicManager * Manager, TBaseObject* Caster, int32_t nDamage, int32_t nSeconds, int32_t nX, int32_t nY), magic) \
  X(uint8_t, TMagicManager_MagBigExplosion, (TMagicManager * Manager, TBaseObject* Caster, int32_t nPower, int32_t nX, int32_t nY, int32_t nRange), magic) \
  X(uint8_t, TMagicManager_MagElecBlizzard, (TMagicManager * Manager, TBaseObject* Caster, int32_t nPower), magic) \
  X(uint8_t, TMagicManager_MabMabe, (TMagicManager * Manager, TBaseObject* Caster, TBaseObject* Target, int32_t nPower, int32_t nLevel, int32_t nTargetX, int32_t nTargetY), magic) \
  X(uint8_t, TMagicManager_MagMakeSlave, (TMagicManager * Manager, TBaseObject* Caster, TUserMagic* UserMagic), magic) \
  X(uint8_t, TMagicManager_MagMakeSinSuSlave, (TMagicManager * Manager, TBaseObject* Caster, TUserMagic* UserMagic), magic) \
  X(uint8_t, TMagicManager_MagWindTebo, (TMagicManager * Manager, TBaseObject* Caster, TUserMagic* UserMagic), magic) \
  X(uint8_t, TMagicManager_MagGroupLightening, (TMagicManager * Manager, TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY, TBaseObject* Target, uint8_t* boSpellFire), magic) \
  X(uint8_t, TMagicManager_MagGroupAmyounsul, (TMagicManager * Manager, TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY, TBaseObject* Target), magic) \
  X(uint8_t, TMagicManager_MagGroupDeDing, (TMagicManager * Manager, TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY, TBaseObject* Target), magic) \
  X(uint8_t, TMagicManager_MagGroupMb, (TMagicManager * Manager, TBaseObject* Caster, TUserMagic* UserMagic, TBaseObject* Target), magic) \
  X(uint8_t, TMagicManager_MagHbFireBall, (TMagicManager * Manager, TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY, TBaseObject** Target), magic) \
  X(uint8_t, TMagicManager_MagLightening, (TMagicManager * Manager, TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY, TBaseObject* Target), magic) \
  X(uint8_t, TMagicManager_MagMakeSlave_, (TMagicManager * Manager, TBaseObject* Caster, TUserMagic* UserMagic, const char* sMonName, int32_t nCount, int32_t nHumLevel, int32_t nSlaveLevel), magic) \
  X(uint8_t, TMagicManager_CheckAmulet, (TMagicManager * Manager, TBaseObject* Caster, int32_t nCount, int32_t nType, int32_t* nSlot), magic) \
  X(void, TMagicManager_UseAmulet, (TMagicManager * Manager, TBaseObject* Caster, int32_t nCount, int32_t nType, int32_t* nSlot), magic) \
  X(int32_t, TMagicManager_MagMakeSuperFireCross, (TMagicManager * Manager, TBaseObject* Caster, int32_t nDamage, int32_t nStepTime, int32_t nUnused1, int32_t nUnused2, int32_t nPattern), magic) \
  X(uint8_t, TMagicManager_MagMakeFireball, (TMagicManager * Manager, TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY, TBaseObject** Target), magic) \
  X(uint8_t, TMagicManager_MagTreatment, (TMagicManager * Manager, TBaseObject* Caster, TUserMagic* UserMagic, int32_t* nTargetX, int32_t* nTargetY, TBaseObject** Target), magic) \
  X(uint8_t, TMagicManager_MagMakeHellFire, (TMagicManager * Manager, TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY, TBaseObject* Target), magic) \
  X(uint8_t, TMagicManager_MagMakeQuickLighting, (TMagicManager * Manager, TBaseObject* Caster, TUserMagic* UserMagic, int32_t* nTargetX, int32_t* nTargetY, TBaseObject* Target), magic) \
  X(uint8_t, TMagicManager_MagMakeLighting, (TMagicManager * Manager, TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY, TBaseObject** Target), magic) \
  X(uint8_t, TMagicManager_MagMakeFireCharm, (TMagicManager * Manager, TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY, TBaseObject** Target), magic) \
  X(uint8_t, TMagicManager_MagMakeUnTreatment, (TMagicManager * Manager, TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY, TBaseObject** Target), magic) \
  X(uint8_t, TMagicManager_MagMakePrivateTransparent, (TMagicManager * Manager, TBaseObject* Caster, int32_t nSeconds), magic) \
  X(uint8_t, TMagicManager_MagMakeLivePlayObject, (TMagicManager * Manager, TBaseObject* Caster, TUserMagic* UserMagic, TBaseObject* Target), magic) \
  X(uint8_t, TMagicManager_MagMakeArrestObject, (TMagicManager * Manager, TBaseObject* Caster, TUserMagic* UserMagic, TBaseObject* Target), magic) \
  X(uint8_t, TMagicManager_MagChangePosition, (TMagicManager * Manager, TBaseObject* Caster, int32_t nTargetX, int32_t nTargetY), magic) \
  X(uint8_t, TMagicManager_MagMakeFireDay, (TMagicManager * Manager, TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY, TBaseObject** Target), magic)

#endif /* KORVANE_PLUGIN_EXPORTS_H */
