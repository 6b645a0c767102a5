/*
 * Exercises the two market lists against real files: TSellOffGoodList with the items on offer and
 * TSellOffGoldList with the money owed to sellers. Both share one file layout, a 4 byte count
 * followed by 59 byte records. Expected files are put together by record_bytes and
 * make_record_frame, then compared with what loading, changing and saving leaves on disk, while
 * offers made in memory come from offer() and are moved into a list. The path depends on the
 * globals Config and MarketSellOffDir, which the fixture sets before each test and puts back
 * afterwards.
 */
#include "shared/market.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "fake_lookups.h"
#include "platform/binary.h"
#include "platform/file_io.h"
#include "platform/path.h"
#include "shared/logs.h"
#include "shared/record_file.h"
#include "shared/config.h"
#include "support/work_dir.h"

namespace {

// One market record written byte by byte at its offsets.
std::string record_bytes(const std::string& seller, double when, int32_t price, int32_t at27, int32_t serial,
                         uint16_t std_index, int32_t at55 = -1) {
  // The record is a length byte, 14 name bytes, then the date at 15, the price at 23, at27 at 27,
  // the 24 byte item at 31 and at55 at 55, which ends at 59. Starting from zeros keeps the unused
  // name bytes predictable.
  std::string out(59, '\0');
  out[0] = static_cast<char>(seller.size());
  // Nothing limits the copy, so a seller name must fit the 14 bytes before offset 15; a longer one
  // would be partly overwritten by the tail.
  seller.copy(out.data() + 1, seller.size());
  std::string tail;
  ByteWriter w(tail);
  w.f64(when);
  w.i32(price);
  w.i32(at27);
  TUserItem item;
  item.MakeIndex = serial;
  item.wStdIdx = std_index;
  item.Dura = 7;
  WriteUserItem(w, item);
  w.i32(at55);
  // The tail is 8 + 4 + 4 + 24 + 4 = 44 bytes, so replacing 44 bytes from offset 15 keeps the
  // record at 59. A field added to the tail would make the string grow instead.
  out.replace(15, tail.size(), tail);
  return out;
}

// The caller gets sole ownership and normally moves it straight into a list. Dura is left alone
// here, whereas record_bytes sets it to 7, so a saved offer() is not byte for byte equal to a
// record_bytes() with the same arguments.
std::unique_ptr<TSellOffInfo> offer(const std::string& seller, int32_t serial, uint16_t std_index, int32_t price = 100) {
  auto rec = std::make_unique<TSellOffInfo>();
  rec->sCharName = seller;
  rec->dSellDateTime = 45000.25;
  rec->nSellGold = price;
  rec->UseItems.MakeIndex = serial;
  rec->UseItems.wStdIdx = std_index;
  return rec;
}

// The list holds untyped pointers, so the cast is valid only for lists filled with TSellOffInfo.
// Serials identify the offers and their order in one comparison.
std::vector<int32_t> serials_of(const TList& list) {
  std::vector<int32_t> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(static_cast<TSellOffInfo*>(list[i])->UseItems.MakeIndex);
  return out;
}

// The constructor copies Config into saved_ before changing it. The lists use relative paths, so
// they meet the files read and written through dir_ only while dir_ is the working directory.
class MarketTest : public ::testing::Test {
protected:
  MarketTest() : saved_(Config) {
    Config.sEnvirDir = ".\\Envir\\";
    // An empty MarketSellOffDir makes the lists fall back to Market_SellOff below
    // Config.sEnvirDir.
    MarketSellOffDir.clear();
    make_dirs(dir_.file("Envir/Market_SellOff"));
    drug_ = items_.add("Potion", 0);
    sword_ = items_.add("Sword", 5);
    ring_ = items_.add("Ring", 22);
  }
  ~MarketTest() override {
    // These are process-wide globals, so a directory, setting or log line left behind would reach
    // the next test.
    MarketSellOffDir.clear();
    Config = saved_;
    ClearLogQueues();
  }
  std::string sell_file() { return dir_.read("Envir/Market_SellOff/UserSellOff.sell"); }
  std::string gold_file() { return dir_.read("Envir/Market_SellOff/UserSellOff.gold"); }

