// Gate slots and client sessions: who may connect, the twenty-first gate, the session limit, the
// certification time-out and the display addresses.
#include "gate/gate_fixture.h"
#include "platform/gbk.h"

namespace {

using GateSessionTest = GateTest;

// Slots count from 0, so the twentieth gate is logged as 19. The extra gate connects without
// waiting for a slot, since none will come. Once slot 3 is free, the next gate must land there and
// not behind the others.
TEST_F(GateSessionTest, AGateTakesTheFirstFreeSlotAndTheTwentyFirstIsClosed) {
  for (int i = 0; i < TRunSocket::kGateSlots; ++i) connect_gate();
  ASSERT_EQ(link->GateSlots().size(), 20u);
  EXPECT_TRUE(log_has("游戏网关[19](127.0.0.1:"_gbk + std::to_string(link->GateSlots()[19].nPort) + ")已打开..."_gbk));
  peers::ScriptedGate& extra = connect_gate(false);
  EXPECT_TRUE(extra.closed_by_world());
  EXPECT_TRUE(log_has(" closed: all 20 gate slots are in use"));
  EXPECT_EQ(link->GateSlots().size(), 20u);
  // A slot freed by a gate that left is taken again, the lowest first.
  gates[3]->close();
  ASSERT_TRUE(pump_until([&] { return !slot(3).boUsed; }));
  connect_gate();
  EXPECT_TRUE(slot(3).boUsed);
}

// Entries may be separated by a comma or by a blank. Text that is no address admits nobody; it
// does not open the list to everyone.
TEST_F(GateSessionTest, OnlyListedAddressesMayConnectAsGates) {
  struct Case {
    const char* allowed;
    bool accepted;
  } cases[] = {{"127.0.0.1", true}, {"10.0.0.1, 127.0.0.1", true}, {"10.0.0.1 10.0.0.2", false}, {"not-an-address", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.allowed);
    Config.sGateAllowAddr = c.allowed;
    peers::ScriptedGate& g = connect_gate(false);
    if (c.accepted) {
      EXPECT_TRUE(g.wait_until([&] { return !link->GateSlots().empty(); }));
      EXPECT_FALSE(g.closed_by_world(20));
    } else {
      EXPECT_TRUE(g.closed_by_world());
      EXPECT_TRUE(link->GateSlots().empty());
      EXPECT_TRUE(log_has(" refused: the address is not in GateAllowAddr"));
    }
    // The accepted gate must be gone before the next case, or its slot would still be counted when
    // a refused gate is expected to leave the list empty.
    gates.clear();
    ASSERT_TRUE(pump_until([&] { return link->GateSlots().empty(); }));
  }
}

TEST_F(GateSessionTest, NoGateIsServedBeforeTheServerHasStarted) {
  // The fixture's constructor sets the flag to true, so it is taken back here before the gate
  // connects.
  ServerStarted = false;
  peers::ScriptedGate& g = connect_gate(false);
  EXPECT_TRUE(g.closed_by_world());
  EXPECT_TRUE(log_has("服务器未就绪: 127.0.0.1"_gbk));
}

TEST_F(GateSessionTest, AGateOpensNoMoreSessionsThanTheLimit) {
  Config.nGateUserLimit = 2;
  peers::ScriptedGate& g = connect_gate();
  EXPECT_GT(g.open_session(1, 1).user_index, 0);
  EXPECT_GT(g.open_session(2, 2).user_index, 0);
  // An index of 0 stands for a refused session, as granted indexes start at 1. The count stays at
  // 2, and the refused client is still named to the gate by its socket and gate session so that it
  // can be dropped.
  EXPECT_EQ(g.open_session(3, 3, "1.1.1.1", 100).user_index, 0);
  EXPECT_EQ(slot().nUserCount, 2);
  // The client beyond the limit is turned away.
  const auto kick = g.wait_message(3, 528);
  ASSERT_TRUE(kick);
  EXPECT_EQ(kick->gate_session, 3);
  EXPECT_TRUE(log_has(": session of socket 3 refused: 2 sessions are open (GateUserLimit)"));
}

TEST_F(GateSessionTest, ASessionNotCertifiedWithinTwentySecondsIsClosedAndKicked) {
  peers::ScriptedGate& g = connect_gate();
  const auto s = g.open_session(5, 9);
  // The limit is passed, not reached: at exactly 20000 ms the session lives on, and the next
  // millisecond ends it. The kick carries the gate's own session number 9, and the entry in
  // UserList is cleared as well.
  clock.advance(20000);
  g.run_for(10);
  EXPECT_EQ(slot().nUserCount, 1);  // not more than 20000 ms yet
  clock.advance(1);
  const auto kick = g.wait_message(5, 528);
  ASSERT_TRUE(kick);
  EXPECT_EQ(kick->gate_session, 9);
  EXPECT_EQ(kick->length, 12);
  EXPECT_EQ(kick->message().nId, 0);
  EXPECT_EQ(slot().nUserCount, 0);
  EXPECT_EQ(slot().UserList[0], nullptr);
  (void)s;
}

// With the first opening at 0 and the second at 10000, the clock stands at 20001 when the first is
// kicked and the second is 10001 ms old. At 30000 the second is exactly 20000 ms old and stays; at
// 30001 it goes. A check time kept from the first session alone would miss it.
TEST_F(GateSessionTest, EachSessionTimesOutTwentySecondsAfterItsOwnOpening) {
  peers::ScriptedGate& g = connect_gate();
  g.open_session(5, 9);
  clock.advance(10000);
  g.run_for(10);
  g.open_session(6, 10);  // after passes that knew only the first
  clock.advance(10001);
  ASSERT_TRUE(g.wait_message(5, 528));
  EXPECT_EQ(slot().nUserCount, 1);
  clock.advance(9999);
  g.run_for(10);
  EXPECT_EQ(slot().nUserCount, 1);
  clock.advance(1);
  const auto kick = g.wait_message(6, 528);
  ASSERT_TRUE(kick);
  EXPECT_EQ(kick->gate_session, 10);
  EXPECT_EQ(slot().nUserCount, 0);
}

TEST_F(GateSessionTest, DisplayAddressesComeFromRunAddrTxt) {
  dir.write("RunAddr.txt", "; gate display names\r\n\r\ngate-one 127.0.0.1\r\nlonely\r\n10.0.0.9 10.0.0.8\r\n");
  // The table is read when the link is built, so the fixture's link, made before the file existed,
  // is replaced. RunSocket and link must both point to the new one, as the listener uses the first
  // and the tests the second.
  delete RunSocket;
  link = new GateLink;
  RunSocket = link;
  ASSERT_EQ(link->DisplayAddrs().size(), 2u);
  EXPECT_EQ(link->DisplayAddr("10.0.0.8"), "10.0.0.9");
  EXPECT_EQ(link->DisplayAddr("10.0.0.7"), "10.0.0.7");
  // The reported number counts the comment and the blank line too: "lonely" is the fourth line of
  // the file. The bad line is skipped and the one after it still read.
  EXPECT_TRUE(log_has("RunAddr.txt line 4: a display and a real address are needed"));
  connect_gate();
  EXPECT_EQ(link->GateSlots()[0].sAddr, "gate-one");
}

}  // namespace

