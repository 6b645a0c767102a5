// Data frames of a gate's stream with the world behind it: how they find their session and its
// player, and the first texts that go to the certification until a player is bound.
#include "engine/gate_world_fixture.h"

namespace {

using peers::make_frame;

using GateStreamTest = GateWorldTest;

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

}  // namespace
