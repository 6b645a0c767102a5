#include "shared/storage.h"

#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "shared/envir_file.h"
#include "shared/logs.h"
#include "shared/record_file.h"
#include "shared/world_lookups.h"

TStorage* Storage = nullptr;
std::string StorageFileName;

std::string storage_file_name() {
  if (!StorageFileName.empty()) return StorageFileName;
  return envir_file("\\Market_Storage\\UserStorage.db");
}

void WriteStorageItem(ByteWriter& w, const TStorageItem& rec) {
  w.u8(rec.btDeleted);
  w.short_string(rec.sCharName.view(), 14);
  w.f64(rec.dStoreTime);
  WriteUserItem(w, rec.UserItem);
  w.i32(rec.nReserved);
}

TStorageItem ReadStorageItem(ByteReader& r) {
  TStorageItem rec;
  rec.btDeleted = r.u8();
  rec.sCharName = r.short_string(14);
  rec.dStoreTime = r.f64();
  rec.UserItem = ReadUserItem(r);
  rec.nReserved = r.i32();
  return rec;
}

TStorage::~TStorage() { Clear(); }

bool TStorage::LoadFromFile(const std::string& path) {
  ScopedLock guard(owners_.lock());
  Clear();
  const auto bytes = read_file(path);
  if (!bytes) {
    write_record_file(path, 0, {});
    return true;
  }
  for (std::string_view raw : split_record_frame(*bytes, kStorageItemSize, path)) {
    ByteReader r(raw);
    const TStorageItem rec = ReadStorageItem(r);
    if (!r.ok() || rec.btDeleted != 0) continue;
    TStorageList* list = FindOwner(rec.sCharName.view());
    if (!list) {
      list = new TStorageList;
      owners_.AddObject(rec.sCharName.str(), list);
    }
    list->Add(new TStorageItem(rec));
    ++nRecordCount;
  }
  nLoadRecordCount = nRecordCount;
  nLoadOwnerCount = owners_.Count();
  return true;
}

bool TStorage::SaveToFile(const std::string& path) {
  std::string body;
  int32_t written = 0;
  {
    ScopedLock guard(owners_.lock());
    ByteWriter w(body);
    for (int i = 0; i < owners_.Count(); ++i) {
      const auto* list = static_cast<const TStorageList*>(owners_.Objects(i));
      for (int j = 0; j < list->Count(); ++j) {
        const TStorageItem* rec = (*list)[j];
        if (rec->btDeleted != 0) continue;
        WriteStorageItem(w, *rec);
        ++written;
      }
    }
  }
  return write_record_file(path, written, body);
}

TStorageList* TStorage::FindOwner(std::string_view chr_name) {
  ScopedLock guard(owners_.lock());
  const int at = owners_.IndexOf(chr_name);
  return at >= 0 ? static_cast<TStorageList*>(owners_.Objects(at)) : nullptr;
}

bool TStorage::is_owner(const TStorageList* list) const { return list && owners_.IndexOfObject(list) >= 0; }

bool TStorage::AddItem(TStorageList*& owner, std::string_view chr_name, const TUserItem& item) {
  ScopedLock guard(owners_.lock());
  // A reference that is no longer one of the owners (or nil) is looked up again by name, so a
  // character never gets two owner lists.
  if (!is_owner(owner)) owner = FindOwner(chr_name);
  if (!owner) {
    owner = new TStorageList;
    owners_.AddObject(std::string(gbk_cut(chr_name, 14)), owner);
  }
  auto* rec = new TStorageItem;
  rec->sCharName = chr_name;
  rec->dStoreTime = Now();
  rec->UserItem = item;
  owner->Add(rec);
  ++nRecordCount;
  return true;
}

int TStorage::find_record(const TStorageList& list, std::string_view item_name, int32_t serial) const {
  for (int i = 0; i < list.Count(); ++i) {
    const TStorageItem* rec = list[i];
    if (rec->btDeleted != 0 || rec->UserItem.MakeIndex != serial) continue;
    if (same_text(shown_item_name(rec->UserItem), item_name)) return i;
  }
  return -1;
}

bool TStorage::TakeItem(TStorageList*& owner, std::string_view item_name, int32_t serial) {
  ScopedLock guard(owners_.lock());
  if (!is_owner(owner)) {
    owner = nullptr;
    return false;
  }
  const int at = find_record(*owner, item_name, serial);
  if (at >= 0) {
    delete (*owner)[at];
    owner->Delete(at);
    --nRecordCount;
  }
  if (owner->Empty()) {
    owners_.Delete(owners_.IndexOfObject(owner));
    delete owner;
    owner = nullptr;
  }
  return at >= 0;
}

bool TStorage::GetItem(TStorageList* owner, std::string_view item_name, int32_t serial, TUserItem& out) {
  ScopedLock guard(owners_.lock());
  if (!is_owner(owner)) return false;
  const int at = find_record(*owner, item_name, serial);
  if (at < 0) return false;
  out = (*owner)[at]->UserItem;
  return true;
}

void TStorage::Clear() {
  ScopedLock guard(owners_.lock());
  for (int i = 0; i < owners_.Count(); ++i) {
    auto* list = static_cast<TStorageList*>(owners_.Objects(i));
    for (int j = 0; j < list->Count(); ++j) delete (*list)[j];
    delete list;
  }
  owners_.Clear();
  nRecordCount = 0;
  nLoadRecordCount = 0;
  nLoadOwnerCount = 0;
}
