#include "shared/envir_lists.h"

#include "platform/file_io.h"
#include "platform/gbk.h"
#include "shared/envir_file.h"
#include "shared/list_files.h"
#include "shared/logs.h"
#include "shared/text_routines.h"
#include "shared/world_lookups.h"

TGStringList DisableMakeItemList;
TGStringList EnableMakeItemList;
TGStringList DisableMoveMapList;
TGStringList UnMasterList;
TGStringList UnForceMasterList;
TGStringList AllowSellOffItemList;
TGStringList GameLogItemNameList;
TGStringList NoClearMonList;
TGStringList DisableSendMsgList;
TGStringList DenyIPAddrList;
TGStringList DenyChrNameList;
TGStringList DenyAccountList;
TGListOf<TItemBind> ItemBindIPaddrList;
TGListOf<TItemBind> ItemBindAccountList;
TGListOf<TItemBind> ItemBindChrNameList;
TGListOf<TItemDblClick> ItemDblClickList;
TGStringList DisableTakeOffList;
TGStringList MonDropLimitList;
TGStringList MonSayMsgList;
TGStringList AllowPickUpItemList;
TGListOf<TUnbindItem> UnbindItemTable;
TGStringList LineNoticeList;

namespace {

struct NameListFile {
  TGStringList& list;
  std::string_view file;
  bool deny;
};

const NameListFile kDisableMakeItem{DisableMakeItemList, "DisableMakeItem.txt", false};
const NameListFile kEnableMakeItem{EnableMakeItemList, "EnableMakeItem.txt", false};
const NameListFile kDisableMoveMap{DisableMoveMapList, "DisableMoveMap.txt", false};
const NameListFile kUnMaster{UnMasterList, "UnMaster.txt", false};
const NameListFile kUnForceMaster{UnForceMasterList, "UnForceMaster.txt", false};
const NameListFile kAllowSellOffItem{AllowSellOffItemList, "AllowSellOffItem.txt", false};
const NameListFile kGameLogItemName{GameLogItemNameList, "GameLogItemNameList.txt", false};
const NameListFile kNoClearMon{NoClearMonList, "NoClearMonList.txt", false};
const NameListFile kDisableSendMsg{DisableSendMsgList, "DisableSendMsgList.txt", false};
const NameListFile kDenyIPAddr{DenyIPAddrList, "DenyIPAddrList.txt", true};
const NameListFile kDenyChrName{DenyChrNameList, "DenyChrNameList.txt", true};
const NameListFile kDenyAccount{DenyAccountList, "DenyAccountList.txt", true};

bool load(const NameListFile& f) {
  const std::string path = envir_file(f.file);
  return f.deny ? load_deny_list(f.list, path) : load_name_list(f.list, path);
}

bool save(const NameListFile& f) {
  const std::string path = envir_file(f.file);
  return f.deny ? save_deny_list(f.list, path) : save_name_list(f.list, path);
}

// The lists own records; they are freed before the lists themselves go at process end.
struct ListReaper {
  ~ListReaper() { FreeEnvirLists(); }
} g_reaper;

}  // namespace

bool LoadDisableMakeItem() { return load(kDisableMakeItem); }
bool SaveDisableMakeItem() { return save(kDisableMakeItem); }
bool LoadEnableMakeItem() { return load(kEnableMakeItem); }
bool SaveEnableMakeItem() { return save(kEnableMakeItem); }
bool LoadDisableMoveMap() { return load(kDisableMoveMap); }
bool SaveDisableMoveMap() { return save(kDisableMoveMap); }
bool LoadUnMasterList() { return load(kUnMaster); }
bool SaveUnMasterList() { return save(kUnMaster); }
bool LoadUnForceMasterList() { return load(kUnForceMaster); }
bool SaveUnForceMasterList() { return save(kUnForceMaster); }
bool LoadAllowSellOffItem() { return load(kAllowSellOffItem); }
bool SaveAllowSellOffItem() { return save(kAllowSellOffItem); }
bool LoadGameLogItemNameList() { return load(kGameLogItemName); }
bool SaveGameLogItemNameList() { return save(kGameLogItemName); }
bool LoadNoClearMonList() { return load(kNoClearMon); }
bool SaveNoClearMonList() { return save(kNoClearMon); }
bool LoadDisableSendMsgList() { return load(kDisableSendMsg); }
bool SaveDisableSendMsgList() { return save(kDisableSendMsg); }
bool LoadDenyIPAddrList() { return load(kDenyIPAddr); }
bool SaveDenyIPAddrList() { return save(kDenyIPAddr); }
bool LoadDenyChrNameList() { return load(kDenyChrName); }
bool SaveDenyChrNameList() { return save(kDenyChrName); }
bool LoadDenyAccountList() { return load(kDenyAccount); }
bool SaveDenyAccountList() { return save(kDenyAccount); }

