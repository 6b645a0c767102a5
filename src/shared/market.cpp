/*
 * Keeps market offers and uncollected earnings in memory as heap records and moves them to and
 * from fixed-size file records. Loading runs from read_records into the list, and saving gathers
 * borrowed pointers under the list's lock and passes them to save_records, which decides whether
 * to write. The lists own their records: adding takes over a unique_ptr, deleting frees the
 * record, and the lookups hand out the list's own pointers, which die with the record. Changes to
 * a list's membership raise nChangeCount, without which an ordinary save does nothing.
 */
#include "shared/market.h"

#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "shared/config.h"
#include "shared/envir_file.h"
#include "shared/list_files.h"
#include "shared/logs.h"
#include "shared/record_file.h"
#include "shared/world_lookups.h"

TSellOffGoodList* SellOffGoodList = nullptr;
TSellOffGoldList* SellOffGoldList = nullptr;
std::string MarketSellOffDir;

namespace {

constexpr size_t kSellOffInfoSize = TSellOffInfoLayout::kSize;

// Kinds whose items are all alike, so any offer of the name will do.
bool sold_by_name(uint8_t std_mode) { return std_mode <= 4 || std_mode == 31 || std_mode == 42; }

bool same_seller(const TSellOffInfo& rec, std::string_view chr_name) { return same_text(rec.sCharName.view(), chr_name); }

}  // namespace

std::string market_dir() {
  if (!MarketSellOffDir.empty()) return MarketSellOffDir;
  return envir_file("\\Market_SellOff\\");
}

// The order and widths must match ReadSellOffInfo and TSellOffInfoLayout: 15 bytes of name, 8 of
// date, 4 of price, 4 unused, 24 of item and 4 reserved make 59.
void WriteSellOffInfo(ByteWriter& w, const TSellOffInfo& rec) {
  w.short_string(rec.sCharName.view(), 14);
  w.f64(rec.dSellDateTime);
  w.i32(rec.nSellGold);
  w.i32(0);
  WriteUserItem(w, rec.UseItems);
  w.i32(rec.nReserved55);
}

TSellOffInfo ReadSellOffInfo(ByteReader& r) {
  TSellOffInfo rec;
  rec.sCharName = r.short_string(14);
  rec.dSellDateTime = r.f64();
  rec.nSellGold = r.i32();
  r.skip(4);
  rec.UseItems = ReadUserItem(r);
  rec.nReserved55 = r.i32();
  return rec;
}

std::string TSellOffListFile::FileName() const { return join_path(market_dir(), file_name_); }

std::optional<std::vector<std::unique_ptr<TSellOffInfo>>> TSellOffListFile::read_records() {
  const std::string path = FileName();
  const auto bytes = read_file(path);
  // Set before the check for a missing file, so that a list which started without one also counts
  // as loaded and is written at shut-down.
  loaded_ = true;
  if (!bytes) {
    nLoadCount = 0;
    write_record_file(path, 0, {});
    return std::nullopt;
  }
  std::vector<std::unique_ptr<TSellOffInfo>> out;
  for (std::string_view raw : split_record_frame(*bytes, kSellOffInfoSize, path, &nLoadCount)) {
    ByteReader r(raw);
    auto rec = std::make_unique<TSellOffInfo>(ReadSellOffInfo(r));
    // A record that could not be read whole or that names no standard item is left out, and so
    // disappears from the file at the next save.
    if (!r.ok() || rec->UseItems.wStdIdx == 0) continue;
    out.push_back(std::move(rec));
  }
  return out;
}

bool TSellOffListFile::save_records(bool closing, const std::vector<const TSellOffInfo*>& records) {
  // Raises the count only to pass the test below: a loaded list with 0 changes goes on with 1 and
  // is written, while a busy one is still refused.
  if (closing && loaded_ && nChangeCount == 0) nChangeCount = 1;
  if (boBusy || nChangeCount == 0) return false;
  boBusy = true;
  std::string body;
  body.reserve(records.size() * kSellOffInfoSize);
  ByteWriter w(body);
  for (const TSellOffInfo* rec : records) WriteSellOffInfo(w, *rec);
  const bool written = write_record_file(FileName(), static_cast<int32_t>(records.size()), body);
  boBusy = false;
  // The change count stays as it is after a failed write, so the next save tries again.
  if (!written) return false;
  nChangeCount = 0;
  return true;
}

// ---- offers ----

TSellOffGoodList::~TSellOffGoodList() {
  // The save must come before the busy flag, which would make it refuse, and before free_all,
  // which frees the records it reads.
  if (loaded()) SaveToFile(true);
  boBusy = true;
  free_all();
}

