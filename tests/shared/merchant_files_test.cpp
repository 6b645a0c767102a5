/*
 * Checks the three files kept for each merchant: goods, prices and weapon upgrades, each saved and
 * loaded by its own pair of functions under the merchant's name. Each file starts with a record
 * count; goods and prices pad it with zeros to kMerchantFileHeader bytes, while upgrades follow
 * the 4 byte count at once. Tests save lists and inspect the raw bytes, or write prepared bytes
 * and look at what the loaders keep. The savers and loaders return 1 on success and -1 when a file
 * or name cannot be used. Paths do not depend on Config, but they do depend on the global
 * MerchantDataRoot.
 */
#include "shared/merchant_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/binary.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/record_file.h"
#include "support/main_log.h"
#include "support/work_dir.h"

namespace {

// The values follow from the serial and reach from the first field to btAddValue[13], so a record
// read at a shifted offset or cut short differs in a byte comparison. Serial 7, for example, gives
// Dura 70.
TUserItem item(int32_t serial, uint16_t std_index) {
  TUserItem it;
  it.MakeIndex = serial;
  it.wStdIdx = std_index;
  it.Dura = static_cast<uint16_t>(serial * 10);
  it.DuraMax = 5000;
  it.btAddValue[0] = static_cast<uint8_t>(serial);
  it.btAddValue[13] = 1;
  return it;
}

std::vector<int32_t> serials(const TGoodsKindList& kind) {
  std::vector<int32_t> out;
  for (const TUserItem& it : kind) out.push_back(it.MakeIndex);
  return out;
}

// Expected bytes come from WriteUserItem itself, so comparisons prove where a 24 byte item lies in
// a file and that it survives, not how its own fields are laid out.
std::string item_bytes(const TUserItem& it) {
  std::string out;
  ByteWriter w(out);
  WriteUserItem(w, it);
  return out;
}

// Four different small numbers make swapped fields visible. The tick is wider than 32 bits on
// purpose, to show what saving does with the upper part.
TUpgradeInfo upgrade(const std::string& owner, int32_t serial) {
  TUpgradeInfo u;
  u.sUserName = owner;
  u.UserItem = item(serial, 9);
  u.btDc = 1;
  u.btSc = 2;
  u.btMc = 3;
  u.btDura = 4;
  u.dtTime = 45000.75;
  u.dwGetBackTick = 0x1'2345'6789LL;
  return u;
}

// There is no bounds check: the caller must have made sure that four bytes exist from this offset
// on.
int32_t i32_at(const std::string& bytes, size_t at) {
  ByteReader r(bytes.data() + at, 4);
  return r.i32();
}

// The range runs from from up to but not including to, and an empty range counts as zero.
bool zeros_at(const std::string& bytes, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i)
    if (bytes[i] != 0) return false;
  return true;
}

// Config is copied first and then pointed at a directory that the merchant files must ignore.
// MerchantDataRoot is not covered by this fixture, so a test that sets it has to clear it.
class MerchantFilesTest : public ::testing::Test {
protected:
  MerchantFilesTest() : saved_(Config) {
    // The files lie below the working directory whatever EnvirDir says.
    Config.sEnvirDir = ".\\Elsewhere\\";
  }
  ~MerchantFilesTest() override {
    Config = saved_;
    ClearLogQueues();
  }

  std::string goods_file() { return dir_.read("Envir/Market_Saved/shop-0.sav"); }
  std::string price_file() { return dir_.read("Envir/Market_Prices/shop-0.prc"); }
  std::string upgrade_file() { return dir_.read("Envir/Market_Upg/shop-0.upg"); }

  WorkDir dir_;

private:
  TConfig saved_;
};

