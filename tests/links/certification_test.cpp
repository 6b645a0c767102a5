// A client's first text through a scripted gate, checked against the login server's grants:
// the load it leads to, the sessions refused and kicked, the player kept online that takes the
// new connection, and the login server taking grants back.
#include "links/login_frames.h"
#include "login_fixture.h"
#include "shared/codec.h"

namespace {

using CertificationTest = LoginTest;

// Follows one grant from the login server to the load request. The grant names account, session
// number, pay mode and pay value; the gate adds socket 7, its own session index 3 and the client's
// address; the text adds character, version and flag. The load has to carry all of them.
TEST_F(CertificationTest, AGrantedSessionLeadsToALoadRequestWithEveryField) {
  open_link();
  grant("acc", 12345, 1, 77);
  peers::ScriptedGate& g = connect_gate();
  const auto s = g.open_session(7, 3, "192.168.1.20");
  g.send_text(s, peers::certification_text("acc", "Hero", 12345, 20080102, true));
  // The request appears only after the gate's text has been received and handled, so the test
  // waits for it instead of looking at once.
  ASSERT_TRUE(g.wait_until([&] { return !loads().empty(); }));
  const TLoadDBInfo load = loads()[0];
  EXPECT_EQ(load.sAccount.str(), "acc");
  EXPECT_EQ(load.sCharName.str(), "Hero");
  EXPECT_EQ(load.sAddress.str(), "192.168.1.20");
  EXPECT_EQ(load.nSessionNo, 12345);
  EXPECT_EQ(load.nClientVersion, 20080102);
  EXPECT_EQ(load.nPayMode, 2);  // pay mode 1 admits with pay result 2
  EXPECT_EQ(load.nPayValue, 77);
  EXPECT_EQ(load.nSocket, 7);
  EXPECT_EQ(load.nGateSessionIdx, 3);
  EXPECT_EQ(load.nGateIdx, 0);
  EXPECT_EQ(load.btCertFlag, 1);

  TGateUserInfo* session = session_of(7);
  ASSERT_NE(session, nullptr);
  EXPECT_TRUE(session->boCertified);
  // The session is certified before its character has arrived. This mark shows that the answer to
  // the load is still awaited.
  EXPECT_TRUE(session->PendingLoad);
  EXPECT_EQ(session->sAccount, "acc");
  EXPECT_EQ(session->sChrName, "Hero");
  EXPECT_EQ(session->nSessionNo, 12345);
  EXPECT_EQ(session->nClientVersion, 20080102);
  ASSERT_NE(session->LoginSession, nullptr);
  EXPECT_EQ(session->LoginSession->nSessionNo, 12345);

  // A second text on the certified session is not a certification.
  g.send_text(s, peers::certification_text("acc", "Other", 12345));
  g.run_for(20);
  EXPECT_EQ(loads().size(), 1u);
  // 528 is the message a kicked session receives. It must stay away: the second text is not
  // refused as a bad certification either.
  EXPECT_FALSE(g.wait_message(7, 528, 20));
  // Certified, the session no longer times out.
  clock.advance(20001);
  g.run_for(20);
  EXPECT_NE(session_of(7), nullptr);
}

// Each case breaks one rule and keeps the others. The accounts with a name too long or an address
// too far have valid grants of their own, so that the rule under test is what refuses them, not a
// missing grant.
TEST_F(CertificationTest, RefusedSessionsAreKickedAndClosed) {
  open_link();
  grant("acc", 12345);
  grant("pay3", 3333, 3);
  grant("far", 4444, 0, 0, "10.9.9.9");
  grant("long", 5555);
  grant("elevenchars", 6666);
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      // Cut to the record's 14 bytes it would load another character.
      {"a character name longer than its field", peers::certification_text("long", std::string(1500, 'N'), 5555)},
      // The record keeps 10 bytes of the account: after the first save no login would match it.
      {"an account longer than the record holds", peers::certification_text("elevenchars", "Hero", 6666)},
      {"session number 1", peers::certification_text("acc", "Hero", 1)},
      {"no such grant", peers::certification_text("acc", "Hero", 54321)},
      {"the number of another account", peers::certification_text("bob", "Hero", 12345)},
      {"pay mode 3", peers::certification_text("pay3", "Hero", 3333)},
      {"another client address", peers::certification_text("far", "Hero", 4444)},
      {"garbage with a mark", "#1?\?!"},
  };
  peers::ScriptedGate& g = connect_gate();
  int32_t socket = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case gets its own socket and a gate session 100 above it, such as 11 and 111. A kick
    // sent to the wrong session would show in gate_session.
    ++socket;
    const auto s = g.open_session(socket, static_cast<uint16_t>(socket + 100), "192.168.1.20");
    g.send_text(s, c.text);
    const auto kick = g.wait_message(socket, 528);
    ASSERT_TRUE(kick);
    EXPECT_EQ(kick->gate_session, socket + 100);
    // The server has dropped its own record by the time the gate reads the kick. It does not wait
    // for the gate to report a close.
    EXPECT_EQ(session_of(socket), nullptr);
  }
  // All the refusals are also taken off the gate's user count, so a refused session leaves no
  // place occupied.
  EXPECT_EQ(slot().nUserCount, 0);
  EXPECT_TRUE(loads().empty());
  // A text without "!" is no certification at all: the session stays and waits.
  const auto s = g.open_session(50, 150);
  g.send_text(s, "hello");
  // The text may still be incomplete, so no kick follows within the wait and the session is kept.
  EXPECT_FALSE(g.wait_message(50, 528, 30));
  EXPECT_NE(session_of(50), nullptr);
}

