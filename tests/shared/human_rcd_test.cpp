/*
 * Pins the stored byte layout of a human record and the way it is read back. full_record()
 * supplies a filled record, EncodeHumanRcd turns it into a string, and the tests look into that
 * string at fixed offsets or hand it to DecodeHumanRcd. The fixed offsets matter because a round
 * trip alone would still pass if encoder and decoder were changed together and no longer agreed
 * with records already stored. The later tests edit encoded bytes by hand to see how over-long or
 * half-cut texts are read.
 */
#include "shared/human_rcd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "platform/gbk.h"

namespace {

// Derives the members from the serial, so an item found in the wrong place gives itself away by
// its MakeIndex. The highest serial used here, 3045, keeps DuraMax within 16 bits (15225).
// btAddValue wraps at 256: serial 1000 starts at 232 and ends at 245.
TUserItem item(int32_t serial, uint16_t index) {
  TUserItem u;
  u.MakeIndex = serial;
  u.wStdIdx = index;
  u.Dura = static_cast<uint16_t>(serial * 3);
  u.DuraMax = static_cast<uint16_t>(serial * 5);
  for (int i = 0; i < 14; ++i) u.btAddValue[i] = static_cast<uint8_t>(serial + i);
  return u;
}

// A record with every field set to a value of its own, no field left at zero.
THumanRcd full_record() {
  THumanRcd r;
  r.btHeroMark = 1;
  r.sCharName = "Fourteen-chars";
  r.sMapName = "SixteenCharsMap!";
  r.nCurrX = -2;
  r.nCurrY = 0x1234;
  r.btDirection = 7;
  r.btHair = 2;
  r.btGender = 1;
  r.btJob = 2;
  r.nGold = 9999999;
  r.wLevel = 48;
  r.wHP = 0xFFFF;
  r.wMP = 0xFFFE;
  r.wMaxHP = 0xFFFD;
  r.wMaxMP = 0xFFFC;
  r.dwExp = 0xFFFFFFF0;
  r.dwMaxExp = 0xFFFFFFF1;
  r.wWeight = 0xFFF0;
  r.wMaxWeight = 0xFFF1;
  r.btWearWeight = r.btMaxWearWeight = r.btHandWeight = r.btMaxHandWeight = 0xFF;
  for (auto& t : r.wStatusTimeArr) t = 0xFFFF;
  r.sHomeMap = "HomeMapSixteen!!";
  r.wHomeX = 0xFFFF;
  r.wHomeY = 0xFFFF;
  r.sDearName = "DearNameFourte";
  r.sMasterName = "MasterNameFour";
  r.boMaster = 1;
  r.btCreditPoint = 200;
  r.sStoragePwd = "1234567";
  r.btReLevel = 3;
  for (auto& b : r.BonusAbil) b = 0xFFFF;
  // -1 makes all four bytes FF, so a counter written at a shifted offset would leave a non-zero
  // byte where OnlyTheListedBytesAreWritten expects zero.
  r.nBonusPoint = -1;
  r.nGameGold = -1;
  r.nGamePoint = -1;
  r.nPayMentPoint = -1;
  r.nPkPoint = -1;
  r.boAllowGroup = 1;
  r.btLogonCount = 9;
  r.btAttatckMode = 4;
  r.btIncHealth = r.btIncSpell = r.btIncHealing = r.btFightZoneDieCount = 0xFF;
  r.sAccount = "account_10";
  r.btActorValue1 = 1;
  r.btActorValue2 = 2;
  r.btPlayerValue = 3;
  r.wContribution = 0xFFFF;
  r.nHungerStatus = -1;
  r.boAllowGuildReCall = 1;
  r.wGroupRcallTime = 0xFFFF;
  // Filled by bytes so that none of them is zero, whatever number the pattern stands for. The
  // round trip test compares encoded strings, so this value need not compare equal to itself.
  std::memset(&r.dBodyLuck, 0xFF, sizeof r.dBodyLuck);
  r.boAllowGroupReCall = 1;
  r.boDied = 1;
  r.wGraduateCount = 0xFFFF;
  r.boHasHero = 1;
  r.btHeroMode = 2;
  r.sHeroName = "HeroNameFourte";
  std::memset(r.QuestFlag, 0xA5, sizeof r.QuestFlag);
  // Each group of items has its own thousand (worn 1000, bag 2000, storage 3000), so a serial read
  // at an offset tells both group and slot: 2045 is bag slot 45.
  for (int i = 0; i < kRcdWornSlots; ++i) r.UseItems[i] = item(1000 + i, static_cast<uint16_t>(i + 1));
  for (int i = 0; i < kRcdBagItems; ++i) r.BagItems[i] = item(2000 + i, 7);
  for (int i = 0; i < kRcdMagics; ++i) r.Magics[i] = {static_cast<uint16_t>(i + 1), 3, static_cast<uint8_t>(i), 77};
  for (int i = 0; i < kRcdStorageItems; ++i) r.StorageItems[i] = item(3000 + i, 9);
  return r;
}

// Joins two bytes, low byte first, whatever the byte order of the host: 34 12 gives 0x1234. The
// casts to uint8_t are needed because char may be signed, and a byte such as FE would then spread
// set bits over the upper half. The caller must keep at + 1 inside the string.
uint16_t u16_at(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}
// The upper half is widened to uint32_t before the shift, since a uint16_t would be promoted to
// int and 0xFFFF shifted by 16 does not fit there.
int32_t i32_at(const std::string& b, size_t at) {
  return static_cast<int32_t>(u16_at(b, at) | (static_cast<uint32_t>(u16_at(b, at + 2)) << 16));
}

}  // namespace

