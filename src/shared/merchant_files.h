#pragma once
// A merchant's three data files, which keep its goods, its price list and the weapons left with
// it for upgrading across restarts. They live below the working directory whatever EnvirDir
// says: ".\Envir\Market_Saved\<name>.sav", ".\Envir\Market_Prices\<name>.prc" and
// ".\Envir\Market_Upg\<name>.upg", the name being the merchant's script name, "-" and its map.
// The merchant owns the lists; these routines only move them to and from the files.
//
// Each routine gives 1, or -1 when the file cannot be written or read (missing, not openable,
// a goods file whose header is cut short, a name that is not a bare file name). The merchant
// logs its own line for a -1. Files are written whole to a temporary file and renamed into
// place, so a crash never leaves a torn file and a shorter save leaves no old tail.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/binary.h"
#include "shared/items.h"
#include "shared/short_string.h"

// One entry of a merchant's price list.
struct TItemPrice {
  uint16_t wStdIdx = 0;  // 1-based standard-item index
  int32_t nPrice = 0;
};

struct TItemPriceLayout {
  static constexpr size_t kStdIdx = 0;
  static constexpr size_t kPrice = 4;  // two bytes of padding before it
  static constexpr size_t kSize = kPrice + sizeof(int32_t);
};
static_assert(TItemPriceLayout::kSize == 8);

// One weapon left with a merchant for upgrading. The tick is the process's own and means
// nothing after a restart: the file keeps only its low 32 bits and a load sets it to 0.
struct TUpgradeInfo {
  ShortString<14> sUserName;  // the owner
  TUserItem UserItem;         // the weapon as it was handed in
  uint8_t btDc = 0;           // points from the jewellery
  uint8_t btSc = 0;
  uint8_t btMc = 0;
  uint8_t btDura = 0;   // points from the ores
  double dtTime = 0;    // when it was handed in: days since 1899-12-30
  int64_t dwGetBackTick = 0;
};

// Offsets of the fields in the file record; the gaps are written as zeros and never read.
struct TUpgradeInfoLayout {
  static constexpr size_t kUserName = 0;
  static constexpr size_t kUserItem = 16;
  static constexpr size_t kDc = kUserItem + sizeof(TUserItem);
  static constexpr size_t kSc = kDc + 1;
  static constexpr size_t kMc = kSc + 1;
  static constexpr size_t kDura = kMc + 1;
  static constexpr size_t kTime = 48;
  static constexpr size_t kGetBackTick = kTime + sizeof(double);
  static constexpr size_t kSize = 64;
};
static_assert(TUpgradeInfoLayout::kUserName + sizeof(ShortString<14>) == 15);
static_assert(TUpgradeInfoLayout::kDc == 40);
static_assert(TUpgradeInfoLayout::kDura == 43);
static_assert(TUpgradeInfoLayout::kGetBackTick == 56);
static_assert(TUpgradeInfoLayout::kGetBackTick + sizeof(uint32_t) == 60);

void WriteItemPrice(ByteWriter& w, const TItemPrice& rec);
TItemPrice ReadItemPrice(ByteReader& r);
void WriteUpgradeInfo(ByteWriter& w, const TUpgradeInfo& rec);
// The tick comes back as 0.
TUpgradeInfo ReadUpgradeInfo(ByteReader& r);

// The goods: one list per standard item, each holding the items of that one standard item.
using TGoodsKindList = std::deque<TUserItem>;  // new items go in front, the oldest leave at the end
using TGoodsList = std::vector<TGoodsKindList>;
using TItemPriceList = std::vector<TItemPrice>;
using TUpgradeWeaponList = std::vector<TUpgradeInfo>;

// The goods and price files hold this much before their first record: the count, then zeros.
constexpr size_t kMerchantFileHeader = 1012;

// The directory the three directories lie below: empty for the working directory, which is
// where the server keeps them. Tools that must not write into their working directory set it.
extern std::string MerchantDataRoot;

// Where each file of that merchant name lies (resolved on disk); empty for a name that is not a
// bare file name.
std::string GoodsFilePath(std::string_view name);
std::string PriceFilePath(std::string_view name);
std::string UpgradeFilePath(std::string_view name);

// Every item of every kind list, kind list after kind list.
int SaveGoodRecord(const TGoodsList& goods, std::string_view name);
int SaveGoodPriceRecord(const TItemPriceList& prices, std::string_view name);
int SaveUpgradeWeaponRecord(std::string_view name, const TUpgradeWeaponList& list);

// Append to the lists. The count a file states is believed only as far as its whole records go.
// Goods are grouped in file order: an item joins the current kind list while its standard item
// is that of the list's first item; another standard item starts a new kind list.
int LoadGoodRecord(TGoodsList& goods, std::string_view name);
int LoadGoodPriceRecord(TItemPriceList& prices, std::string_view name);
int LoadUpgradeWeaponRecord(std::string_view name, TUpgradeWeaponList& list);
