// The gate frame header: its bytes, which headers may start a frame, and body texts.
#include "gate/gate_frames.h"

#include <gtest/gtest.h>

#include <climits>

#include "peers/scripted_gate.h"

namespace {

// Each field gets bytes of its own, so a swapped field or a reversed byte order cannot pass
// unnoticed. The negative socket and length must also come back with their sign after the round
// trip through ReadGateHeader and WriteGateHeader.
TEST(GateFramesTest, TheHeaderIsTwentyLittleEndianBytesInFieldOrder) {
  const std::string bytes = peers::make_frame(0x0506, -2, 0x0A0B, 0x0C0D0E0F, -300, {});
  ASSERT_EQ(bytes.size(), kGateHeaderSize);
  const TGateMsgHeader h = ReadGateHeader(reinterpret_cast<const uint8_t*>(bytes.data()));
  EXPECT_EQ(h.dwMark, kGateMark);
  EXPECT_EQ(h.nSocket, -2);
  EXPECT_EQ(h.wGateSessionIdx, 0x0A0B);
  EXPECT_EQ(h.wIdent, 0x0506);
  EXPECT_EQ(h.nUserIdx, 0x0C0D0E0F);
  EXPECT_EQ(h.nLength, -300);
  std::string written;
  WriteGateHeader(h, written);
  EXPECT_EQ(written, bytes);
  EXPECT_EQ(MakeGateFrame(0x0506, -2, 0x0A0B, 0x0C0D0E0F, -300, "xy"), bytes + "xy");
  EXPECT_EQ(MakeGateSignal(7), peers::make_frame(7, 0, 0, 0));
}

// The header counts toward the limit: a body of 32747 makes 20 + 32747 = 32767 and passes, one of
// 32748 makes 32768 and is refused. The sign of the length does not change its size.
TEST(GateFramesTest, AFrameMustCarryTheMarkAndStayBelow32768BytesInAll) {
  struct Case {
    uint32_t mark;
    int32_t length;
    bool valid;
  } cases[] = {
      {kGateMark, 0, true},           {kGateMark, 32747, true},       {kGateMark, -32747, true},
      {kGateMark, 32748, false},      {kGateMark, -32748, false},     {kGateMark, INT_MIN, false},
      {kGateMark, INT_MAX, false},    {kGateMark + 1, 0, false},      {0x55AA55AA, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    TGateMsgHeader h;
    h.dwMark = c.mark;
    h.nLength = c.length;
    EXPECT_EQ(GateHeaderValid(h), c.valid);
  }
  // The size of INT_MIN is one more than an int32 can hold, so GateBodyLength has to answer in a
  // wider type; negated in 32 bits it would overflow.
  TGateMsgHeader h;
  h.nLength = INT_MIN;
  EXPECT_EQ(GateBodyLength(h), 2147483648LL);
}

// The given length is a hard end: with 1 the text stops before the NUL is reached, and with 4 the
// byte after the NUL is left out. A null body gives an empty text whatever length comes with it.
TEST(GateFramesTest, ABodyTextEndsAtItsFirstNulOrAtTheEndOfTheBody) {
  const uint8_t body[] = {'a', 'b', 0, 'c'};
  EXPECT_EQ(GateBodyText(body, 4), "ab");
  EXPECT_EQ(GateBodyText(body, 2), "ab");
  EXPECT_EQ(GateBodyText(body, 1), "a");
  EXPECT_EQ(GateBodyText(body, 0), "");
  EXPECT_EQ(GateBodyText(nullptr, 5), "");
}

TEST(GateFramesTest, ASendBlockIsItsLengthThenItsFramesAndMergedBlocksKeepThatForm) {
  const std::string a = MakeSendBlock("abc");
  // The size is passed because the literal holds NUL bytes, at the first of which a plain string
  // would end.
  EXPECT_EQ(a, std::string("\x03\0\0\0abc", 7));
  EXPECT_TRUE(SendBlockValid(a));
  EXPECT_EQ(SendBlockFrames(a), "abc");
  std::string merged = a;
  AppendSendBlock(merged, MakeSendBlock(std::string(300, 'z')));
  EXPECT_TRUE(SendBlockValid(merged));
  // The second block's own length field is dropped and the first one is raised to 3 + 300 = 303,
  // which is 0x012F, so the low byte 2f comes first.
  EXPECT_EQ(merged.substr(0, 4), std::string("\x2f\x01\0\0", 4));  // 303
  EXPECT_EQ(SendBlockFrames(merged), "abc" + std::string(300, 'z'));
  struct Case {
    std::string block;
    bool valid;
  } cases[] = {
      {"", false},
      {std::string("\0\0\0\0", 4), false},            // nothing to send
      {std::string("\x02\0\0\0abc", 7), false},       // says less than it holds
      {std::string("\x04\0\0\0abc", 7), false},       // says more than it holds
      {std::string("\xff\xff\xff\xff" "a", 5), false},  // negative
      {"abc", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block.size());
    EXPECT_EQ(SendBlockValid(c.block), c.valid);
  }
}

}  // namespace
