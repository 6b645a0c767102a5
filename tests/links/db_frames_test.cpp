// The frames of the database link: the check, the frame text, cutting frames out of the received
// text and checking a reply against the awaited query id.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "links/db_client.h"
#include "links/db_frames.h"
#include "peers/scripted_db_server.h"
#include "platform/binary.h"

namespace {

TEST(DBFrames, TheCheckOfQueryOneWithEightyCharactersIsFlR) {
  EXPECT_EQ(DBCheckValue(1, 80), 0x005600ABu);
  EXPECT_EQ(DBCheckCode(1, 80), "fl=R<<");
  const std::string data(80, 'A');
  // The whole frame: a hash sign, the id in decimal, a slash, the data, six check characters and
  // the closing exclamation mark.
  EXPECT_EQ(MakeDBFrame(1, data), "#1/" + data + "fl=R<<!");
}

TEST(DBFrames, TheCheckAgreesWithTheDatabaseServersOwn) {
  // Ids on both sides of the one-byte border and at the top of the range, and lengths from empty
  // to 70000, which no longer fits in 16 bits. Both sides compute the check with their own code,
  // so a change to one alone fails here.
  for (int32_t id : {1, 2, 170, 255, 256, 9999, 32766})
    for (size_t len : {0u, 16u, 80u, 4300u, 70000u}) EXPECT_EQ(DBCheckCode(id, len), peers::db_check(id, len)) << id;
}

TEST(DBFrames, ARequestIsTheCodedHeaderAndBody) {
  const TDefMessage msg = MakeDefMsg(1010, 77, 0, 0, 0);
  const std::string data = MakeDBData(msg, "<<<<");
  EXPECT_EQ(data, EncodeDefMsg(msg) + "<<<<");
  // The coded header takes 16 characters; the 4 of the body are appended as they are.
  EXPECT_EQ(data.size(), 20u);
}

TEST(DBFrames, TheLoadRequestIsFortyEightBytesFieldByField) {
  // Each text fills its field to the limit of 12, 14 and 15 characters. With one length byte
  // before each, the fields end at 13, 28 and 44, and the four bytes of the number make 48.
  const std::string raw = EncodeDBLoadRequest("account12345", "character14chr", "192.168.100.200", 0x01020304);
  ASSERT_EQ(raw.size(), kDBLoadRequestSize);
  ByteReader r(raw);
  EXPECT_EQ(r.short_string(12), "account12345");
  EXPECT_EQ(r.pos(), 13u);
  EXPECT_EQ(r.short_string(14), "character14chr");
  EXPECT_EQ(r.pos(), 28u);
  EXPECT_EQ(r.short_string(15), "192.168.100.200");
  EXPECT_EQ(r.pos(), 44u);
  EXPECT_EQ(r.i32(), 0x01020304);
}

// The id text and rest are compared only when a frame was cut; left, what must remain in the
// buffer, is compared in every case.
struct CutCase {
  const char* name;
  std::string buffer;
  DBCut cut;
  std::string id_text, rest, left;
};

TEST(DBFrames, CuttingTakesOneFrameAndLeavesTheRest) {
  // Text before a start mark is dropped. An end mark with no start before it is dropped too:
  // "abc!" leaves nothing and reports NoStart, while "ab!#2/b" keeps the unfinished "#2/b" and
  // reports None.
  const std::vector<CutCase> cases = {
      {"nothing ended", "#1/abc", DBCut::None, "", "", "#1/abc"},
      {"junk before a frame", "xx#1/abc!", DBCut::Frame, "1", "abc", ""},
      {"two frames", "#1/a!#2/b!", DBCut::Frame, "1", "a", "#2/b!"},
      {"a frame and the start of the next", "#1/a!#2/b", DBCut::Frame, "1", "a", "#2/b"},
      {"an end without a start", "abc!", DBCut::NoStart, "", "", ""},
      {"an end before the frame starts", "ab!#2/b", DBCut::None, "", "", "#2/b"},
      {"no slash", "#12!", DBCut::Frame, "12", "", ""},
  };
  for (const CutCase& c : cases) {
    std::string buffer = c.buffer;
    DBFrameText f;
    EXPECT_EQ(CutDBFrame(buffer, f), c.cut) << c.name;
    if (c.cut == DBCut::Frame) {
      EXPECT_EQ(f.sIdText, c.id_text) << c.name;
      EXPECT_EQ(f.sRest, c.rest) << c.name;
    }
    EXPECT_EQ(buffer, c.left) << c.name;
  }
}

TEST(DBFrames, AReplyArrivingByteByByteIsCutOnceWhole) {
  const std::string data = MakeDBData(MakeDefMsg(1101, 1, 0, 0, 0));
  const std::string frame = MakeDBFrame(42, data);
  std::string buffer;
  DBFrameText f;
  // Feeds all characters but the last; until the end mark arrives each call must report None and
  // keep what has gathered.
  for (size_t i = 0; i + 1 < frame.size(); ++i) {
    buffer += frame[i];
    ASSERT_EQ(CutDBFrame(buffer, f), DBCut::None) << i;
  }
  buffer += frame.back();
  ASSERT_EQ(CutDBFrame(buffer, f), DBCut::Frame);
  TDBReply reply;
  ASSERT_EQ(CheckDBReply(f, 42, reply), DBReplyCheck::Good);
  EXPECT_EQ(reply.Msg.wIdent, 1101);
  EXPECT_EQ(reply.Msg.nId, 1);
  EXPECT_EQ(reply.sBody, "");
}

// Cuts a single whole frame for the reply tests. It works on a copy, since cutting removes the
// frame from the buffer it is given.
DBFrameText frame_text(const std::string& frame) {
  std::string buffer = frame;
  DBFrameText f;
  EXPECT_EQ(CutDBFrame(buffer, f), DBCut::Frame);
  return f;
}

TEST(DBFrames, ARepliesChecksInTheirOrder) {
  const std::string data = MakeDBData(MakeDefMsg(1100, 1, 0, 0, 0), "body");
  const std::string good = MakeDBFrame(7, data);
  std::string lower = good;
  // The check compares without regard to case: the check of id 7 and this length has letters.
  const size_t check = good.size() - 1 - kDBCheckChars;
  bool folded = false;
  for (size_t i = check; i < good.size() - 1; ++i) {
    if (lower[i] >= 'A' && lower[i] <= 'Z') {
      lower[i] = static_cast<char>(lower[i] - 'A' + 'a');
      folded = true;
    } else if (lower[i] >= 'a' && lower[i] <= 'z') {
      lower[i] = static_cast<char>(lower[i] - 'a' + 'A');
      folded = true;
    }
  }
  // Without a letter in the check, the changed frame would equal the good one and its case would
  // prove nothing.
  ASSERT_TRUE(folded);
  std::string damaged = good;
  // Picks a character that differs from the present one whatever that is, so the check is certain
  // to be damaged.
  damaged[check] = damaged[check] == '<' ? '=' : '<';
  // 15 characters and a check of 6 make 21, one less than the 22 that a bare header with its check
  // needs. The check itself fits the data, so only the length can be the reason for refusal.
  const std::string short_rest = "#7/" + std::string(15, '<') + DBCheckCode(7, 15) + "!";

  struct Case {
    const char* name;
    std::string frame;
    int32_t awaited;
    DBReplyCheck expected;
  } cases[] = {
      {"good", good, 7, DBReplyCheck::Good},
      {"check in the other case", lower, 7, DBReplyCheck::Good},
      {"another query", good, 8, DBReplyCheck::OtherId},
      {"id with a leading zero", "#07/" + data + DBCheckCode(7, data.size()) + "!", 7, DBReplyCheck::OtherId},
      {"21 characters after the slash", short_rest, 7, DBReplyCheck::TooShort},
      {"damaged check", damaged, 7, DBReplyCheck::BadCheck},
      {"check of another length", "#7/" + data + "x" + DBCheckCode(7, data.size()) + "!", 7, DBReplyCheck::BadCheck},
  };
  // The id is compared as written, so "07" is not 7. In the last case the data grew by one
  // character under a check made for the old length, which the check must catch.
  for (const Case& c : cases) {
    TDBReply reply;
    EXPECT_EQ(CheckDBReply(frame_text(c.frame), c.awaited, reply), c.expected) << c.name;
  }
  TDBReply reply;
  ASSERT_EQ(CheckDBReply(frame_text(good), 7, reply), DBReplyCheck::Good);
  EXPECT_EQ(reply.sBody, "body");
  // Exactly a header and a check: an empty body.
  const std::string bare = MakeDBFrame(7, MakeDBData(MakeDefMsg(1004, 1, 0, 0, 0)));
  // The same reply object still holds "body" from the check above, so the empty result also shows
  // that an old body is replaced.
  ASSERT_EQ(CheckDBReply(frame_text(bare), 7, reply), DBReplyCheck::Good);
  EXPECT_EQ(reply.sBody, "");
  EXPECT_EQ(reply.Msg.wIdent, 1004);
}

TEST(DBFrames, QueryIdsAreOneTo32766InPlainDecimal) {
  EXPECT_EQ(DBQueryIdOf("1"), 1);
  EXPECT_EQ(DBQueryIdOf("32766"), 32766);
  // Zero stands for no valid id. Signs, leading zeros, trailing letters and anything above 32766
  // all end there.
  for (const char* bad : {"", "0", "32767", "-1", "+1", "1a", "001", "99999999"}) EXPECT_EQ(DBQueryIdOf(bad), 0) << bad;
}

}  // namespace
