// Arbitrary bytes as the storage file, the two market files and the Envir list files: loading
// never crashes, never allocates from an unchecked count, and keeps exactly the whole, valid
// records that precede the damage.
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>

#include "fuzz_files.h"
#include "platform/path.h"
#include "shared/envir_lists.h"
#include "shared/logs.h"
#include "shared/market.h"
#include "shared/config.h"
#include "shared/storage.h"

namespace {

// The records a correct reader keeps: whole records within the stated count that pass keep.
template <typename Keep>
int expected_records(const uint8_t* data, size_t size, size_t record_size, Keep keep) {
  // The unsigned size - 4 below relies on this giving nothing above 0 for input shorter than 4
  // bytes; otherwise it would wrap to a huge size.
  const int32_t count = fuzz_stated_count(data, size);
  if (count <= 0) return 0;
  // A trailing partial record is dropped by the division: 37 bytes with 10-byte records give 33 /
  // 10 = 3, so a stated count of 5 still reads only 3.
  const size_t whole = (size - 4) / record_size;
  const size_t usable = std::min(whole, static_cast<size_t>(count));
  int kept = 0;
  for (size_t i = 0; i < usable; ++i)
    if (keep(data + 4 + i * record_size)) ++kept;
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string& root = fuzz_root();
  if (!make_dirs(root + "/Envir/Market_Storage") || !make_dirs(root + "/Envir/Market_SellOff")) std::abort();
  Config.sEnvirDir = root + "/Envir/";
  // The two sell-off lists load without a path argument, so this must name the same directory the
  // input files are written to.
  MarketSellOffDir = root + "/Envir/Market_SellOff/";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One input serves three files, each expected count below cutting the same bytes by its own
  // record size.
  put_fuzz_file("Envir/Market_Storage/UserStorage.db", data, size);
  put_fuzz_file("Envir/Market_SellOff/UserSellOff.sell", data, size);
  put_fuzz_file("Envir/Market_SellOff/UserSellOff.gold", data, size);

  TStorage storage;
  storage.LoadFromFile(fuzz_root() + "/Envir/Market_Storage/UserStorage.db");
  // A record counts as live only when its first byte is 0; others use up a place in the stated
  // count but are not kept.
  const int live = expected_records(data, size, kStorageItemSize, [](const uint8_t* rec) { return rec[0] == 0; });
  if (storage.nRecordCount != live || storage.nLoadRecordCount != live) std::abort();

  auto has_item = [](const uint8_t* rec) {
    // Either byte being nonzero is enough, so 00 01 and 01 00 both count as an item and only 00 00
    // drops the record.
    return (rec[TSellOffInfoLayout::kUseItems + 4] | rec[TSellOffInfoLayout::kUseItems + 5]) != 0;
  };
  const int offers = expected_records(data, size, TSellOffInfoLayout::kSize, has_item);
  {
    TSellOffGoodList goods;
    goods.LoadFromFile();
    if (goods.OfferCount() != offers) std::abort();
    goods.boBusy = true;  // nothing to save here: keep the destructor from writing
    TSellOffGoldList gold;
    gold.LoadFromFile();
    if (gold.Entries().Count() != offers) std::abort();
    gold.boBusy = true;
  }

  for (const char* name : {"ItemBindIPaddr.txt", "ItemDblClickList.txt", "DisableTakeOffList.txt",
                           "MonDropLimitList.txt", "MonSayMsg.txt", "DenyIPAddrList.txt", "AllowPickUpItemList.txt"})
    put_fuzz_file(std::string("Envir/") + name, data, size);
  LoadItemBindIPaddr();
  LoadItemDblClickList();
  LoadDisableTakeOffList();
  LoadMonDropLimitList();
  LoadMonSayMsg();
  LoadDenyIPAddrList();
  LoadAllowPickUpItemList();
  for (int i = 0; i < ItemBindIPaddrList.Count(); ++i)
    if (ItemBindIPaddrList[i]->nItemIdx <= 0 || ItemBindIPaddrList[i]->nMakeIndex <= 0) std::abort();
  // Zero is a valid coordinate here, unlike the index and serial above, which must be positive.
  for (int i = 0; i < ItemDblClickList.Count(); ++i)
    if (ItemDblClickList[i]->nX < 0 || ItemDblClickList[i]->nY < 0) std::abort();
  for (int i = 0; i < MonSayMsgList.Count(); ++i) {
    auto* says = static_cast<TMonSayMsgList*>(MonSayMsgList.Objects(i));
    for (int j = 0; j < says->Count(); ++j)
      if ((*says)[j]->btState > 3 || (*says)[j]->btColor > 3) std::abort();
  }
  // The lists are globals that outlive this call, so they are emptied after the last check, or
  // entries would carry over into the next input.
  FreeEnvirLists();
  ClearLogQueues();
  return 0;
}