TEST_F(MerchantFilesTest, GoodsOfTwoNoneAndFiveItemsRoundTrip) {
  // The kinds hold 2, 0 and 5 items, so the file has 7 records in a row with no mark between
  // kinds. Loading rebuilds the kinds from the item indexes alone.
  TGoodsList goods{{item(1, 5), item(2, 5)}, {}, {item(3, 7), item(4, 7), item(5, 7), item(6, 7), item(7, 7)}};
  ASSERT_EQ(SaveGoodRecord(goods, "shop-0"), 1);
  const std::string bytes = goods_file();
  ASSERT_EQ(bytes.size(), kMerchantFileHeader + 7 * 24);
  EXPECT_EQ(i32_at(bytes, 0), 7);
  EXPECT_TRUE(zeros_at(bytes, 4, kMerchantFileHeader));
  EXPECT_EQ(bytes.substr(kMerchantFileHeader, 24), item_bytes(item(1, 5)));
  // The seventh record starts after six of 24 bytes, 144 bytes behind the header.
  EXPECT_EQ(bytes.substr(kMerchantFileHeader + 6 * 24, 24), item_bytes(item(7, 7)));

  TGoodsList loaded;
  ASSERT_EQ(LoadGoodRecord(loaded, "shop-0"), 1);
  // The empty kind list leaves nothing in the file to bring it back.
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(serials(loaded[0]), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(serials(loaded[1]), (std::vector<int32_t>{3, 4, 5, 6, 7}));
  EXPECT_EQ(item_bytes(loaded[1][4]), item_bytes(item(7, 7)));
}

TEST_F(MerchantFilesTest, AnItemJoinsTheKindListOfItsFirstItemOnly) {
  // The indexes run 5, 5, 7, 5. Item 4 does not go back to the list of items 1 and 2, because only
  // the most recent list is considered, so it opens a third one. Loading appends and does not
  // clear the list.
  const std::string body = item_bytes(item(1, 5)) + item_bytes(item(2, 5)) + item_bytes(item(3, 7)) +
                           item_bytes(item(4, 5));
  dir_.write("Envir/Market_Saved/shop-0.sav", make_record_frame(4, body, kMerchantFileHeader));
  TGoodsList goods{{item(99, 3)}};  // what the merchant held already stays in front
  ASSERT_EQ(LoadGoodRecord(goods, "shop-0"), 1);
  ASSERT_EQ(goods.size(), 4u);
  EXPECT_EQ(serials(goods[0]), (std::vector<int32_t>{99}));
  EXPECT_EQ(serials(goods[1]), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(serials(goods[2]), (std::vector<int32_t>{3}));
  EXPECT_EQ(serials(goods[3]), (std::vector<int32_t>{4}));
}

TEST_F(MerchantFilesTest, PricesRoundTripWithTheirPaddingZero) {
  // The entries include the largest 16 bit index, the largest 32 bit price and a negative price,
  // so a narrowed or unsigned field would show.
  TItemPriceList prices{{5, 1100}, {7, -1}, {0xFFFF, 2147483647}};
  ASSERT_EQ(SaveGoodPriceRecord(prices, "shop-0"), 1);
  const std::string bytes = price_file();
  ASSERT_EQ(bytes.size(), kMerchantFileHeader + 3 * 8);
  EXPECT_EQ(i32_at(bytes, 0), 3);
  EXPECT_TRUE(zeros_at(bytes, 4, kMerchantFileHeader));
  // Entry two is index 7 in two bytes, two zero bytes of padding and -1 in four. The explicit
  // length is needed because the text contains zero bytes.
  EXPECT_EQ(bytes.substr(kMerchantFileHeader + 8, 8), std::string("\x07\x00\x00\x00\xFF\xFF\xFF\xFF", 8));

  TItemPriceList loaded;
  ASSERT_EQ(LoadGoodPriceRecord(loaded, "shop-0"), 1);
  ASSERT_EQ(loaded.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(loaded[i].wStdIdx, prices[i].wStdIdx);
    EXPECT_EQ(loaded[i].nPrice, prices[i].nPrice);
  }
}

TEST_F(MerchantFilesTest, UpgradesLieAtTheirOffsetsAndComeBackWithoutTheirTick) {
  const TUpgradeInfo first = upgrade("战士"_gbk, 11);
  ASSERT_EQ(SaveUpgradeWeaponRecord("shop-0", {first, upgrade("Bob", 12)}), 1);
  const std::string bytes = upgrade_file();
  // Unlike the other two files, this one has no padded header: 4 + 2 * 64 = 132 bytes.
  ASSERT_EQ(bytes.size(), 4 + 2 * 64u);
  EXPECT_EQ(i32_at(bytes, 0), 2);
  const std::string rec = bytes.substr(4, 64);
  // The length byte counts bytes, not characters: two Chinese characters take four bytes in GBK.
  EXPECT_EQ(rec.substr(0, 5), std::string("\x04", 1) + "战士"_gbk);
  EXPECT_TRUE(zeros_at(rec, 5, 16));  // the unused name characters and the padding byte
  EXPECT_EQ(rec.substr(16, 24), item_bytes(first.UserItem));
  // The order in the file is btDc, btSc, btMc, btDura.
  EXPECT_EQ(rec.substr(40, 4), std::string("\x01\x02\x03\x04", 4));
  EXPECT_TRUE(zeros_at(rec, 44, 48));
  ByteReader r(rec.data() + 48, 8);
  EXPECT_EQ(r.f64(), 45000.75);
  // Only the low 32 bits of the tick fit the field, so 0x123456789 is stored as 0x23456789.
  EXPECT_EQ(static_cast<uint32_t>(i32_at(rec, 56)), 0x23456789u);
  EXPECT_TRUE(zeros_at(rec, 60, 64));

  TUpgradeWeaponList loaded;
  ASSERT_EQ(LoadUpgradeWeaponRecord("shop-0", loaded), 1);
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0].sUserName.str(), "战士"_gbk);
  EXPECT_EQ(item_bytes(loaded[0].UserItem), item_bytes(first.UserItem));
  EXPECT_EQ(loaded[0].btDc, 1);
  EXPECT_EQ(loaded[0].btSc, 2);
  EXPECT_EQ(loaded[0].btMc, 3);
  EXPECT_EQ(loaded[0].btDura, 4);
  EXPECT_EQ(loaded[0].dtTime, 45000.75);
  // The file does hold a tick, but the loader leaves it at 0.
  EXPECT_EQ(loaded[0].dwGetBackTick, 0);
  EXPECT_EQ(loaded[1].sUserName.str(), "Bob");
}

