// Added values, random upgrades and custom names of the item unit.
#include "actors/item_unit.h"

#include <vector>

#include "actors/actor_fixture.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "shared/world_lookups.h"
#include "support/work_dir.h"

namespace {

using ItemUnitTest = ActorTest;

// The draws of one RandomCount(n, a) with k successes: k zeros, then misses.
void script_count(ScriptedRandom& r, int n, int k) {
  // Any draw but 0 is a miss, so 1 will do. The values are used strictly in turn: an n that
  // differs from the number of trials shifts all later draws and spoils the rest of the script.
  for (int i = 0; i < n; ++i) r.values.push_back(i < k ? 0 : 1);
}
// Adds a single draw, such as the chance that follows a count.
void script(ScriptedRandom& r, int v) { r.values.push_back(v); }

// The ranges asked for by n equal draws, for comparison with random.asked.
std::vector<int32_t> repeated(int n, int32_t v) { return std::vector<int32_t>(static_cast<size_t>(n), v); }
void append(std::vector<int32_t>& to, const std::vector<int32_t>& more) { to.insert(to.end(), more.begin(), more.end()); }

// The five ability pairs hold the distinct numbers 1 to 10, so a byte added to the wrong pair or
// the wrong half shows in the result.
TStdItem std_item(uint8_t kind) {
  TStdItem s;
  s.StdMode = kind;
  s.AC = MakeLong(1, 2);
  s.MAC = MakeLong(3, 4);
  s.DC = MakeLong(5, 6);
  s.MC = MakeLong(7, 8);
  s.SC = MakeLong(9, 10);
  s.Source = 0;
  s.Need = 0;
  s.NeedLevel = 20;
  return s;
}

TEST(ItemAddValue, EachKindFoldsItsBytes) {
  TUserItem item;
  // Bytes 0 to 6 all differ, so each can be traced to its target. Byte 7 is a valid weapon source,
  // and byte 10 is 9 to show that the mark becomes 1, not the byte itself.
  const uint8_t bytes[14] = {1, 2, 3, 4, 5, 6, 7, 3, 0, 0, 9, 0, 0, 0};
  std::copy(std::begin(bytes), std::end(bytes), item.btAddValue);
  struct Row {
    uint8_t kind;
    int32_t ac, mac, dc, mc, sc;
    int8_t source;
    uint8_t reserved;
    int32_t need, need_level;
  };
  // For a weapon, AC (1, 2) becomes (5, 8): byte 3, which is 4, raises the low half and byte 5,
  // which is 6, the high one. MAC (3, 4) becomes (8, 11) by bytes 4 and 6 in the same way.
  const Row rows[] = {
      // weapons: DC/MC/SC maxima by bytes 0-2, AC by 3 and 5, MAC by 4 and 6, source by 7, mark by 10
      {5, MakeLong(5, 8), MakeLong(8, 11), MakeLong(5, 7), MakeLong(7, 10), MakeLong(9, 13), 3, 1, 0, 20},
      {6, MakeLong(5, 8), MakeLong(8, 11), MakeLong(5, 7), MakeLong(7, 10), MakeLong(9, 13), 3, 1, 0, 20},
      // dresses: the five maxima by bytes 0-4
      {10, MakeLong(1, 3), MakeLong(3, 6), MakeLong(5, 9), MakeLong(7, 12), MakeLong(9, 15), 0, 0, 0, 20},
      {11, MakeLong(1, 3), MakeLong(3, 6), MakeLong(5, 9), MakeLong(7, 12), MakeLong(9, 15), 0, 0, 0, 20},
      // accessories: the maxima, and requirement kind and level by bytes 5 and 6
      {15, MakeLong(1, 3), MakeLong(3, 6), MakeLong(5, 9), MakeLong(7, 12), MakeLong(9, 15), 0, 0, 6, 7},
      {22, MakeLong(1, 3), MakeLong(3, 6), MakeLong(5, 9), MakeLong(7, 12), MakeLong(9, 15), 0, 0, 6, 7},
      {26, MakeLong(1, 3), MakeLong(3, 6), MakeLong(5, 9), MakeLong(7, 12), MakeLong(9, 15), 0, 0, 6, 7},
      {53, MakeLong(1, 3), MakeLong(3, 6), MakeLong(5, 9), MakeLong(7, 12), MakeLong(9, 15), 0, 0, 6, 7},
      {64, MakeLong(1, 3), MakeLong(3, 6), MakeLong(5, 9), MakeLong(7, 12), MakeLong(9, 15), 0, 0, 6, 7},
      // anything else is left alone
      {25, MakeLong(1, 2), MakeLong(3, 4), MakeLong(5, 6), MakeLong(7, 8), MakeLong(9, 10), 0, 0, 0, 20},
      {40, MakeLong(1, 2), MakeLong(3, 4), MakeLong(5, 6), MakeLong(7, 8), MakeLong(9, 10), 0, 0, 0, 20},
  };
  for (const Row& row : rows) {
    // GetItemAddValue() changes the standard item in place, so each row needs a fresh one.
    TStdItem s = std_item(row.kind);
    TItemUnit::GetItemAddValue(item, s);
    EXPECT_EQ(s.AC, row.ac) << int(row.kind);
    EXPECT_EQ(s.MAC, row.mac) << int(row.kind);
    EXPECT_EQ(s.DC, row.dc) << int(row.kind);
    EXPECT_EQ(s.MC, row.mc) << int(row.kind);
    EXPECT_EQ(s.SC, row.sc) << int(row.kind);
    EXPECT_EQ(s.Source, row.source) << int(row.kind);
    EXPECT_EQ(s.Reserved, row.reserved) << int(row.kind);
    EXPECT_EQ(s.Need, row.need) << int(row.kind);
    EXPECT_EQ(s.NeedLevel, row.need_level) << int(row.kind);
  }
}

TEST(ItemAddValue, AWeaponSourceOutsideOneToTenKeepsTheStandardOne) {
  TUserItem item;
  TStdItem s = std_item(5);
  s.Source = 2;
  // 12 is above the range and leaves the source at 2, while 3 below replaces it. The other bytes
  // are zero, so folding the same item twice adds nothing.
  item.btAddValue[7] = 12;
  TItemUnit::GetItemAddValue(item, s);
  EXPECT_EQ(s.Source, 2);
  item.btAddValue[7] = 3;
  TItemUnit::GetItemAddValue(item, s);
  EXPECT_EQ(s.Source, 3);
}

TEST_F(ItemUnitTest, RandomCountCountsOneInATrials) {
  // No trials means no draws, which matters to scripts where a limit is 0.
  EXPECT_EQ(TItemUnit::RandomCount(0, 5), 0);
  EXPECT_TRUE(random.asked.empty());
  // A draw from a range of 1 can only be 0, so all seven trials succeed.
  EXPECT_EQ(TItemUnit::RandomCount(7, 1), 7);
  random.asked.clear();
  random.values = {0, 3, 0, 1};
  // The two zeros count, 3 and 1 miss, and a miss does not end the series: all four draws are
  // made.
  EXPECT_EQ(TItemUnit::RandomCount(4, 9), 2);
  EXPECT_EQ(random.asked, repeated(4, 9));
}

TEST_F(ItemUnitTest, TheWeaponDrawsInItsOrderEachCountBeforeItsChance) {
  script_count(random, 12, 3);   // byte 0: 3 successes
  // A chance that is taken adds 1 to the count here, so 3 successes store 4 in byte 0.
  script(random, 0);             //   chance 1 in 15 taken
  script_count(random, 12, 5);   // byte 6: 5 successes, v = 2
  script(random, 0);             //   chance 1 in 20 taken
  // The third draw for byte 6 decides on the extra 10: v = 2 becomes 12.
  script(random, 2);             //   not the 2 in 3: v + 10
  script_count(random, 12, 0);   // byte 1
  // The twelve draws of the count were used up before this miss, so they must be scripted even
  // though byte 1 stays 0.
  script(random, 1);             //   chance missed
  script_count(random, 12, 1);   // byte 2
  script(random, 0);
  script_count(random, 12, 4);   // byte 5: 4 / 2 + 1
  script(random, 0);
  script_count(random, 12, 2);   // durability: 2000 + 2000 x 2
  script(random, 0);
  script_count(random, 12, 7);   // byte 7: 7 / 2 + 1
  script(random, 0);
  TUserItem item;
  // Near the top on purpose: the 6000 gained would make 66000, which is over the cap.
  item.Dura = 60000;
  item.DuraMax = 60000;
  TItemUnit::RandomUpgradeWeapon(item);
  EXPECT_EQ(item.btAddValue[0], 4);
  EXPECT_EQ(item.btAddValue[6], 12);
  EXPECT_EQ(item.btAddValue[1], 0);
  EXPECT_EQ(item.btAddValue[2], 2);
  EXPECT_EQ(item.btAddValue[5], 3);
  EXPECT_EQ(item.btAddValue[7], 4);
  EXPECT_EQ(item.DuraMax, 65000);  // capped
  EXPECT_EQ(item.Dura, 65000);
  std::vector<int32_t> order;
  // Bytes 0 and 6: twelve draws from 15, then a chance of 1 in 15 or 1 in 20. The single draw from
  // 3 that follows belongs to byte 6.
  for (int32_t chance : {15, 20}) {
    append(order, repeated(12, 15));
    order.push_back(chance);
  }
  order.push_back(3);
  // Bytes 1, 2 and 5, in that order.
  for (int32_t chance : {15, 15, 24}) {
    append(order, repeated(12, 15));
    order.push_back(chance);
  }
  // Durability counts with draws from 12 and takes its chance from 3; byte 7 comes last, with a
  // chance of 1 in 10.
  append(order, repeated(12, 12));
  order.push_back(3);
  append(order, repeated(12, 15));
  order.push_back(10);
  EXPECT_EQ(random.asked, order);
}

TEST_F(ItemUnitTest, TheDressTakesFixedNumbersThenItsSettings) {
  // The nine settings are chosen so that a mixed-up one shows in the ranges asked. For DC, the
  // limit 2 is the number of trials, the value rate 5 their range, and the add rate 7 the range of
  // the chance.
  Config.nDressDCAddRate = 7;
  Config.nDressDCAddValueMaxLimit = 2;
  Config.nDressDCAddValueRate = 5;
  Config.nDressMCAddRate = 8;
  Config.nDressMCAddValueMaxLimit = 3;
  Config.nDressMCAddValueRate = 6;
  Config.nDressSCAddRate = 9;
  Config.nDressSCAddValueMaxLimit = 1;
  Config.nDressSCAddValueRate = 4;
  script_count(random, 6, 2);  // byte 0: chance 1 in 30 taken
  script(random, 0);
  // All six trials succeed, yet the missed chance throws the count away and byte 1 stays 0.
  script_count(random, 6, 6);  // byte 1: missed
  script(random, 29);
  script_count(random, 2, 2);  // byte 2 (DC): chance 1 in 7 taken
  script(random, 0);
  script_count(random, 3, 1);  // byte 3 (MC): taken
  script(random, 0);
  script_count(random, 1, 0);  // byte 4 (SC): missed
  script(random, 1);
  script_count(random, 6, 1);  // durability: chance 6 in 8 taken (7 is the miss)
  script(random, 5);
  TUserItem item;
  item.Dura = 5000;
  item.DuraMax = 5000;
  TItemUnit::RandomUpgradeDress(item);
  EXPECT_EQ(item.btAddValue[0], 3);
  EXPECT_EQ(item.btAddValue[1], 0);
  EXPECT_EQ(item.btAddValue[2], 3);
  EXPECT_EQ(item.btAddValue[3], 2);
  EXPECT_EQ(item.btAddValue[4], 0);
  // One success gives 2000 + 2000 x 1 = 4000 on top of the 5000.
  EXPECT_EQ(item.DuraMax, 9000);
  EXPECT_EQ(item.Dura, 9000);
  // The first two bytes use fixed numbers, six draws from 15 and a chance in 30; the DC, MC and SC
  // parts follow the settings above.
  std::vector<int32_t> order = repeated(6, 15);
  order.push_back(30);
  append(order, repeated(6, 15));
  order.push_back(30);
  append(order, repeated(2, 5));
  order.push_back(7);
  append(order, repeated(3, 6));
  order.push_back(8);
  append(order, repeated(1, 4));
  order.push_back(9);
  append(order, repeated(6, 10));
  order.push_back(8);
  EXPECT_EQ(random.asked, order);
}

TEST_F(ItemUnitTest, AnUnidentifiedRingTakesTheFirstRequirementThatHolds) {
  // Sets all five limits to 4 through pointers to members, so that each ability takes exactly the
  // four draws scripted below.
  for (int32_t TConfig::*limit : {&TConfig::nUnknowRingACAddValueMaxLimit, &TConfig::nUnknowRingMACAddValueMaxLimit,
                                  &TConfig::nUnknowRingDCAddValueMaxLimit, &TConfig::nUnknowRingMCAddValueMaxLimit,
                                  &TConfig::nUnknowRingSCAddValueMaxLimit})
    Config.*limit = 4;
  script_count(random, 4, 0);  // AC
  script_count(random, 4, 0);  // MAC
  // DC and MC both reach 3, so either could set a requirement. This is what puts the order of the
  // rules to the test.
  script_count(random, 4, 3);  // DC 3
  script_count(random, 4, 3);  // MC 3
  script_count(random, 4, 0);  // SC
  // With no success the durability stays 0 and no chance is drawn for it; the next draw already
  // belongs to byte 7.
  script_count(random, 6, 0);  // no durability
  script(random, 1);           // byte 7 stays 0
  TUserItem item;
  TItemUnit::RandomUpgradeUnknowRing(item);
  EXPECT_EQ(item.btAddValue[2], 3);
  EXPECT_EQ(item.btAddValue[3], 3);
  EXPECT_EQ(item.btAddValue[5], 1);   // the DC rule comes first
  EXPECT_EQ(item.btAddValue[6], 34);  // 3 x 3 + 25
  EXPECT_EQ(item.btAddValue[7], 0);
  // Byte 8 is set without a draw of its own.
  EXPECT_EQ(item.btAddValue[8], 1);
  EXPECT_EQ(item.Dura, 0);
}

TEST_F(ItemUnitTest, AnUnidentifiedNecklaceBelowTheLeastSumNeedsNothing) {
  Config.nUnknowNecklaceACAddValueMaxLimit = 1;
  // A limit of 0 takes no draws, so the script goes straight from AC to durability.
  Config.nUnknowNecklaceMACAddValueMaxLimit = 0;
  Config.nUnknowNecklaceDCAddValueMaxLimit = 0;
  Config.nUnknowNecklaceMCAddValueMaxLimit = 0;
  Config.nUnknowNecklaceSCAddValueMaxLimit = 0;
  script_count(random, 1, 1);  // AC 1: the sum 1 is below 2
  script_count(random, 6, 1);  // durability 1000 + 1000
  script(random, 0);           // byte 7 := 1
  TUserItem item;
  TItemUnit::RandomUpgradeUnknowNecklace(item);
  EXPECT_EQ(item.btAddValue[0], 1);
  // Bytes 5 and 6 would hold the kind and level of a requirement; with a sum too small, both stay
  // 0.
  EXPECT_EQ(item.btAddValue[5], 0);
  EXPECT_EQ(item.btAddValue[6], 0);
  EXPECT_EQ(item.btAddValue[7], 1);
  EXPECT_EQ(item.DuraMax, 2000);
}

// Points the environment directory at a work directory of the test, so the name list is written
// there. The .keep file makes sure that Envir exists before the first save.
class CustomNamesTest : public ItemUnitTest {
protected:
  CustomNamesTest() {
    Config.sEnvirDir = dir_.path() + "/Envir/";
    dir_.write("Envir/.keep", "");
  }
  WorkDir dir_;
};

TEST_F(CustomNamesTest, NamesSurviveASaveAndALoadBlanksIncluded) {
  // Two-byte characters around a blank: the blank inside the name must not end it when the file is
  // read back.
  const std::string blanks = to_gbk("屠龙 之刃");
  {
    // This unit ends with the block, so the names found later can only have come from the file.
    TItemUnit unit;
    EXPECT_TRUE(unit.AddCustomNameIfNew(1001, 5, blanks));
    EXPECT_TRUE(unit.AddCustomNameIfNew(1002, 6, "Plain"));
    EXPECT_FALSE(unit.AddCustomNameIfNew(1001, 5, "Other"));  // the old name stays
    // Tab and line end separate the fields and records of the name file. A name containing them
    // could not be read back, so it is refused.
    EXPECT_FALSE(unit.AddCustomNameIfNew(1003, 5, "Two\tFields"));
    EXPECT_FALSE(unit.AddCustomNameIfNew(1004, 5, "Two\r\nLines"));
    EXPECT_FALSE(unit.AddCustomNameIfNew(1006, 5, "金币"_gbk));
    // Accepted, but cut to its first 14 bytes, as the saved file shows.
    EXPECT_TRUE(unit.AddCustomNameIfNew(1005, 5, "AVeryLongCustomItemName"));
    EXPECT_TRUE(unit.SaveCustomNames());
  }
  // The records stand in the order of adding, and the refused names have left no trace.
  EXPECT_EQ(dir_.read("Envir/ItemNameList.txt"),
            "1001\t5\t" + blanks + "\r\n1002\t6\tPlain\r\n1005\t5\tAVeryLongCusto\r\n");
  TItemUnit unit;
  ASSERT_TRUE(unit.LoadCustomNames());
  EXPECT_EQ(unit.CustomNameCount(), 3);
  EXPECT_EQ(unit.GetCustomItemName(1001, 5), blanks);
  // Serial and item index form the key together; the same serial with another index finds nothing.
  EXPECT_EQ(unit.GetCustomItemName(1001, 6), "");
  EXPECT_EQ(unit.GetCustomItemName(1005, 5), "AVeryLongCusto");
  // The shared routines find the names through the unit.
  EXPECT_EQ(custom_item_name(1002, 6), "Plain");
  EXPECT_TRUE(unit.DelCustomName(1002, 6));
  // The first call removed the entry, so the second reports that there was nothing to delete.
  EXPECT_FALSE(unit.DelCustomName(1002, 6));
  EXPECT_EQ(unit.GetCustomItemName(1002, 6), "");
}

TEST_F(CustomNamesTest, LinesWithoutANameOrANumberAndAMissingFile) {
  TItemUnit unit;
  // A missing file makes the load fail, but the call leaves an empty file behind for the next
  // time.
  EXPECT_FALSE(unit.LoadCustomNames());
  EXPECT_TRUE(read_file(dir_.file("Envir/ItemNameList.txt")).has_value());  // written empty
  dir_.write("Envir/ItemNameList.txt",
             "7\t3\r\n"          // no name: an empty one
             "x\t3\tBad\r\n"     // serial not a number
             "8\t-1\tBad\r\n"    // negative index
             "9 4 Old Style\r\n" // blanks: cut at them
             "10\t2\t two  blanks \r\n" +
                 "11\t2\t"_gbk + "金币"_gbk + "\r\n");  // the gold's name, refused as in play
  ASSERT_TRUE(unit.LoadCustomNames());
  // The entries for 7, 9 and 10 remain. The two lines with bad numbers and the one with the gold's
  // name are skipped without failing the load.
  EXPECT_EQ(unit.CustomNameCount(), 3);
  EXPECT_EQ(unit.GetCustomItemName(11, 2), "");
  EXPECT_TRUE(logged("the custom name of item 11 is dropped: it is the gold's name"));
  // The line without a name still occupies the key 7 and 3, so a later name for it is refused like
  // any second one.
  EXPECT_FALSE(unit.AddCustomNameIfNew(7, 3, "Late"));
  EXPECT_EQ(unit.GetCustomItemName(7, 3), "");
  // Without tabs the blanks separate the fields, so the name ends at the first blank and "Style"
  // is lost.
  EXPECT_EQ(unit.GetCustomItemName(9, 4), "Old");
  // With tabs the leading and the doubled blank survive; the one at the end of the line is
  // dropped.
  EXPECT_EQ(unit.GetCustomItemName(10, 2), " two  blanks");
}

}  // namespace
