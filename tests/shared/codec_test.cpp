/*
 * Checks the 6-bit text codec against hand-made vectors, against its documented limits and against
 * a second coder written here. The reference pair works bit by bit and shares no code with the
 * tested functions, so a mistake would have to be made twice to pass. Random input comes from
 * fixed seeds, which makes a failure repeatable. Targets are often filled with a marker byte
 * first, so that a zero found later was really written.
 */
#include "shared/codec.h"
#include "shared/logs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

// A plain bit-stream coder written from the description of the code: bytes as one bit stream,
// most significant bit first, cut into 6-bit groups, the last group padded with zero bits.
std::string reference_encode(const std::string& in) {
  // The low `bits` bits of acc are still waiting to be written. Older bits are not cleared; the
  // mask with 63 hides them and they shift out at the top.
  std::string out;
  unsigned acc = 0;
  int bits = 0;
  for (unsigned char b : in) {
    acc = (acc << 8) | b;
    bits += 8;
    while (bits >= 6) {
      out.push_back(static_cast<char>(((acc >> (bits - 6)) & 63) + 60));
      bits -= 6;
    }
  }
  // Pads the rest with zero bits: "a" is 011000 01, giving 24 + 60 = 'T' and then 010000, 16 + 60
  // = 'L'.
  if (bits > 0) out.push_back(static_cast<char>(((acc << (6 - bits)) & 63) + 60));
  return out;
}

std::string reference_decode(const std::string& in) {
  std::string out;
  unsigned acc = 0;
  int bits = 0;
  for (unsigned char c : in) {
    // One character below 60 discards what was already decoded, not just the rest.
    if (c < 60) return {};
    acc = (acc << 6) | ((c - 60) & 63u);
    bits += 6;
    if (bits >= 8) {
      out.push_back(static_cast<char>((acc >> (bits - 8)) & 0xFF));
      bits -= 8;
    }
  }
  // Fewer than 8 bits left over are padding and are dropped: "TL" carries 12 bits and yields one
  // byte.
  return out;
}

std::string bytes_of(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen() & 0xFF);
  return s;
}

}  // namespace

TEST(Codec, KnownVectors) {
  const struct {
    std::string plain;
    std::string coded;
  } cases[] = {{"", ""}, {"abc", "TRE_"}, {"a", "TL"}, {"ab", "TRD"}};
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeString(c.plain), c.coded) << c.plain;
    EXPECT_EQ(DeCodeString(c.coded), c.plain) << c.coded;
  }
}

TEST(Codec, CharacterBelow60VoidsTheOutput) {
  // The bad character stands at the end, in the middle, at the start, after several whole groups,
  // and as a control character.
  for (const char* coded : {"TRE_ ", "TR E_", "0TRE_", "TRE_TRE_TRE9", "T\x01"}) {
    EXPECT_EQ(DeCodeString(coded), "") << coded;
    uint8_t target[8];
    std::memset(target, 0xEE, sizeof target);
    DecodeBuffer(coded, target, sizeof target);
    for (uint8_t b : target) EXPECT_EQ(b, 0);
  }
}

TEST(Codec, CodesAbove123AreTakenModulo64) {
  // '|' is 124, one above the alphabet: it stands for 64 mod 64 = 0, like '<'.
  EXPECT_EQ(DeCodeString("TRE_|<"), DeCodeString("TRE_<<"));
  // 0xFF - 60 is 195, and 195 mod 64 is 3, so both strings decode as code 3 twice.
  EXPECT_EQ(DeCodeString("\xFF\xFF"), DeCodeString(std::string(2, static_cast<char>(60 + (0xFF - 60) % 64))));
}

TEST(Codec, DecodedStringStopsAtFirstZeroByte) {
  const std::string raw("ab\0cd", 5);
  EXPECT_EQ(DeCodeString(EncodeBuffer(raw.data(), 5)), "ab");
}

TEST(Codec, HeaderAndMakeDefMsg) {
  const TDefMessage m = MakeDefMsg(10, 5, 1, 2, 3);
  EXPECT_EQ(m.nId, 5);
  EXPECT_EQ(m.wIdent, 10);
  EXPECT_EQ(m.wParam1, 1);
  EXPECT_EQ(m.wParam2, 2);
  EXPECT_EQ(m.wParam3, 3);
  // Twelve zero bytes are 96 bits, that is 16 groups of value 0, each written as '<'.
  EXPECT_EQ(EncodeDefMsg(TDefMessage{}), std::string(16, '<'));
  const TDefMessage full = MakeDefMsg(0xBEEF, -123456789, 0xFFFF, 0x1234, 7);
  const TDefMessage back = DecodeDefMsg(EncodeDefMsg(full));
  EXPECT_EQ(back.nId, full.nId);
  EXPECT_EQ(back.wIdent, full.wIdent);
  EXPECT_EQ(back.wParam1, full.wParam1);
  EXPECT_EQ(back.wParam2, full.wParam2);
  EXPECT_EQ(back.wParam3, full.wParam3);
  // Missing bytes are zero.
  const TDefMessage partial = DecodeDefMsg(EncodeString("ab"));
  EXPECT_EQ(partial.nId, 'a' | ('b' << 8));
  EXPECT_EQ(partial.wIdent, 0);
}

TEST(Codec, HeaderBytesAreLittleEndianFieldOrder) {
  uint8_t raw[12];
  WriteDefMessage(MakeDefMsg(0x0201, 0x04030201, 0x0605, 0x0807, 0x0A09), raw);
  const uint8_t want[12] = {1, 2, 3, 4, 1, 2, 5, 6, 7, 8, 9, 10};
  EXPECT_EQ(std::memcmp(raw, want, 12), 0);
}

