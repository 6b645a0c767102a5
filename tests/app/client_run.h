#pragma once
// The built server as a process, with the scripted database and login servers it links to and a
// scripted gate on its gate port, so that a program test can bring a client into the world and
// watch what the server logs and how much memory it takes. The peers run in the test's process:
// the database server on its own thread, the gate and the login server polled by the test's waits
// (nothing to pump: the server runs by itself).
#include <csignal>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "peers/scripted_client.h"
#include "peers/scripted_db_server.h"
#include "peers/scripted_gate.h"
#include "peers/scripted_login_server.h"
#include "server_run.h"

class ClientRun : public ServerRun {
protected:
  // Generous: the machine may be shared by many builds.
  static constexpr int kWaitMs = 60000;

  ClientRun() {
    db_up = db.start();
    login_up = login.listen();
    TIniFile setup(".\\!Setup.txt");
    setup.WriteInteger("Server", "DBPort", db.port());
    setup.WriteInteger("Server", "IDSPort", login.port());
  }

  // Starts the server with the settings given (section Server) and waits until its gate port is
  // open and its database and login links stand.
  void start_server(const std::vector<std::pair<const char*, std::string>>& settings = {}) {
    ASSERT_TRUE(db_up && login_up);
    TIniFile setup(".\\!Setup.txt");
    for (const auto& [key, value] : settings) setup.WriteString("Server", key, value);
    // Memory that the server frees must show as free: a sanitizer would otherwise hold it back.
    server = std::make_unique<ServerProcess>(world.path(), std::vector<std::string>{},
                                             std::vector<std::string>{"ASAN_OPTIONS=quarantine_size_mb=0"});
    ASSERT_TRUE(server->wait_output(")已打开...", kWaitMs)) << server->output();
    gate_port = gate_port_in(server->output());
    ASSERT_GT(gate_port, 0);
    ASSERT_TRUE(login.wait_connected(kWaitMs)) << server->output();
    ASSERT_TRUE(server->wait_output("数据库服务器(127.0.0.1:" + std::to_string(db.port()) + ")连接成功...", kWaitMs))
        << server->output();
  }

  // A new character of the account enters the world through the gate (connected first when it
  // is not).
  void enter(peers::ScriptedClient& client) {
    if (!gate.is_connected()) {
      ASSERT_TRUE(gate.connect(gate_port, "127.0.0.1", kWaitMs));
    }
    client.new_character();
    ASSERT_TRUE(client.enter(12345, kWaitMs)) << server->output();
  }

  // What the run has logged so far, in bytes: its output and its main log file.
  size_t logged_bytes() const { return server->output().size() + main_log().size(); }

  // Lets the 2-second log flush run.
  static void flush_wait() { ::usleep(2500 * 1000); }

  void stop_server() {
    server->signal(SIGTERM);
    EXPECT_EQ(server->wait_exit(120000), 0) << server->output();
  }

  peers::ScriptedDBServer db;
  peers::ScriptedLoginServer login;
  peers::ScriptedGate gate;
  std::unique_ptr<ServerProcess> server;
  int gate_port = 0;
  bool db_up = false;
  bool login_up = false;
};