  WorkDir dir_;
  FakeItems items_;
  int drug_ = 0, sword_ = 0, ring_ = 0;

private:
  TConfig saved_;
};

}  // namespace

// The backslashes of the configured directory come out as slashes. The name is worked out at each
// call: goods was built before MarketSellOffDir changed and still follows it, and the missing
// final slash is supplied.
TEST_F(MarketTest, TheFilesLieInTheMarketDirectory) {
  TSellOffGoodList goods;
  TSellOffGoldList gold;
  EXPECT_EQ(goods.FileName(), "./Envir/Market_SellOff/UserSellOff.sell");
  EXPECT_EQ(gold.FileName(), "./Envir/Market_SellOff/UserSellOff.gold");
  MarketSellOffDir = "/srv/market";
  EXPECT_EQ(goods.FileName(), "/srv/market/UserSellOff.sell");
}

// False here means that there was nothing to load, yet the call still leaves a valid file behind:
// a count of zero in four bytes and no record.
TEST_F(MarketTest, AMissingFileIsCreatedHoldingNoRecords) {
  TSellOffGoodList goods;
  TSellOffGoldList gold;
  EXPECT_FALSE(goods.LoadFromFile());
  EXPECT_FALSE(gold.LoadFromFile());
  EXPECT_EQ(sell_file(), std::string(4, '\0'));
  EXPECT_EQ(gold_file(), std::string(4, '\0'));
  EXPECT_EQ(goods.OfferCount(), 0);
}

TEST_F(MarketTest, OffersAreReadAtTheirOffsetsAndWrittenBackWithoutTheObjectField) {
  dir_.write("Envir/Market_SellOff/UserSellOff.sell",
             make_record_frame(3, record_bytes("Alice", 45000.5, 700, 0x12345678, 11, static_cast<uint16_t>(sword_)) +
                          record_bytes("Bob", 45001.5, 800, 99, 12, 0) +  // no standard item: dropped
                          record_bytes("Bob", 45002.5, 900, 0, 13, static_cast<uint16_t>(ring_), 77)));
  {
    TSellOffGoodList goods;
    ASSERT_TRUE(goods.LoadFromFile());
    // nLoadCount counts the records read, including the one that was dropped, so it is 3 while
    // only 2 offers remain.
    EXPECT_EQ(goods.nLoadCount, 3);
    ASSERT_EQ(goods.OfferCount(), 2);
    // Groups() holds pointers to groups and a group holds pointers to offers, hence the two
    // dereferences.
    const TSellOffInfo& first = *(*goods.Groups()[0])[0];
    EXPECT_EQ(first.sCharName.str(), "Alice");
    EXPECT_EQ(first.dSellDateTime, 45000.5);
    EXPECT_EQ(first.nSellGold, 700);
    EXPECT_EQ(first.nUnused27, 0);  // never taken from the file
    EXPECT_EQ(first.UseItems.MakeIndex, 11);
    EXPECT_EQ(first.UseItems.Dura, 7);
    EXPECT_EQ(first.nReserved55, -1);
    EXPECT_EQ((*goods.Groups()[1])[0]->nReserved55, 77);
    (*goods.Groups()[0])[0]->nUnused27 = 0x0BADF00D;  // whatever is in memory stays there
    // Setting a field directly does not go through the list's change counting, so the save is
    // forced with true.
    ASSERT_TRUE(goods.SaveToFile(true));
  }
  // The count is that of the offers kept, 2 instead of 3. The field at 27 is zero for Alice
  // although both the old file and the memory held something else, while the 77 at offset 55
  // survives.
  EXPECT_EQ(sell_file(), make_record_frame(2, record_bytes("Alice", 45000.5, 700, 0, 11, static_cast<uint16_t>(sword_)) +
                                      record_bytes("Bob", 45002.5, 900, 0, 13, static_cast<uint16_t>(ring_), 77)));
}

