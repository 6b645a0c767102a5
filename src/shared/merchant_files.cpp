/*
 * Saves and loads a merchant's goods, prices and weapon upgrades, with one file per merchant name
 * and kind of data. The savers turn a list into one body of fixed-size records and pass it to
 * save; the loaders get the bytes from load and cut them up with split_record_frame. Both sides
 * build the path in file_path, which refuses unconfined names. Results are 1 for success and -1
 * for failure, and the loaders append to the caller's list without clearing it.
 */
#include "shared/merchant_files.h"

#include <optional>

#include "platform/file_io.h"
#include "platform/path.h"
#include "shared/logs.h"
#include "shared/record_file.h"

std::string MerchantDataRoot;

namespace {

constexpr size_t kUserItemSize = sizeof(TUserItem);

struct MerchantFileKind {
  const char* dir;  // below the working directory, whatever EnvirDir says
  const char* ext;
};
constexpr MerchantFileKind kGoodsFile{".\\Envir\\Market_Saved\\", ".sav"};
constexpr MerchantFileKind kPriceFile{".\\Envir\\Market_Prices\\", ".prc"};
constexpr MerchantFileKind kUpgradeFile{".\\Envir\\Market_Upg\\", ".upg"};

std::string file_path(const MerchantFileKind& kind, std::string_view name) {
  // The name becomes part of a path, so it is checked before anything is joined. The empty string
  // returned on refusal is what save and load take as failure.
  if (!is_confined_name(name)) {
    MainOutMessage("Merchant file name refused: " + std::string(name));
    return {};
  }
  const std::string windows_path = std::string(kind.dir) + std::string(name) + kind.ext;
  return resolve_path(MerchantDataRoot.empty() ? windows_path : join_path(MerchantDataRoot, windows_path));
}

int save(const MerchantFileKind& kind, std::string_view name, size_t count, const std::string& body,
         size_t header_size) {
  const std::string path = file_path(kind, name);
  if (path.empty()) return -1;
  return write_record_file(path, static_cast<int32_t>(count), body, header_size) ? 1 : -1;
}

// Hands the path back as well, because the loaders pass it on to split_record_frame. A refused
// name and a file that could not be read both give nullopt.
std::optional<std::string> load(const MerchantFileKind& kind, std::string_view name, std::string& path) {
  path = file_path(kind, name);
  if (path.empty()) return std::nullopt;
  return read_file(path);
}

}  // namespace

void WriteItemPrice(ByteWriter& w, const TItemPrice& rec) {
  w.u16(rec.wStdIdx);
  // Fills the gap between the 2-byte index and the price's offset, so the price lands at kPrice;
  // ReadItemPrice skips the same number of bytes.
  w.zeros(TItemPriceLayout::kPrice - sizeof(uint16_t));
  w.i32(rec.nPrice);
}

TItemPrice ReadItemPrice(ByteReader& r) {
  TItemPrice rec;
  rec.wStdIdx = r.u16();
  r.skip(TItemPriceLayout::kPrice - sizeof(uint16_t));
  rec.nPrice = r.i32();
  return rec;
}

void WriteUpgradeInfo(ByteWriter& w, const TUpgradeInfo& rec) {
  w.short_string(rec.sUserName.view(), 14);
  w.zeros(TUpgradeInfoLayout::kUserItem - sizeof(ShortString<14>));
  WriteUserItem(w, rec.UserItem);
  w.u8(rec.btDc);
  w.u8(rec.btSc);
  w.u8(rec.btMc);
  w.u8(rec.btDura);
  w.zeros(TUpgradeInfoLayout::kTime - TUpgradeInfoLayout::kDura - 1);
  w.f64(rec.dtTime);
  // Only the low 32 bits are stored, so 4294967297 would be written as 1. ReadUpgradeInfo does not
  // use the stored value.
  w.u32(static_cast<uint32_t>(rec.dwGetBackTick));
  w.zeros(TUpgradeInfoLayout::kSize - TUpgradeInfoLayout::kGetBackTick - sizeof(uint32_t));
}

