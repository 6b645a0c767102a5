#pragma once
// A datagram sender for one target, on the main loop's io_context. Sending never blocks and
// never raises: a datagram the kernel will not take is lost, which is what the log server's
// protocol accepts.
#include <boost/asio/ip/udp.hpp>

#include <cstdint>
#include <string>
#include <string_view>

class EventLoop;

class UdpSender {
public:
  explicit UdpSender(EventLoop& loop);
  ~UdpSender();
  UdpSender(const UdpSender&) = delete;
  UdpSender& operator=(const UdpSender&) = delete;

  // A numeric address, or a host name resolved once here. False (problem says why) when the
  // target cannot be used; sends then do nothing until a later target works.
  bool SetTarget(std::string_view host, int port, std::string* problem = nullptr);
  bool HasTarget() const { return has_target_; }
  // False when the datagram was not taken.
  bool Send(std::string_view datagram);

private:
  EventLoop& loop_;
  boost::asio::ip::udp::socket socket_;
  boost::asio::ip::udp::endpoint target_;
  bool has_target_ = false;
};
