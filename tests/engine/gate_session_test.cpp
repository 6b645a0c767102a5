// Gate slots and client sessions: who may connect, the twenty-first gate, the certification
// time-out, closing and kicking sessions, binding players, and a gate going away.
#include "gate_fixture.h"
#include "platform/gbk.h"

namespace {

using GateSessionTest = GateTest;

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
    gates.clear();
    ASSERT_TRUE(pump_until([&] { return link->GateSlots().empty(); }));
  }
}

TEST_F(GateSessionTest, NoGateIsServedBeforeTheServerHasStarted) {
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

TEST_F(GateSessionTest, DataOfASessionStillWithoutAPlayerAfterTwentySecondsClosesIt) {
  peers::ScriptedGate& g = connect_gate();
  const auto s = g.open_session(6, 2);
  TGateUserInfo* session = slot().UserList[0].get();
  session->boCertified = true;  // certified, its character still loading
  session->PendingLoad = true;
  queue_load(0, 6, 2);
  queue_load(0, 6, 1);  // an earlier session's, on the same socket
  clock.advance(20000);
  g.send_text(s, "late");
  const auto kick = g.wait_message(6, 528);
  ASSERT_TRUE(kick);
  EXPECT_EQ(slot().nUserCount, 0);
  EXPECT_TRUE(certify_calls.empty());
  EXPECT_EQ(waiting_loads(), (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{0, 6, 1}}));
}

TEST_F(GateSessionTest, ALateLoadBindsOnlyTheSessionItWasAskedForNotALaterOneOnTheSameSocket) {
  peers::ScriptedGate& g = connect_gate();
  const auto first = g.open_session(7, 1);
  slot().UserList[0]->boCertified = true;
  slot().UserList[0]->PendingLoad = true;
  queue_load(0, 7, 1);
  queue_load(0, 8, 1);  // another client's
  g.send_close(first);
  // The gate gives the socket number to the next client at once.
  const auto second = g.open_session(7, 2);
  ASSERT_GT(second.user_index, 0);
  EXPECT_EQ(waiting_loads(), (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{0, 8, 1}}));

  // The first session's character arrives anyway.
  TPlayObject late;
  late.nSocket = 7;
  late.wGateSessionIdx = 1;
  RunSocket->BindSessionPlayer(0, 7, &late);
  TGateUserInfo* now = slot().UserList[0].get();
  ASSERT_NE(now, nullptr);
  EXPECT_TRUE(now->Player.empty());
  EXPECT_EQ(now->OwnerEngine, nullptr);
  // Nor does closing the first session's leftovers close the second.
  RunSocket->CloseUserSession(0, 7, 1);
  EXPECT_EQ(slot().nUserCount, 1);
  RunSocket->CloseUserSession(0, 7, 2);
  EXPECT_EQ(slot().nUserCount, 0);
}

TEST_F(GateSessionTest, BindingGivesTheSessionItsPlayerAndEngine) {
  peers::ScriptedGate& g = connect_gate();
  g.open_session(8, 3);
  TGateUserInfo* s = slot().UserList[0].get();
  s->PendingLoad = true;
  auto* p = new TPlayObject;
  p->nSocket = 8;
  p->wGateSessionIdx = 3;
  UserEngine->PlayObjectList.AddObject("x", p);
  RunSocket->BindSessionPlayer(0, 8, p);
  EXPECT_TRUE(s->Player.is(p));
  EXPECT_EQ(s->OwnerEngine, UserEngine);
  EXPECT_FALSE(s->PendingLoad);
  // Out-of-range gate indexes are refused without harm.
  RunSocket->BindSessionPlayer(-1, 8, p);
  RunSocket->BindSessionPlayer(20, 8, p);
  RunSocket->CloseUser(20, 8);
  RunSocket->CloseUser(-1, 8);
  EXPECT_EQ(slot().nUserCount, 1);
}

TEST_F(GateSessionTest, ClosingASessionAsksItsPlayerToLeaveAndTellsTheLoginServerOfAGhost) {
  peers::ScriptedGate& g = connect_gate();
  peers::ScriptedGate::Session a, b;
  TPlayObject* pa = open_player(g, 11, 1, &a);
  TPlayObject* pb = open_player(g, 12, 2, &b);
  ASSERT_TRUE(pa && pb);
  queue_load(0, 12, 2);  // a session with its player has no load of its own to cancel
  pb->boGhost = 1;
  g.send_close(a);
  g.send_close(b);
  ASSERT_TRUE(g.wait_until([&] { return slot().nUserCount == 0; }));
  EXPECT_EQ(pa->boForceClose, 1);
  EXPECT_EQ(pb->boForceClose, 1);
  // Only the ghost's session is reported closed here; a live player reports its own leave.
  ASSERT_EQ(ids.closed.size(), 1u);
  EXPECT_EQ(ids.closed[0], std::make_pair(std::string("acc12"), 112));
  EXPECT_EQ(waiting_loads().size(), 1u);
}

