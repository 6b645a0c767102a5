/*
 * The interface between the Korvane world server and its plug-in modules.
 *
 * A plug-in is a shared object named on a line of the plug-in list (PlugList.txt in the plug-in
 * folder, the PlugDir setting). At start-up the server opens each listed module by its path
 * inside that folder (dlopen with RTLD_NOW | RTLD_LOCAL), looks up the export Init and calls it
 * once on the main thread with the four host procedures below. A module may also export UnInit,
 * called once at shut-down before the module is closed, and Config, called when the operator asks
 * for the module's settings. Modules are registered in the order of the list; a module's position
 * among the registered ones (0, 1, 2 ...) is its plug-in index.
 *
 * Every procedure that crosses the boundary, in either direction, uses the platform's C calling
 * convention. Booleans are one byte: 0 is false, anything else true. Module handles and the
 * application window are intptr_t (the window is 0: the server has none). Texts are GBK bytes;
 * a text handed to a host procedure is a pointer and a length in bytes and needs no terminating
 * zero; a text a module returns, and every text handed to a hook, is zero-terminated. Buffers
 * handed to hooks are zero-filled, of the sizes given below, and are read back as zero-terminated
 * texts (the server ends them itself at their last byte).
 *
 * Every procedure of a module is called on the main thread. The host procedures, the tables and
 * the hooks are not locked: a module's own threads must hand their work to the main thread. A
 * C++ exception that leaves a module's procedure is caught and logged, and the call counts as
 * not made; a fatal signal in a module's code ends the server, and the main log names the module.
 */
#ifndef KORVANE_PLUGIN_H
#define KORVANE_PLUGIN_H

#include <stdint.h>

#include "korvane/plugin_exports.h"

/* The engine objects a module is handed. Their layouts are the server's own; a module passes
 * them back to the server's exported functions. */
