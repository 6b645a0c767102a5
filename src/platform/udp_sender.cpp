/*
 * Sends datagrams to one chosen target over a socket that SetTarget opens when needed and keeps
 * across targets of the same IP version. Send reports failure through its result alone and keeps
 * nothing for another try.
 */
#include "platform/udp_sender.h"

#include <boost/asio/ip/address.hpp>

#include "platform/event_loop.h"

namespace asio = boost::asio;
using asio::ip::udp;

UdpSender::UdpSender(EventLoop& loop) : loop_(loop), socket_(loop.io()) {}

UdpSender::~UdpSender() {
  boost::system::error_code ec;
  socket_.close(ec);
}

bool UdpSender::SetTarget(std::string_view host, int port, std::string* problem) {
  // Cleared first, so a failed call leaves no target, even if an earlier one worked.
  has_target_ = false;
  if (port <= 0 || port > 65535) {
    if (problem) *problem = "port " + std::to_string(port) + " is out of range";
    return false;
  }
  boost::system::error_code ec;
  asio::ip::address address = asio::ip::make_address(std::string(host), ec);
  if (ec) {
    // Names are looked up for IPv4 only; an IPv6 target has to be given as a numeric address.
    udp::resolver resolver(loop_.io());
    const auto results = resolver.resolve(udp::v4(), std::string(host), std::to_string(port), ec);
    if (ec || results.empty()) {
      if (problem) *problem = "cannot resolve " + std::string(host) + ": " + ec.message();
      return false;
    }
    address = results.begin()->endpoint().address();
  }
  const udp::endpoint target(address, static_cast<unsigned short>(port));
  // A socket serves one IP version, so moving from an IPv4 to an IPv6 target needs a new one.
  if (socket_.is_open() && socket_.local_endpoint(ec).protocol() != target.protocol()) socket_.close(ec);
  if (!socket_.is_open()) {
    socket_.open(target.protocol(), ec);
    // With this set, a full send buffer makes send_to return an error instead of waiting.
    if (!ec) socket_.non_blocking(true, ec);
    if (ec) {
      socket_.close(ec);
      if (problem) *problem = "cannot open a datagram socket: " + ec.message();
      return false;
    }
  }
  target_ = target;
  has_target_ = true;
  return true;
}

bool UdpSender::Send(std::string_view datagram) {
  if (!has_target_) return false;
  boost::system::error_code ec;
  socket_.send_to(asio::buffer(datagram.data(), datagram.size()), target_, 0, ec);
  return !ec;
}
