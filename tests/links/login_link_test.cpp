// The login-server link: connecting and reconnecting, grants coming and going, the frames cut
// from the stream wherever it is split, and what the world tells the login server.
#include "links/login_frames.h"
#include "login_fixture.h"

namespace {

using LoginLinkTest = LoginTest;

// Drives the real LoginLink against a scripted login server, from the connect to the frames in
// both directions. Arriving grants go into Sessions(), where they stay until a cancel, the loss or
// closing of the link, or the end of their unused life; GetAdmission() looks a client up there.
// Waits on the scripted server run pump(), which ends in DecodeSocStr(), while clock time passes
// only where a test advances it. Log lines are compared as GBK bytes, so this helper builds its
// text in that encoding.
std::string server_line(int port, const char* what) {
  return "登录服务器(127.0.0.1:"_gbk + std::to_string(port) + ")" + to_gbk(what);
}

TEST_F(LoginLinkTest, TheLinkConnectsAndRetriesEveryThirtySecondsWhileNoLoginServerRuns) {
  const int port = login_server.port();
  login_server.stop();
  ids->Open();
  ASSERT_TRUE(pump_until([&] { return log_has(": Connection refused; retried every 30 s"); }));
  EXPECT_FALSE(ids->Connected());
  ASSERT_TRUE(login_server.listen(port));
  // 29 s bring no new attempt, and the one second after them completes the 30 s and connects. The
  // server is already listening by then, so the missing connection is due to the timer and not to
  // a refusal.
  loop.advance(clock, 29000, 1000);
  login_server.run_for(50);
  EXPECT_EQ(login_server.connections(), 0);
  loop.advance(clock, 1000, 1000);
  ASSERT_TRUE(login_server.wait_until([&] { return ids->Connected(); }));
  EXPECT_EQ(login_server.connections(), 1);
  EXPECT_TRUE(log_has(server_line(port, "连接成功...")));
  // The reason the attempts failed was said once, not once an attempt.
  int reasons = 0;
  for (const std::string& l : log_lines) reasons += l.find("login server 127.0.0.1:") != std::string::npos;
  EXPECT_EQ(reasons, 1);
}

TEST_F(LoginLinkTest, AMissingSetupFileIsALogLineAndTheBuiltInAddressStays) {
  ::unlink(dir.file("!Setup.txt").c_str());
  // The address is read while the link is built, so the file has to be gone before this line. The
  // fixture's own link was built earlier and keeps its port.
  LoginLink other(loop);
  EXPECT_EQ(other.Address(), "127.0.0.1");
  EXPECT_EQ(other.Port(), 5600);
  EXPECT_TRUE(log_has("配置文件.\\!Setup.txt未找到！！！"_gbk));
}

TEST_F(LoginLinkTest, AGrantWaitsInTheListUntilTheLoginServerCancelsIt) {
  open_link();
  grant("acc", 12345, 1, 77, "10.1.2.3");
  const auto sessions = ids->Sessions();
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0].sAccount.str(), "acc");
  EXPECT_EQ(sessions[0].nSessionNo, 12345);
  EXPECT_EQ(sessions[0].nPayMode, 1);
  EXPECT_EQ(sessions[0].nPayValue, 77);
  EXPECT_EQ(sessions[0].sClientAddr.str(), "10.1.2.3");
  EXPECT_EQ(sessions[0].dwStartTick, clock.tick_ms());
  EXPECT_TRUE(sessions[0].boActive);
  // Telling the login server that the player left does not drop the grant; its cancel does.
  ids->SendSessionClosed("acc", 12345);
  ASSERT_TRUE(login_server.wait_code(LS_SESSIONCLOSED));
  EXPECT_EQ(ids->Sessions().size(), 1u);
  login_server.cancel("acc", 12345);
  ASSERT_TRUE(login_server.wait_until([&] { return ids->Sessions().empty(); }));
}

TEST_F(LoginLinkTest, TheAdmissionGivesThePayResultOfThePayMode) {
  open_link();
  // Modes 0, 1 and 2 give results 1, 2 and 3; any other tried here gives 0. Even then the grant
  // itself is returned, so a result of 0 does not mean that no grant was found.
  const int32_t modes[] = {0, 1, 2, 3, -1};
  const int32_t results[] = {1, 2, 3, 0, 0};
  for (size_t i = 0; i < 5; ++i) grant("acc", 100 + static_cast<int32_t>(i), modes[i], 50 + static_cast<int32_t>(i));
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(modes[i]);
    // The start value -7 is no valid outcome, so the checks show that the call wrote both outputs.
    // A failed lookup writes result 0 as well.
    int32_t result = -7, value = -7;
    const auto info = ids->GetAdmission("acc", "192.168.1.20", 100 + static_cast<int32_t>(i), result, value);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(result, results[i]);
    EXPECT_EQ(value, 50 + static_cast<int32_t>(i));
  }
  // The account compares exactly.
  int32_t result = -7, value = -7;
  EXPECT_EQ(ids->GetAdmission("ACC", "192.168.1.20", 100, result, value), nullptr);
  EXPECT_EQ(result, 0);
}

