// The inter-server links: a master and its slaves on one loop, with the fake clock for the
// 20-second attempts, and a scripted second world server for what a real link never sends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <vector>

#include "links/msg_client.h"
#include "links/msg_server.h"
#include "peers/scripted_world_server.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "shared/codec.h"
#include "shared/config.h"
#include "shared/lists.h"
#include "shared/logs.h"
#include "shared/server_lists.h"
#include "support/main_log.h"

namespace {

// Runs real MsgServerLink and MsgClientLink objects against each other over loopback sockets.
// Nothing moves by itself: pump() lets the loop do its socket work and then gives each slave its
// Run() step, so a wait goes through pump_until() or through a scripted peer that was handed
// pump(). The links see the fake clock, which skip() moves without any socket work. The port
// travels through Config.nMsgSrvPort: start_master() writes the real one there and the slaves read
// it. Config, ServerIndex, the log queues, the server table and the two link pointers are globals
// that outlive a test, so the destructor puts them back.
class InterServerTest : public ::testing::Test {
protected:
  InterServerTest() {
    ResetConfigToDefaults();
    ClearLogQueues();
    ServerTableList.clear();
    // No test may take a fixed port of the machine.
    Config.nMsgSrvPort = 0;
  }
  // The link pointers are cleared in the destructor body because the members go only afterwards,
  // in the reverse of their declaration: slaves, master, loop. No global is left pointing at a
  // link that is gone.
  ~InterServerTest() override {
    FrmSrvMsg = nullptr;
    FrmMsgClient = nullptr;
    ServerIndex = 0;
    ServerTableList.clear();
    ResetConfigToDefaults();
    ClearLogQueues();
  }

  // The master listens on a port of the system's choice, which the slaves are then given.
  void start_master() {
    master.StartMsgServer();
    ASSERT_TRUE(master.IsOpen());
    // Port 0 made the system pick a free port. With the real number written back, slaves and
    // scripted peers can connect, and a second StartMsgServer() opens this same port again.
    Config.nMsgSrvPort = master.LocalPort();
  }
  MsgClientLink& add_slave() {
    slaves.push_back(std::make_unique<MsgClientLink>(loop));
    slaves.back()->ConnectMsgServer();
    return *slaves.back();
  }

  // One round: the clock and the loop move 1 ms, every slave takes its main-loop step.
  void pump() {
    loop.advance(clock, 1);
    for (auto& s : slaves) s->Run();
  }
  // pump() runs before done() is first asked, so a call with the default rounds moves the clock by
  // 1 to 2000 ms. That is far below the 20 s between attempts, so a wait alone does not use up an
  // interval. A predicate that returns false turns the call into exactly that many rounds and
  // milliseconds.
  bool pump_until(const std::function<bool()>& done, int rounds = 2000) {
    for (int i = 0; i < rounds; ++i) {
      pump();
      if (done()) return true;
      // The clock is fake but the sockets are real: this short real sleep gives the system time to
      // deliver connects, data and closes between rounds.
      usleep(500);
    }
    return done();
  }
  // Moves the fake clock on without socket work in between.
  void skip(int64_t ms) { clock.advance(ms); }
  peers::ScriptedWorldServer scripted() {
    return peers::ScriptedWorldServer([this] { pump(); });
  }