TEST(Codec, WorkAreaLimits) {
  const std::string s7500 = bytes_of(7500, 1);
  const std::string s7501 = s7500 + "x";
  // 7500 bytes are 60,000 bits, exactly 10,000 codes; one byte more is cut off without changing
  // the result.
  EXPECT_EQ(EncodeString(s7500).size(), 10000u);
  EXPECT_EQ(EncodeString(s7501), EncodeString(s7500));
  const std::string s9999 = bytes_of(9999, 2);
  EXPECT_EQ(EncodeBuffer(s9999.data(), 9999).size(), 10000u);
  const std::string s10000 = bytes_of(10000, 3);
  EXPECT_EQ(EncodeBuffer(s10000.data(), 10000), "");
  EXPECT_EQ(EncodeBufferLocked(s10000.data(), 10000), "");
  // Decoding stops at 10,000 bytes.
  const std::string long_code(20000, 'T');
  uint8_t big[10010];
  std::memset(big, 0xEE, sizeof big);
  DecodeBuffer(long_code, big, sizeof big);
  // 13,336 codes hold 10,002 bytes, enough for the reference to reach index 9999.
  EXPECT_EQ(big[9999], static_cast<uint8_t>(reference_decode(long_code.substr(0, 13336))[9999]));
  EXPECT_EQ(big[10000], 0);
}

TEST(Codec, CoreHonoursTheCapacity) {
  const uint8_t src[6] = {1, 2, 3, 4, 5, 6};
  char dst[16];
  std::memset(dst, 'X', sizeof dst);
  // Room for 5: the second group's carry does not fit, and nothing is written past the capacity.
  EXPECT_EQ(Encode6BitBuf(src, dst, 6, 5), 5);
  EXPECT_EQ(dst[5], '\0');
  // Four source bytes are enough here: their 32 bits hold five whole groups and two bits over.
  EXPECT_EQ(std::string(dst, 5), reference_encode(std::string("\1\2\3\4", 4)).substr(0, 5));
  uint8_t out[8];
  std::memset(out, 0xEE, sizeof out);
  EXPECT_EQ(Decode6BitBuf("TRE_TRE_", out, 8, 4), 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4), "abca");
  EXPECT_EQ(out[4], 0);
}

TEST(Codec, DecodeBufferZeroFillsTheRest) {
  uint8_t target[10];
  std::memset(target, 0xEE, sizeof target);
  DecodeBuffer("TRE_", target, sizeof target);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(target), 3), "abc");
  for (int i = 3; i < 10; ++i) EXPECT_EQ(target[i], 0);
}

TEST(Codec, RoundTripsAgainstReferenceForEveryLengthUpTo7500) {
  const std::string data = bytes_of(7500, 99);
  // Stops at 7500, the longest input whose code is not cut, and so covers the three possible
  // paddings at many lengths.
  for (size_t n = 0; n <= 7500; ++n) {
    const std::string in = data.substr(0, n);
    const std::string coded = EncodeBuffer(in.data(), static_cast<int>(n));
    ASSERT_EQ(coded, reference_encode(in)) << n;
    std::string back(n, '\0');
    DecodeBuffer(coded, back.data(), static_cast<int>(n));
    ASSERT_EQ(back, in) << n;
  }
}

TEST(Codec, LockedSetGivesTheSameResults) {
  const std::string text = "Hello, " + std::string("\xBD\xF0\xB1\xD2");
  EXPECT_EQ(EncodeStringLocked(text), EncodeString(text));
  EXPECT_EQ(DeCodeStringLocked(EncodeString(text)), text);
  uint8_t a[6], b[6];
  DecodeBuffer("TRE_TR", a, 6);
  DecodeBufferLocked("TRE_TR", b, 6);
  EXPECT_EQ(std::memcmp(a, b, 6), 0);
}

TEST(Codec, DecodingArbitraryTextMatchesReference) {
  std::mt19937 gen(5);
  for (int round = 0; round < 2000; ++round) {
    std::string coded(gen() % 40, '\0');
    // Values 56 to 135 mix a few characters below 60 with the alphabet and codes above 123.
    for (char& c : coded) c = static_cast<char>(56 + gen() % 80);
    const std::string want = reference_decode(coded);
    std::string got(want.size() + 4, '\x55');
    DecodeBuffer(coded, got.data(), static_cast<int>(got.size()));
    EXPECT_EQ(got.substr(0, want.size()), want) << coded;
    // The four extra bytes must be zeroed. When the reference voids the text, want is empty and
    // these four are the whole buffer.
    EXPECT_EQ(got.substr(want.size()), std::string(4, '\0')) << coded;
  }
}

TEST(Codec, CutBodiesAreLoggedOncePerCallSite) {
  ClearLogQueues();
  const std::string big(9999, 'x');
  // 9999 bytes would need 13,332 codes, so each call cuts; the three calls share one call site and
  // leave one line. The EncodeBuffer call below is another site and is logged again.
  for (int i = 0; i < 3; ++i) EncodeString(big);
  EXPECT_EQ(TakeMainLog().size(), 1u);
  EncodeBuffer(big.data(), 10000 - 1);
  const auto lines = TakeMainLog();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("codec_test.cpp"), std::string::npos);
  EncodeString("short");
  EXPECT_TRUE(TakeMainLog().empty());
}