// Checks the layout from both sides: a listed field must hold some non-zero byte, and a byte
// outside the list must be zero. One non-zero byte is enough, as nGold 9999999 is 0x0098967F and
// has a zero top byte. A field added to the record needs a value in full_record() and a pair in
// this table.
TEST(HumanRcd, OnlyTheListedBytesAreWritten) {
  // The stored layout, position and width of every field, as the database server keeps it.
  const std::vector<std::pair<size_t, size_t>> fields = {
      {2, 1},     {28, 15},   {43, 17},  {60, 2},   {62, 2},   {64, 1},   {65, 1},   {66, 1},   {67, 1},
      {68, 4},    {72, 2},    {84, 2},   {86, 2},   {88, 2},   {90, 2},   {96, 4},   {100, 4},  {104, 2},
      {106, 2},   {108, 1},   {109, 1},  {110, 1},  {111, 1},  {112, 24}, {136, 17}, {154, 2},  {156, 2},
      {158, 15},  {173, 15},  {188, 1},  {189, 1},  {192, 8},  {200, 1},  {204, 20}, {224, 4},  {228, 4},
      {232, 4},   {236, 4},   {244, 4},  {248, 1},  {249, 1},  {250, 1},  {251, 1},  {252, 1},  {253, 1},
      {254, 1},   {255, 11},  {266, 1},  {267, 1},  {268, 1},  {269, 2},  {271, 4},  {275, 1},  {276, 2},
      {278, 8},   {286, 1},   {295, 1},  {296, 2},  {298, 1},  {300, 1},  {301, 15}, {356, 128}, {484, 216},
      {700, 1104}, {1804, 160}, {1964, 1104}, {3068, 96}};
  const std::string bytes = EncodeHumanRcd(full_record());
  // Fatal, because the loops below index up to the end of the last field, 3068 + 96 = 3164.
  ASSERT_EQ(bytes.size(), 3164u);
  std::vector<bool> listed(bytes.size(), false);
  for (auto [at, n] : fields) {
    bool any = false;
    for (size_t i = at; i < at + n; ++i) {
      listed[i] = true;
      any = any || bytes[i] != 0;
    }
    EXPECT_TRUE(any) << "nothing written at " << at;
  }
  for (size_t i = 0; i < bytes.size(); ++i)
    if (!listed[i]) {
      EXPECT_EQ(bytes[i], 0) << "byte " << i << " is not a field";
    }
}

TEST(HumanRcd, FieldsLieAtTheirOffsets) {
  const THumanRcd r = full_record();
  const std::string b = EncodeHumanRcd(r);
  // A text is a length byte followed by its characters: 14 at 28, characters from 29 to 42, and
  // the next text's length at 43.
  EXPECT_EQ(static_cast<uint8_t>(b[28]), 14);
  EXPECT_EQ(b.substr(29, 14), "Fourteen-chars");
  EXPECT_EQ(static_cast<uint8_t>(b[43]), 16);
  // Stored as FE FF, which u16_at returns as 65534; the cast brings the sign back.
  EXPECT_EQ(static_cast<int16_t>(u16_at(b, 60)), -2);
  EXPECT_EQ(i32_at(b, 68), 9999999);
  EXPECT_EQ(u16_at(b, 72), 48);
  EXPECT_EQ(b.substr(193, 7), "1234567");
  EXPECT_EQ(static_cast<uint8_t>(b[255]), 10);
  EXPECT_EQ(static_cast<uint8_t>(b[300]), 2);
  // Worn slots 0, 1, 2 in place, 4 before 3, then 5 to 8; 9 to 12 after the storage.
  const int order[9] = {0, 1, 2, 4, 3, 5, 6, 7, 8};
  // Position 3 starts at 484 + 3 * 24 = 556 and holds serial 1004, position 4 at 580 holds 1003.
  // The two checks after the loop state this swap in plain numbers, apart from the table.
  for (int pos = 0; pos < 9; ++pos) EXPECT_EQ(i32_at(b, 484 + 24 * static_cast<size_t>(pos)), 1000 + order[pos]);
  EXPECT_EQ(i32_at(b, 580), 1003);
  EXPECT_EQ(i32_at(b, 556), 1004);
  for (int slot = 9; slot < 13; ++slot) EXPECT_EQ(i32_at(b, 3068 + 24 * static_cast<size_t>(slot - 9)), 1000 + slot);
  EXPECT_EQ(i32_at(b, 700), 2000);
  // The last bag slot starts at 1780 and ends at 1804, where the magics begin.
  EXPECT_EQ(i32_at(b, 700 + 45 * 24), 2045);
  EXPECT_EQ(u16_at(b, 1804), 1);
  EXPECT_EQ(static_cast<uint8_t>(b[1806]), 3);
  EXPECT_EQ(i32_at(b, 1808), 77);
  EXPECT_EQ(u16_at(b, 1804 + 19 * 8), 20);
  EXPECT_EQ(i32_at(b, 1964), 3000);
}

