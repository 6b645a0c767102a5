// The login link as the server runs it: made by start-up, opened by the engine start, retried
// while no login server runs, its grants admitting the sessions of the gates.
#include "frm_main_fixture.h"
#include "gate/run_socket.h"
#include "links/login_link.h"
#include "links/server_links.h"
#include "peers/scripted_db_server.h"
#include "peers/scripted_gate.h"
#include "peers/scripted_login_server.h"

namespace {

// Runs the started server against a scripted login server over real sockets, while the timers
// follow a simulated clock. Whenever the scripted server pumps, its callback advances the main
// loop by 1 ms, so both sides make progress in one thread. The tests obtain a port from listen(),
// write it to ConfigIni and only then call start(). They cover a login that reaches the database
// server, the timed retry, and the reconnect that a configuration reload triggers.
class LoginStartupTest : public FrmMainTest {
protected:
  peers::ScriptedLoginServer login_server{[this] { loop.advance(clock, 1); }};
};

TEST_F(LoginStartupTest, TheStartConnectsToTheConfiguredLoginServerAndItsGrantsAdmitSessions) {
  peers::ScriptedDBServer db;
  // Both scripted servers must be listening before start(), since their ports are known only then
  // and have to be in the configuration by that time.
  ASSERT_TRUE(db.start());
  db.put_character("acc", "Hero");
  ConfigIni.WriteInteger("Server", "DBPort", db.port());
  ASSERT_TRUE(login_server.listen());
  ConfigIni.WriteInteger("Server", "IDSPort", login_server.port());
  start();
  ASSERT_NE(dynamic_cast<LoginLink*>(FrmIDSoc), nullptr);
  EXPECT_GE(view_line("登录服务器连接初始化完成..."_gbk), 0);
  ASSERT_TRUE(login_server.wait_connected());
  ASSERT_TRUE(pump_until([&] { return view_has_suffix("登录服务器(127.0.0.1:"_gbk + std::to_string(login_server.port()) +
                                                      ")连接成功..."_gbk); }));
  // The database socket connects on a 3-second timer, so the clock is moved that far. Without the
  // link no load request could arrive below.
  loop.advance(clock, 3000, 100);
  ASSERT_TRUE(pump_until([&] { return form->DBSocket().Connected(); }));

  // A granted session certified through a gate becomes a load request to the database server.
  login_server.grant("acc", 12345);
  // The grant travels over a socket. Waiting until the world holds it keeps the gate's
  // certification from overtaking it, and the certification has to name the same account and
  // session number.
  ASSERT_TRUE(login_server.wait_until([] { return world_holds_grant("acc", 12345); }));
  peers::ScriptedGate gate([this] { loop.advance(clock, 1); });
  ASSERT_TRUE(gate.connect(form->GateSocket().LocalPort()));
  gate.certify(gate.open_session(7, 3), "acc", "Hero", 12345);
  ASSERT_TRUE(gate.wait_until([&] { return db.request_count(1000) > 0; }, 5000));
  const auto load = db.requests_of(1000).at(0);
  EXPECT_EQ(load.account, "acc");
  EXPECT_EQ(load.name, "Hero");
  EXPECT_EQ(load.session, 12345);
  EXPECT_EQ(load.address, "192.168.1.20");

  // The close is only begun here and finishes over later loop passes. By the time closed is 1, the
  // link has been taken down and its pointer reset.
  form->FormCloseQuery();
  loop.advance(clock, 500, 10);
  ASSERT_TRUE(pump_until([&] { return closed == 1; }));
  EXPECT_EQ(FrmIDSoc, nullptr);
}

TEST_F(LoginStartupTest, WhileNoLoginServerRunsTheLinkTriesAgainEveryThirtySeconds) {
  // Listening and stopping at once yields a port number on which nothing listens, so the first
  // connect at start-up fails.
  ASSERT_TRUE(login_server.listen());
  const int port = login_server.port();
  login_server.stop();
  ConfigIni.WriteInteger("Server", "IDSPort", port);
  start();
  ASSERT_TRUE(ServerStarted);
  ASSERT_TRUE(login_server.listen(port));
  // The server is back, but these 50 ms are far short of the 30-second retry, so no connection may
  // come yet.
  login_server.run_for(50);
  EXPECT_EQ(login_server.connections(), 0);
  loop.advance(clock, 30000, 1000);
  EXPECT_TRUE(login_server.wait_connected());
}

TEST_F(LoginStartupTest, AConfigurationReloadOpensTheLinkWhenItIsDown) {
  ASSERT_TRUE(login_server.listen());
  const int port = login_server.port();
  login_server.stop();
  ConfigIni.WriteInteger("Server", "IDSPort", port);
  start();
  ASSERT_TRUE(login_server.listen(port));
  login_server.run_for(50);
  ASSERT_EQ(login_server.connections(), 0);
  // The retry timer is not due, as the zero count above shows, so the connection that follows
  // comes from the reload itself.
  form->ReloadConfig();
  EXPECT_TRUE(login_server.wait_connected());
  // Reloading while it stands changes nothing.
  ASSERT_TRUE(login_server.wait_until([&] { return static_cast<LoginLink*>(FrmIDSoc)->Connected(); }));
  // The wait above is needed because the peer can see the connection before the server's own side
  // reports Connected. A reload in between would not meet a standing link.
  form->ReloadConfig();
  login_server.run_for(50);
  EXPECT_EQ(login_server.connections(), 1);
}

}  // namespace