#ifdef __cplusplus
class TBaseObject;
class TPlayObject;
class TNormNpc;
class TMerchant;
class TUserEngine;
class TMagicManager;
class TEnvirnoment;
class TList;
class TStringList;
class TGUild;
struct TUserItem;
struct TStdItem;
struct TDefMessage;
struct TUserMagic;
struct TAbility;
struct TMagic;
struct TQuestActionInfo;
struct TQuestConditionInfo;
extern "C" {
#else
typedef struct TBaseObject TBaseObject;
typedef struct TPlayObject TPlayObject;
typedef struct TNormNpc TNormNpc;
typedef struct TMerchant TMerchant;
typedef struct TUserEngine TUserEngine;
typedef struct TMagicManager TMagicManager;
typedef struct TEnvirnoment TEnvirnoment;
typedef struct TList TList;
typedef struct TStringList TStringList;
typedef struct TGUild TGUild;
typedef struct TUserItem TUserItem;
typedef struct TStdItem TStdItem;
typedef struct TUserMagic TUserMagic;
typedef struct TAbility TAbility;
typedef struct TMagic TMagic;
typedef struct TQuestActionInfo TQuestActionInfo;
typedef struct TQuestConditionInfo TQuestConditionInfo;

/* The 12-byte header of a client message, little-endian. */
typedef struct TDefMessage {
  int32_t nId;     /* recognition value: object, session number, count or result */
  uint16_t wIdent; /* message number */
  uint16_t wParam1;
  uint16_t wParam2;
  uint16_t wParam3;
} TDefMessage;
#endif

/* A procedure of any type, as the tables hold it. */
typedef void (*TPlugProc)(void);

/* ---- The module's exports ---- */

/* Host procedure: a line for the log. Nothing happens for a null text or a length of 0 or less.
 * Target 0: the line is shown at once in the main window's log view (from another thread it is
 * handed to the main thread); any other target: it goes to the main log (view and file). */
typedef void (*TPlugAddLog)(const char* sText, int32_t nLength, int32_t nTarget);
/* Host procedure: the procedure the server offers under a name (letter case aside, the whole
 * name), from a slot without a code; null when none. */
typedef void* (*TPlugFindEngineProc)(const char* sName, int32_t nLength);
/* Host procedure: supplies a procedure the server asks for under a name, into the first slot of
 * that name that is still empty and has no code; false when there is none. A slot, once filled,
 * is never overwritten. */
typedef uint8_t (*TPlugSetProc)(void* Proc, const char* sName, int32_t nLength);
/* Host procedure: one of the further procedures below by number, or an address; null for any
 * other number. */
typedef void* (*THostTableAccessor)(int32_t nNumber);

/* Init: called once, right after the module is opened. Returns the module's description, a
 * zero-terminated text (null is taken as the empty text; at most 255 bytes are read), which the
 * server copies at once. */
typedef const char* (*TPlugInit)(intptr_t AppWindow, TPlugAddLog AddLog, TPlugFindEngineProc FindEngineProc,
                                 TPlugSetProc SetProc, THostTableAccessor HostTableAccessor);
/* UnInit (optional): once at shut-down, in load order, before the module is closed. */
typedef void (*TPlugUnInit)(void);
/* Config (optional): the operator asks for the module's settings. */
typedef void (*TPlugConfig)(void);

/* What HostTableAccessor returns by number. A name reserved with a positive code (3) is found
 * and filled only by name and that code (1, 2); a slot with code 0 or less, by name alone. */
enum {
  KORVANE_HOST_GET_PROC_CODE = 0,           /* TPlugGetProcCode */
  KORVANE_HOST_FIND_ENGINE_PROC_BY_CODE = 1, /* TPlugFindEngineProcByCode */
  KORVANE_HOST_SET_PROC_BY_CODE = 2,        /* TPlugSetProcByCode */
  KORVANE_HOST_SET_PROC_CODE = 3,           /* TPlugSetProcCode */
  KORVANE_HOST_FIND_OBJECT_BY_CODE = 4,     /* TPlugFindObjectByCode */
  KORVANE_HOST_FIND_OBJECT = 5,             /* TPlugFindObject */
  KORVANE_HOST_LOADING_HANDLE = 6,          /* const intptr_t*: the module whose Init runs, else -1 */
  KORVANE_HOST_ADD_START_PROC = 8           /* TPlugAddStartProc */
};

/* The code of the first asked-for slot of the name, filled or not; -1 when none. */
typedef int32_t (*TPlugGetProcCode)(const char* sName, int32_t nLength);
/* The offered procedure of the name and exactly the code; null when none. */
typedef void* (*TPlugFindEngineProcByCode)(const char* sName, int32_t nLength, int32_t nCode);
/* Fills the first empty asked-for slot of the name and exactly the code; false when none. */
typedef uint8_t (*TPlugSetProcByCode)(void* Proc, const char* sName, int32_t nLength, int32_t nCode);
/* Sets the code of the first empty asked-for slot of the name: with a positive code only
 * TPlugSetProcByCode with the same code can fill it. False when there is no such slot. */
typedef uint8_t (*TPlugSetProcCode)(const char* sName, int32_t nLength, int32_t nCode);
/* The offered object of the name and exactly the code, or of the name and no code; null when
 * none (the server offers no objects). */
typedef void* (*TPlugFindObjectByCode)(const char* sName, int32_t nLength, int32_t nCode);
typedef void* (*TPlugFindObject)(const char* sName, int32_t nLength);
/* A start procedure: run once the world has started, in registration order, until one returns
 * false. */
typedef uint8_t (*TPlugStartProc)(void);
/* Registers a start procedure; false when the loader does not exist. */
typedef uint8_t (*TPlugAddStartProc)(TPlugStartProc Proc);

/* ---- What the server offers and asks for by name ---- */

/* Offered as "ChangeCaptionText": a status text of 1 to 49 bytes, shown in brackets after the
 * server's name in the main window's caption; any other length is ignored. */
typedef void (*TChangeCaptionText)(const char* sText, int32_t nLength);

/* Asked for as "DeCryptString": turns one line of an enciphered script (a script file whose first
 * line begins with ";+++++++----------") into plain text. The line is zero-terminated; the output
 * buffer is KORVANE_DECRYPT_LINE_SIZE bytes. */
#define KORVANE_DECRYPT_LINE_SIZE 2049
typedef void (*TDeCryptStringProc)(const char* sSource, char* sDest, int32_t nSourceLength);

/* Asked for under the region-lookup name: the region of a client address. The address is
 * zero-terminated; the output buffer holds nDestSize (KORVANE_IP_LOCATION_SIZE) bytes. */
#define KORVANE_IP_LOCATION_SIZE 255
typedef void (*TIPLocationProc)(const char* sAddress, char* sDest, int32_t nDestSize);

/* ---- The hooks ----
 * Engine code consults a hook at a fixed point: while it is empty the built-in behaviour runs;
 * once set, the hook replaces that behaviour, vetoes it or only observes it, as given for each.
 * A hook whose call fails (a C++ exception) counts as not called: the built-in behaviour runs,
 * and a check refuses. */

/* GetFeature: the returned word is the creature's appearance as the viewer sees it. */
typedef int32_t (*TGetFeatureHook)(TBaseObject* Actor, TBaseObject* Viewer);
/* EnterAnotherMap: the result is the whole map change. */
typedef uint8_t (*TEnterAnotherMapHook)(TBaseObject* Actor, TEnvirnoment* Envir, int32_t nX, int32_t nY);
/* ObjectDie: at the start of a death; non-zero ends the death handling there (no experience,
 * drops or broadcast). */
typedef int32_t (*TObjectDieHook)(TBaseObject* Actor);

/* A player told of or replacing something: ClientQueryBagItems (the bag list), SendActionGood,
 * SendActionFail (the "+GOOD/" and "+FAIL/" answers), SendUserLevelUpMsg, SendUserAbilieyMsg,
 * SendUseitemsMsg, SendUseMagicMsg (those notices), PlayObjectRun (each turn, observes),
 * PlayObjectCreate and PlayObjectDestroy (observe). */
typedef void (*TPlayObjectHook)(TPlayObject* PlayObject);
/* SendWalkMsg, SendHorseRunMsg, SendRunMsg, SendSkeletonMsg, SendAliveMsg: replace the notice of
 * a seen creature's move, turning to a skeleton or coming back to life. */
typedef void (*TSendMoveMsgHook)(TPlayObject* PlayObject, TBaseObject* Actor, int32_t nX, int32_t nY, uint8_t btDir);
/* SendDeathMsg: replaces a death notice; nParam3 is the notice's third parameter. */
typedef void (*TSendDeathMsgHook)(TPlayObject* PlayObject, TBaseObject* Actor, int32_t nX, int32_t nY, uint8_t btDir,
                                  int32_t nParam3);
/* SendSpaceMoveMsg: replaces the notice of a creature appearing after a teleport: the point, the
 * notice's word parameter, the low byte of its number and its text. */
typedef void (*TSendSpaceMoveMsgHook)(TPlayObject* PlayObject, TBaseObject* Actor, uint16_t nX, int32_t nY,
                                      uint16_t wParam, uint8_t btIdent, const char* sMsg);
/* SendChangeFaceMsg: replaces a change of face: the notice's sender and its second and first
 * integer parameters. */
typedef void (*TSendChangeFaceMsgHook)(TPlayObject* PlayObject, TBaseObject* Sender, int32_t nParam2,
                                       int32_t nParam1);
/* SendUserStruckMsg: replaces the notice of a creature being struck: the attacker (or null) and
 * the damage. */
typedef void (*TSendUserStruckMsgHook)(TPlayObject* PlayObject, TBaseObject* Struck, TBaseObject* Attacker,
                                       uint16_t wDamage);
/* SendGoodsList: replaces a merchant's goods list: the notice's three integers and its text. */
typedef void (*TSendGoodsListHook)(TPlayObject* PlayObject, int32_t nParam1, int32_t nParam2, int32_t nParam3,
                                   const char* sMsg);
/* SendSocket: replaces the queuing of every client message of the player: its header (null for
 * a bare text) and its coded text. */
typedef void (*TSendSocketHook)(TPlayObject* PlayObject, const TDefMessage* DefMsg, const char* sMsg);
/* CheckClientDropItem: before an item leaves a player's or a hero's bag for the ground; the
 * item's standard name and 1. False refuses. */
typedef uint8_t (*TCheckClientDropItemHook)(TBaseObject* Actor, const char* sItemName, int32_t nFlag);
/* CheckClientDealItem, CheckClientStorageItem, CheckClientRepairItem: an item put into a trade,
 * into or out of storage, or repaired; the item's standard name and a flag (1 for a request of
 * the player, 0 for a repair of every worn item). False refuses. */
typedef uint8_t (*TCheckClientItemHook)(TPlayObject* PlayObject, const char* sItemName, int32_t nFlag);
/* FilterMsg: a chat line (or a hero's name); true makes the buffer's text (of
 * KORVANE_FILTER_MSG_SIZE bytes) stand in for the line. */
#define KORVANE_FILTER_MSG_SIZE 257
typedef uint8_t (*TFilterMsgHook)(TPlayObject* PlayObject, const char* sMsg, char* sOut);
/* ClientGetDetailGoodsList: replaces a merchant's list of the single items of one kind. */
typedef void (*TClientGetDetailGoodsListHook)(TMerchant* Merchant, TPlayObject* PlayObject, const char* sItemName,
                                              int32_t nTop);
/* UserEngineRun: once per main-loop pass; observes. */
typedef void (*TUserEngineRunHook)(TUserEngine* UserEngine);
/* ClientUserMessage: a client message whose number the server does not know: its header and its
 * body as received. The text the hook leaves in the buffer (KORVANE_CLIENT_MESSAGE_SIZE bytes,
 * room for the largest body a gate carries) is queued to the player in place of the body. */
#define KORVANE_CLIENT_MESSAGE_SIZE 32768
typedef void (*TClientUserMessageHook)(TPlayObject* PlayObject, const TDefMessage* DefMsg, const char* sBody,
                                       char* sOut);
/* DoSpell: a magic the server has no routine for. The result is the spell's; the two flags
 * (spell failed, send the effect) are treated as those of a built-in spell. */
typedef uint8_t (*TDoSpellHook)(TMagicManager* MagicManager, TBaseObject* Caster, TUserMagic* UserMagic,
                                int32_t nTargetX, int32_t nTargetY, TBaseObject* Target, uint8_t* boSpellFail,
                                uint8_t* boSendEffect);
/* UserCmd: an "@" command line: the command word and seven parameter texts. True: the line is
 * handled and nothing else runs. */
typedef uint8_t (*TUserCmdHook)(TPlayObject* PlayObject, const char* sCmd, const char* sParam1, const char* sParam2,
                                const char* sParam3, const char* sParam4, const char* sParam5, const char* sParam6,
                                const char* sParam7);
/* PlayOperateMessage: a message the player does not handle itself. The result is the dispatch's;
 * setting *boInherited makes the creature's own handling run as well, and its result stands. */
typedef uint8_t (*TPlayOperateMessageHook)(TPlayObject* PlayObject, uint16_t wIdent, uint16_t wParam, int32_t nParam1,
                                           int32_t nParam2, int32_t nParam3, TBaseObject* Sender, int64_t dwDueTick,
                                           const char* sMsg, uint8_t* boInherited);
/* ScriptActionCmd, ScriptConditionCmd: a script keyword the server does not know; a result above
 * 0 is its command number, else it stays unknown. */
typedef int32_t (*TScriptCmdHook)(const char* sKeyword);
/* ScriptAction: a script action whose number has no built-in meaning. */
typedef void (*TScriptActionHook)(TNormNpc* Npc, TPlayObject* PlayObject, TQuestActionInfo* ActionInfo,
                                  const char* sParam1);
/* ScriptCondition: a script condition whose number has no built-in meaning; false ends the list. */
typedef uint8_t (*TScriptConditionHook)(TNormNpc* Npc, TPlayObject* PlayObject, TQuestConditionInfo* ConditionInfo,
                                        const char* sParam1);
/* CheckUserSelect: a selection a merchant's own commands do not take; replaces its handling. */
typedef void (*TCheckUserSelectHook)(TMerchant* Merchant, TPlayObject* PlayObject, const char* sLabel,
                                     const char* sData);

/* The hooks of these kinds belong to one plug-in at a time: of the first 20 registered, the one
 * registered last that set it, whatever the order of the setters (their setters take the
 * module's handle and return its plug-in index, -1 for a handle not registered): PlayObjectCreate,
 * PlayObjectDestroy, UserCmd, PlayOperateMessage, ScriptActionCmd, ScriptConditionCmd,
 * ScriptAction, ScriptCondition, CheckUserSelect, UserEngineRun. A getter gives the active one,
 * so a module can chain to it. */
#define KORVANE_HOOK_FAMILY_PLUGINS 20

/* The slots ChangeCurrMap, ClientQueryUserState, CheckUserItems, UserRunMsg, UserLogin1 to
 * UserLogin4, ExecGateMsgOpen, ExecGateMsgClose, ExecGateMsgEeceive_OK and ExecGateMsgData are
 * stored and never called; SendUserStatusMsg is not even stored. They take any TPlugProc. */

/* ---- The functions the server exports (see plugin_exports.h for the list and its rules) ---- */
#define KORVANE_DECLARE_EXPORT(result, name, parameters, family) result name parameters;
KORVANE_EXPORTS(KORVANE_DECLARE_EXPORT)
#undef KORVANE_DECLARE_EXPORT

#ifdef __cplusplus
}
#endif

#endif /* KORVANE_PLUGIN_H */
