// Arbitrary bytes as a merchant's goods, price and upgrade files: loading never crashes and never
// allocates from an unchecked count, keeps exactly the whole records within the stated count,
// groups the goods by standard item, and what it kept comes back the same after a save.
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>

#include "fuzz_files.h"
#include "platform/path.h"
#include "shared/logs.h"
#include "shared/merchant_files.h"

namespace {

// The records a correct reader keeps: whole records within the stated count, after the header.
long expected_records(const uint8_t* data, size_t size, size_t header, size_t record) {
  const int32_t count = fuzz_stated_count(data, size);
  // The size test also protects the next line: the subtraction is unsigned and would wrap to a
  // huge number for a file shorter than its header.
  if (size < header || count <= 0) return 0;
  // Two whole records and a few odd bytes after the header give 2 for a stated count of 3, and 1
  // for a stated count of 1.
  return static_cast<long>(std::min((size - header) / record, static_cast<size_t>(count)));
}

bool same_item(const TUserItem& a, const TUserItem& b) {
  return a.MakeIndex == b.MakeIndex && a.wStdIdx == b.wStdIdx && a.Dura == b.Dura && a.DuraMax == b.DuraMax &&
         std::memcmp(a.btAddValue, b.btAddValue, sizeof a.btAddValue) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (const char* dir : {"/Envir/Market_Saved", "/Envir/Market_Prices", "/Envir/Market_Upg"})
    if (!make_dirs(fuzz_root() + dir)) std::abort();
  // The loaders are given only the name m-0, so this root must be the directory that holds the
  // files written before each load.
  MerchantDataRoot = fuzz_root();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The same bytes serve as all three files, so one input is read under three record layouts.
  put_fuzz_file("Envir/Market_Saved/m-0.sav", data, size);
  put_fuzz_file("Envir/Market_Prices/m-0.prc", data, size);
  put_fuzz_file("Envir/Market_Upg/m-0.upg", data, size);

  TGoodsList goods;
  const int goods_result = LoadGoodRecord(goods, "m-0");
  // Only the goods loader reports a file shorter than its header, with -1; the other two must
  // return 1 for any size.
  if (goods_result != (size < kMerchantFileHeader ? -1 : 1)) std::abort();
  long items = 0;
  for (size_t k = 0; k < goods.size(); ++k) {
    if (goods[k].empty()) std::abort();
    for (const TUserItem& item : goods[k])
      if (item.wStdIdx != goods[k].front().wStdIdx) std::abort();
    // Only neighbouring groups are compared, so an item index that comes back after a different
    // group is let through.
    if (k > 0 && goods[k].front().wStdIdx == goods[k - 1].front().wStdIdx) std::abort();
    items += static_cast<long>(goods[k].size());
  }
  if (goods_result == 1 && items != expected_records(data, size, kMerchantFileHeader, sizeof(TUserItem))) std::abort();

  TItemPriceList prices;
  if (LoadGoodPriceRecord(prices, "m-0") != 1) std::abort();
  if (static_cast<long>(prices.size()) != expected_records(data, size, kMerchantFileHeader, TItemPriceLayout::kSize))
    std::abort();

  TUpgradeWeaponList upgrades;
  if (LoadUpgradeWeaponRecord("m-0", upgrades) != 1) std::abort();
  // The header here is 4 bytes, not kMerchantFileHeader, so the same input can yield a different
  // number of records than above.
  if (static_cast<long>(upgrades.size()) != expected_records(data, size, 4, TUpgradeInfoLayout::kSize)) std::abort();
  for (const TUpgradeInfo& u : upgrades)
    if (u.dwGetBackTick != 0 || u.sUserName.len > 14) std::abort();

  // What was kept survives a save and a load unchanged.
  if (SaveGoodRecord(goods, "m-0") != 1 || SaveGoodPriceRecord(prices, "m-0") != 1 ||
      SaveUpgradeWeaponRecord("m-0", upgrades) != 1)
    std::abort();
  // The saves have replaced the raw input files, so these fresh lists are filled from what the
  // savers wrote.
  TGoodsList goods2;
  TItemPriceList prices2;
  TUpgradeWeaponList upgrades2;
  if (LoadGoodRecord(goods2, "m-0") != 1 || LoadGoodPriceRecord(prices2, "m-0") != 1 ||
      LoadUpgradeWeaponRecord("m-0", upgrades2) != 1)
    std::abort();
  // Equal sizes are settled first because the loops below index the second lists by the positions
  // of the first.
  if (goods2.size() != goods.size() || prices2.size() != prices.size() || upgrades2.size() != upgrades.size())
    std::abort();
  // Groups and items are matched by position, so a save that kept every item but changed the order
  // would fail too.
  for (size_t k = 0; k < goods.size(); ++k) {
    if (goods2[k].size() != goods[k].size()) std::abort();
    for (size_t i = 0; i < goods[k].size(); ++i)
      if (!same_item(goods2[k][i], goods[k][i])) std::abort();
  }
  for (size_t i = 0; i < prices.size(); ++i)
    if (prices2[i].wStdIdx != prices[i].wStdIdx || prices2[i].nPrice != prices[i].nPrice) std::abort();
  for (size_t i = 0; i < upgrades.size(); ++i) {
    const TUpgradeInfo& a = upgrades[i];
    const TUpgradeInfo& b = upgrades2[i];
    // The time is compared as bytes because arbitrary input can form a value, such as a
    // floating-point NaN, that is unequal to itself.
    if (!(a.sUserName == b.sUserName) || !same_item(a.UserItem, b.UserItem) || a.btDc != b.btDc ||
        a.btSc != b.btSc || a.btMc != b.btMc || a.btDura != b.btDura ||
        std::memcmp(&a.dtTime, &b.dtTime, sizeof a.dtTime) != 0)
      std::abort();
  }
  ClearLogQueues();
  return 0;
}
