// Floods from outside through the scripted gate: sessions opened far beyond GateUserLimit on one
// gate connection, and connections from an address outside GateAllowAddr. The log grows by
// kilobytes and says how much it held back, and the memory it takes stays small.
#include <csignal>
#include <filesystem>

#include "peers/scripted_gate.h"
#include "shared/logs.h"
#include "server_run.h"

namespace {

class FloodTest : public ServerRun {
protected:
  // Starts the server with the settings given and waits for its gate port.
  void start_server(const std::vector<std::pair<const char*, std::string>>& settings) {
    TIniFile setup(".\\!Setup.txt");
    for (const auto& [key, value] : settings) setup.WriteString("Server", key, value);
    // Memory that the server frees must show as free: a sanitizer would otherwise hold it back.
    server = std::make_unique<ServerProcess>(world.path(), std::vector<std::string>{},
                                             std::vector<std::string>{"ASAN_OPTIONS=quarantine_size_mb=0"});
    ASSERT_TRUE(server->wait_output(")已打开...")) << server->output();
    port = gate_port_in(server->output());
    ASSERT_GT(port, 0);
  }

  // What the run has logged so far, in bytes: its output and its main log file.
  size_t logged_bytes() const { return server->output().size() + main_log().size(); }

  // Lets the 2-second log flush run.
  static void flush_wait() { ::usleep(2500 * 1000); }

  void stop_server() {
    server->signal(SIGTERM);
    EXPECT_EQ(server->wait_exit(), 0) << server->output();
  }

  std::unique_ptr<ServerProcess> server;
  int port = 0;
};

TEST_F(FloodTest, SessionsOpenedBeyondTheLimitAreLoggedAFewASecondWithTheCountHeldBack) {
  start_server({{"GateUserLimit", "10"}});
  flush_wait();
  const size_t bytes_before = logged_bytes();
  const long memory_before = server->rss_kb();

  constexpr int kOpens = 200000;
  peers::ScriptedGate gate;
  gate.keep_data(false);
  ASSERT_TRUE(gate.connect(port));
  std::string batch;
  for (int i = 0; i < kOpens; ++i) {
    std::string body = "192.168.7.7";
    body.push_back('\0');
    batch += peers::make_frame(peers::kOpenSession, 1000 + i, static_cast<uint16_t>(i), 0, body);
    if (batch.size() > 8 * 1024 || i == kOpens - 1) {
      gate.send_raw(batch);
      batch.clear();
      gate.poll();
    }
  }
  // Ten sessions get their index, every other open is answered with a kick.
  ASSERT_TRUE(gate.wait_until([&] { return gate.frames_received() >= kOpens; }, 120000))
      << gate.frames_received() << " frames";
  flush_wait();

  const size_t grown = logged_bytes() - bytes_before;
  EXPECT_LT(grown, 64u * 1024) << grown << " bytes";
  EXPECT_GE(server->count("sessions are open (GateUserLimit)"), kLimitedLinesPerSecond);
  EXPECT_TRUE(server->wait_output("gate session refused (GateUserLimit): ", 5000)) << server->output();
  EXPECT_TRUE(server->wait_output(" more such lines held back", 5000)) << server->output();
  // What the flood leaves is the peak of the world's answers queued while they waited for the
  // gate's acknowledgements (about 125 bytes an open); lines piling up unwritten would double it.
  const long memory_after = server->rss_kb();
  EXPECT_LT(memory_after - memory_before, kOpens * 200L / 1024)
      << memory_before << " KB before, " << memory_after << " after";
  stop_server();
}

TEST_F(FloodTest, ConnectionsFromAnAddressNotAllowedAreLoggedAFewASecond) {
  start_server({{"GateAllowAddr", "10.1.2.3"}});
  flush_wait();
  const size_t bytes_before = logged_bytes();
  constexpr int kConnections = 2000;
  int refused = 0;
  for (int i = 0; i < kConnections; ++i) {
    peers::ScriptedGate gate;
    if (!gate.connect(port)) continue;
    refused += gate.closed_by_world(2000);
  }
  EXPECT_EQ(refused, kConnections);
  flush_wait();
  EXPECT_LT(logged_bytes() - bytes_before, 64u * 1024);
  EXPECT_LT(server->count("refused: the address is not in GateAllowAddr"), kConnections / 10);
  EXPECT_TRUE(server->wait_output("gate connection refused (GateAllowAddr): ", 5000)) << server->output();
  stop_server();
}

}  // namespace
