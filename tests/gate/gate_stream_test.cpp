// Cutting a gate's stream into frames, through a scripted gate: damage the stream recovers
// from, frames joined and split, session indexes, and a frame whose handling fails.
#include <climits>

#include "gate/gate_fixture.h"

namespace {

using peers::make_frame;

std::string open_frame(int32_t socket) { return make_frame(peers::kOpenSession, socket, 1, 0, std::string("10.0.0.1\0", 9)); }

// A header with a good mark that announces the given length, without its body.
std::string header_only(int32_t length) { return make_frame(99, 0, 0, 0, length, {}); }

struct StreamCase {
  const char* name;
  std::string bytes;
  int pieces;        // separate writes
  int sessions;      // sessions the stream opens
};

using GateStreamTest = GateTest;

TEST_F(GateStreamTest, DamagedJoinedAndSplitStreamsOpenEachSessionOnce) {
  const std::string big_body(32747, 'x');
  const StreamCase cases[] = {
      {"junk before a frame is skipped byte by byte", "garbage!" + open_frame(1), 1, 1},
      {"a wrong mark inside a header", std::string("\x55\xAA\x55\xAB", 4) + open_frame(1).substr(4) + open_frame(2), 1, 1},
      {"|nLength| + 20 of 32768 is a bad mark", header_only(32748) + open_frame(1), 1, 1},
      {"a negative length of the same size too", header_only(-32748) + open_frame(1), 1, 1},
      {"nLength of -2^31 cannot wrap into a small length", header_only(INT_MIN) + open_frame(1), 1, 1},
      {"the largest frame is taken whole", make_frame(99, 0, 0, 0, big_body) + open_frame(1), 1, 1},
      {"two frames in one write", open_frame(1) + open_frame(2), 1, 2},
      {"one frame over three writes", open_frame(1), 3, 1},
      {"two frames over three writes", open_frame(1) + open_frame(2), 3, 2},
      {"the largest frame over three writes", make_frame(99, 0, 0, 0, big_body) + open_frame(4), 3, 1},
  };
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.name);
    peers::ScriptedGate& g = connect_gate();
    const int gate = static_cast<int>(gates.size()) - 1;
    g.send_in_pieces(c.bytes, c.pieces);
    g.run_for(20);
    int indexes = 0;
    for (const peers::GateFrame& f : g.take_frames())
      if (f.ident == peers::kSessionIndex) ++indexes;
    EXPECT_EQ(indexes, c.sessions);
    EXPECT_EQ(slot(gate).nUserCount, c.sessions);
    EXPECT_TRUE(slot(gate).Buffer.empty());
  }
}

TEST_F(GateStreamTest, TheWorldTellsEachSessionItsIndexAndReusesFreedEntries) {
  peers::ScriptedGate& g = connect_gate();
  const auto a = g.open_session(10, 1, "1.2.3.4");
  const auto b = g.open_session(11, 2);
  EXPECT_EQ(a.user_index, 1);
  EXPECT_EQ(b.user_index, 2);
  ASSERT_NE(slot().UserList[0], nullptr);
  EXPECT_EQ(slot().UserList[0]->sClientAddr, "1.2.3.4");
  EXPECT_EQ(slot().UserList[0]->nGateSessionIdx, 1);
  EXPECT_EQ(slot().UserList[0]->dwOpenTick, clock.tick_ms());
  g.send_close(a);
  ASSERT_TRUE(g.wait_until([&] { return slot().nUserCount == 1; }));
  EXPECT_EQ(slot().UserList[0], nullptr);
  const auto c = g.open_session(12, 3);
  EXPECT_EQ(c.user_index, 1);
  EXPECT_EQ(slot().UserList.size(), 2u);
}

TEST_F(GateStreamTest, AFrameWhoseHandlingFailsIsPassedAndTheStreamGoesOn) {
  peers::ScriptedGate& g = connect_gate();
  int calls = 0;
  link->SetCertification([&](int, TGateUserInfo&, std::string_view text, int32_t) {
    ++calls;
    // Not a standard exception: a failure from outside that the frame's handling does not know.
    if (text == "boom") throw 7;
  });
  const auto s = g.open_session(50, 1);
  g.send_raw(make_frame(peers::kData, s.socket, 1, s.user_index, "boom") + open_frame(51));
  ASSERT_TRUE(g.wait_ident(peers::kSessionIndex));
  g.send_text(s, "next");
  ASSERT_TRUE(g.wait_until([&] { return calls == 2; }));
  g.run_for(20);
  // The failing frame was handled once, not again with every later read.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(slot().nUserCount, 2);
}

}  // namespace