  // The order of these members matters: the fake clock is in force before the loop and the links
  // are built, and the links are destroyed before the loop they were built on.
  FakeClock clock;
  ScopedClock use_clock{clock};
  EventLoop loop;
  MsgServerLink master{loop};
  std::vector<std::unique_ptr<MsgClientLink>> slaves;
};

TEST_F(InterServerTest, TheMasterSaysWhereItListensOrWhyItCannot) {
  start_master();
  EXPECT_TRUE(main_log_has("inter-server port 127.0.0.1:" + std::to_string(master.LocalPort()) +
                           " listening for the other world servers"));
  MsgServerLink second(loop);
  second.StartMsgServer();  // the same port, taken
  EXPECT_FALSE(second.IsOpen());
  EXPECT_TRUE(main_log_has("inter-server port 127.0.0.1:" + std::to_string(Config.nMsgSrvPort) +
                           " cannot be opened: Address already in use"));
}

TEST_F(InterServerTest, ASlaveTriesFirst20SecondsAfterStartUpAndReachesItsMaster) {
  start_master();
  MsgClientLink& slave = add_slave();
  const int64_t started = clock.tick_ms();
  // 19990 ms skipped and 10 rounds of 1 ms make exactly 20000, which is still too early. The next
  // round makes 20001 and starts the attempt, so the rule is more than 20000 ms, not at least.
  skip(19990);
  pump_until([] { return false; }, 10);  // 20000 ms have not passed yet
  EXPECT_FALSE(slave.Active());
  EXPECT_EQ(master.PeerCount(), 0);
  ASSERT_TRUE(pump_until([&] { return slave.Connected() && master.PeerCount() == 1; }));
  EXPECT_EQ(slave.dwConnectTick - started, 20001);
  EXPECT_TRUE(master.Slots()[0].Socket);
}

TEST_F(InterServerTest, ASlaveThatStartsBeforeItsMasterConnectsOnTheFirstAttemptAfterIt) {
  // Listening and stopping again yields a port number that was free a moment ago, so a connect to
  // it is refused quickly instead of hanging.
  peers::ScriptedWorldServer probe;
  ASSERT_TRUE(probe.listen());
  const int port = probe.port();
  probe.stop();  // a port nobody listens on now
  Config.nMsgSrvPort = port;
  MsgClientLink& slave = add_slave();
  skip(20001);
  pump();
  EXPECT_TRUE(slave.Active());  // the first attempt
  ASSERT_TRUE(pump_until([&] { return !slave.Active(); }));  // refused
  const int64_t attempt = slave.dwConnectTick;

  Config.nMsgSrvPort = port;
  master.StartMsgServer();
  ASSERT_TRUE(master.IsOpen());
  ASSERT_EQ(master.LocalPort(), port);
  // Brings the time since the refused attempt to 19995 ms, whatever the rounds before used up; 5
  // more rounds make 20000, still too early. The skip of 1 ms and the next round's own 1 ms then
  // give 20002, which is why the last check asks for more than 20000 and not for an exact figure.
  skip(19995 - (clock.tick_ms() - attempt));
  pump_until([] { return false; }, 5);
  EXPECT_FALSE(slave.Active());  // not before its 20 s are over
  skip(1);
  ASSERT_TRUE(pump_until([&] { return slave.Connected() && master.PeerCount() == 1; }));
  EXPECT_GT(slave.dwConnectTick - attempt, 20000);
}

TEST_F(InterServerTest, AMasterThatCannotBeReachedIsLoggedOnceAndAgainWhenItIsBack) {
  peers::ScriptedWorldServer probe;
  ASSERT_TRUE(probe.listen());
  const int port = probe.port();
  probe.stop();
  Config.nMsgSrvPort = port;
  MsgClientLink& slave = add_slave();
  const std::string where = "inter-server master 127.0.0.1:" + std::to_string(port);
  int down = 0;
  for (int attempt = 0; attempt < 3; ++attempt) {
    skip(20001);
    pump();
    ASSERT_TRUE(pump_until([&] { return !slave.Active(); }));
    // TakeMainLog() empties the queue, so each attempt adds only its own lines and the sum over
    // the three shows whether the message was repeated.
    for (const std::string& line : TakeMainLog())
      down += line.find(where + " cannot be reached: ") != std::string::npos;
  }
  EXPECT_EQ(down, 1);
  master.StartMsgServer();
  ASSERT_EQ(master.LocalPort(), port);
  skip(20001);
  ASSERT_TRUE(pump_until([&] { return slave.Connected() && master.PeerCount() == 1; }));
  EXPECT_TRUE(main_log_has(where + " reached again after "));
}

TEST_F(InterServerTest, EveryNoticeOfTheMasterReachesEachSlaveOnce) {
  start_master();
  MsgClientLink& first = add_slave();
  MsgClientLink& second = add_slave();
  skip(20001);
  ASSERT_TRUE(pump_until([&] { return first.Connected() && second.Connected() && master.PeerCount() == 2; }));
  EXPECT_TRUE(master.Slots()[0].Socket);
  EXPECT_TRUE(master.Slots()[1].Socket);

  ServerIndex = 0;
  // Only the master's pointer is set here, so the notices have to leave through the master and go
  // down to its peers.
  FrmSrvMsg = &master;
  SendToServerGroup(ISM_RELOADADMIN, 0, "");
  SendToServerGroup(ISM_GUILDMSG, 0, "Guild/Speaker/hello");
  ASSERT_TRUE(pump_until([&] { return first.RecentNotices().size() == 2 && second.RecentNotices().size() == 2; }));
  // The wait above ends at the second notice; these 50 extra rounds give a duplicate the chance to
  // arrive before the sizes are checked again.
  pump_until([] { return false; }, 50);
  for (const MsgClientLink* s : {&first, &second}) {
    ASSERT_EQ(s->RecentNotices().size(), 2u);
    EXPECT_EQ(s->RecentNotices()[0].nIdent, ISM_RELOADADMIN);
    EXPECT_EQ(s->RecentNotices()[1].nIdent, ISM_GUILDMSG);
    EXPECT_EQ(s->RecentNotices()[1].nServerIndex, 0);
    EXPECT_EQ(s->RecentNotices()[1].sText, "Guild/Speaker/hello");
  }
}

TEST_F(InterServerTest, APlayerEnteringOnASlaveShowsOnTheMaster) {
  start_master();
  MsgClientLink& slave = add_slave();
  skip(20001);
  ASSERT_TRUE(pump_until([&] { return slave.Connected() && master.PeerCount() == 1; }));
  // Both ends live in one process, so index 1 and the slave's link pointer make it play the slave
  // while it sends. The master's pointer stays null, and the notice must go up through the slave.
  ServerIndex = 1;
  FrmMsgClient = &slave;
  SendToServerGroup(ISM_USERLOGON, ServerIndex, "Walker");
  ASSERT_TRUE(pump_until([&] { return !master.RecentNotices().empty(); }));
  const TServerNotice& n = master.RecentNotices().back();
  // Compared as a number and not as ISM_USERLOGON, because the number is what the servers
  // exchange: renumbering the constant would show here.
  EXPECT_EQ(n.nIdent, 201);
  EXPECT_EQ(n.nServerIndex, 1);
  EXPECT_EQ(n.sText, "Walker");
}

TEST_F(InterServerTest, NoticesSplitOverReadsArriveWholeOnBothSides) {
  start_master();
  auto peer = scripted();
  const int conn = peer.connect(Config.nMsgSrvPort);
  ASSERT_GE(conn, 0);
  ASSERT_TRUE(pump_until([&] { return master.PeerCount() == 1; }));
  const std::string frames = peers::server_frame(205, 3, "Guild/Chief") + peers::server_frame(202, 3, "Walker");
  // The numbers are offsets into the bytes, giving four pieces: 3 bytes, 6 bytes, the bulk, and
  // the last 4 bytes. The receiver must keep an unfinished frame between reads and go on to the
  // second frame after finishing the first.
  peer.send_split(conn, frames, {3, 9, frames.size() - 4});
  ASSERT_TRUE(pump_until([&] { return master.RecentNotices().size() == 2; }));
  EXPECT_EQ(master.RecentNotices()[0].sText, "Guild/Chief");
  EXPECT_EQ(master.RecentNotices()[1].sText, "Walker");

  // The roles are turned round: the real link is now the slave and the script plays the master. It
  // is handed pump() so that its own waits also drive the slave, and connection 0 is the first one
  // it accepted.
  peers::ScriptedWorldServer fake_master([this] { pump(); });
  ASSERT_TRUE(fake_master.listen());
  Config.nMsgSrvPort = fake_master.port();
  MsgClientLink& slave = add_slave();
  skip(20001);
  ASSERT_TRUE(fake_master.wait_accepted(1));
  ASSERT_TRUE(pump_until([&] { return slave.Connected(); }));
  fake_master.send_split(0, frames, {1, frames.size() / 2, frames.size() - 1});
  ASSERT_TRUE(pump_until([&] { return slave.RecentNotices().size() == 2; }));
  EXPECT_EQ(slave.RecentNotices()[0].nIdent, 205);
  EXPECT_EQ(slave.RecentNotices()[0].nServerIndex, 3);
  EXPECT_EQ(slave.RecentNotices()[1].sText, "Walker");
}

TEST_F(InterServerTest, AnEleventhPeerIsClosedWithALogLine) {
  start_master();
  auto peers = scripted();
  for (int i = 0; i < MsgServerLink::kPeerSlots; ++i) ASSERT_GE(peers.connect(Config.nMsgSrvPort), 0);
  ASSERT_TRUE(pump_until([&] { return master.PeerCount() == MsgServerLink::kPeerSlots; }));
  ClearLogQueues();
  const int eleventh = peers.connect(Config.nMsgSrvPort);
  // The connect itself succeeds even with all slots taken, since the system completes it before
  // the master decides. The refusal is therefore seen as a close afterwards, not as a failed
  // connect.
  ASSERT_GE(eleventh, 0);
  EXPECT_TRUE(peers.closed_by_world(eleventh, 2000));
  EXPECT_TRUE(main_log_has("closed: all 10 peer slots are in use"));
  EXPECT_EQ(master.PeerCount(), MsgServerLink::kPeerSlots);

  // A slot freed by a peer that left is taken by the next one.
  peers.close(4);
  ASSERT_TRUE(pump_until([&] { return master.PeerCount() == MsgServerLink::kPeerSlots - 1; }));
  // Scripted connections count from 0 and the slots were filled in the same order, so closing
  // connection 4 empties slot 4. It is the only free slot, so the next peer must land there, and
  // its notice proves that the reused slot reads again.
  EXPECT_FALSE(master.Slots()[4].Socket);
  const int next = peers.connect(Config.nMsgSrvPort);
  ASSERT_TRUE(pump_until([&] { return master.PeerCount() == MsgServerLink::kPeerSlots; }));
  EXPECT_TRUE(master.Slots()[4].Socket);
  peers.send_notice(next, 202, 7, "via slot 4");
  ASSERT_TRUE(pump_until([&] { return !master.RecentNotices().empty(); }));
  EXPECT_EQ(master.RecentNotices().back().sText, "via slot 4");
}

TEST_F(InterServerTest, PeersComeOnlyFromTheAllowedAddressesOrTheServerTable) {
  start_master();
  auto peers = scripted();
  struct Case {
    const char* allow;
    const char* table_name;  // a name of the server table, or none
    bool accepted;
  };
  const Case cases[] = {
      {"127.0.0.1", nullptr, false},
      {"127.0.0.1, 127.0.0.2", nullptr, true},
      {"127.0.0.1", "127.0.0.2", true},
      {"127.0.0.1", "Orvel", false},
  };
  for (const Case& c : cases) {
    Config.sMsgSrvAllowAddr = c.allow;
    ServerTableList.clear();
    if (c.table_name) {
      TStringList line;
      line.AddObjectInt(c.table_name, 1);
      ServerTableList.push_back(line);
    }
    ClearLogQueues();
    const int conn = peers.connect(Config.nMsgSrvPort, "127.0.0.2");
    ASSERT_GE(conn, 0);
    if (c.accepted) {
      EXPECT_TRUE(pump_until([&] { return master.PeerCount() == 1; })) << c.allow;
      peers.close(conn);
      // The next row counts peers from zero, so the accepted one has to be gone first.
      ASSERT_TRUE(pump_until([&] { return master.PeerCount() == 0; }));
    } else {
      EXPECT_TRUE(peers.closed_by_world(conn, 2000)) << c.allow;
      EXPECT_EQ(master.PeerCount(), 0);
      EXPECT_TRUE(main_log_has("inter-server peer 127.0.0.2:"));
    }
  }
}

TEST_F(InterServerTest, ALostLinkIsTriedAgainAfter20SecondsAndNoticesMeanwhileAreLost) {
  start_master();
  MsgClientLink& slave = add_slave();
  skip(20001);
  ASSERT_TRUE(pump_until([&] { return slave.Connected() && master.PeerCount() == 1; }));
  const int64_t attempt = slave.dwConnectTick;
  // The config holds the port the master was given at first, so this restart opens the same one
  // and the slave can find it again without a new setting.
  master.StartMsgServer();  // drops every peer
  ASSERT_TRUE(master.IsOpen());
  ASSERT_TRUE(pump_until([&] { return !slave.Connected(); }));
  ClearLogQueues();
  slave.SendToMaster("201/" + EncodeString("1") + "/" + EncodeString("lost"));  // nobody hears it, nothing is said
  EXPECT_TRUE(TakeMainLog().empty());
  pump_until([] { return false; }, 20);
  EXPECT_FALSE(slave.Active());
  // Counts from the slave's last attempt, not from the loss: 19999 ms here and 1 ms in pump() make
  // 20000, at which nothing may start yet. The skip after it puts the next round beyond the limit.
  skip(19999 - (clock.tick_ms() - attempt));
  pump();
  EXPECT_FALSE(slave.Active());
  skip(1);
  ASSERT_TRUE(pump_until([&] { return slave.Connected() && master.PeerCount() == 1; }));
  // The notice sent while the link was down was not kept for later: after the reconnect the master
  // still has none.
  EXPECT_TRUE(master.RecentNotices().empty());
}

TEST_F(InterServerTest, AReloadOpensAClosedLinkAtOnceToTheMasterNowConfigured) {
  MsgClientLink& slave = add_slave();  // to port 0: no attempt is possible
  start_master();
  pump_until([] { return false; }, 20);
  EXPECT_FALSE(slave.Active());
  // Takes the port from the config as it stands now and does not wait for the 20 s: the wait that
  // follows covers at most 2000 ms, so the timed attempt could not have made this connection.
  slave.OpenIfClosed();
  ASSERT_TRUE(pump_until([&] { return slave.Connected() && master.PeerCount() == 1; }));
  EXPECT_EQ(slave.Port(), master.LocalPort());
  slave.OpenIfClosed();  // open already: nothing changes
  pump_until([] { return false; }, 20);
  EXPECT_EQ(master.PeerCount(), 1);
}

TEST_F(InterServerTest, ABadFrameIsLoggedAndTheStreamGoesOn) {
  start_master();
  auto peer = scripted();
  const int conn = peer.connect(Config.nMsgSrvPort);
  ASSERT_TRUE(pump_until([&] { return master.PeerCount() == 1; }));
  ClearLogQueues();
  // The bad text has both brackets, so the receiver can tell where it ends and finds the good
  // frame right behind it in the same bytes.
  peer.send_raw(conn, "(hello)" + peers::server_frame(203, 2, "Ann/hi"));
  ASSERT_TRUE(pump_until([&] { return master.RecentNotices().size() == 1; }));
  EXPECT_EQ(master.RecentNotices()[0].sText, "Ann/hi");
  EXPECT_TRUE(main_log_has("1 frame(s) dropped"));
}

TEST_F(InterServerTest, AMasterThatCannotListenSaysWhy) {
  LogShowExceptionMsg = true;
  peers::ScriptedWorldServer holder;
  ASSERT_TRUE(holder.listen());
  Config.nMsgSrvPort = holder.port();
  master.StartMsgServer();
  EXPECT_FALSE(master.IsOpen());
  const auto lines = TakeMainLog();
  ASSERT_GE(lines.size(), 2u);
  // The exception line, switched on by LogShowExceptionMsg, comes directly before the line with
  // the reason, hence the look at the last two lines.
  EXPECT_NE(lines[lines.size() - 2].find("[Exception] TFrmSrvMsg::StartMsgServer"), std::string::npos);
  EXPECT_NE(lines.back().find("Address already in use"), std::string::npos);
  LogShowExceptionMsg = false;
}

}  // namespace

