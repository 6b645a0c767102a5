/*
 * Checks the descriptor handed over at start, then exchanges ident and text messages with the
 * controller over it. Sending goes straight to the socket, while receiving waits on a duplicate
 * descriptor in the event loop, drains the socket and passes each well-formed datagram to the
 * handler. The wait is armed again after each drain until the watcher is dropped.
 */
#include "platform/controller_link.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/binary.h"
#include "platform/event_loop.h"

int controller_fd_from_arg(std::string_view arg, std::string* problem) {
  if (arg.empty()) return 0;
  int64_t value = 0;
  for (char c : arg) {
    // The limit is tested before another digit is added, so value never exceeds 10,000,009 and
    // fits an int.
    if (c < '0' || c > '9' || value > 1'000'000) {
      if (problem) *problem = "controller argument is not a descriptor number: " + std::string(arg);
      return 0;
    }
    value = value * 10 + (c - '0');
  }
  if (value == 0) return 0;
  const int fd = static_cast<int>(value);
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) {
    if (problem) *problem = "controller descriptor " + std::to_string(fd) + " is not a socket of this process";
    return 0;
  }
  int type = 0;
  socklen_t len = sizeof type;
  if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &len) != 0 || (type != SOCK_DGRAM && type != SOCK_SEQPACKET)) {
    if (problem) *problem = "controller descriptor " + std::to_string(fd) + " is not a datagram socket";
    return 0;
  }
  return fd;
}

std::string controller_datagram(uint16_t ident, std::string_view text) {
  std::string out;
  ByteWriter w(out);
  // Ident 2000 (0x07D0) gives 0x07D00003.
  w.u32(3u | (static_cast<uint32_t>(ident) << 16));
  w.u32(0);
  w.u32(static_cast<uint32_t>(text.size() + 1));
  w.bytes(text.data(), text.size());
  w.u8(0);
  return out;
}

bool parse_controller_datagram(std::string_view datagram, uint16_t& ident, std::string& text) {
  ByteReader r(datagram);
  const uint32_t wparam = r.u32();
  r.u32();
  const uint32_t length = r.u32();
  // The length counts the closing NUL, so an empty text has length 1 and 0 is refused. Bytes
  // beyond the stated length are ignored.
  if (!r.ok() || (wparam & 0xFFFF) != 3 || length == 0 || length > r.remaining()) return false;
  text.assign(datagram.substr(r.pos(), length));
  if (!text.empty() && text.back() == '\0') text.pop_back();
  const size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  ident = static_cast<uint16_t>(wparam >> 16);
  return true;
}

ControllerLink::ControllerLink(EventLoop& loop, int fd) : loop_(loop), fd_(fd > 0 ? fd : 0) {
  if (!connected()) return;
  // A duplicate for the watcher, so closing the watcher never closes the link itself.
  const int watch_fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 3);
  // Without the duplicate the link can still send, but it receives nothing.
  if (watch_fd < 0) return;
  watcher_ = std::make_unique<boost::asio::posix::stream_descriptor>(loop_.io(), watch_fd);
  wait_readable();
}

// Only the watcher's duplicate is closed here; fd_ stays open.
ControllerLink::~ControllerLink() {
  if (watcher_) {
    boost::system::error_code ec;
    watcher_->cancel(ec);
    watcher_->close(ec);
  }
}

void ControllerLink::send(uint16_t ident, std::string_view text) {
  if (!connected()) return;
  const std::string d = controller_datagram(ident, text);
  for (;;) {
    // MSG_NOSIGNAL turns a vanished peer into an error instead of a SIGPIPE that would end the
    // process.
    const ssize_t n = ::send(fd_, d.data(), d.size(), MSG_NOSIGNAL);
    // Only an interrupted call is repeated; any other error drops the message.
    if (n >= 0 || errno != EINTR) break;
  }
}

void ControllerLink::wait_readable() {
  if (!watcher_) return;
  watcher_->async_wait(boost::asio::posix::stream_descriptor::wait_read,
                       loop_.guard("ControllerLink::read", [this](const boost::system::error_code& ec) {
                         // A cancelled wait reports an error, possibly after the link is
                         // destroyed, so the object must not be touched before this test.
                         if (ec) return;
                         read_all();
                         // Once read_all has dropped the watcher, this returns at once and the
                         // watching ends.
                         wait_readable();
                       }));
}

void ControllerLink::read_all() {
  char buf[65536];
  for (;;) {
    // MSG_DONTWAIT lets the loop empty the queue and leave on the would-block error instead of
    // stalling the main loop.
    const ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (n == 0) {
      // The controller went away: stop watching, keep running.
      watcher_.reset();
      return;
    }
    uint16_t ident = 0;
    std::string text;
    if (parse_controller_datagram(std::string_view(buf, static_cast<size_t>(n)), ident, text) && handler_)
      handler_(ident, text);
  }
}