TEST_F(MarketTest, OffersOfOneItemJoinOneGroupWhereverTheyLieInTheFile) {
  dir_.write("Envir/Market_SellOff/UserSellOff.sell",
             make_record_frame(3, record_bytes("Alice", 1, 100, 0, 21, static_cast<uint16_t>(sword_)) +
                          record_bytes("Bob", 1, 100, 0, 22, static_cast<uint16_t>(ring_)) +
                          record_bytes("Carl", 1, 100, 0, 23, static_cast<uint16_t>(sword_))));
  // Loading keeps the file order inside a group: serial 21 stays ahead of 23. This differs from
  // AddItem, which puts the newest offer in front.
  TSellOffGoodList goods;
  ASSERT_TRUE(goods.LoadFromFile());
  ASSERT_EQ(goods.Groups().Count(), 2);
  TList firsts;
  goods.GetFirstOfEachName(firsts);
  EXPECT_EQ(serials_of(firsts), (std::vector<int32_t>{21, 22}));
  // The later sword offer can be found, bought and taken back.
  TSellOffInfo* found = nullptr;
  const TStdItem* std_item = nullptr;
  // Serial 23 lies behind the ring in the file and second in its group, so a lookup that looked
  // only at the first offer would miss it.
  ASSERT_TRUE(goods.FindOffer("Sword", 23, found, std_item));
  EXPECT_EQ(found->sCharName.str(), "Carl");
  // This compares addresses: the caller is given the item table's own entry.
  EXPECT_EQ(std_item, items_.GetStdItem(sword_));
}

TEST_F(MarketTest, FindOfferSearchesEveryGroupOfTheName) {
  TSellOffGoodList goods;
  goods.AddItem(offer("Alice", 31, static_cast<uint16_t>(sword_)));
  // A second group of the same name, as a list built before groups were merged could hold.
  auto* group = new TSellOffGroup;
  // The group takes a raw pointer, so release() must give up the unique_ptr's ownership; otherwise
  // the offer would be deleted at the end of the statement.
  group->Add(offer("Bob", 32, static_cast<uint16_t>(sword_)).release());
  goods.Groups().Add(group);
  TSellOffInfo* found = nullptr;
  const TStdItem* std_item = nullptr;
  // The first sword group holds only serial 31, so the search has to go on to the second to find
  // 32. The lower case name shows that case does not matter.
  ASSERT_TRUE(goods.FindOffer("sword", 32, found, std_item));
  EXPECT_EQ(found->sCharName.str(), "Bob");
}

TEST_F(MarketTest, FindOfferForADrugTakesTheNewestAndForASwordTheSerial) {
  TSellOffGoodList goods;
  goods.AddItem(offer("Alice", 41, static_cast<uint16_t>(drug_)));
  goods.AddItem(offer("Bob", 42, static_cast<uint16_t>(drug_)));
  goods.AddItem(offer("Alice", 43, static_cast<uint16_t>(sword_)));
  goods.AddItem(offer("Bob", 44, static_cast<uint16_t>(sword_)));
  TSellOffInfo* found = nullptr;
  const TStdItem* std_item = nullptr;
  // No potion has serial 999. For this item the serial is ignored and the offer in front of the
  // group is taken, which is 42, the last one added.
  ASSERT_TRUE(goods.FindOffer("Potion", 999, found, std_item));
  EXPECT_EQ(found->UseItems.MakeIndex, 42);
  // 43 is the older sword, so getting it proves a match by serial and not by position.
  ASSERT_TRUE(goods.FindOffer("Sword", 43, found, std_item));
  EXPECT_EQ(found->UseItems.MakeIndex, 43);
  // Both pointers were set by the call before. A failed search has to reset them, or a caller
  // would go on with the previous offer.
  EXPECT_FALSE(goods.FindOffer("Sword", 999, found, std_item));
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(std_item, nullptr);
  // Serial 43 exists, but under another name; name and serial must both fit.
  EXPECT_FALSE(goods.FindOffer("Shield", 43, found, std_item));
}

