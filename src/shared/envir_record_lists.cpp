// The Envir list files whose lines hold fields: item bindings, position memory, take-off bans,
// drop limits, monster speech and the unbind table.
#include <optional>
#include <utility>

#include "platform/file_io.h"
#include "platform/gbk.h"
#include "shared/envir_file.h"
#include "shared/envir_lists.h"
#include "shared/list_files.h"
#include "shared/text_routines.h"
#include "shared/world_lookups.h"

namespace {

constexpr std::string_view kBindDividers = " ,\t";
constexpr std::string_view kNameNumberDividers = " /,\t";

struct ItemBindFile {
  TGListOf<TItemBind>& list;
  std::string_view file;
};

const ItemBindFile kBindIPaddr{ItemBindIPaddrList, "ItemBindIPaddr.txt"};
const ItemBindFile kBindAccount{ItemBindAccountList, "ItemBindAccount.txt"};
const ItemBindFile kBindChrName{ItemBindChrNameList, "ItemBindChrName.txt"};

bool load_item_binds(const ItemBindFile& f) {
  auto rows = read_field_rows(envir_file(f.file), kBindDividers, 3);
  if (!rows) return false;
  ScopedLock guard(f.list.lock());
  free_records(f.list);
  for (const auto& row : *rows) {
    const int32_t std_index = field_number(row[0]);
    const int32_t serial = field_number(row[1]);
    if (std_index <= 0 || serial <= 0 || row[2].empty()) continue;
    auto* bind = new TItemBind;
    bind->nItemIdx = std_index;
    bind->nMakeIndex = serial;
    bind->sBindName = row[2];
    f.list.Add(bind);
  }
  return true;
}

bool save_item_binds(const ItemBindFile& f) {
  std::vector<FieldRow> rows;
  ScopedLock guard(f.list.lock());
  for (int i = 0; i < f.list.Count(); ++i) {
    const TItemBind& b = *f.list[i];
    rows.push_back({IntToStr(b.nItemIdx), IntToStr(b.nMakeIndex), b.sBindName.str()});
  }
  return write_field_rows(envir_file(f.file), rows);
}

using NameNumbers = std::vector<std::pair<std::string, int32_t>>;

// Lines of a name and a number of 0 or more; nullopt when the file is missing.
std::optional<NameNumbers> read_name_numbers(std::string_view file) {
  auto rows = read_field_rows(envir_file(file), kNameNumberDividers, 2);
  if (!rows) return std::nullopt;
  NameNumbers out;
  for (const auto& row : *rows) {
    const int32_t number = field_number(row[1]);
    if (!row[0].empty() && number >= 0) out.emplace_back(row[0], number);
  }
  return out;
}

template <typename NumberOf>
bool save_name_numbers(TGStringList& list, std::string_view file, NumberOf number_of) {
  std::vector<FieldRow> rows;
  ScopedLock guard(list.lock());
  for (int i = 0; i < list.Count(); ++i) rows.push_back({list[i], IntToStr(number_of(i))});
  return write_field_rows(envir_file(file), rows);
}

void free_drop(void* p) { delete static_cast<TMonDrop*>(p); }
void free_speech(void* p) { FreeMonSayMsgList(static_cast<TMonSayMsgList*>(p)); }

// The kind of an unbindable bundle, or -1.
int unbind_kind(const TStdItem& item) {
  if (item.StdMode != 0) return -1;
  if (item.Shape == 0 && item.AC > 0 && item.MAC == 0) return 0;
  if (item.Shape == 0 && item.AC == 0 && item.MAC > 0) return 1;
  if (item.Shape == 1 && item.AC > 0 && item.MAC > 0) return 2;
  return -1;
}

}  // namespace

void FreeMonSayMsgList(TMonSayMsgList* list) {
  if (!list) return;
  for (int i = 0; i < list->Count(); ++i) delete (*list)[i];
  delete list;
}

namespace {
uint32_t speech_generation = 0;  // under MonSayMsgList's lock
}  // namespace

void FreeMonSayMsgLists() {
  ScopedLock guard(MonSayMsgList.lock());
  free_objects(MonSayMsgList, free_speech);
  ++speech_generation;
}

uint32_t MonSayMsgGeneration() {
  ScopedLock guard(MonSayMsgList.lock());
  return speech_generation;
}

bool LoadItemBindIPaddr() { return load_item_binds(kBindIPaddr); }
bool SaveItemBindIPaddr() { return save_item_binds(kBindIPaddr); }
bool LoadItemBindAccount() { return load_item_binds(kBindAccount); }
bool SaveItemBindAccount() { return save_item_binds(kBindAccount); }
bool LoadItemBindChrName() { return load_item_binds(kBindChrName); }
bool SaveItemBindChrName() { return save_item_binds(kBindChrName); }

