// Cutting a gate's stream into frames, through a scripted gate: damage the stream recovers
// from, frames joined and split, and how data frames find their session.
#include <climits>

#include "engine/gate_world_fixture.h"
#include "platform/gbk.h"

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

using GateStreamTest = GateWorldTest;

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

TEST_F(GateStreamTest, DataFindsItsSessionBySocketWhenTheIndexPointsElsewhere) {
  peers::ScriptedGate& g = connect_gate();
  peers::ScriptedGate::Session a, b, c;
  TPlayObject* pa = open_player(g, 20, 1, &a);
  TPlayObject* pb = open_player(g, 21, 2, &b);
  TPlayObject* pc = open_player(g, 22, 3, &c);
  ASSERT_TRUE(pa && pb && pc);
  drain(pa), drain(pb), drain(pc);
  // The index of another socket's session.
  peers::ScriptedGate::Session wrong = b;
  wrong.user_index = a.user_index;
  g.send_message(wrong, MakeDefMsg(1000, 7, 0, 0, 0));
  // The index of a closed session, whose entry is empty now.
  g.send_close(a);
  peers::ScriptedGate::Session stale = c;
  stale.user_index = a.user_index;
  g.send_message(stale, MakeDefMsg(1000, 8, 0, 0, 0));
  // An index far past the list, and one of nobody at all.
  peers::ScriptedGate::Session far = c;
  far.user_index = 1000000;
  g.send_message(far, MakeDefMsg(1000, 9, 0, 0, 0));
  g.send_message(peers::ScriptedGate::Session{99, 9, 2}, MakeDefMsg(1000, 10, 0, 0, 0));
  g.run_for(20);
  const auto got_b = drain(pb);
  ASSERT_EQ(got_b.size(), 1u);
  EXPECT_EQ(got_b[0].nParam1, 7);
  const auto got_c = drain(pc);
  ASSERT_EQ(got_c.size(), 2u);
  EXPECT_EQ(got_c[0].nParam1, 8);
  EXPECT_EQ(got_c[1].nParam1, 9);
  EXPECT_TRUE(drain(pa).empty());
}

TEST_F(GateStreamTest, TheBodyIsReadWithinTheFrameAndStopsAtTheFirstNul) {
  peers::ScriptedGate& g = connect_gate();
  peers::ScriptedGate::Session s;
  TPlayObject* p = open_player(g, 30, 1, &s);
  ASSERT_TRUE(p);
  drain(p);
  // Raw texts (1043): cut at the NUL; the frame's own length bounds what is read; a header
  // alone gives no text; a body shorter than a header is not a message.
  g.send_message(s, MakeDefMsg(1043, 1, 0, 0, 0), std::string("abc\0def", 7));
  g.send_raw(make_frame(peers::kData, s.socket, 1, s.user_index, peers::message_body(MakeDefMsg(1043, 2, 0, 0, 0), "xy")) +
             make_frame(peers::kData, s.socket, 1, s.user_index, peers::message_body(MakeDefMsg(1043, 3, 0, 0, 0))) +
             make_frame(peers::kData, s.socket, 1, s.user_index, std::string(11, '\x01')));
  g.run_for(20);
  const auto got = drain(p);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].sText, "abc");
  EXPECT_EQ(got[1].sText, "xy");
  EXPECT_EQ(got[2].nParam1, 3);
  EXPECT_EQ(got[2].sText, "");
}

TEST_F(GateStreamTest, FirstTextsGoToTheCertificationUntilAPlayerIsBound) {
  peers::ScriptedGate& g = connect_gate();
  const auto s = g.open_session(40, 4);
  g.send_text(s, std::string("#abc!\0tail", 10));
  ASSERT_TRUE(g.wait_until([&] { return certify_calls.size() == 1; }));
  EXPECT_EQ(certify_calls[0].gate, 0);
  EXPECT_EQ(certify_calls[0].socket, 40);
  EXPECT_EQ(certify_calls[0].text, "#abc!");
  // Bound: later data goes to the world engine, not to the certification.
  g.send_text(s, "certify");
  ASSERT_TRUE(g.wait_until([&] { return UserEngine->GetPlayObject("P40") != nullptr; }));
  g.send_message(s, MakeDefMsg(1000, 5, 0, 0, 0));
  g.run_for(20);
  EXPECT_EQ(certify_calls.size(), 2u);
  EXPECT_EQ(drain(UserEngine->GetPlayObject("P40")).size(), 1u);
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