TEST_F(MerchantFilesTest, WhatTheGapsHeldIsWrittenBackAsZeros) {
  // Filling the record with 0xEE makes each byte without a meaning recognisable. If the loader
  // kept the gaps or the saver left them unset, something other than zero would come back.
  std::string rec(64, '\xEE');
  rec[0] = 3;
  rec.replace(1, 3, "Ann");
  dir_.write("Envir/Market_Upg/shop-0.upg", make_record_frame(1, rec));
  std::string prices = make_record_frame(1, std::string("\x05\x00\xEE\xEE\x10\x00\x00\x00", 8), kMerchantFileHeader);
  prices.replace(4, 4, "\xEE\xEE\xEE\xEE");  // the header's zeros too
  dir_.write("Envir/Market_Prices/shop-0.prc", prices);

  TUpgradeWeaponList list;
  ASSERT_EQ(LoadUpgradeWeaponRecord("shop-0", list), 1);
  ASSERT_EQ(SaveUpgradeWeaponRecord("shop-0", list), 1);
  const std::string saved = upgrade_file().substr(4);
  EXPECT_TRUE(zeros_at(saved, 4, 16));
  EXPECT_TRUE(zeros_at(saved, 44, 48));
  EXPECT_TRUE(zeros_at(saved, 56, 64));  // the tick read as 0, then the gap
  TItemPriceList price_list;
  ASSERT_EQ(LoadGoodPriceRecord(price_list, "shop-0"), 1);
  ASSERT_EQ(SaveGoodPriceRecord(price_list, "shop-0"), 1);
  // Index 5 and price 16 survive, while the padding at bytes 2 and 3 and the altered header bytes
  // return to zero.
  EXPECT_EQ(price_file(), make_record_frame(1, std::string("\x05\x00\x00\x00\x10\x00\x00\x00", 8), kMerchantFileHeader));
}

