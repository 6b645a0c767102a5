/*
 * Sends datagrams through a UdpSender to a real loopback socket and reads them back. A target has
 * to be set before Send succeeds, and a refused target leaves the sender without one.
 */
#include "platform/udp_sender.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/event_loop.h"

namespace {

int local_udp(int& port) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return -1;
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return fd;
}

TEST(UdpSender, SendsOneDatagramPerCallToItsTarget) {
  EventLoop loop;
  UdpSender sender(loop);
  // Nothing is sent without a target, and the caller learns it from the result.
  EXPECT_FALSE(sender.Send("before any target"));
  int port = 0;
  const int fd = local_udp(port);
  ASSERT_GE(fd, 0);
  for (const char* host : {"127.0.0.1", "localhost"}) {
    ASSERT_TRUE(sender.SetTarget(host, port)) << host;
    // The explicit length keeps the zero byte and what follows it; a plain literal would end at
    // "a".
    ASSERT_TRUE(sender.Send(std::string("a\0b", 3)));
    char buf[64];
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), std::string("a\0b", 3)) << host;
  }
  ::close(fd);
}

TEST(UdpSender, RefusesATargetItCannotUse) {
  EventLoop loop;
  UdpSender sender(loop);
  std::string problem;
  // Valid ports end at 65535, so 65536 is the first one too large.
  for (int port : {0, -1, 65536}) {
    problem.clear();
    EXPECT_FALSE(sender.SetTarget("127.0.0.1", port, &problem)) << port;
    EXPECT_FALSE(problem.empty());
  }
  EXPECT_FALSE(sender.HasTarget());
  EXPECT_FALSE(sender.Send("x"));
}

}  // namespace