// Encoding the decoded record again compares all stored bytes at once. The named checks then show
// that values reached the right members, above all worn slots 3 and 4, which are stored swapped,
// and slot 12, which comes from the tail.
TEST(HumanRcd, DecodeGivesBackWhatWasEncoded) {
  const THumanRcd r = full_record();
  const std::string bytes = EncodeHumanRcd(r);
  THumanRcd back;
  ASSERT_TRUE(DecodeHumanRcd(bytes, back));
  EXPECT_EQ(EncodeHumanRcd(back), bytes);
  EXPECT_EQ(back.sCharName.str(), "Fourteen-chars");
  EXPECT_EQ(back.UseItems[3].MakeIndex, 1003);
  EXPECT_EQ(back.UseItems[4].MakeIndex, 1004);
  EXPECT_EQ(back.UseItems[12].MakeIndex, 1012);
  EXPECT_EQ(back.Magics[19], (TSavedMagic{20, 3, 19, 77}));
  EXPECT_EQ(back.nPayMentPoint, -1);
}

TEST(HumanRcd, DecodeRefusesAnythingButOneWholeRecord) {
  const std::string bytes = EncodeHumanRcd(full_record());
  THumanRcd out;
  // Set beforehand to show that a refused decode leaves this value in the caller's record alone.
  out.nGold = 5;
  EXPECT_FALSE(DecodeHumanRcd(bytes.substr(0, 3163), out));
  // Adding a char appends one zero byte, giving 3165 bytes; a "\0" literal would append nothing.
  EXPECT_FALSE(DecodeHumanRcd(bytes + '\0', out));
  EXPECT_FALSE(DecodeHumanRcd({}, out));
  EXPECT_EQ(out.nGold, 5);
}

TEST(HumanRcd, LengthBytesAreCutToTheirFieldAndAtACharacter) {
  std::string bytes = EncodeHumanRcd(THumanRcd{});
  // A length byte far beyond the name's 14 characters reads as 14 characters.
  bytes[28] = static_cast<char>(200);
  for (size_t i = 29; i < 43; ++i) bytes[i] = 'a';
  // The account's tenth character is the lead byte of a two-byte character cut by the field.
  const std::string two = to_gbk("中");
  bytes[255] = 10;
  for (size_t i = 256; i < 265; ++i) bytes[i] = 'b';
  // Ten bytes are counted, nine b's and this lead byte without its second half, so nine characters
  // come back.
  bytes[265] = two[0];
  THumanRcd out;
  ASSERT_TRUE(DecodeHumanRcd(bytes, out));
  EXPECT_EQ(out.sCharName.str(), std::string(14, 'a'));
  EXPECT_EQ(out.sAccount.str(), std::string(9, 'b'));
}

TEST(HumanRcd, TextsAreCutAtACharacterWhenSet) {
  THumanRcd r;
  // Seven two-byte characters and one more byte do not fit 14 bytes whole: the last
  // character goes, not half of it.
  r.sCharName = "a" + to_gbk("中文中文中文中");
  EXPECT_EQ(r.sCharName.view().size(), 13u);
  const std::string b = EncodeHumanRcd(r);
  EXPECT_EQ(static_cast<uint8_t>(b[28]), 13);
  // Thirteen characters fill 29 to 41; the spare byte of the field must be zero, not half of the
  // dropped character.
  EXPECT_EQ(b[42], 0);
}

// 300 and 44 belong together: a plain cast to uint8_t would turn 300 into 44. Negative input stops
// at 0.
TEST(HumanRcd, SaturatedByteKeepsLargeCountersAt255) {
  EXPECT_EQ(SaturatedByte(300), 255);
  EXPECT_EQ(SaturatedByte(255), 255);
  EXPECT_EQ(SaturatedByte(44), 44);
  EXPECT_EQ(SaturatedByte(-3), 0);
}