// Bytes alone do not count as a sign of life: junk is closed together with the silent connection.
// The alive check at 19000 ms lifts the limit for good, so even ten more minutes of silence do not
// close that gate.
TEST_F(GateSessionTest, AConnectionThatSendsNoValidFrameWithinTwentySecondsIsClosedAndOneThatDidStays) {
  peers::ScriptedGate& silent = connect_gate();
  peers::ScriptedGate& junk = connect_gate();
  peers::ScriptedGate& speaking = connect_gate();
  junk.send_raw("bytes that hold no frame mark at all");
  // One valid frame, even late, makes a gate of it; it may be silent for as long as it likes then.
  clock.advance(19000);
  speaking.send_alive_check();
  ASSERT_TRUE(speaking.wait_ident(peers::kAliveAnswer));
  clock.advance(1000);
  speaking.run_for(10);
  EXPECT_EQ(link->GateSlots().size(), 3u);  // not more than 20000 ms yet
  clock.advance(1);
  EXPECT_TRUE(silent.closed_by_world(2000));
  EXPECT_TRUE(junk.closed_by_world(2000));
  clock.advance(600000);
  speaking.run_for(20);
  EXPECT_FALSE(speaking.closed_by_world());
  EXPECT_EQ(link->GateSlots().size(), 1u);
  EXPECT_TRUE(log_has(" closed: no gate frame within 20 s"));
}
