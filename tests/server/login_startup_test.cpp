// The login link as the server runs it: made by start-up, opened by the engine start, retried
// while no login server runs, its grants admitting the sessions of the gates.
#include "frm_main_fixture.h"
#include "gate/run_socket.h"
#include "links/login_link.h"
#include "links/server_links.h"
#include "peers/scripted_gate.h"
#include "peers/scripted_login_server.h"

namespace {

struct QueuedLoads : TFrontEngine {
  void Resume() override {}
  int SaveListCount() override { return 0; }
  void CancelLoad(int32_t, int32_t, int32_t) override {}
  void QueueLoad(std::string_view, std::string_view sCharName, std::string_view, int32_t, int32_t, int32_t, int32_t,
                 int32_t, int32_t, int32_t, uint8_t) override {
    loads.emplace_back(sCharName);
  }
  std::vector<std::string> loads;
};

class LoginStartupTest : public FrmMainTest {
protected:
  peers::ScriptedLoginServer login_server{[this] { loop.advance(clock, 1); }};
};

TEST_F(LoginStartupTest, TheStartConnectsToTheConfiguredLoginServerAndItsGrantsAdmitSessions) {
  // The close frees the database thread with the other singletons.
  auto* front = new QueuedLoads;
  FrontEngine = front;
  ASSERT_TRUE(login_server.listen());
  ConfigIni.WriteInteger("Server", "IDSPort", login_server.port());
  start();
  ASSERT_NE(dynamic_cast<LoginLink*>(FrmIDSoc), nullptr);
  EXPECT_GE(view_line("登录服务器连接初始化完成..."_gbk), 0);
  ASSERT_TRUE(login_server.wait_connected());
  ASSERT_TRUE(pump_until([&] { return view_has_suffix("登录服务器(127.0.0.1:"_gbk + std::to_string(login_server.port()) +
                                                      ")连接成功..."_gbk); }));

  login_server.grant("acc", 12345);
  peers::ScriptedGate gate([this] { loop.advance(clock, 1); });
  ASSERT_TRUE(gate.connect(form->GateSocket().LocalPort()));
  gate.certify(gate.open_session(7, 3), "acc", "Hero", 12345);
  ASSERT_TRUE(gate.wait_until([&] { return !front->loads.empty(); }));
  EXPECT_EQ(front->loads[0], "Hero");

  form->FormCloseQuery();
  loop.advance(clock, 500, 10);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(FrmIDSoc, nullptr);
}

TEST_F(LoginStartupTest, WhileNoLoginServerRunsTheLinkTriesAgainEveryThirtySeconds) {
  ASSERT_TRUE(login_server.listen());
  const int port = login_server.port();
  login_server.stop();
  ConfigIni.WriteInteger("Server", "IDSPort", port);
  start();
  ASSERT_TRUE(ServerStarted);
  ASSERT_TRUE(login_server.listen(port));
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
  form->ReloadConfig();
  EXPECT_TRUE(login_server.wait_connected());
  // Reloading while it stands changes nothing.
  ASSERT_TRUE(login_server.wait_until([&] { return static_cast<LoginLink*>(FrmIDSoc)->Connected(); }));
  form->ReloadConfig();
  login_server.run_for(50);
  EXPECT_EQ(login_server.connections(), 1);
}

}  // namespace