TUpgradeInfo ReadUpgradeInfo(ByteReader& r) {
  TUpgradeInfo rec;
  rec.sUserName = r.short_string(14);
  r.skip(TUpgradeInfoLayout::kUserItem - sizeof(ShortString<14>));
  rec.UserItem = ReadUserItem(r);
  rec.btDc = r.u8();
  rec.btSc = r.u8();
  rec.btMc = r.u8();
  rec.btDura = r.u8();
  r.skip(TUpgradeInfoLayout::kTime - TUpgradeInfoLayout::kDura - 1);
  rec.dtTime = r.f64();
  // Passes over the stored tick and the padding after it in one step, leaving the reader at the
  // end of the record. The tick then starts at 0 in memory.
  r.skip(TUpgradeInfoLayout::kSize - TUpgradeInfoLayout::kTime - sizeof(double));
  rec.dwGetBackTick = 0;
  return rec;
}

std::string GoodsFilePath(std::string_view name) { return file_path(kGoodsFile, name); }
std::string PriceFilePath(std::string_view name) { return file_path(kPriceFile, name); }
std::string UpgradeFilePath(std::string_view name) { return file_path(kUpgradeFile, name); }

int SaveGoodRecord(const TGoodsList& goods, std::string_view name) {
  std::string body;
  ByteWriter w(body);
  // Counts items, not kinds: two kinds of 3 and 2 items are written as 5 records in a row, with
  // nothing marking where a kind ends.
  size_t count = 0;
  for (const TGoodsKindList& kind : goods) {
    for (const TUserItem& item : kind) WriteUserItem(w, item);
    count += kind.size();
  }
  return save(kGoodsFile, name, count, body, kMerchantFileHeader);
}

int SaveGoodPriceRecord(const TItemPriceList& prices, std::string_view name) {
  std::string body;
  ByteWriter w(body);
  for (const TItemPrice& price : prices) WriteItemPrice(w, price);
  return save(kPriceFile, name, prices.size(), body, kMerchantFileHeader);
}

int SaveUpgradeWeaponRecord(std::string_view name, const TUpgradeWeaponList& list) {
  std::string body;
  ByteWriter w(body);
  for (const TUpgradeInfo& info : list) WriteUpgradeInfo(w, info);
  return save(kUpgradeFile, name, list.size(), body, kCountOnlyHeader);
}

int LoadGoodRecord(TGoodsList& goods, std::string_view name) {
  std::string path;
  const auto bytes = load(kGoodsFile, name, path);
  if (!bytes || bytes->size() < kMerchantFileHeader) return -1;
  TGoodsKindList kind;
  for (std::string_view raw : split_record_frame(*bytes, kUserItemSize, path, nullptr, kMerchantFileHeader)) {
    ByteReader r(raw);
    const TUserItem item = ReadUserItem(r);
    // The kinds are rebuilt from runs of equal indexes: 7, 7, 9, 7 gives three lists, (7, 7), (9)
    // and (7). Neighbouring kinds with the same index therefore come back as one.
    if (!kind.empty() && item.wStdIdx != kind.front().wStdIdx) {
      goods.push_back(std::move(kind));
      // A moved-from list has no promised content, so it is emptied before it is used again.
      kind.clear();
    }
    kind.push_back(item);
  }
  // The loop stores a kind only when the next one begins, so the last one is added here.
  if (!kind.empty()) goods.push_back(std::move(kind));
  return 1;
}

int LoadGoodPriceRecord(TItemPriceList& prices, std::string_view name) {
  std::string path;
  const auto bytes = load(kPriceFile, name, path);
  if (!bytes) return -1;
  for (std::string_view raw :
       split_record_frame(*bytes, TItemPriceLayout::kSize, path, nullptr, kMerchantFileHeader)) {
    ByteReader r(raw);
    prices.push_back(ReadItemPrice(r));
  }
  return 1;
}

int LoadUpgradeWeaponRecord(std::string_view name, TUpgradeWeaponList& list) {
  std::string path;
  const auto bytes = load(kUpgradeFile, name, path);
  if (!bytes) return -1;
  // No header size is passed, so split_record_frame's default has to agree with the
  // kCountOnlyHeader that SaveUpgradeWeaponRecord writes.
  for (std::string_view raw : split_record_frame(*bytes, TUpgradeInfoLayout::kSize, path)) {
    ByteReader r(raw);
    list.push_back(ReadUpgradeInfo(r));
  }
  return 1;
}
