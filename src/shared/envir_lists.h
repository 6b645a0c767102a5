#pragma once
// The list files of the Envir directory through which game masters steer small rules: which
// items may be made, sold, logged or picked up, which maps may not be left by teleport, which
// accounts, characters and addresses are refused, which items are bound to an owner, what
// monsters say. Each list is process-wide; its loader runs at start-up and on reload, its saver
// after an edit. Every path is the Envir directory followed by the file name.
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/lists.h"
#include "shared/short_string.h"

// An item bound to a login address, an account or a character.
struct TItemBind {
  int32_t nMakeIndex = 0;  // the item's serial
  int32_t nItemIdx = 0;    // 1-based standard-item index
  ShortString<20> sBindName;
};

// A position-memory item: where it was first used.
struct TItemDblClick {
  ShortString<14> sItemName;
  int32_t nMakeIndex = 0;
  ShortString<16> sMapName;
  int32_t nX = 0;
  int32_t nY = 0;
};

// A drop limit of an item named in the list.
struct TMonDrop {
  std::string sItemName;
  int32_t nDropCount = 0;    // dropped so far
  int32_t nNoDropCount = 0;  // kept back since the limit was reached
  int32_t nCountLimit = 0;
};

// One thing a monster may say.
struct TMonSayMsg {
  int32_t nRate = 0;
  std::string sSayMsg;
  uint8_t btState = 0;  // 0 to 3
  uint8_t btColor = 0;  // 0 to 3
};
using TMonSayMsgList = TListOf<TMonSayMsg>;
// Frees a monster's speech list and its records.
void FreeMonSayMsgList(TMonSayMsgList* list);
// Frees every speech list; the generation then rises, so that an actor holding a list of an
// older generation knows it is gone and looks its lines up again.
void FreeMonSayMsgLists();
uint32_t MonSayMsgGeneration();

// One row of the unbind table: which bundled standard item unbinds under a number.
struct TUnbindItem {
  ShortString<14> sItemName;
  int32_t nStdMode = 31;  // the kind of the bundle
  int32_t nUnbindCode = 0;
  int32_t nKind = 0;  // 0 AC item, 1 MAC item, 2 both
};

// Plain name lists.
extern TGStringList DisableMakeItemList;
extern TGStringList EnableMakeItemList;
extern TGStringList DisableMoveMapList;
extern TGStringList UnMasterList;
extern TGStringList UnForceMasterList;
extern TGStringList AllowSellOffItemList;
extern TGStringList GameLogItemNameList;
extern TGStringList NoClearMonList;
extern TGStringList DisableSendMsgList;
// Deny lists: an entry with a non-nil object is permanent (saved), nil temporary.
extern TGStringList DenyIPAddrList;
extern TGStringList DenyChrNameList;
extern TGStringList DenyAccountList;
// Item-bind lists of TItemBind records.
extern TGListOf<TItemBind> ItemBindIPaddrList;
extern TGListOf<TItemBind> ItemBindAccountList;
extern TGListOf<TItemBind> ItemBindChrNameList;
// Position-memory records.
extern TGListOf<TItemDblClick> ItemDblClickList;
// Item names, each with its 0-based position in the standard-item table attached.
extern TGStringList DisableTakeOffList;
// Item names, each with its TMonDrop attached.
extern TGStringList MonDropLimitList;
// Monster names, each with its TMonSayMsgList attached.
extern TGStringList MonSayMsgList;
extern TGStringList AllowPickUpItemList;
extern TGListOf<TUnbindItem> UnbindItemTable;
extern TGStringList LineNoticeList;

// Loaders: true when the file was read, false when it was missing. Savers: true when written.
bool LoadDisableMakeItem();
bool SaveDisableMakeItem();
bool LoadEnableMakeItem();
bool SaveEnableMakeItem();
bool LoadDisableMoveMap();
bool SaveDisableMoveMap();
bool LoadUnMasterList();
bool SaveUnMasterList();
bool LoadUnForceMasterList();
bool SaveUnForceMasterList();
bool LoadAllowSellOffItem();
bool SaveAllowSellOffItem();
bool LoadGameLogItemNameList();
bool SaveGameLogItemNameList();
bool LoadNoClearMonList();
bool SaveNoClearMonList();
bool LoadDisableSendMsgList();
bool SaveDisableSendMsgList();
bool LoadDenyIPAddrList();
bool SaveDenyIPAddrList();
bool LoadDenyChrNameList();
bool SaveDenyChrNameList();
bool LoadDenyAccountList();
bool SaveDenyAccountList();
bool LoadItemBindIPaddr();
bool SaveItemBindIPaddr();
bool LoadItemBindAccount();
bool SaveItemBindAccount();
bool LoadItemBindChrName();
bool SaveItemBindChrName();
bool LoadItemDblClickList();
bool SaveItemDblClickList();
bool LoadDisableTakeOffList();
bool SaveDisableTakeOffList();
bool LoadMonDropLimitList();
bool SaveMonDropLimitList();
// Frees the old speech lines before it looks for the file (a new generation).
bool LoadMonSayMsg();
bool LoadAllowPickUpItemList();
// Writes "AdminList.txt" from the world engine's administrator list.
bool SaveAdminList();
// Builds the unbind table from the world engine's unbind list.
void LoadUnbindItemTable();
void AddUnbindItem(std::string_view item_name, int32_t number);
// The kind of the first unbind row with that number, or -1.
int GetUnbindItem(int32_t number);
// Loads the line notices from a path; false (list kept) when the file is missing.
bool LoadLineNotice(const std::string& path);

bool CanMakeItem(std::string_view item_name);
bool CanMoveMap(std::string_view map_name);
bool CanSellOffItem(std::string_view item_name);
bool IsGameLogItem(std::string_view item_name);
bool IsNoClearMon(std::string_view monster_name);
bool IsDisableSendMsg(std::string_view chr_name);
bool IsDenyIPAddr(std::string_view address);
bool IsDenyChrName(std::string_view chr_name);
bool IsDenyAccount(std::string_view account);
bool IsAllowPickUpItem(std::string_view item_name);
// Whether the item of a 1-based standard-item index may not be taken off.
bool IsDisableTakeOffItem(int std_index);

// Frees every record the lists own and empties every list (shut-down and tests).
void FreeEnvirLists();