TEST_F(CertificationTest, EachRefusalIsLoggedWithItsReasonAndNotTheClientsText) {
  open_link();
  grant("acc", 12345);
  peers::ScriptedGate& g = connect_gate();
  // The expected lines name socket, gate, address and reason. For a name too long they give its
  // length, 15 bytes against 14, and not the name.
  const struct {
    int32_t socket;
    std::string text;
    std::string line;
  } cases[] = {
      {11, "#1?\?!", "session of socket 11 on gate 0 from 192.168.1.20 refused: its first text is no certification"},
      {12, peers::certification_text("acc", std::string(15, 'N'), 12345),
       "session of socket 12 on gate 0 from 192.168.1.20 refused: an account of 3 bytes (at most 10) or a character "
       "name of 15 bytes (at most 14)"},
      {13, peers::certification_text("acc", "Hero", 54321),
       "session of socket 13 on gate 0 from 192.168.1.20 refused: no session of the login server matches it"},
  };
  for (const auto& c : cases) {
    g.send_text(g.open_session(c.socket, 3), c.text);
    ASSERT_TRUE(g.wait_message(c.socket, 528));
    EXPECT_TRUE(log_has(c.line)) << c.line;
  }
  // The name of fifteen N is the only client text long enough to recognise. It must appear in no
  // line at all, not just be absent from the expected one.
  for (const std::string& l : log_lines) EXPECT_EQ(l.find("NNNNNNNNNNNNNNN"), std::string::npos) << l;
}

TEST_F(CertificationTest, AGrantPresentedFromAnotherAddressIsLoggedWithBothAddressesAndTheSetting) {
  // The setting for admission failures is off, and the line about the two addresses has to be
  // logged all the same.
  ASSERT_FALSE(Config.boViewAdmissionFailure);  // as the server starts
  open_link();
  grant("far", 4444, 0, 0, "10.9.9.9");
  peers::ScriptedGate& g = connect_gate();
  g.certify(g.open_session(7, 3, "192.168.1.20"), "far", "Hero", 4444);
  ASSERT_TRUE(g.wait_message(7, 528));
  EXPECT_TRUE(log_has("session of account far granted to 10.9.9.9 presented from 192.168.1.20: refused by "
                      "CheckLoginAddr"));
  EXPECT_TRUE(loads().empty());
}

TEST_F(CertificationTest, WithoutTheAddressCheckAnotherClientAddressIsAdmitted) {
  Config.boCheckLoginAddr = false;
  open_link();
  grant("nat", 4444, 0, 0, "10.9.9.9");
  peers::ScriptedGate& g = connect_gate();
  // The grant names a different address from the one the client comes from, and with the check
  // switched off that no longer matters.
  g.certify(g.open_session(7, 3, "192.168.1.20"), "nat", "Hero", 4444);
  ASSERT_TRUE(g.wait_until([&] { return !loads().empty(); }));
  // The load carries the address the client really came from, not the one in the grant.
  EXPECT_EQ(loads()[0].sAddress.str(), "192.168.1.20");
}

