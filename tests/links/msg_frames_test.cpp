// The inter-server frames: cutting what arrives into notices, whole or in pieces.
#include <gtest/gtest.h>

#include "links/msg_frames.h"
#include "peers/scripted_world_server.h"
#include "shared/codec.h"

namespace {

using peers::server_frame;

TEST(ServerFrames, WholeFramesAreCutAndDecoded) {
  // The text before and after the two frames belongs to neither, so it is dropped without being
  // counted as bad.
  std::string buffer = "junk" + server_frame(201, 1, "Walker") + server_frame(213, 0, "") + "x";
  int bad = 0;
  const auto notices = CutServerNotices(buffer, &bad);
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].nIdent, 201);
  EXPECT_EQ(notices[0].nServerIndex, 1);
  EXPECT_EQ(notices[0].sText, "Walker");
  EXPECT_EQ(notices[1].nIdent, 213);
  EXPECT_EQ(notices[1].sText, "");
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(buffer, "");  // text after the last frame that starts no frame is dropped
}

TEST(ServerFrames, AnIncompleteFrameWaitsForTheRestAtAnyCut) {
  const std::string frames = server_frame(205, 2, "Guild/Chief") + server_frame(202, 2, "Walker");
  // Both ends are included: at cut 0 the first read is empty, and at frames.size() the second one
  // is. Wherever the cut falls, the two reads together must give two notices in the order sent.
  for (size_t cut = 0; cut <= frames.size(); ++cut) {
    std::string buffer;
    std::vector<TServerNotice> got = ReceiveServerText(buffer, frames.substr(0, cut));
    for (TServerNotice& n : ReceiveServerText(buffer, frames.substr(cut))) got.push_back(std::move(n));
    ASSERT_EQ(got.size(), 2u) << "cut at " << cut;
    EXPECT_EQ(got[0].sText, "Guild/Chief");
    EXPECT_EQ(got[1].nIdent, 202);
    EXPECT_EQ(buffer, "");
  }
}

TEST(ServerFrames, FramesThatAreNoNoticesAreCountedAndSkipped) {
  struct Case {
    std::string frame;
    int bad;
  };
  const Case cases[] = {
      {"(201)", 1},                                          // no fields
      {"(201/" + EncodeString("1") + ")", 1},                // no text
      {"(x1/" + EncodeString("1") + "/" + EncodeString("a") + ")", 1},  // ident no number
      {"(201/" + EncodeString("one") + "/" + EncodeString("a") + ")", 1},  // index no number
      {"(99999999999/" + EncodeString("1") + "/)", 1},       // ident beyond 32 bits
      {"()", 0},                                             // empty: nothing at all
  };
  for (const Case& c : cases) {
    // A good frame follows each case, so the test also shows that cutting goes on after a bad
    // frame instead of giving up the rest.
    std::string buffer = c.frame + server_frame(202, 3, "after");
    int bad = 0;
    const auto notices = CutServerNotices(buffer, &bad);
    EXPECT_EQ(bad, c.bad) << c.frame;
    ASSERT_EQ(notices.size(), 1u) << c.frame;
    EXPECT_EQ(notices[0].sText, "after");
  }
}

TEST(ServerFrames, AFrameThatNeverEndedDoesNotSwallowTheNext) {
  std::string buffer;
  EXPECT_TRUE(ReceiveServerText(buffer, "(201/broken").empty());
  // The unfinished frame is still in the buffer. Cutting has to start again at the second "(", or
  // the broken frame would run on to the ")" of the good one and spoil it.
  const auto notices = ReceiveServerText(buffer, server_frame(202, 4, "Walker"));
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].nIdent, 202);
  EXPECT_EQ(notices[0].sText, "Walker");
}

TEST(ServerFrames, ARestWithoutEndIsDroppedBeyondTheLimit) {
  std::string buffer;
  // Starts as true so that the false below proves the call writes it even when nothing overflows.
  bool overflowed = true;
  // "(201/" is 5 characters, so the buffer fills to exactly kServerRecvLimit, which is still kept.
  // One more character makes the whole rest go, not just the excess.
  ReceiveServerText(buffer, "(201/" + std::string(kServerRecvLimit - 5, 'A'), nullptr, &overflowed);
  EXPECT_FALSE(overflowed);
  EXPECT_EQ(buffer.size(), kServerRecvLimit);
  ReceiveServerText(buffer, "B", nullptr, &overflowed);
  EXPECT_TRUE(overflowed);
  EXPECT_EQ(buffer, "");
  // The stream recovers with the next frame.
  const auto notices = ReceiveServerText(buffer, server_frame(201, 1, "x"));
  ASSERT_EQ(notices.size(), 1u);
}

TEST(ServerFrames, RecentNoticesKeepTheNewest) {
  std::deque<TServerNotice> list;
  // The indexes run from 0 to kRecentNoticeCount + 4, so the five oldest, 0 to 4, must have left
  // at the front.
  for (int i = 0; i < static_cast<int>(kRecentNoticeCount) + 5; ++i) KeepRecentNotice(list, TServerNotice{201, i, ""});
  ASSERT_EQ(list.size(), kRecentNoticeCount);
  EXPECT_EQ(list.front().nServerIndex, 5);
  EXPECT_EQ(list.back().nServerIndex, static_cast<int>(kRecentNoticeCount) + 4);
}

}  // namespace