TEST_F(MerchantFilesTest, AShorterSaveLeavesNoOldTail) {
  TGoodsList goods{{item(1, 5), item(2, 5), item(3, 5)}};
  ASSERT_EQ(SaveGoodRecord(goods, "shop-0"), 1);
  // Three items shrink to one. The whole file is compared, so two old records left behind it would
  // be noticed.
  goods[0].resize(1);
  ASSERT_EQ(SaveGoodRecord(goods, "shop-0"), 1);
  EXPECT_EQ(goods_file(), make_record_frame(1, item_bytes(item(1, 5)), kMerchantFileHeader));
  ASSERT_EQ(SaveUpgradeWeaponRecord("shop-0", {upgrade("A", 1), upgrade("B", 2)}), 1);
  ASSERT_EQ(SaveUpgradeWeaponRecord("shop-0", {}), 1);
  // An empty list still writes a file, consisting of the count 0 alone.
  EXPECT_EQ(upgrade_file(), make_record_frame(0, {}));
  // Nothing but the file itself is left in the directory.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.file("Envir/Market_Saved")))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"shop-0.sav"});
}

// One damaged goods file paired with a similarly damaged price file. Only the goods loader has an
// expected result here, because the two loaders report damage differently.
struct DamageCase {
  const char* what;
  std::string goods;     // the goods file
  int result;            // of the goods loader
  size_t items;          // kept
  std::string prices;    // the price file
  size_t price_entries;  // kept (its loader gives 1 whenever the file exists)
};

// The parameter interface is mixed in separately because MerchantFilesTest is already a Test;
// deriving from TestWithParam as well would add a second Test base.
class MerchantFileDamage : public MerchantFilesTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(MerchantFileDamage, KeepsTheWholeRecordsBeforeTheDamage) {
  const DamageCase& c = GetParam();
  dir_.write("Envir/Market_Saved/shop-0.sav", c.goods);
  dir_.write("Envir/Market_Prices/shop-0.prc", c.prices);
  TGoodsList goods;
  EXPECT_EQ(LoadGoodRecord(goods, "shop-0"), c.result) << c.what;
  size_t items = 0;
  // Items are spread over kinds according to their index, so the total has to be added up over the
  // lists.
  for (const TGoodsKindList& kind : goods) items += kind.size();
  EXPECT_EQ(items, c.items) << c.what;
  TItemPriceList prices;
  EXPECT_EQ(LoadGoodPriceRecord(prices, "shop-0"), 1) << c.what;
  EXPECT_EQ(prices.size(), c.price_entries) << c.what;
}

const std::string kTwoItems = item_bytes(item(1, 5)) + item_bytes(item(2, 6));
// Two price entries of 8 bytes: index 5 at price 1 and index 6 at price 2.
const std::string kTwoPrices = std::string("\x05\x00\x00\x00\x01\x00\x00\x00\x06\x00\x00\x00\x02\x00\x00\x00", 16);

// The count is an upper limit, not a promise. A count of 1000000 over 48 bytes gives 2 items, 23
// bytes of a third item are dropped, a count of 1 ignores the second, and a negative one gives
// none but still succeeds. With an incomplete header the goods loader returns -1, whereas the
// price loader returns 1 with an empty list.
INSTANTIATE_TEST_SUITE_P(
    Files, MerchantFileDamage,
    ::testing::Values(
        DamageCase{"count beyond the file", make_record_frame(1000000, kTwoItems, kMerchantFileHeader), 1, 2,
                   make_record_frame(2000000000, kTwoPrices, kMerchantFileHeader), 2},
        DamageCase{"short last record", make_record_frame(3, kTwoItems + kTwoItems.substr(0, 23), kMerchantFileHeader), 1,
                   2, make_record_frame(3, kTwoPrices + kTwoPrices.substr(0, 7), kMerchantFileHeader), 2},
        DamageCase{"count below the records", make_record_frame(1, kTwoItems, kMerchantFileHeader), 1, 1,
                   make_record_frame(1, kTwoPrices, kMerchantFileHeader), 1},
        DamageCase{"negative count", make_record_frame(-1, kTwoItems, kMerchantFileHeader), 1, 0,
                   make_record_frame(-7, kTwoPrices, kMerchantFileHeader), 0},
        DamageCase{"header cut short", make_record_frame(2, {}, kMerchantFileHeader - 1), -1, 0,
                   make_record_frame(2, {}, kMerchantFileHeader - 1), 0},
        DamageCase{"empty file", "", -1, 0, "", 0}));