TEST_F(CertificationTest, AGrantServesOneLiveSessionAtATime) {
  open_link();
  grant("acc", 12345);
  peers::ScriptedGate& g = connect_gate();
  const auto first = g.open_session(7, 3);
  g.certify(first, "acc", "Hero", 12345);
  // The first session has to be certified before the second presents the same grant; otherwise the
  // two could compete for it.
  ASSERT_TRUE(g.wait_until([&] { return loads().size() == 1; }));
  g.certify(g.open_session(8, 4), "acc", "Hero", 12345);
  EXPECT_TRUE(g.wait_message(8, 528));
  EXPECT_EQ(loads().size(), 1u);
  // Once the first session is gone the grant may be used again.
  g.send_close(first);
  // The grant is free again only when the server has let go of the first session, so the close has
  // to be handled before the third attempt.
  ASSERT_TRUE(g.wait_until([&] { return session_of(7) == nullptr; }));
  g.certify(g.open_session(9, 5), "acc", "Hero", 12345);
  ASSERT_TRUE(g.wait_until([&] { return loads().size() == 2; }));
  EXPECT_EQ(loads()[1].nSocket, 9);
}

TEST_F(CertificationTest, ARefusedAdmissionIsLoggedWithoutItsSessionNumber) {
  // The general line for a failed admission is written with this setting on. It shows account and
  // address, with *** in the place of the session number.
  Config.boViewAdmissionFailure = true;
  open_link();
  peers::ScriptedGate& g = connect_gate();
  g.certify(g.open_session(7, 3), "acc", "Hero", 987654);
  ASSERT_TRUE(g.wait_message(7, 528));
  EXPECT_TRUE(log_has("[非法登录] 全局会话验证失败(acc/192.168.1.20/***)"_gbk));
  // The session number works like a password for the admission, so it is looked for in every line
  // logged and not only in the expected one.
  for (const std::string& l : log_lines) EXPECT_EQ(l.find("987654"), std::string::npos) << l;
}

// The kept player is reused instead of loading the character again, so no load may be requested.
// The fields of the connection, the session number and the pay result all have to move to the new
// session.
TEST_F(CertificationTest, AKeptPlayerOfTheSameCharacterTakesTheNewConnection) {
  open_link();
  TPlayObject& kept = world.keep("acc", "Hero");
  // Listening starts before the certification, as the take-over reports the player during it.
  listen_to_creates();
  grant("acc", 12345, 2, 60);
  peers::ScriptedGate& g = connect_gate();
  // The client writes "hero" while the kept player is "Hero": the character is matched without
  // regard to case.
  g.certify(g.open_session(7, 3, "192.168.1.20"), "acc", "hero", 12345);
  ASSERT_TRUE(g.wait_until([&] { return !created().empty(); }));
  EXPECT_TRUE(loads().empty());
  // The plug-ins hear of it as of a player made for a connection.
  EXPECT_EQ(created(), std::vector<TPlayObject*>{&kept});
  EXPECT_EQ(kept.nSocket, 7);
  EXPECT_EQ(kept.wGateSessionIdx, 3);
  EXPECT_EQ(kept.nGateIdx, 0);
  EXPECT_EQ(kept.sIPAddr.str(), "192.168.1.20");
  EXPECT_EQ(kept.nSelectID, 12345);
  // Pay mode 2 of the grant becomes 3 here, one higher, just as mode 1 gave 2 in the load request.
  EXPECT_EQ(kept.nPayMode, 3);
  EXPECT_EQ(kept.nPayType, 60);
  // Back with a client: no longer leaving, no longer kept.
  EXPECT_EQ(kept.boSoftClose, 0);
  EXPECT_EQ(kept.boForceClose, 0);
  EXPECT_EQ(kept.boSessionClosedSent, 0);
  EXPECT_EQ(kept.boOffLineMode, 0);
  TGateUserInfo* session = session_of(7);
  ASSERT_NE(session, nullptr);
  // The session refers to the player by its identity and has no load pending, since there is
  // nothing to wait for.
  EXPECT_EQ(session->PlayerId, kept.Ident());
  EXPECT_TRUE(session->boCertified);
  EXPECT_FALSE(session->PendingLoad);
  // The session keeps the name as the client wrote it, whereas the message to the cluster below
  // uses the player's own spelling.
  EXPECT_EQ(session->sChrName, "hero");
  // The cluster hears that the character is here.
  ASSERT_EQ(srv_msg.sent.size(), 1u);
  EXPECT_EQ(srv_msg.sent[0], "201/" + EncodeStringLocked("0") + "/" + EncodeStringLocked("Hero"));
}

TEST_F(CertificationTest, AKeptPlayerAlreadyLeavingIsNotTakenOverAndTheCharacterLoads) {
  open_link();
  TPlayObject& kept = world.keep("acc", "Hero");
  // The player is already on its way out of the world. Attaching a client to it would lose the
  // connection with it, so the character is loaded instead.
  kept.boGhost = 1;
  listen_to_creates();
  grant("acc", 12345);
  peers::ScriptedGate& g = connect_gate();
  g.certify(g.open_session(7, 3), "acc", "Hero", 12345);
  ASSERT_TRUE(g.wait_until([&] { return !loads().empty(); }));
  EXPECT_TRUE(created().empty());
  // The leaving is not undone by the new login.
  EXPECT_EQ(kept.boGhost, 1);
  EXPECT_EQ(loads()[0].sCharName.str(), "Hero");
}

