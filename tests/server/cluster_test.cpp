// Two world servers of one cluster: the server started from its configuration as the master or
// as a slave, and a scripted second world server on the other side of the link.
#include "cluster_fixture.h"
#include "engine/user_engine.h"
#include "links/msg_client.h"
#include "links/msg_server.h"
#include "links/server_links.h"
#include "peers/scripted_world_server.h"

namespace {

using ClusterTest = ClusterWorldTest;

TEST_F(ClusterTest, TheMasterListensAtStartUpAndItsNoticesReachEverySlaveOnce) {
  start();
  // The role shows in the link's type: a master has a MsgServerLink in FrmSrvMsg, while the slave
  // tests below, with ServerIndex 1, find a MsgClientLink in FrmMsgClient.
  auto* master = dynamic_cast<MsgServerLink*>(FrmSrvMsg);
  ASSERT_NE(master, nullptr);
  ASSERT_TRUE(master->IsOpen());
  const int first = other.connect(master->LocalPort());
  const int second = other.connect(master->LocalPort());
  // Both slaves must be counted as peers before the notice goes out, or one that joined late could
  // miss it.
  ASSERT_TRUE(pump_until([&] { return master->PeerCount() == 2; }));

  UserEngine->SendToServerGroup(ISM_RELOADADMIN, ServerIndex, "");
  const auto a = other.wait_notice(ISM_RELOADADMIN);
  const auto b = other.wait_notice(ISM_RELOADADMIN);
  ASSERT_TRUE(a && b);
  // Two notices alone could be one slave served twice; different connections show that each slave
  // got its own.
  EXPECT_NE(a->connection, b->connection);
  EXPECT_EQ(a->server_index, 0);
  other.run_for(50);
  EXPECT_TRUE(other.notices().empty());
  EXPECT_TRUE(other.is_open(first) && other.is_open(second));

  loop.advance(clock, 2000, 10);
  EXPECT_NE(form->Status.StatusPanels[0].find("[M]"), std::string::npos);
}

TEST_F(ClusterTest, TheMasterClosesAnEleventhSlave) {
  start();
  auto* master = dynamic_cast<MsgServerLink*>(FrmSrvMsg);
  ASSERT_TRUE(master && master->IsOpen());
  for (int i = 0; i < MsgServerLink::kPeerSlots; ++i) ASSERT_GE(other.connect(master->LocalPort()), 0);
  // The slots must all be taken first, so that the next connection is surely the one without a
  // slot.
  ASSERT_TRUE(pump_until([&] { return master->PeerCount() == MsgServerLink::kPeerSlots; }));
  const int eleventh = other.connect(master->LocalPort());
  EXPECT_TRUE(other.closed_by_world(eleventh, 2000));
  loop.advance(clock, 2000, 10);  // the log flush
  EXPECT_TRUE(view_has_suffix("closed: all 10 peer slots are in use"));
  UserEngine->SendToServerGroup(ISM_USERLOGOUT, ServerIndex, "Walker");
  // One wait for each slot: turning the extra connection away has left the ten joined slaves
  // served.
  for (int i = 0; i < MsgServerLink::kPeerSlots; ++i) ASSERT_TRUE(other.wait_notice(ISM_USERLOGOUT)) << i;
}

TEST_F(ClusterTest, ASlaveJoinsItsMaster20SecondsAfterStartUpAndTellsItOfPlayers) {
  ASSERT_TRUE(other.listen());
  // The index and the port are written before start(), which picks the role and the master's port
  // from them.
  ConfigIni.WriteInteger("Server", "ServerIndex", 1);
  ConfigIni.WriteInteger("Server", "MsgSrvPort", other.port());
  const int64_t created = GetTickCount();
  start();
  auto* slave = dynamic_cast<MsgClientLink*>(FrmMsgClient);
  ASSERT_NE(slave, nullptr);
  const int64_t noted = slave->dwConnectTick;  // the start-up step
  EXPECT_GT(noted, created);
  // Stops 100 ms short of the twenty seconds, counted from the noted tick. If start-up has already
  // used 300 ms of them, the loop runs 19600 ms more.
  loop.advance(clock, 19900 - (GetTickCount() - noted), 10);
  other.run_for(20);
  EXPECT_EQ(other.accepted(), 0);
  EXPECT_FALSE(slave->Active());
  ASSERT_TRUE(other.wait_accepted(1));
  ASSERT_TRUE(pump_until([&] { return slave->Connected(); }));
  // The connection attempt renews dwConnectTick, so the difference is the time from the start-up
  // step to the attempt.
  EXPECT_GT(slave->dwConnectTick - noted, 20000);

  loop.advance(clock, 2000, 10);
  EXPECT_NE(form->Status.StatusPanels[0].find("[S]"), std::string::npos);

  UserEngine->SendToServerGroup(ISM_USERLOGON, ServerIndex, "Walker");
  const auto logon = other.wait_notice(ISM_USERLOGON);
  ASSERT_TRUE(logon);
  EXPECT_EQ(logon->server_index, 1);
  EXPECT_EQ(logon->text, "Walker");
  // Compares the whole frame, with the ident written as 201: a changed constant would still
  // satisfy the wait above but fail here.
  EXPECT_EQ(logon->frame, peers::server_frame(201, 1, "Walker"));

  // What the master sends is cut on the slave's main-loop step, even in pieces.
  const std::string frame = peers::server_frame(ISM_CHANGECASTLEOWNER, 0, "Guild");
  // The first piece is just two bytes, so the slave has to keep an incomplete frame until the rest
  // arrives.
  other.send_split(0, frame, {2, frame.size() - 2});
  ASSERT_TRUE(pump_until([&] { return !slave->RecentNotices().empty(); }));
  EXPECT_EQ(slave->RecentNotices().back().nIdent, ISM_CHANGECASTLEOWNER);
  EXPECT_EQ(slave->RecentNotices().back().sText, "Guild");
}

TEST_F(ClusterTest, AConfigurationReloadOpensAClosedSlaveLinkAtOnce) {
  ConfigIni.WriteInteger("Server", "ServerIndex", 1);
  start();
  auto* slave = dynamic_cast<MsgClientLink*>(FrmMsgClient);
  ASSERT_NE(slave, nullptr);
  // The master comes up, and the operator points the slave at it and reloads.
  ASSERT_TRUE(other.listen());
  // Written after start(), so the running slave takes up this port through the reload.
  ConfigIni.WriteInteger("Server", "MsgSrvPort", other.port());
  form->ReloadConfig();
  ASSERT_TRUE(other.wait_accepted(1));
  ASSERT_TRUE(pump_until([&] { return slave->Connected(); }));
  EXPECT_LT(GetTickCount() - slave->dwConnectTick, 20000);
  form->ReloadConfig();  // open: nothing happens
  other.run_for(50);
  // A second connection by the slave would have raised the count to 2.
  EXPECT_EQ(other.accepted(), 1);
  EXPECT_TRUE(slave->Connected());
}

}  // namespace