TEST_F(LoginLinkTest, GrantsNoClientCouldUseAreRefused) {
  open_link();
  // The three bad grants have an empty account, the session number 1, and a number that is not
  // numeric.
  login_server.send_raw(peers::login_frame(1000, {"", "12345", "0", "0", "10.1.2.3"}) +
                        peers::login_frame(1000, {"acc", "1", "0", "0", "10.1.2.3"}) +
                        peers::login_frame(1000, {"acc", "x", "0", "0", "10.1.2.3"}) +
                        // A sound grant behind them: once it is held, the three were read.
                        peers::login_frame(1000, {"acc", "4242", "0", "0", "10.1.2.3"}));
  ASSERT_TRUE(login_server.wait_until([&] { return !ids->Sessions().empty(); }));
  ASSERT_EQ(ids->Sessions().size(), 1u);
  EXPECT_EQ(ids->Sessions()[0].nSessionNo, 4242);
  EXPECT_TRUE(log_has("login server: grant without an account or a usable session number ignored"));
}

TEST_F(LoginLinkTest, FramesAreHandledWhereverTheStreamIsSplit) {
  open_link();
  const std::string grant_frame = peers::login_frame(1000, {"acc", "777", "0", "0", "192.168.1.20"});
  // Tries each split inside the grant, and then the first bytes of the count frame behind it. The
  // largest cut leaves the count frame with only its first 5 bytes, so the count cannot be
  // complete at the split.
  for (size_t cut = 1; cut < grant_frame.size() + 6; ++cut) {
    SCOPED_TRACE(cut);
    // A different count each round, so the wait below cannot be satisfied by the value left from
    // the round before.
    const int32_t count = 1000 + static_cast<int32_t>(cut);
    const std::string bytes = grant_frame + peers::login_frame(1040, {std::to_string(count)}) +
                              peers::login_frame(1130, {"1", "2", "3", "4", "5"});
    // The same account and session number come again each round and add one entry each time, so
    // the list is compared with its size before the send.
    const size_t before = ids->Sessions().size();
    login_server.send_split(bytes, {cut});
    if (cut >= grant_frame.size()) {
      // The whole grant came first: it is in the list before the count has arrived.
      EXPECT_EQ(ids->Sessions().size(), before + 1);
      EXPECT_NE(TotalOnlineCount, count);
    }
    ASSERT_TRUE(login_server.wait_until([&] { return TotalOnlineCount == count; }));
    EXPECT_EQ(ids->Sessions().size(), before + 1);
  }
}

TEST_F(LoginLinkTest, AFrameSplitOverThreeReadsIsHandledOnce) {
  open_link();
  const std::string bytes = peers::login_frame(1000, {"acc", "4242", "2", "9", "192.168.1.20"});
  // The pieces are (100, then 0/acc/4242/, then the rest: the first cut falls inside the code and
  // the second between two fields. The later run_for() leaves time for a wrongly repeated grant to
  // show.
  login_server.send_split(bytes, {4, 15});
  ASSERT_TRUE(login_server.wait_until([&] { return !ids->Sessions().empty(); }));
  login_server.run_for(20);
  ASSERT_EQ(ids->Sessions().size(), 1u);
  EXPECT_EQ(ids->Sessions()[0].nSessionNo, 4242);
  EXPECT_EQ(ids->Sessions()[0].nPayMode, 2);
}

TEST_F(LoginLinkTest, TextThatNeverEndsItsFrameIsDroppedAndTheLinkGoesOn) {
  open_link();
  // An opening bracket without its end would otherwise make the buffer grow without bound. The
  // grant sent next shows that the leftover does not swallow the following frame.
  login_server.send_raw("(1000/" + std::string(kLoginRecvLimit + 10, 'x'));
  ASSERT_TRUE(login_server.wait_until([&] { return log_has(" bytes without the end of a frame dropped"); }));
  grant("acc", 31337);
  EXPECT_EQ(ids->Sessions().size(), 1u);
}

TEST_F(LoginLinkTest, ADisconnectForgetsEveryGrant) {
  open_link();
  grant("acc", 1111);
  grant("bob", 2222);
  login_server.drop_world();
  ASSERT_TRUE(pump_until([&] { return !ids->Connected(); }));
  EXPECT_TRUE(ids->Sessions().empty());
  EXPECT_TRUE(log_has(server_line(login_server.port(), "断开连接...")));
  // A client granted before must be granted again.
  peers::ScriptedGate& g = connect_gate();
  const auto s = g.open_session(7, 3);
  // Session 1111 was valid before the loss. The client now gets message 528, and no load from the
  // database is asked for.
  g.certify(s, "acc", "Hero", 1111);
  EXPECT_TRUE(g.wait_message(7, 528));
  EXPECT_TRUE(loads().empty());
}

