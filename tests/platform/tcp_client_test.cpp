/*
 * Drives a TcpClient against real loopback sockets, with the client's event loop and the peer's
 * blocking calls sharing one thread. Each test makes a listener, hooks up the recording callbacks
 * before Open, and then turns the loop until the awaited event shows up. A lost connection, a
 * failed attempt and a deliberate Close have to be told apart by which callbacks fire.
 */
#include "platform/tcp_client.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/event_loop.h"

namespace {

// Binding to port 0 lets the system pick a free port, which getsockname then reads back into port.
// On failure the result is -1 and port keeps its value.
int local_listener(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 1) != 0) return -1;
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return fd;
}

// Gives up after 2000 rounds of at least 1 ms each, so a missing event fails the test after a few
// seconds instead of hanging it.
bool run_until(EventLoop& loop, const std::function<bool()>& done) {
  for (int i = 0; i < 2000; ++i) {
    loop.run_due();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

// The callbacks capture this object's address, so it must stay in place for as long as the client
// may call them.
struct Events {
  explicit Events(TcpClient& c) {
    c.on_connect = [this] { ++connects; };
    // Appended, since TCP may deliver one send in several pieces.
    c.on_read = [this](const char* d, size_t n) { read.append(d, n); };
    c.on_disconnect = [this] { ++losses; };
    c.on_error = [this](const std::string& p) { problem = p; };
  }
  int connects = 0, losses = 0;
  std::string read, problem;
};

TEST(TcpClient, ConnectsReadsWritesInOrderAndReportsTheLoss) {
  int port = 0;
  const int listener = local_listener(port);
  ASSERT_GE(listener, 0);
  EventLoop loop;
  TcpClient client(loop);
  Events ev(client);
  client.Send("before the connection");  // dropped
  client.SetAddress("127.0.0.1", port);
  client.Open();
  EXPECT_TRUE(client.Active());
  // Returns before the loop has run, because the kernel completes the handshake through the listen
  // backlog.
  const int peer = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  ASSERT_TRUE(run_until(loop, [&] { return ev.connects == 1; }));
  EXPECT_TRUE(client.Connected());
  EXPECT_EQ(client.RemoteAddress(), "127.0.0.1");
  EXPECT_EQ(client.RemotePort(), port);

  client.Send("one ");
  client.Send("two");
  std::string got;
  char buf[64];
  // The loop must keep turning while the peer polls without blocking. Seven bytes are "one " and
  // "two"; text from before the connection would arrive ahead of them.
  run_until(loop, [&] {
    const ssize_t n = ::recv(peer, buf, sizeof buf, MSG_DONTWAIT);
    if (n > 0) got.append(buf, static_cast<size_t>(n));
    return got.size() >= 7;
  });
  EXPECT_EQ(got, "one two");
  ASSERT_EQ(::send(peer, "hello", 5, 0), 5);
  ASSERT_TRUE(run_until(loop, [&] { return ev.read == "hello"; }));

  ::close(peer);
  ASSERT_TRUE(run_until(loop, [&] { return ev.losses == 1; }));
  EXPECT_FALSE(client.Active());
  EXPECT_TRUE(ev.problem.empty());
  ::close(listener);
}

TEST(TcpClient, AConnectionThatCannotBeMadeIsAnErrorAndACloseReportsNothing) {
  int port = 0;
  const int listener = local_listener(port);
  ASSERT_GE(listener, 0);
  ::close(listener);  // nobody listens there now
  EventLoop loop;
  TcpClient client(loop);
  Events ev(client);
  client.SetAddress("127.0.0.1", port);
  client.Open();
  ASSERT_TRUE(run_until(loop, [&] { return !ev.problem.empty(); }));
  EXPECT_FALSE(client.Active());
  EXPECT_EQ(ev.connects, 0);
  EXPECT_EQ(ev.losses, 0);

  client.SetAddress("127.0.0.1", 0);
  client.Open();
  // Checked without turning the loop: a bad port is reported from within Open.
  EXPECT_EQ(ev.problem, "no port 0");

  // Closed while connecting: nothing more is heard of that attempt.
  const int again = local_listener(port);
  ASSERT_GE(again, 0);
  ev.problem.clear();
  client.SetAddress("127.0.0.1", port);
  client.Open();
  client.Close();
  // Gives an event left over from the closed attempt the chance to show itself.
  for (int i = 0; i < 20; ++i) loop.run_due();
  EXPECT_EQ(ev.connects, 0);
  EXPECT_TRUE(ev.problem.empty());
  ::close(again);
}

}  // namespace