bool LoadItemDblClickList() {
  // Emptied even when the file is missing; the list object itself stays, since the player's
  // double-click handler holds it.
  ScopedLock guard(ItemDblClickList.lock());
  free_records(ItemDblClickList);
  auto rows = read_field_rows(envir_file("ItemDblClickList.txt"), kBindDividers, 5);
  if (!rows) return false;
  for (const auto& row : *rows) {
    const int32_t serial = field_number(row[1]);
    const int32_t x = field_number(row[3]);
    const int32_t y = field_number(row[4]);
    if (serial <= 0 || row[2].empty() || x < 0 || y < 0) continue;
    auto* rec = new TItemDblClick;
    rec->sItemName = row[0];
    rec->nMakeIndex = serial;
    rec->sMapName = row[2];
    rec->nX = x;
    rec->nY = y;
    ItemDblClickList.Add(rec);
  }
  return true;
}

bool SaveItemDblClickList() {
  std::vector<FieldRow> rows;
  ScopedLock guard(ItemDblClickList.lock());
  for (int i = 0; i < ItemDblClickList.Count(); ++i) {
    const TItemDblClick& r = *ItemDblClickList[i];
    rows.push_back({r.sItemName.str(), IntToStr(r.nMakeIndex), r.sMapName.str(), IntToStr(r.nX), IntToStr(r.nY)});
  }
  return write_field_rows(envir_file("ItemDblClickList.txt"), rows);
}

bool LoadDisableTakeOffList() {
  auto entries = read_name_numbers("DisableTakeOffList.txt");
  if (!entries) return false;
  ScopedLock guard(DisableTakeOffList.lock());
  DisableTakeOffList.Clear();
  for (auto& [name, n] : *entries) DisableTakeOffList.AddObjectInt(std::move(name), n);
  return true;
}

bool SaveDisableTakeOffList() {
  return save_name_numbers(DisableTakeOffList, "DisableTakeOffList.txt",
                           [](int i) { return DisableTakeOffList.ObjectInt(i); });
}

bool LoadMonDropLimitList() {
  auto entries = read_name_numbers("MonDropLimitList.txt");
  if (!entries) return false;
  ScopedLock guard(MonDropLimitList.lock());
  free_objects(MonDropLimitList, free_drop);
  for (auto& [name, n] : *entries) {
    auto* drop = new TMonDrop;
    drop->sItemName = name;
    drop->nCountLimit = n;
    MonDropLimitList.AddObject(std::move(name), drop);
  }
  return true;
}

bool SaveMonDropLimitList() {
  return save_name_numbers(MonDropLimitList, "MonDropLimitList.txt",
                           [](int i) { return static_cast<TMonDrop*>(MonDropLimitList.Objects(i))->nCountLimit; });
}

bool LoadMonSayMsg() {
  // A missing file leaves no speech at all: the old lines are gone before the file is looked for.
  ScopedLock guard(MonSayMsgList.lock());
  FreeMonSayMsgLists();
  auto lines = read_lines(envir_file("MonSayMsg.txt"));
  if (!lines) return false;
  for (const auto& raw : *lines) {
    const std::string line = Trim(raw);
    if (line.empty() || static_cast<unsigned char>(line[0]) >= ';') continue;
    const FieldRow f = cut_fields(line, kNameNumberDividers, 5);
    if (f[0].empty() || f[1].empty() || f[2].empty() || f[3].empty() || f[4].empty()) continue;
    const int32_t state = field_number(f[0]);
    const int32_t rate = field_number(f[1]);
    const int32_t color = field_number(f[2]);
    if (state < 0 || rate < 0 || color < 0) continue;
    auto* msg = new TMonSayMsg;
    msg->btState = static_cast<uint8_t>(state == 0 || state == 2 || state == 3 ? state : 1);
    msg->nRate = rate;
    msg->btColor = static_cast<uint8_t>(color <= 2 ? color : 3);
    msg->sSayMsg = f[4];
    const int at = MonSayMsgList.IndexOf(f[3]);
    TMonSayMsgList* list;
    if (at >= 0) {
      list = static_cast<TMonSayMsgList*>(MonSayMsgList.Objects(at));
    } else {
      list = new TMonSayMsgList;
      MonSayMsgList.AddObject(f[3], list);
    }
    list->Add(msg);
  }
  return true;
}

void LoadUnbindItemTable() {
  const TEngineLookup* engine = engine_lookup();
  ScopedLock guard(UnbindItemTable.lock());
  free_records(UnbindItemTable);
  if (!engine) return;
  for (const auto& entry : engine->UnbindList()) AddUnbindItem(entry.sItemName, entry.nNumber);
}

void AddUnbindItem(std::string_view item_name, int32_t number) {
  const TItemLookup* items = item_lookup();
  if (!items) return;
  const int count = items->StdItemCount();
  for (int i = 1; i <= count; ++i) {
    const TStdItem* item = items->GetStdItem(i);
    if (!item || !same_text(item->Name.view(), item_name)) continue;
    const int kind = unbind_kind(*item);
    if (kind < 0) continue;
    auto* row = new TUnbindItem;
    row->sItemName = item_name;
    row->nUnbindCode = number;
    row->nKind = kind;
    ScopedLock guard(UnbindItemTable.lock());
    UnbindItemTable.Add(row);
    return;
  }
}

int GetUnbindItem(int32_t number) {
  ScopedLock guard(UnbindItemTable.lock());
  for (int i = 0; i < UnbindItemTable.Count(); ++i)
    if (UnbindItemTable[i]->nUnbindCode == number) return UnbindItemTable[i]->nKind;
  return -1;
}