TEST_F(CertificationTest, AKeptPlayerOfAnotherCharacterLeavesAndTheNewOneLoads) {
  open_link();
  // Same account, different character: the kept player cannot serve this login.
  TPlayObject& kept = world.keep("acc", "Old");
  listen_to_creates();
  grant("acc", 12345);
  peers::ScriptedGate& g = connect_gate();
  g.certify(g.open_session(7, 3), "acc", "New", 12345);
  ASSERT_TRUE(g.wait_until([&] { return !loads().empty(); }));
  EXPECT_EQ(loads()[0].sCharName.str(), "New");
  // Losing the offline mode is what lets the old character leave; it is not attached to the new
  // connection and no creation is reported for it.
  EXPECT_EQ(kept.boOffLineMode, 0);
  EXPECT_EQ(kept.boAutoExp, 0);
  EXPECT_TRUE(created().empty());
  // The cluster is told of an arrival at a take-over. Here the new character is only being loaded,
  // so nothing has been sent yet.
  EXPECT_TRUE(srv_msg.sent.empty());
}

TEST_F(CertificationTest, TheLoginServersCancelKicksTheSessionOfTheGrant) {
  open_link();
  grant("acc", 12345);
  grant("bob", 22222);
  peers::ScriptedGate& g = connect_gate();
  g.certify(g.open_session(7, 3), "acc", "Hero", 12345);
  g.certify(g.open_session(8, 4), "bob", "Other", 22222);
  // Both sessions are established before the cancel, so that Bob's shows that only the matching
  // one is closed.
  ASSERT_TRUE(g.wait_until([&] { return loads().size() == 2; }));
  login_server.cancel("acc", 12345);
  const auto kick = g.wait_message(7, 528);
  ASSERT_TRUE(kick);
  EXPECT_EQ(kick->gate_session, 3);
  EXPECT_EQ(session_of(7), nullptr);
  // The grant goes together with the session, so the same number cannot be presented again.
  ASSERT_EQ(ids->Sessions().size(), 1u);
  EXPECT_EQ(ids->Sessions()[0].sAccount.str(), "bob");
  EXPECT_NE(session_of(8), nullptr);
  // A cancel of a number nobody was granted changes nothing.
  login_server.cancel("bob", 99);
  // The account is right but the number is not: the cancel goes by the number, and neither the
  // session nor the grant of Bob is touched.
  EXPECT_FALSE(g.wait_message(8, 528, 30));
  EXPECT_EQ(ids->Sessions().size(), 1u);
}

TEST_F(CertificationTest, TheAccountCancelActsOnlyOutsideTestServerMode) {
  open_link();
  peers::ScriptedGate& g = connect_gate();
  int32_t socket = 6;
  // Test server mode comes first because nothing is closed in it. The round has to clean up by a
  // plain cancel, which works in either mode.
  for (bool test_server : {true, false}) {
    SCOPED_TRACE(test_server);
    Config.boTestServer = test_server;
    // Each round uses a new socket, 7 and then 8, so that a late message for the first cannot pass
    // for one of the second.
    ++socket;
    grant("acc", 12345);
    g.certify(g.open_session(socket, 3), "acc", "Hero", 12345);
    ASSERT_TRUE(g.wait_until([&] { return session_of(socket) && session_of(socket)->boCertified; }));
    login_server.cancel_account("acc", 12345);
    if (test_server) {
      // Nothing is expected to happen, so there is no event to wait for. The link is run for a
      // while to give the cancel time to arrive.
      login_server.run_for(30);
      EXPECT_TRUE(world.expired.empty());
      EXPECT_EQ(ids->Sessions().size(), 1u);
      EXPECT_NE(session_of(socket), nullptr);
      // The next round starts from a cancelled grant and a closed session.
      login_server.cancel("acc", 12345);
      ASSERT_TRUE(g.wait_message(socket, 528));
    } else {
      ASSERT_TRUE(g.wait_message(socket, 528));
      // Outside that mode the world is told that the account has expired, besides the kick and the
      // removal of the grant.
      EXPECT_EQ(world.expired, std::vector<std::string>{"acc"});
      EXPECT_TRUE(ids->Sessions().empty());
      EXPECT_EQ(session_of(socket), nullptr);
    }
  }
}

}  // namespace