TEST_F(LoginLinkTest, ClosingOrReopeningTheLinkForgetsItsGrants) {
  // Reopening comes first and closing last on purpose: the check after the loop needs a link that
  // was closed and not opened again.
  for (bool reopen : {true, false}) {
    SCOPED_TRACE(reopen);
    open_link();
    grant("acc", 1111);
    // The second round must find its own disconnect line, not the one left by the first.
    log_lines.clear();
    if (reopen) {
      ids->Open();
    } else {
      ids->Close();
    }
    EXPECT_TRUE(ids->Sessions().empty());
    EXPECT_FALSE(ids->Connected());
    EXPECT_TRUE(log_has(server_line(login_server.port(), "断开连接...")));
  }
  // Closed, the link does not come back by itself.
  loop.advance(clock, kLoginReconnectInterval, 1000);
  login_server.run_for(20);
  EXPECT_FALSE(ids->Connected());
}

TEST_F(LoginLinkTest, FramesToADisconnectedLoginServerAreDropped) {
  open_link();
  login_server.drop_world();
  ASSERT_TRUE(pump_until([&] { return !ids->Connected(); }));
  // Neither frame may be kept for the next connection. If this one were, it would reach the server
  // ahead of acc/6, and a kept user count would turn up in the final take_frames().
  ids->SendSessionClosed("gone", 5);
  ids->SendUserCount(3);
  // The timer finds the login server again.
  loop.advance(clock, kLoginReconnectInterval, 1000);
  ASSERT_TRUE(login_server.wait_until([&] { return ids->Connected(); }));
  ids->SendSessionClosed("acc", 6);
  const auto f = login_server.wait_code(LS_SESSIONCLOSED);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->text, "(1020/acc/6)");
  login_server.run_for(20);
  EXPECT_TRUE(login_server.take_frames().empty());
}

TEST_F(LoginLinkTest, WhatTheWorldTellsTheLoginServer) {
  open_link();
  Config.sServerName = "North";
  ServerIndex = 3;
  ids->SendSessionClosed("acc", 12345);
  ids->SendPlayTime("acc", 42);
  ids->SendUserCount(7);
  // Set back before the frames are read. The third one still carries 3, so the index is put into
  // the frame when SendUserCount() is called.
  ServerIndex = 0;
  ASSERT_TRUE(login_server.wait_until([&] { return login_server.frames().size() == 3; }));
  const auto frames = login_server.take_frames();
  EXPECT_EQ(frames[0].text, "(1020/acc/12345)");
  EXPECT_EQ(frames[1].text, "(103/acc/42)");
  EXPECT_EQ(frames[2].text, "(1030/North/3/7)");
  EXPECT_EQ(frames[2].fields, (std::vector<std::string>{"North", "3", "7"}));
}

}  // namespace

TEST_F(LoginLinkTest, AGrantNoClientUsesIsDroppedAfterItsLifeAndManyDroppedAreLogged) {
  open_link();
  grant("acc", 12345);
  // Sent without waiting for each one, unlike the fixture's grant(); the next line waits for all
  // 150 and the first one together.
  for (int i = 0; i < 150; ++i) login_server.grant("idle" + std::to_string(i), 20000 + i);
  ASSERT_TRUE(login_server.wait_until([&] { return ids->Sessions().size() == 151; }));
  // A client certifies with one grant: that one stays, also after its session is gone.
  peers::ScriptedGate& g = connect_gate();
  const auto s = g.open_session(7, 3);
  g.certify(s, "acc", "Hero", 12345);
  // A pending load shows that the certification was accepted and the grant used, which is what
  // must protect it later.
  ASSERT_TRUE(g.wait_until([&] { return !loads().empty(); }));
  g.send_close(s);
  ASSERT_TRUE(g.wait_until([&] { return session_of(7) == nullptr; }));

  // 100 ms short of the life, all 151 grants are still there. The 20000 ms added next put the
  // unused ones 19900 ms past it, and the 150 are reported in a single line with their number.
  clock.advance(kUnusedGrantLifetime - 100);
  login_server.run_for(20);
  EXPECT_EQ(ids->Sessions().size(), 151u);
  clock.advance(20000);
  ASSERT_TRUE(login_server.wait_until([&] { return ids->Sessions().size() == 1; }));
  EXPECT_EQ(ids->Sessions()[0].sAccount.str(), "acc");
  EXPECT_TRUE(log_has(": 150 grants dropped: no client used them within 600 s"));
}
