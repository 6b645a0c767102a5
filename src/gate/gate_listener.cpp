/*
 * Opens a listening TCP socket and keeps one accept pending on the event loop, passing each
 * accepted connection to on_accept. Open checks the address and port, sets the socket up and
 * starts the accept chain, which accept_next renews after each result. The life_ token ties
 * pending callbacks to the current opening: Close drops it, so a late callback finds it expired
 * and does nothing.
 */
#include "gate/gate_listener.h"

#include <boost/asio/ip/address.hpp>

#include "platform/event_loop.h"

namespace asio = boost::asio;
using asio::ip::tcp;

GateListener::GateListener(EventLoop& loop) : loop_(loop), acceptor_(loop.io()) {}

GateListener::~GateListener() { Close(); }

void GateListener::SetAddress(std::string address, int port) {
  address_ = std::move(address);
  port_ = port;
}

bool GateListener::Open(std::string* problem) {
  if (IsOpen()) return true;
  boost::system::error_code ec;
  const asio::ip::address address = asio::ip::make_address(address_, ec);
  if (ec) {
    if (problem) *problem = "\"" + address_ + "\" is not an IP address";
    return false;
  }
  if (port_ < 0 || port_ > 65535) {
    if (problem) *problem = "port " + std::to_string(port_) + " is out of range";
    return false;
  }
  // The range check above makes this narrowing lossless.
  const tcp::endpoint endpoint(address, static_cast<unsigned short>(port_));
  acceptor_.open(endpoint.protocol(), ec);
  if (!ec) acceptor_.set_option(tcp::acceptor::reuse_address(true), ec);
  if (!ec) acceptor_.bind(endpoint, ec);
  if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    if (problem) *problem = ec.message();
    boost::system::error_code ignored;
    // Closing matters after a half-done setup: IsOpen would otherwise report true and the next
    // Open would return at once without listening.
    acceptor_.close(ignored);
    return false;
  }
  // A new token for each opening; callbacks from an earlier one hold the old, expired token.
  life_ = std::make_shared<int>(0);
  accept_next();
  return true;
}

void GateListener::Close() {
  life_.reset();
  boost::system::error_code ec;
  acceptor_.close(ec);
}

int GateListener::LocalPort() const {
  boost::system::error_code ec;
  const tcp::endpoint local = acceptor_.local_endpoint(ec);
  return ec ? 0 : local.port();
}

void GateListener::accept_next() {
  std::weak_ptr<int> alive = life_;
  acceptor_.async_accept(loop_.guard("GateListener::Accept", [this, alive](const boost::system::error_code& ec,
                                                                          tcp::socket socket) {
    if (alive.expired()) return;
    if (!ec) {
      if (on_accept) on_accept(std::move(socket));
      // The handler may have closed the listener, so this is asked again.
      if (IsOpen()) accept_next();
      return;
    }
    // A failed accept (too many open files, …) is tried again a little later, not at once.
    loop_.after(100, [this, alive] {
      if (!alive.expired() && IsOpen()) accept_next();
    });
  }));
}
