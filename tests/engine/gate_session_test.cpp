// Client sessions of the gate link with the world behind it: data after the time-out, binding
// players, closing and kicking sessions, and a gate going away.
#include "engine/gate_world_fixture.h"
#include "platform/gbk.h"

namespace {

using GateSessionTest = GateWorldTest;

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
  RunSocket->BindSessionPlayer(0, 7, late.wGateSessionIdx, late.Ident());
  TGateUserInfo* now = slot().UserList[0].get();
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->PlayerId, 0u);
  // Nor does closing the first session's leftovers close the second.
  RunSocket->CloseUserSession(0, 7, 1);
  EXPECT_EQ(slot().nUserCount, 1);
  RunSocket->CloseUserSession(0, 7, 2);
  EXPECT_EQ(slot().nUserCount, 0);
}

TEST_F(GateSessionTest, BindingGivesTheSessionItsPlayer) {
  peers::ScriptedGate& g = connect_gate();
  g.open_session(8, 3);
  TGateUserInfo* s = slot().UserList[0].get();
  s->PendingLoad = true;
  auto* p = new TPlayObject;
  p->nSocket = 8;
  p->wGateSessionIdx = 3;
  UserEngine->PlayObjectList.AddObject("x", p);
  EXPECT_TRUE(RunSocket->BindSessionPlayer(0, 8, p->wGateSessionIdx, p->Ident()));
  EXPECT_EQ(s->PlayerId, p->Ident());
  EXPECT_FALSE(s->PendingLoad);
  // No session of that socket and gate session index: nothing is bound, and the caller hears so.
  EXPECT_FALSE(RunSocket->BindSessionPlayer(0, 8, 4, p->Ident()));
  EXPECT_FALSE(RunSocket->BindSessionPlayer(0, 9, p->wGateSessionIdx, p->Ident()));
  // Out-of-range gate indexes are refused without harm.
  EXPECT_FALSE(RunSocket->BindSessionPlayer(-1, 8, p->wGateSessionIdx, p->Ident()));
  EXPECT_FALSE(RunSocket->BindSessionPlayer(20, 8, p->wGateSessionIdx, p->Ident()));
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
  // Its turn tells the client to go, after the text below.
  EXPECT_EQ(pa->boKicked, 1);
  EXPECT_FALSE(g.wait_message(61, 528, 20));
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
  ASSERT_TRUE(RunSocket->QueueGateBuffer(0, MakeSendBlock("queued")));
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
  EXPECT_FALSE(RunSocket->QueueGateBuffer(0, MakeSendBlock("refused")));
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

}  // namespace