TEST_F(MarketTest, GroupsFollowTheStandardItemNewestFirst) {
  TSellOffGoodList goods;
  goods.AddItem(offer("Alice", 51, static_cast<uint16_t>(sword_)));
  goods.AddItem(offer("Bob", 52, static_cast<uint16_t>(ring_)));
  goods.AddItem(offer("Carl", 53, static_cast<uint16_t>(sword_)));
  // Each AddItem counts as one change, whether it opens a group or joins one.
  EXPECT_EQ(goods.nChangeCount, 3);
  ASSERT_EQ(goods.Groups().Count(), 2);
  // The sword group keeps its place in front because it was opened first; within it 53 was put
  // ahead of 51.
  EXPECT_EQ((*goods.Groups()[0])[0]->UseItems.MakeIndex, 53);
  EXPECT_EQ((*goods.Groups()[0])[1]->UseItems.MakeIndex, 51);
  EXPECT_EQ(goods.FindGroupByName("RING"), goods.Groups()[1]);
  EXPECT_EQ(goods.FindGroupByName("Potion"), nullptr);
  TList mine;
  // The results are appended to the given list without clearing it, so the two calls add up to 51
  // and 52.
  goods.GetOffersOfSeller("alice", mine);
  goods.GetOffersOfSeller("Bob", mine);
  EXPECT_EQ(serials_of(mine), (std::vector<int32_t>{51, 52}));
}

TEST_F(MarketTest, AGroupWhoseItemIsGoneIsNotFoundByName) {
  TSellOffGoodList goods;
  // Index 99 is none of the three items the fixture adds, so this group has no standard item to
  // take a name from.
  goods.AddItem(offer("Alice", 61, 99));
  EXPECT_EQ(goods.FindGroupByName(""), nullptr);
}

TEST_F(MarketTest, DeleteBySerialRemovesTheOfferAndItsEmptiedGroup) {
  TSellOffGoodList goods;
  goods.AddItem(offer("Alice", 71, static_cast<uint16_t>(sword_)));
  goods.AddItem(offer("Bob", 72, static_cast<uint16_t>(ring_)));
  // The two adds have already been counted. Starting again from zero shows that a failed delete
  // adds nothing and a successful one adds 1.
  goods.nChangeCount = 0;
  EXPECT_FALSE(goods.DeleteBySerial(999));
  EXPECT_EQ(goods.nChangeCount, 0);
  EXPECT_TRUE(goods.DeleteBySerial(72));
  EXPECT_EQ(goods.nChangeCount, 1);
  EXPECT_EQ(goods.Groups().Count(), 1);
  EXPECT_TRUE(goods.DeleteBySerial(71));
  EXPECT_EQ(goods.Groups().Count(), 0);
}

// Offers are counted over all groups and without regard to case. With a limit of 3, Alice's sword
// and ring give 2 and she may go on; the potion makes 3, and reaching the limit is enough.
TEST_F(MarketTest, SellerAtLimit) {
  const TConfig saved = Config;
  Config.nSellOffCountLimit = 3;
  TSellOffGoodList goods;
  goods.AddItem(offer("Alice", 81, static_cast<uint16_t>(sword_)));
  goods.AddItem(offer("alice", 82, static_cast<uint16_t>(ring_)));
  goods.AddItem(offer("Bob", 83, static_cast<uint16_t>(ring_)));
  EXPECT_FALSE(goods.SellerAtLimit("Alice"));
  goods.AddItem(offer("ALICE", 84, static_cast<uint16_t>(drug_)));
  EXPECT_TRUE(goods.SellerAtLimit("Alice"));
  EXPECT_FALSE(goods.SellerAtLimit("Bob"));
  Config = saved;
}