void TSellOffGoodList::free_all() {
  // LoadFromFile calls this while holding the same lock, so the lock has to allow a second entry
  // by its own thread.
  ScopedLock guard(groups_.lock());
  for (int i = 0; i < groups_.Count(); ++i) {
    TSellOffGroup* g = groups_[i];
    for (int j = 0; j < g->Count(); ++j) delete (*g)[j];
    delete g;
  }
  groups_.Clear();
}

// A group stores no index of its own; its first offer stands for it, so offers of different items
// must not be mixed in one group. Index 0 skips the search and gets a new group. The caller must
// hold the lock and add an offer, since an empty group cannot be found again.
TSellOffGroup* TSellOffGoodList::group_of_index(uint16_t std_index) {
  if (std_index != 0) {
    for (int i = 0; i < groups_.Count(); ++i) {
      TSellOffGroup* g = groups_[i];
      if (!g->Empty() && (*g)[0]->UseItems.wStdIdx == std_index) return g;
    }
  }
  auto* g = new TSellOffGroup;
  groups_.Add(g);
  return g;
}

bool TSellOffGoodList::LoadFromFile() {
  ScopedLock guard(groups_.lock());
  free_all();
  auto records = read_records();
  if (!records) return false;
  // Offers of one item that are not next to each other in the file still join one group, so
  // that every one of them can be found.
  for (auto& rec : *records) group_of_index(rec->UseItems.wStdIdx)->Add(rec.release());
  return true;
}

bool TSellOffGoodList::SaveToFile(bool closing) {
  ScopedLock guard(groups_.lock());
  if (boBusy) return false;
  std::vector<const TSellOffInfo*> records;
  // Runs backwards because Delete moves the later groups down. Empty groups are removed before the
  // pointers are gathered.
  for (int i = groups_.Count() - 1; i >= 0; --i) {
    if (groups_[i]->Empty()) {
      delete groups_[i];
      groups_.Delete(i);
    }
  }
  for (int i = 0; i < groups_.Count(); ++i) {
    const TSellOffGroup* g = groups_[i];
    for (int j = 0; j < g->Count(); ++j) records.push_back((*g)[j]);
  }
  return save_records(closing, records);
}

bool TSellOffGoodList::AddItem(std::unique_ptr<TSellOffInfo> offer) {
  if (!offer) return false;
  ScopedLock guard(groups_.lock());
  // Inserting at the front keeps the newest offer first, which GetFirstOfEachName and FindOffer
  // rely on. Saving front to back carries that order over a restart.
  group_of_index(offer->UseItems.wStdIdx)->Insert(0, offer.release());
  ++nChangeCount;
  return true;
}

bool TSellOffGoodList::DeleteBySerial(int32_t serial) {
  ScopedLock guard(groups_.lock());
  for (int gi = groups_.Count() - 1; gi >= 0; --gi) {
    TSellOffGroup* g = groups_[gi];
    if (g->Empty()) {
      delete g;
      groups_.Delete(gi);
      continue;
    }
    for (int oi = g->Count() - 1; oi >= 0; --oi) {
      if ((*g)[oi]->UseItems.MakeIndex != serial) continue;
      delete (*g)[oi];
      g->Delete(oi);
      // The group is freed together with its last offer, so pointers to it from FindGroupByName or
      // Groups() end here too. The return below leaves both loops before the freed group could be
      // used again.
      if (g->Empty()) {
        delete g;
        groups_.Delete(gi);
      }
      ++nChangeCount;
      return true;
    }
  }
  return false;
}

void TSellOffGoodList::GetFirstOfEachName(TList& out) {
  ScopedLock guard(groups_.lock());
  out.Clear();
  // Gives one entry per group, that is per standard item, so two items with the same shown name
  // both appear.
  for (int i = 0; i < groups_.Count(); ++i)
    if (!groups_[i]->Empty()) out.Add((*groups_[i])[0]);
}

void TSellOffGoodList::GetOffersOfSeller(std::string_view chr_name, TList& out) {
  ScopedLock guard(groups_.lock());
  for (int i = 0; i < groups_.Count(); ++i) {
    const TSellOffGroup* g = groups_[i];
    for (int j = 0; j < g->Count(); ++j)
      if (same_seller(*(*g)[j], chr_name)) out.Add((*g)[j]);
  }
}

// Only the first offer's shown name is compared. The lock is released on return, and the group
// lasts only until DeleteBySerial, SaveToFile or a reload frees it.
TSellOffGroup* TSellOffGoodList::FindGroupByName(std::string_view item_name) {
  ScopedLock guard(groups_.lock());
  for (int i = 0; i < groups_.Count(); ++i) {
    TSellOffGroup* g = groups_[i];
    if (g->Empty()) continue;
    const TUserItem& first = (*g)[0]->UseItems;
    if (find_std_item(first.wStdIdx) && same_text(shown_item_name(first), item_name)) return g;
  }
  return nullptr;
}

