// What a process on the same machine can do to the server through its links, and what the server
// keeps for its own: a database reply that never ends, connections to the gate port and to the
// inter-server port that never speak.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "client_run.h"
#include "peers/scripted_world_server.h"

namespace {

// A TCP connection to a port of the server that sends what it is given and nothing else.
class SilentConnection {
public:
  explicit SilentConnection(int port, std::string_view junk = {}) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
    if (!junk.empty()) (void)!::send(fd_, junk.data(), junk.size(), MSG_NOSIGNAL);
  }
  ~SilentConnection() {
    if (fd_ >= 0) ::close(fd_);
  }
  SilentConnection(const SilentConnection&) = delete;
  SilentConnection& operator=(const SilentConnection&) = delete;

  bool connected() const { return fd_ >= 0; }
  // Whether the server has closed it (anything it sent is read and dropped).
  bool closed_by_server() {
    if (fd_ < 0) return true;
    pollfd p{fd_, POLLIN, 0};
    while (::poll(&p, 1, 0) > 0) {
      char buf[4096];
      const ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
      if (n <= 0) return n == 0 || (errno != EAGAIN && errno != EINTR);
    }
    return false;
  }

private:
  int fd_ = -1;
};

// The port of the line "inter-server port 127.0.0.1:<port> listening ...", or 0.
int peer_port_in(const std::string& output) {
  const std::string head = "inter-server port 127.0.0.1:";
  const size_t at = output.find(head);
  return at == std::string::npos ? 0 : std::atoi(output.c_str() + at + head.size());
}

class PeerIntruderTest : public ClientRun {
protected:
  // Waits (real time) until every connection is closed by the server.
  static bool all_closed(std::vector<std::unique_ptr<SilentConnection>>& list, int timeout_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
      if (std::all_of(list.begin(), list.end(), [](auto& c) { return c->closed_by_server(); })) return true;
      if (std::chrono::steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }

  // The highest resident memory seen while the condition is not yet true (at most the time-out).
  long peak_rss_until(const std::function<bool()>& done, int timeout_ms) {
    long peak = server->rss_kb();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!done() && std::chrono::steady_clock::now() < end) {
      peak = std::max(peak, server->rss_kb());
      gate.run_for(20);
    }
    return std::max(peak, server->rss_kb());
  }
};

TEST_F(PeerIntruderTest, ADatabaseReplyThatNeverEndsIsCutAtItsCapAndTheMemoryStaysSmall) {
  start_server();
  flush_wait();
  const long before = server->rss_kb();
  db.fault_next(peers::ScriptedDBServer::Fault::Unended, 1, 1000);
  peers::ScriptedClient first(gate, login, db, {});
  ASSERT_TRUE(gate.connect(gate_port, "127.0.0.1", kWaitMs));
  first.new_character();
  first.grant();
  ASSERT_TRUE(first.connect(kWaitMs));
  first.certify();
  // 100 MB arrive without the frame's end: the load fails, the client is told to go.
  const long peak = peak_rss_until(
      [&] {
        first.collect();
        return first.told_to_go() && server->count("bytes without the end of a frame dropped") > 0;
      },
      kWaitMs);
  EXPECT_TRUE(first.told_to_go()) << server->output();
  EXPECT_TRUE(server->wait_output("bytes without the end of a frame dropped", 5000)) << server->output();
  const long after = peak_rss_until([] { return false; }, 3000);
  EXPECT_LT(peak - before, 40 * 1024) << before << " KB before, " << peak << " at the peak";
  EXPECT_LT(after - before, 40 * 1024) << before << " KB before, " << after << " after";

  // The link still serves the next player.
  peers::ScriptedClient second(gate, login, db, {.account = "acc2", .character = "Second", .session_no = 777,
                                                 .socket = 8, .gate_session = 4});
  enter(second);
  stop_server();
}

TEST_F(PeerIntruderTest, ConnectionsToTheGatePortThatSendNoFrameAreClosedAndARealGateKeepsItsSlot) {
  start_server();
  // A real gate speaks at once (an alive check), and keeps its slot however long it then waits.
  ASSERT_TRUE(gate.connect(gate_port, "127.0.0.1", kWaitMs));
  gate.send_alive_check();
  ASSERT_TRUE(gate.wait_ident(peers::kAliveAnswer, kWaitMs));
  // The other nineteen slots: connections that send nothing, or bytes that are no frame.
  std::vector<std::unique_ptr<SilentConnection>> silent;
  for (int i = 0; i < 19; ++i) {
    silent.push_back(std::make_unique<SilentConnection>(gate_port, i % 2 ? "junk that is no frame" : ""));
    ASSERT_TRUE(silent.back()->connected());
  }
  ASSERT_TRUE(server->wait_output("游戏网关[19]", kWaitMs)) << server->output();
  ASSERT_TRUE(all_closed(silent, 90000)) << server->output();
  EXPECT_TRUE(server->wait_output(" closed: no gate frame within 20 s", 5000)) << server->output();
  EXPECT_FALSE(gate.closed_by_world(0));
  // A player comes in through the gate that kept its slot, and another gate finds a free one.
  peers::ScriptedClient hero(gate, login, db, {});
  enter(hero);
  peers::ScriptedGate second;
  ASSERT_TRUE(second.connect(gate_port, "127.0.0.1", kWaitMs));
  second.send_alive_check();
  EXPECT_TRUE(second.wait_ident(peers::kAliveAnswer, kWaitMs)) << server->output();
  stop_server();
}

TEST_F(PeerIntruderTest, ConnectionsToTheInterServerPortThatSendNoFrameAreClosedAndARealServerKeepsItsSlot) {
  start_server();
  const int port = peer_port_in(server->output());
  ASSERT_GT(port, 0) << server->output();
  std::vector<std::unique_ptr<SilentConnection>> silent;
  for (int i = 0; i < 10; ++i) {
    silent.push_back(std::make_unique<SilentConnection>(port, i % 2 ? "(no frame" : ""));
    ASSERT_TRUE(silent.back()->connected());
  }
  ASSERT_TRUE(all_closed(silent, 90000)) << server->output();
  EXPECT_TRUE(server->wait_output(" closed: no frame within 20 s", 5000)) << server->output();
  // A server of the cluster says who it is when it connects, and keeps its slot.
  peers::ScriptedWorldServer slave;
  const int link = slave.connect(port, "127.0.0.1", kWaitMs);
  ASSERT_GE(link, 0);
  slave.send_notice(link, 200, 1, "slave");
  slave.run_for(25000);
  EXPECT_TRUE(slave.is_open(link)) << server->output();
  EXPECT_FALSE(slave.closed_by_world(link, 0));
  stop_server();
}

}  // namespace