TEST_F(MerchantFilesTest, AnUpgradeFileCutShortKeepsItsWholeRecords) {
  ASSERT_EQ(SaveUpgradeWeaponRecord("shop-0", {upgrade("A", 1), upgrade("B", 2)}), 1);
  std::string bytes = upgrade_file();
  // One missing byte leaves the second record with 63 of its 64 bytes. Together with the largest
  // possible count this must yield just the first record.
  bytes.resize(bytes.size() - 1);
  bytes.replace(0, 4, std::string("\xFF\xFF\xFF\x7F", 4));
  dir_.write("Envir/Market_Upg/shop-0.upg", bytes);
  TUpgradeWeaponList list;
  ASSERT_EQ(LoadUpgradeWeaponRecord("shop-0", list), 1);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].sUserName.str(), "A");
}

// For prices -1 tells a missing file from an empty one, which gives 1 in the damage cases; for
// goods both give -1.
TEST_F(MerchantFilesTest, MissingFilesGiveMinusOne) {
  TGoodsList goods;
  TItemPriceList prices;
  TUpgradeWeaponList list;
  EXPECT_EQ(LoadGoodRecord(goods, "shop-0"), -1);
  EXPECT_EQ(LoadGoodPriceRecord(prices, "shop-0"), -1);
  EXPECT_EQ(LoadUpgradeWeaponRecord("shop-0", list), -1);
}

TEST_F(MerchantFilesTest, ANameThatIsNotABareFileNameIsRefused) {
  // Seen from Market_Saved, ../secret leads to exactly this file. It is well formed, so a loader
  // that followed the name would return 1, and a saver would alter it.
  dir_.write("Envir/secret.sav", make_record_frame(0, {}, kMerchantFileHeader));
  // The names cover both kinds of slash, an absolute path, a drive prefix and the empty name.
  for (const char* name : {"../secret", "..\\secret", "a/b", "a\\b", "", "/tmp/x", "c:x"}) {
    SCOPED_TRACE(name);
    TGoodsList goods;
    EXPECT_EQ(LoadGoodRecord(goods, name), -1);
    EXPECT_EQ(SaveGoodRecord({{item(1, 5)}}, name), -1);
    EXPECT_EQ(SaveGoodPriceRecord({{1, 2}}, name), -1);
    EXPECT_EQ(SaveUpgradeWeaponRecord(name, {upgrade("A", 1)}), -1);
    EXPECT_TRUE(main_log_has("Merchant file name refused"));
  }
  EXPECT_EQ(dir_.read("Envir/secret.sav"), make_record_frame(0, {}, kMerchantFileHeader));
  // A refused a/b must not be cut down to its last part and saved as b.
  EXPECT_FALSE(file_exists(dir_.file("Envir/Market_Saved/b.sav")));
}

TEST_F(MerchantFilesTest, AMerchantNamedInGbkHasItsFilesUnderThatName) {
  // The GBK bytes go into the file name as they are, without conversion to UTF-8.
  const std::string name = "杂货店-0"_gbk;
  ASSERT_EQ(SaveGoodRecord({{item(1, 5)}}, name), 1);
  EXPECT_TRUE(file_exists(dir_.file("Envir/Market_Saved/" + name + ".sav")));
  EXPECT_EQ(GoodsFilePath(name), "./Envir/Market_Saved/" + name + ".sav");
  EXPECT_EQ(PriceFilePath("x"), "./Envir/Market_Prices/x.prc");
  EXPECT_EQ(UpgradeFilePath("x"), "./Envir/Market_Upg/x.upg");
}

TEST_F(MerchantFilesTest, AToolMayPutTheDirectoriesBelowAnotherRoot) {
  MerchantDataRoot = dir_.file("tool");
  ASSERT_EQ(SaveGoodPriceRecord({{1, 2}}, "shop-0"), 1);
  // The root is a global read at each call, so it is emptied again here before the second check
  // and the next test.
  MerchantDataRoot.clear();
  EXPECT_TRUE(file_exists(dir_.file("tool/Envir/Market_Prices/shop-0.prc")));
  EXPECT_FALSE(file_exists(dir_.file("Envir/Market_Prices/shop-0.prc")));
}

}  // namespace