TEST_F(MarketTest, ASaveWithoutChangesWritesNothingExceptAtShutDown) {
  TSellOffGoodList goods;
  ASSERT_FALSE(goods.LoadFromFile());
  goods.AddItem(offer("Alice", 91, static_cast<uint16_t>(sword_)));
  ASSERT_TRUE(goods.SaveToFile());
  EXPECT_EQ(goods.nChangeCount, 0);
  EXPECT_FALSE(goods.boBusy);
  // Foreign content in the file reveals whether a save touched it: it survives the plain save,
  // which returns false because nChangeCount is 0, and gives way to the forced one.
  dir_.write("Envir/Market_SellOff/UserSellOff.sell", "marker");
  EXPECT_FALSE(goods.SaveToFile());
  EXPECT_EQ(sell_file(), "marker");
  EXPECT_TRUE(goods.SaveToFile(true));
  EXPECT_EQ(sell_file().size(), 4u + 59u);
}

TEST_F(MarketTest, AFailedSaveClearsTheBusyFlagSoALaterSaveHappens) {
  TSellOffGoodList goods;
  ASSERT_FALSE(goods.LoadFromFile());
  goods.AddItem(offer("Alice", 101, static_cast<uint16_t>(sword_)));
  // A plain file named blocker stands where the path needs a directory, so the market directory
  // cannot be created and the save must fail.
  dir_.write("blocker", "a file where a directory should be");
  MarketSellOffDir = dir_.file("blocker/market/");
  ClearLogQueues();
  EXPECT_FALSE(goods.SaveToFile());
  EXPECT_FALSE(goods.boBusy);
  // The change stays counted after the failure. That is why the later SaveToFile() works without
  // being forced once the directory is valid again.
  EXPECT_EQ(goods.nChangeCount, 1);
  EXPECT_FALSE(TakeMainLog().empty());
  MarketSellOffDir.clear();
  EXPECT_TRUE(goods.SaveToFile());
  EXPECT_EQ(sell_file().size(), 4u + 59u);
}

TEST_F(MarketTest, AMissingMarketDirectoryIsCreated) {
  // Neither Fresh nor the directory below it exists, so the save has to create both levels. The
  // list was not loaded before, which does not stop an explicit save.
  MarketSellOffDir = dir_.file("Fresh/Market_SellOff/");
  TSellOffGoldList gold;
  gold.AddEntry(offer("Alice", 111, static_cast<uint16_t>(sword_)));
  EXPECT_TRUE(gold.SaveToFile());
  EXPECT_EQ(dir_.read("Fresh/Market_SellOff/UserSellOff.gold").size(), 4u + 59u);
}

TEST_F(MarketTest, TheSaveReplacesTheFileWhole) {
  TSellOffGoodList goods;
  ASSERT_FALSE(goods.LoadFromFile());
  goods.AddItem(offer("Alice", 121, static_cast<uint16_t>(sword_)));
  goods.AddItem(offer("Bob", 122, static_cast<uint16_t>(sword_)));
  ASSERT_TRUE(goods.SaveToFile());
  const std::string before = sell_file();
  const std::string path = goods.FileName();
  const std::string link = dir_.file("old.sell");
  // A second hard link keeps the old file's content reachable. Had the save written into the
  // existing file, old.sell would have changed with it; it stays the same only if a new file takes
  // over the name. The leading :: is needed because the local variable hides the function.
  ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
  goods.DeleteBySerial(121);
  ASSERT_TRUE(goods.SaveToFile());
  EXPECT_EQ(dir_.read("old.sell"), before);
  // The shorter list leaves no old record behind.
  EXPECT_EQ(sell_file().size(), 4u + 59u);
}

