/*
 * Exercises the datagram format of the controller connection, the check of a descriptor given as
 * text, and the link that uses both over a Unix datagram socket. controller_datagram and
 * parse_controller_datagram are inverses. ControllerLink writes through send and passes incoming
 * messages to the on_message callback when the EventLoop gets a turn. A descriptor of 0 means that
 * there is no link.
 */
#include "platform/controller_link.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/event_loop.h"

TEST(ControllerLink, DatagramForm) {
  const std::string d = controller_datagram(1001, "ab");
  // Numbers are little-endian: 1001 is 0x03E9, stored as E9 03. The length field is 3 because it
  // counts the zero byte after "ab", and 12 header bytes plus 3 make 15. The explicit 15 keeps the
  // string from ending at its first zero byte.
  EXPECT_EQ(d, std::string("\x03\x00\xE9\x03" "\x00\x00\x00\x00" "\x03\x00\x00\x00" "ab\0", 15));
  uint16_t ident = 0;
  std::string text;
  ASSERT_TRUE(parse_controller_datagram(d, ident, text));
  EXPECT_EQ(ident, 1001);
  EXPECT_EQ(text, "ab");
  // Eleven bytes are one short of the header.
  EXPECT_FALSE(parse_controller_datagram(d.substr(0, 11), ident, text));
  std::string bad_len = d;
  bad_len[8] = 9;  // longer than the datagram
  EXPECT_FALSE(parse_controller_datagram(bad_len, ident, text));
  std::string bad_low = d;
  bad_low[0] = 4;
  EXPECT_FALSE(parse_controller_datagram(bad_low, ident, text));
}

TEST(ControllerLink, ArgumentMustNameADatagramSocket) {
  std::string problem;
  EXPECT_EQ(controller_fd_from_arg("", &problem), 0);
  EXPECT_EQ(controller_fd_from_arg("0", &problem), 0);
  // Empty text and "0" both mean that no controller was asked for, so neither reports a problem.
  EXPECT_TRUE(problem.empty());
  EXPECT_EQ(controller_fd_from_arg("abc", &problem), 0);
  EXPECT_FALSE(problem.empty());
  problem.clear();
  const int file_fd = ::open("/dev/null", O_RDONLY);
  EXPECT_EQ(controller_fd_from_arg(std::to_string(file_fd), &problem), 0);
  EXPECT_FALSE(problem.empty());
  ::close(file_fd);
  int sv[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  problem.clear();
  EXPECT_EQ(controller_fd_from_arg(std::to_string(sv[0]), &problem), 0);  // a stream socket
  EXPECT_FALSE(problem.empty());
  ::close(sv[0]);
  ::close(sv[1]);
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM, 0, sv), 0);
  EXPECT_EQ(controller_fd_from_arg(std::to_string(sv[0]), &problem), sv[0]);
  ::close(sv[0]);
  ::close(sv[1]);
}

TEST(ControllerLink, SendsAndReceivesOverASocketPair) {
  int sv[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM, 0, sv), 0);
  EventLoop loop;
  {
    ControllerLink link(loop, sv[0]);
    std::vector<uint16_t> received;
    link.on_message([&](uint16_t ident, const std::string&) { received.push_back(ident); });
    link.send(1000, "4321");
    char buf[256];
    const ssize_t n = ::recv(sv[1], buf, sizeof buf, 0);
    uint16_t ident = 0;
    std::string text;
    ASSERT_TRUE(parse_controller_datagram(std::string_view(buf, static_cast<size_t>(n)), ident, text));
    EXPECT_EQ(ident, 1000);
    EXPECT_EQ(text, "4321");
    const std::string close = controller_datagram(kControllerCloseIdent, "");
    // Four bytes cannot hold a header, so the link has to drop them without a callback and still
    // deliver the valid datagram behind them.
    ASSERT_EQ(::send(sv[1], "junk", 4, 0), 4);
    ASSERT_EQ(::send(sv[1], close.data(), close.size(), 0), static_cast<ssize_t>(close.size()));
    for (int i = 0; i < 100 && received.empty(); ++i) {
      loop.run_due();
      usleep(1000);
    }
    EXPECT_EQ(received, std::vector<uint16_t>{kControllerCloseIdent});
  }
  ::close(sv[0]);
  ::close(sv[1]);
  ControllerLink none(loop, 0);
  EXPECT_FALSE(none.connected());
  none.send(1000, "x");  // nothing happens
}
