/*
 * Checks the binary form of item records and the short strings, ByteWriter and ByteReader beneath
 * it. Writers append to the caller's string; a reader walks over such bytes and remembers a
 * failure, so a whole record can be read first and ok() asked once afterwards.
 */
#include "shared/items.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Items, StdItemBytesMatchTheLayout) {
  TStdItem s;
  s.Name = "Sword";
  s.StdMode = 5;
  s.Source = -1;
  s.Looks = 0x0102;
  s.DuraMax = 0x0304;
  s.DC = MakeLong(3, 8);
  s.Price = 1000;
  std::string out;
  ByteWriter w(out);
  WriteStdItem(w, s);
  // Fatal, since the memcmp below reads sizeof s bytes from out.
  ASSERT_EQ(out.size(), sizeof(TStdItem));
  // Field by field gives the same bytes as the in-memory layout on a little-endian machine.
  EXPECT_EQ(std::memcmp(out.data(), &s, sizeof s), 0);
  // This is the length of "Sword", not StdMode, which happens to be 5 as well.
  EXPECT_EQ(static_cast<uint8_t>(out[0]), 5);
  EXPECT_EQ(out.substr(1, 5), "Sword");
  EXPECT_EQ(static_cast<uint8_t>(out[19]), 0xFF);
  // MakeLong puts 3 in the low word and 8 in the high word, so DC lies as 03 00 08 00 from byte
  // 36.
  EXPECT_EQ(static_cast<uint8_t>(out[36]), 3);
  EXPECT_EQ(static_cast<uint8_t>(out[38]), 8);
  ByteReader r(out);
  const TStdItem back = ReadStdItem(r);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(back.Name.str(), "Sword");
  EXPECT_EQ(LoWord(back.DC), 3);
  EXPECT_EQ(HiWord(back.DC), 8);
  EXPECT_EQ(back.Price, 1000);
}

TEST(Items, UserItemRoundTripAndShortRead) {
  TUserItem u;
  u.MakeIndex = -5;
  u.wStdIdx = 7;
  u.Dura = 100;
  u.DuraMax = 200;
  u.btAddValue[13] = 1;
  std::string out;
  ByteWriter w(out);
  WriteUserItem(w, u);
  ASSERT_EQ(out.size(), 24u);
  ByteReader r(out);
  const TUserItem back = ReadUserItem(r);
  EXPECT_EQ(std::memcmp(&back, &u, sizeof u), 0);
  ByteReader shortr(out.data(), 10);
  ReadUserItem(shortr);
  EXPECT_FALSE(shortr.ok());
}

TEST(Items, NamesAreCutWithoutSplittingACharacter) {
  ShortString<14> s;
  s = "abcdefghijklm" + std::string("\xB0\xA1");  // 15 bytes, the last character would be split
  EXPECT_EQ(s.len, 13);
  TOldStdItem o;
  std::string out;
  ByteWriter w(out);
  WriteOldStdItem(w, o);
  EXPECT_EQ(out.size(), 44u);
}

TEST(Items, AnEmptyNameClearsAShortString) {
  ShortString<14> s("Sword");
  s.assign(std::string_view{});  // no characters and no storage behind them
  EXPECT_EQ(s.len, 0);
  EXPECT_EQ(s.view(), "");
}

TEST(Binary, ReaderFailsPastTheEndAndStaysFailed) {
  const uint8_t buf[3] = {1, 2, 3};
  ByteReader r(buf, 3);
  EXPECT_EQ(r.u16(), 0x0201);
  EXPECT_EQ(r.u32(), 0u);
  EXPECT_FALSE(r.ok());
  // The byte 3 is still unread, but the failed u32 holds, so 0 comes back.
  EXPECT_EQ(r.u8(), 0);
  // The literal is split because a hex escape swallows the hex digits after it, here a and b.
  ByteReader s(std::string_view("\x20" "ab", 3));
  EXPECT_EQ(s.short_string(2), "ab");  // a length above the field is capped
}