TEST_F(GateSessionTest, AKickNeedsACertifiedSessionOfBothTheAccountAndTheNumber) {
  peers::ScriptedGate& g = connect_gate();
  g.open_session(60, 1);  // not certified: empty account, number 0
  peers::ScriptedGate::Session sa, sb;
  TPlayObject* pa = open_player(g, 61, 2, &sa);
  TPlayObject* pb = open_player(g, 62, 3, &sb);
  ASSERT_TRUE(pa && pb);
  drain(pa), drain(pb);
  RunSocket->KickUser("", 0);
  RunSocket->KickUser("acc61", 162);  // account of one, number of the other
  RunSocket->KickUser("nobody", 161);
  EXPECT_EQ(slot().nUserCount, 3);
  EXPECT_EQ(pa->boForceClose, 0);

  RunSocket->KickUser("acc61", 161);
  EXPECT_EQ(slot().nUserCount, 2);
  EXPECT_EQ(slot().UserList[1], nullptr);
  EXPECT_EQ(pa->boSoftClose, 1);
  EXPECT_EQ(pa->boForceClose, 1);
  EXPECT_EQ(pb->boForceClose, 0);
  const auto said = drain(pa);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].wIdent, RM_SYSMESSAGE);
  EXPECT_NE(said[0].sText.find("当前登录帐号正在其它位置登录，本机已被强行离线！！！"_gbk), std::string::npos);
}

TEST_F(GateSessionTest, AGateThatGoesLogsOutItsPlayersAndCancelsItsLoads) {
  peers::ScriptedGate& g = connect_gate();
  const int port = link->GateSlots()[0].nPort;
  peers::ScriptedGate::Session sa, sb;
  TPlayObject* pa = open_player(g, 70, 1, &sa);
  TPlayObject* pb = open_player(g, 71, 2, &sb);
  ASSERT_TRUE(pa && pb);
  pa->boOffLineMode = 1;
  pb->boSessionClosedSent = 1;
  g.open_session(72, 3);
  slot().UserList[2]->boCertified = true;
  slot().UserList[2]->PendingLoad = true;
  queue_load(0, 72, 3);
  queue_load(1, 72, 3);  // the same socket and index on another gate
  ASSERT_TRUE(RunSocket->QueueGateBuffer(0, "queued"));
  g.close();
  ASSERT_TRUE(pump_until([&] { return !slot().boUsed; }));
  EXPECT_EQ(pa->boSoftClose, 1);
  EXPECT_EQ(pa->boOffLineMode, 0);
  EXPECT_EQ(pb->boSoftClose, 1);
  // The login server hears of the players it was not told of yet.
  ASSERT_EQ(ids.closed.size(), 1u);
  EXPECT_EQ(ids.closed[0].first, "acc70");
  EXPECT_EQ(waiting_loads(), (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{1, 72, 3}}));
  EXPECT_TRUE(slot().UserList.empty());
  EXPECT_TRUE(slot().BufferList.empty());
  EXPECT_FALSE(RunSocket->QueueGateBuffer(0, "refused"));
  EXPECT_TRUE(log_has("游戏网关[0](127.0.0.1:"_gbk + std::to_string(port) + ")已关闭..."_gbk));
}

TEST_F(GateSessionTest, ClosingAllGatesClosesEveryConnection) {
  peers::ScriptedGate& a = connect_gate();
  peers::ScriptedGate& b = connect_gate();
  TPlayObject* p = open_player(b, 80, 1);
  ASSERT_TRUE(p);
  RunSocket->CloseAllGate();
  EXPECT_TRUE(link->GateSlots().empty());
  EXPECT_EQ(p->boSoftClose, 1);
  EXPECT_TRUE(a.closed_by_world());
  EXPECT_TRUE(b.closed_by_world());
}

TEST_F(GateSessionTest, DisplayAddressesComeFromRunAddrTxt) {
  dir.write("RunAddr.txt", "; gate display names\r\n\r\ngate-one 127.0.0.1\r\nlonely\r\n10.0.0.9 10.0.0.8\r\n");
  delete RunSocket;
  link = new GateLink;
  RunSocket = link;
  ASSERT_EQ(link->DisplayAddrs().size(), 2u);
  EXPECT_EQ(link->DisplayAddr("10.0.0.8"), "10.0.0.9");
  EXPECT_EQ(link->DisplayAddr("10.0.0.7"), "10.0.0.7");
  EXPECT_TRUE(log_has("RunAddr.txt line 4: a display and a real address are needed"));
  connect_gate();
  EXPECT_EQ(link->GateSlots()[0].sAddr, "gate-one");
}

}  // namespace