bool TSellOffGoodList::FindOffer(std::string_view item_name, int32_t serial, TSellOffInfo*& offer,
                                 const TStdItem*& std_item) {
  offer = nullptr;
  std_item = nullptr;
  ScopedLock guard(groups_.lock());
  for (int i = 0; i < groups_.Count(); ++i) {
    TSellOffGroup* g = groups_[i];
    if (g->Empty()) continue;
    const TUserItem& first = (*g)[0]->UseItems;
    const TStdItem* item = find_std_item(first.wStdIdx);
    if (!item || !same_text(shown_item_name(first), item_name)) continue;
    // For StdMode 3 the front offer is returned whatever serial was asked for; for StdMode 5 the
    // MakeIndex has to match.
    if (sold_by_name(item->StdMode)) {
      offer = (*g)[0];
      std_item = item;
      return true;
    }
    // Every group of the name is searched, not only the first.
    for (int j = 0; j < g->Count(); ++j) {
      if ((*g)[j]->UseItems.MakeIndex == serial) {
        offer = (*g)[j];
        std_item = item;
        return true;
      }
    }
  }
  return false;
}

bool TSellOffGoodList::SellerAtLimit(std::string_view chr_name) {
  ScopedLock guard(groups_.lock());
  const int32_t limit = Config.nSellOffCountLimit;
  int32_t count = 0;
  for (int i = 0; i < groups_.Count(); ++i) {
    const TSellOffGroup* g = groups_[i];
    for (int j = 0; j < g->Count(); ++j) {
      if (!same_seller(*(*g)[j], chr_name)) continue;
      // Stops at the limit: with a limit of 3, the seller's third offer ends the search without
      // walking the rest.
      if (++count >= limit) return true;
    }
  }
  return false;
}

int TSellOffGoodList::OfferCount() {
  ScopedLock guard(groups_.lock());
  int n = 0;
  for (int i = 0; i < groups_.Count(); ++i) n += groups_[i]->Count();
  return n;
}

// ---- earnings ----

TSellOffGoldList::~TSellOffGoldList() {
  if (loaded()) SaveToFile(true);
  boBusy = true;
  free_all();
}

void TSellOffGoldList::free_all() { free_records(entries_); }

bool TSellOffGoldList::LoadFromFile() {
  ScopedLock guard(entries_.lock());
  free_all();
  auto records = read_records();
  if (!records) return false;
  for (auto& rec : *records) entries_.Add(rec.release());
  return true;
}

bool TSellOffGoldList::SaveToFile(bool closing) {
  ScopedLock guard(entries_.lock());
  // The pointers are only borrowed, so the lock is held until save_records has written them out.
  std::vector<const TSellOffInfo*> records;
  records.reserve(static_cast<size_t>(entries_.Count()));
  for (int i = 0; i < entries_.Count(); ++i) records.push_back(entries_[i]);
  return save_records(closing, records);
}

bool TSellOffGoldList::AddEntry(std::unique_ptr<TSellOffInfo> entry) {
  if (!entry) return false;
  ScopedLock guard(entries_.lock());
  entries_.Add(entry.release());
  ++nChangeCount;
  return true;
}

bool TSellOffGoldList::DeleteBySerial(std::string_view chr_name, int32_t serial) {
  ScopedLock guard(entries_.lock());
  for (int i = entries_.Count() - 1; i >= 0; --i) {
    TSellOffInfo* rec = entries_[i];
    if (rec->UseItems.MakeIndex != serial || !same_seller(*rec, chr_name)) continue;
    delete rec;
    entries_.Delete(i);
    ++nChangeCount;
    return true;
  }
  return false;
}

bool TSellOffGoldList::DeleteEntry(const TSellOffInfo* entry) {
  ScopedLock guard(entries_.lock());
  for (int i = 0; i < entries_.Count(); ++i) {
    if (entries_[i] != entry) continue;
    // Matching is by address alone. The caller's pointer is dangling once this returns true.
    delete entries_[i];
    entries_.Delete(i);
    ++nChangeCount;
    return true;
  }
  return false;
}

void TSellOffGoldList::GetOfCharacter(std::string_view chr_name, TList& out) {
  ScopedLock guard(entries_.lock());
  // Entries with a price of 0 or less are passed over here but stay in the list and are saved with
  // it.
  for (int i = 0; i < entries_.Count(); ++i)
    if (entries_[i]->nSellGold > 0 && same_seller(*entries_[i], chr_name)) out.Add(entries_[i]);
}
