#pragma once
// The unlimited storage: items that characters have put away outside their character records,
// grouped by owner, kept in one file ("UserStorage.db" under the Envir directory).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/items.h"
#include "shared/lists.h"
#include "shared/short_string.h"

// One stored item. In memory the fields lie at their file offsets; the file record is 52 bytes
// (the record in memory has 4 more bytes of padding after it) and is read and written field by
// field.
struct TStorageItem {
  uint8_t btDeleted = 0;  // 0 live; any other value: dropped at load
  ShortString<14> sCharName;
  double dStoreTime = 0;  // local date and time
  TUserItem UserItem;
  int32_t nReserved = 0;  // not interpreted
};
static_assert(offsetof(TStorageItem, sCharName) == 1);
static_assert(offsetof(TStorageItem, dStoreTime) == 16);
static_assert(offsetof(TStorageItem, UserItem) == 24);
static_assert(offsetof(TStorageItem, nReserved) == 48);
constexpr size_t kStorageItemSize = offsetof(TStorageItem, nReserved) + sizeof(int32_t);
static_assert(kStorageItemSize == 52);

void WriteStorageItem(ByteWriter& w, const TStorageItem& rec);
TStorageItem ReadStorageItem(ByteReader& r);

// One character's stored items, in the order they were stored.
using TStorageList = TListOf<TStorageItem>;

class TStorage {
public:
  TStorage() = default;
  ~TStorage();
  TStorage(const TStorage&) = delete;
  TStorage& operator=(const TStorage&) = delete;

  // A missing file is created holding no records. Replaces what the storage held.
  bool LoadFromFile(const std::string& path);
  // Every live record of every owner; false (logged, old file kept) when it cannot be written.
  bool SaveToFile(const std::string& path);

  // That character's list, or nullptr.
  TStorageList* FindOwner(std::string_view chr_name);
  // Stores a copy of the item. A nil owner list is looked up by name or made, and stored in
  // the caller's reference.
  bool AddItem(TStorageList*& owner, std::string_view chr_name, const TUserItem& item);
  // Removes the record that GetItem gives for the same name and serial. An owner list left
  // empty is removed and freed, and the reference becomes nil.
  bool TakeItem(TStorageList*& owner, std::string_view item_name, int32_t serial);
  // Copies the first record whose item has the serial and the shown name.
  bool GetItem(TStorageList* owner, std::string_view item_name, int32_t serial, TUserItem& out);
  // Frees every record and owner list; the counts become 0.
  void Clear();

  TGStringList& Owners() { return owners_; }

  int32_t nLoadRecordCount = 0;  // records at load
  int32_t nLoadOwnerCount = 0;   // owners at load
  int32_t nRecordCount = 0;      // records now

private:
  bool is_owner(const TStorageList* list) const;
  int find_record(const TStorageList& list, std::string_view item_name, int32_t serial) const;

  TGStringList owners_;  // character name, with its TStorageList
};

// The storage, created and freed by start-up.
extern TStorage* Storage;
// The storage file; start-up sets it. storage_file_name() gives it, or when it is empty the
// default under the Envir directory.
extern std::string StorageFileName;
std::string storage_file_name();
