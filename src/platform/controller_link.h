#pragma once
// The link to the controlling program that started the server. It passes the server a datagram
// socket and names its descriptor in the first argument. Each message is one datagram, all
// little-endian: the 32-bit wParam (low word 3, high word the ident), a 32-bit 0, the 32-bit
// length of the text plus its NUL, then the text and the NUL.
#include <boost/asio/posix/stream_descriptor.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class EventLoop;

// The descriptor named by the first argument, or 0 when none was given or it is not a datagram
// or sequenced-packet socket of this process (then problem says why).
int controller_fd_from_arg(std::string_view arg, std::string* problem);

// One message in its datagram form, and back. parse fails (false) on a short or inconsistent
// datagram.
std::string controller_datagram(uint16_t ident, std::string_view text);
bool parse_controller_datagram(std::string_view datagram, uint16_t& ident, std::string& text);

constexpr uint16_t kControllerCloseIdent = 2000;

class ControllerLink {
public:
  // fd 0 (or negative): no controller; sends do nothing.
  ControllerLink(EventLoop& loop, int fd);
  ~ControllerLink();
  ControllerLink(const ControllerLink&) = delete;
  ControllerLink& operator=(const ControllerLink&) = delete;

  bool connected() const { return fd_ > 0; }
  // Sends one message; waits for the kernel to take it, as the controller expects.
  void send(uint16_t ident, std::string_view text);
  // Called on the main loop for every message received, with its ident and text.
  void on_message(std::function<void(uint16_t, const std::string&)> handler) { handler_ = std::move(handler); }

private:
  void wait_readable();
  void read_all();

  EventLoop& loop_;
  int fd_;
  std::unique_ptr<boost::asio::posix::stream_descriptor> watcher_;
  std::function<void(uint16_t, const std::string&)> handler_;
};