TEST_F(InterServerTest, APeerThatStopsReadingIsClosedOnceTooMuchWaitsForItAndTheOthersStay) {
  start_master();
  auto peers = scripted();
  const int stuck = peers.connect(Config.nMsgSrvPort);
  ASSERT_GE(stuck, 0);
  MsgClientLink& slave = add_slave();
  skip(20001);
  ASSERT_TRUE(pump_until([&] { return slave.Connected() && master.PeerCount() == 2; }));
  ClearLogQueues();
  // The scripted peer reads nothing while the test pumps only the world's loop.
  const std::string notice(60000, 'x');
  // Up to 2000 notices of 60000 bytes, 120 MB in all, are enough to fill the system's socket
  // buffers before the master's own backlog grows. The loop stops as soon as a peer is dropped.
  // The slave takes its data in every pump(), so nothing piles up for it.
  for (int i = 0; i < 2000 && master.PeerCount() == 2; ++i) {
    master.SendToAll(notice);
    pump();
  }
  EXPECT_EQ(master.PeerCount(), 1);
  EXPECT_TRUE(peers.closed_by_world(stuck, 5000));
  EXPECT_TRUE(main_log_has("bytes sent to it are still unread"));
  EXPECT_TRUE(slave.Connected());
}

TEST_F(InterServerTest, APeerThatSendsNoFrameWithin20SecondsIsClosedAndASlaveSaysWhoItIsAtOnce) {
  start_master();
  auto silent = scripted();
  const int quiet = silent.connect(Config.nMsgSrvPort);
  const int broken = silent.connect(Config.nMsgSrvPort);
  ASSERT_GE(broken, 0);
  silent.send_raw(broken, "(a frame that never ends");
  MsgClientLink& slave = add_slave();
  skip(20001);
  ASSERT_TRUE(pump_until([&] { return slave.Connected() && master.PeerCount() == 3; }));
  // The slave's first frame names it; it is no cluster notice.
  ASSERT_TRUE(pump_until([&] { return master.Slots()[2].boSpoken; }));
  EXPECT_TRUE(master.RecentNotices().empty());
  ClearLogQueues();
  // 21000 ms in steps of 100 take both scripted peers past their 20 s. The second one did send
  // bytes, but without a closing bracket they are no frame and do not count.
  loop.advance(clock, 21000, 100);
  EXPECT_TRUE(silent.closed_by_world(quiet, 2000));
  EXPECT_TRUE(silent.closed_by_world(broken, 2000));
  EXPECT_TRUE(main_log_has(" closed: no frame within 20 s"));
  // Ten more minutes without a notice leave the slave connected: the limit is for the first frame,
  // and a peer that has spoken may stay silent.
  loop.advance(clock, 600000, 1000);
  EXPECT_TRUE(slave.Connected());
  EXPECT_EQ(master.PeerCount(), 1);
}