bool LoadAllowPickUpItemList() {
  const std::string path = envir_file("AllowPickUpItemList.txt");
  auto lines = read_lines(path);
  ScopedLock guard(AllowPickUpItemList.lock());
  AllowPickUpItemList.Clear();
  if (!lines) {
    const std::string& comment = ";允许分身捡取物品列表"_gbk;
    AllowPickUpItemList.Add(comment);
    std::string err;
    if (!write_lines(path, {comment}, &err)) MainOutMessage("Cannot create " + path + ": " + err);
    return false;
  }
  for (const auto& raw : *lines) {
    std::string line = Trim(raw);
    if (line.empty() || line[0] == ';') continue;
    AllowPickUpItemList.Add(std::move(line));
  }
  return true;
}

bool SaveAdminList() {
  const TEngineLookup* engine = engine_lookup();
  if (!engine) {
    // Without the engine's list there is nothing to write, and an empty file would drop
    // every administrator at the next load.
    MainOutMessage("AdminList.txt not saved: no administrator list");
    return false;
  }
  std::vector<std::string> lines;
  for (const auto& admin : engine->AdminList()) {
    char level;
    if (admin.nLv == 10) {
      level = '*';
    } else if (admin.nLv >= 1 && admin.nLv <= 9) {
      level = static_cast<char>('0' + (10 - admin.nLv));
    } else {
      // The loader could not read such a line back.
      MainOutMessage("AdminList.txt: level " + std::to_string(admin.nLv) + " of " + admin.sChrName + " not saved");
      continue;
    }
    std::string line(1, level);
    line += '\t';
    line += admin.sChrName;
    // The address keeps the entry bound to it when the list is read back.
    if (!admin.sIPaddr.empty()) {
      line += '\t';
      line += admin.sIPaddr;
    }
    lines.push_back(std::move(line));
  }
  const std::string path = envir_file("AdminList.txt");
  std::string err;
  if (write_lines(path, lines, &err)) return true;
  MainOutMessage("Cannot write " + path + ": " + err);
  return false;
}

bool LoadLineNotice(const std::string& path) {
  auto lines = read_lines(path);
  if (!lines) return false;
  ScopedLock guard(LineNoticeList.lock());
  LineNoticeList.Clear();
  for (const auto& raw : *lines) {
    std::string line = Trim(raw);
    if (!line.empty()) LineNoticeList.Add(std::move(line));
  }
  return true;
}

bool CanMakeItem(std::string_view item_name) {
  if (list_has(DisableMakeItemList, item_name)) return false;
  return list_has(EnableMakeItemList, item_name);
}

bool CanMoveMap(std::string_view map_name) { return !list_has(DisableMoveMapList, map_name); }
bool CanSellOffItem(std::string_view item_name) { return list_has(AllowSellOffItemList, item_name); }
bool IsGameLogItem(std::string_view item_name) { return list_has(GameLogItemNameList, item_name); }
bool IsNoClearMon(std::string_view monster_name) { return list_has(NoClearMonList, monster_name); }
bool IsDisableSendMsg(std::string_view chr_name) { return list_has(DisableSendMsgList, chr_name); }
bool IsDenyIPAddr(std::string_view address) { return list_has(DenyIPAddrList, address); }
bool IsDenyChrName(std::string_view chr_name) { return list_has(DenyChrNameList, chr_name); }
bool IsDenyAccount(std::string_view account) { return list_has(DenyAccountList, account); }
bool IsAllowPickUpItem(std::string_view item_name) { return list_has(AllowPickUpItemList, item_name); }

bool IsDisableTakeOffItem(int std_index) {
  ScopedLock guard(DisableTakeOffList.lock());
  for (int i = 0; i < DisableTakeOffList.Count(); ++i)
    if (DisableTakeOffList.ObjectInt(i) + 1 == std_index) return true;
  return false;
}

void FreeEnvirLists() {
  for (TGStringList* list : {&DisableMakeItemList, &EnableMakeItemList, &DisableMoveMapList, &UnMasterList,
                             &UnForceMasterList, &AllowSellOffItemList, &GameLogItemNameList, &NoClearMonList,
                             &DisableSendMsgList, &DenyIPAddrList, &DenyChrNameList, &DenyAccountList,
                             &DisableTakeOffList, &AllowPickUpItemList, &LineNoticeList}) {
    ScopedLock guard(list->lock());
    list->Clear();
  }
  free_records(ItemBindIPaddrList);
  free_records(ItemBindAccountList);
  free_records(ItemBindChrNameList);
  free_records(ItemDblClickList);
  free_records(UnbindItemTable);
  free_objects(MonDropLimitList, [](void* p) { delete static_cast<TMonDrop*>(p); });
  FreeMonSayMsgLists();
}
