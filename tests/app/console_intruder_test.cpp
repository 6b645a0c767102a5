// The web console against a process on the same machine that holds connections open without
// finishing a request, or tries wrong keys without end: the operator gets in all the same. And a
// console that cannot listen ends the start, as a gate port that cannot be opened does.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "server_run.h"

namespace {

using Clock = std::chrono::steady_clock;

int connect_to(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

// Whether the other side has closed the connection (what it sent is read and dropped).
bool closed_by_peer(int fd) {
  pollfd p{fd, POLLIN, 0};
  while (::poll(&p, 1, 0) > 0) {
    char buf[4096];
    const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n == 0) return true;
    if (n < 0) return errno != EAGAIN && errno != EINTR;
  }
  return false;
}

// The status of the answer to one request on a fresh connection; 0 when none came in time.
int http_status(int port, const std::string& request, int timeout_ms) {
  const int fd = connect_to(port);
  if (fd < 0) return 0;
  (void)!::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string got;
  const auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (got.find("\r\n") == std::string::npos && Clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    char buf[1024];
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  if (got.rfind("HTTP/1.1 ", 0) != 0 || got.size() < 12) return 0;
  return std::atoi(got.c_str() + 9);
}

// The port of the line "Web console: http://127.0.0.1:<port>/", or 0.
int console_port_in(const std::string& output) {
  const std::string head = "Web console: http://127.0.0.1:";
  const size_t at = output.find(head);
  return at == std::string::npos ? 0 : std::atoi(output.c_str() + at + head.size());
}

// Something the test runs on a thread of its own until it is destroyed.
class Intruder {
public:
  explicit Intruder(std::function<void(const std::atomic<bool>&)> body)
      : thread_([this, body = std::move(body)] { body(stop_); }) {}
  ~Intruder() {
    stop_ = true;
    thread_.join();
  }

private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class ConsoleIntruderTest : public ServerRun {
protected:
  void start_server() {
    server = std::make_unique<ServerProcess>(world.path());
    ASSERT_TRUE(server->wait_output("Web console: http://127.0.0.1:", 60000)) << server->output();
    port = console_port_in(server->output());
    ASSERT_GT(port, 0);
  }

  std::string login_request(const std::string& key) const {
    const std::string host = "127.0.0.1:" + std::to_string(port);
    const std::string body = "{\"key\":\"" + key + "\"}";
    return "POST /api/login HTTP/1.1\r\nHost: " + host + "\r\nOrigin: http://" + host +
           "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
  }

  std::string key() const {
    std::string k = world.read("WebConsole.key");
    while (!k.empty() && (k.back() == '\n' || k.back() == '\r')) k.pop_back();
    return k;
  }

  // The operator signs in now and then while the intruder works: every time, at once.
  void operator_signs_in(int times) {
    for (int i = 0; i < times; ++i) {
      const auto asked = Clock::now();
      EXPECT_EQ(http_status(port, login_request(key()), 15000), 204) << "login " << i;
      EXPECT_LT(Clock::now() - asked, std::chrono::seconds(10)) << "login " << i;
      std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }
  }

  void stop_server() {
    server->signal(SIGTERM);
    EXPECT_EQ(server->wait_exit(120000), 0) << server->output();
  }

  std::unique_ptr<ServerProcess> server;
  int port = 0;
};

TEST_F(ConsoleIntruderTest, ConnectionsThatNeverFinishARequestNeverKeepTheOperatorOut) {
  start_server();
  {
    // Eighty connections that each send one byte, opened again as soon as one is closed.
    Intruder intruder([this](const std::atomic<bool>& stop) {
      std::vector<int> held(80, -1);
      while (!stop) {
        for (int& fd : held) {
          if (fd >= 0 && !closed_by_peer(fd)) continue;
          if (fd >= 0) ::close(fd);
          fd = connect_to(port);
          if (fd >= 0) (void)!::send(fd, "G", 1, MSG_NOSIGNAL);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      for (int fd : held)
        if (fd >= 0) ::close(fd);
    });
    std::this_thread::sleep_for(std::chrono::seconds(1));
    operator_signs_in(12);
  }
  // A request that never comes whole is dropped after its time.
  const int slow = connect_to(port);
  ASSERT_GE(slow, 0);
  (void)!::send(slow, "GET / HTTP/1.1\r\n", 16, MSG_NOSIGNAL);
  const auto opened = Clock::now();
  while (!closed_by_peer(slow) && Clock::now() - opened < std::chrono::seconds(60))
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_LT(Clock::now() - opened, std::chrono::seconds(60));
  ::close(slow);
  stop_server();
}

TEST_F(ConsoleIntruderTest, AFloodOfWrongKeysNeverRefusesTheRightKey) {
  start_server();
  std::atomic<int> refusals{0};
  {
    // A wrong key every 100 ms, each on its own connection, kept open for its answer.
    Intruder intruder([this, &refusals](const std::atomic<bool>& stop) {
      const std::string wrong = login_request(std::string(64, '0'));
      std::deque<int> waiting;
      while (!stop) {
        if (const int fd = connect_to(port); fd >= 0) {
          (void)!::send(fd, wrong.data(), wrong.size(), MSG_NOSIGNAL);
          waiting.push_back(fd);
        }
        while (waiting.size() > 12) {
          ::close(waiting.front());
          waiting.pop_front();
        }
        for (int fd : waiting) {
          char buf[16];
          if (::recv(fd, buf, sizeof buf, MSG_DONTWAIT) >= 12 && std::string(buf, 12) == "HTTP/1.1 403") ++refusals;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      for (int fd : waiting) ::close(fd);
    });
    std::this_thread::sleep_for(std::chrono::seconds(2));
    operator_signs_in(12);
  }
  // The wrong keys were answered, ever more slowly: far fewer than were sent.
  EXPECT_GT(refusals.load(), 0);
  EXPECT_LT(refusals.load(), 40);
  EXPECT_TRUE(server->wait_output("Console 127.0.0.1: logged in", 5000)) << server->output();
  EXPECT_TRUE(server->wait_output("console login refused: ", 5000)) << server->output();
  stop_server();
}

struct ListenCase {
  const char* name;
  std::function<std::string(int& taken_fd)> web_addr;  // sets up the case, gives WebAddr
  std::string failure;                                  // the start-up failure after "cannot start: "
};

class ConsoleCannotListenTest : public ServerRun, public ::testing::WithParamInterface<ListenCase> {};

TEST_P(ConsoleCannotListenTest, EndsTheStartWithStatusOneNamingWhy) {
  int taken = -1;
  int port = 0;
  const std::string addr = GetParam().web_addr(taken);
  if (taken >= 0) {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    ::getsockname(taken, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  TIniFile setup(".\\!Setup.txt");
  setup.WriteString("Server", "WebAddr", addr);
  setup.WriteInteger("Server", "WebPort", port);
  ServerProcess server(world.path());
  EXPECT_EQ(server.wait_exit(60000), 1) << server.output();
  std::string failure = GetParam().failure;
  if (const size_t p = failure.find("<port>"); p != std::string::npos) failure.replace(p, 6, std::to_string(port));
  const std::string line = "start-up failed: the web console cannot start: " + failure;
  EXPECT_NE(server.output().find(line), std::string::npos) << line << "\n" << server.output();
  EXPECT_NE(main_log().find(line), std::string::npos) << main_log();
  if (taken >= 0) ::close(taken);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConsoleCannotListenTest,
    ::testing::Values(
        ListenCase{"APortInUse",
                   [](int& taken) {
                     int port = 0;
                     taken = bound_tcp_socket(port);
                     ::listen(taken, 1);
                     return std::string("127.0.0.1");
                   },
                   "cannot listen on 127.0.0.1:<port>: Address already in use"},
        ListenCase{"AnAddressOfAnotherMachine", [](int&) { return std::string("192.0.2.7"); },
                   "cannot listen on 192.0.2.7:0: Cannot assign requested address"},
        ListenCase{"ANameThatDoesNotResolve", [](int&) { return std::string("no-such-host.invalid"); },
                   "WebAddr no-such-host.invalid is no address and cannot be resolved"}),
    [](const ::testing::TestParamInfo<ListenCase>& info) { return std::string(info.param.name); });

TEST_F(ServerRun, AHostNameInWebAddrIsResolved) {
  TIniFile(".\\!Setup.txt").WriteString("Server", "WebAddr", "localhost");
  ServerProcess server(world.path());
  ASSERT_TRUE(server.wait_output("Web console: http://127.0.0.1:", 60000)) << server.output();
  const int port = console_port_in(server.output());
  const std::string request = "GET /login.html HTTP/1.1\r\nHost: localhost:" + std::to_string(port) + "\r\n\r\n";
  EXPECT_EQ(http_status(port, request, 10000), 200);
  server.signal(SIGTERM);
  EXPECT_EQ(server.wait_exit(120000), 0) << server.output();
}

}  // namespace
