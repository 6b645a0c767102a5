// The working abilities in the older clients' 40-byte form.
#include <string>

#include "actors/actor_fixture.h"
#include "actors/animal_object.h"
#include "platform/binary.h"

namespace {

TEST(ClientAbility, PairsAndWeightsAreCappedAt255AndLaidOutIn40Bytes) {
  TAnimalObject a;
  a.WAbility.Level = 40;
  a.WAbility.AC = AbilityPair(300, 400);
  a.WAbility.MAC = AbilityPair(3, 300);
  a.WAbility.DC = AbilityPair(12, 34);
  a.WAbility.HP = 1234;
  a.WAbility.MaxMP = 999;
  a.WAbility.Exp = 0x01020304;
  a.WAbility.MaxWeight = 700;
  // The smallest value above the cap: it must become 255 and not wrap to 0 in its single byte.
  a.WAbility.WearWeight = 256;
  a.WAbility.MaxHandWeight = 90;
  TOldAbility o;
  a.GetClientAbility(o);
  EXPECT_EQ(o.AC, 0xFFFF);     // 300-400: 255 and 255
  EXPECT_EQ(o.MAC, 0xFF03);    // 3-300: 3 and 255
  // The lower bound sits in the low byte and the upper bound in the high byte, here 12 and 34.
  EXPECT_EQ(o.DC, 34 << 8 | 12);
  EXPECT_EQ(o.WearWeight, 255);
  std::string bytes;
  ByteWriter w(bytes);
  WriteOldAbility(w, o);
  ASSERT_EQ(bytes.size(), 40u);
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 40);
  EXPECT_EQ(static_cast<uint8_t>(bytes[2]), 255);
  EXPECT_EQ(static_cast<uint8_t>(bytes[4]), 3);
  EXPECT_EQ(static_cast<uint8_t>(bytes[5]), 255);
  EXPECT_EQ(static_cast<uint8_t>(bytes[12]), 1234 & 0xFF);
  EXPECT_EQ(static_cast<uint8_t>(bytes[18]), 999 & 0xFF);
  EXPECT_EQ(bytes.substr(20, 4), std::string(4, '\0'));
  // Numbers are written low byte first, so 0x01020304 starts with 0x04 at byte 24 and ends with
  // 0x01 at byte 27.
  EXPECT_EQ(static_cast<uint8_t>(bytes[24]), 0x04);
  EXPECT_EQ(static_cast<uint8_t>(bytes[27]), 0x01);
  // The maximum weight is not capped: the low byte of 700 is 188, where a capped value would give
  // 255.
  EXPECT_EQ(static_cast<uint8_t>(bytes[34]), 700 & 0xFF);
  EXPECT_EQ(static_cast<uint8_t>(bytes[36]), 255);
  EXPECT_EQ(static_cast<uint8_t>(bytes[39]), 90);
}

}  // namespace