TEST_F(MarketTest, DestroyingALoadedListSavesItAndAnUnloadedOneLeavesTheFileAlone) {
  const std::string kept = make_record_frame(1, record_bytes("Alice", 1, 100, 0, 131, static_cast<uint16_t>(sword_)));
  dir_.write("Envir/Market_SellOff/UserSellOff.sell", kept);
  {
    // A start-up that stopped before the market was loaded must not empty its file.
    TSellOffGoodList never_loaded;
  }
  EXPECT_EQ(sell_file(), kept);
  {
    // The end of this block runs the destructor, the only thing here that can store Bob's offer.
    // Rereading finds Alice and Bob, so 2.
    TSellOffGoodList goods;
    ASSERT_TRUE(goods.LoadFromFile());
    goods.AddItem(offer("Bob", 132, static_cast<uint16_t>(ring_)));
  }
  TSellOffGoodList reread;
  ASSERT_TRUE(reread.LoadFromFile());
  EXPECT_EQ(reread.OfferCount(), 2);
}

TEST_F(MarketTest, GoldEntriesRoundTripInListOrder) {
  dir_.write("Envir/Market_SellOff/UserSellOff.gold",
             make_record_frame(3, record_bytes("Alice", 1, 500, 42, 141, static_cast<uint16_t>(sword_)) +
                          record_bytes("Bob", 2, 0, 0, 142, static_cast<uint16_t>(ring_)) +
                          record_bytes("alice", 3, 300, 0, 143, static_cast<uint16_t>(ring_))));
  {
    TSellOffGoldList gold;
    ASSERT_TRUE(gold.LoadFromFile());
    EXPECT_EQ(gold.nLoadCount, 3);
    TList alice, bob;
    gold.GetOfCharacter("ALICE", alice);
    // Bob's record is skipped by the query but stays in the list, as the saved file below shows.
    gold.GetOfCharacter("Bob", bob);  // price 0: nothing to collect
    EXPECT_EQ(serials_of(alice), (std::vector<int32_t>{141, 143}));
    EXPECT_EQ(bob.Count(), 0);
    gold.AddEntry(offer("Carl", 144, static_cast<uint16_t>(sword_), 50));
    ASSERT_TRUE(gold.SaveToFile());
  }
  // Carl was added last and comes from offer(), so only the count of 4 and the first 4 + 3 * 59 =
  // 181 bytes are compared; his record is checked through the total size of 240. The 42 at offset
  // 27 of Alice's record becomes 0.
  EXPECT_EQ(gold_file().substr(0, 4 + 3 * 59),
            make_record_frame(4, record_bytes("Alice", 1, 500, 0, 141, static_cast<uint16_t>(sword_)) +
                         record_bytes("Bob", 2, 0, 0, 142, static_cast<uint16_t>(ring_)) +
                         record_bytes("alice", 3, 300, 0, 143, static_cast<uint16_t>(ring_))));
  EXPECT_EQ(gold_file().size(), 4u + 4u * 59u);
}

// A serial alone does not identify a gold entry, so the delete needs seller and serial together.
// The seller is matched without regard to case.
TEST_F(MarketTest, APayoutRemovesOnlyThatSellersEntry) {
  // Alice sold the sword to Bob, who sold it on: both are owed money for serial 151.
  TSellOffGoldList gold;
  gold.AddEntry(offer("Alice", 151, static_cast<uint16_t>(sword_), 100));
  gold.AddEntry(offer("Bob", 151, static_cast<uint16_t>(sword_), 150));
  gold.nChangeCount = 0;
  EXPECT_FALSE(gold.DeleteBySerial("Carl", 151));
  EXPECT_EQ(gold.nChangeCount, 0);
  EXPECT_TRUE(gold.DeleteBySerial("alice", 151));
  EXPECT_EQ(gold.nChangeCount, 1);
  TList bob;
  gold.GetOfCharacter("Bob", bob);
  ASSERT_EQ(bob.Count(), 1);
  EXPECT_EQ(static_cast<TSellOffInfo*>(bob[0])->nSellGold, 150);
  // The entry is gone after the first payout, so a second attempt for the same sale finds nothing,
  // even though Bob's entry still carries serial 151.
  EXPECT_FALSE(gold.DeleteBySerial("Alice", 151));
}
