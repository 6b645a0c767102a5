#include "links/db_socket.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

#include "platform/event_loop.h"

namespace asio = boost::asio;
using asio::ip::tcp;

TCriticalSection DBSocketLock;

TDBSocket::TDBSocket(EventLoop& loop) : loop_(loop), socket_(loop.io()), owner_(std::make_shared<int>(0)) {}

TDBSocket::~TDBSocket() {
  owner_.reset();
  life_.reset();
  boost::system::error_code ec;
  socket_.close(ec);
}

void TDBSocket::SetAddress(std::string address, int port) {
  address_ = std::move(address);
  port_ = port;
}

void TDBSocket::ResetLinkState() {
  ScopedLock guard(DBSocketLock);
  RecvBuffer.clear();
  boReplyAwaited = false;
  nFailCount = 0;
}

void TDBSocket::Open() {
  if (Active()) return;
  boost::system::error_code ec;
  tcp::endpoint target;
  const asio::ip::address address = asio::ip::make_address(address_, ec);
  if (!ec && port_ > 0 && port_ <= 65535) {
    target = tcp::endpoint(address, static_cast<unsigned short>(port_));
  } else {
    // A host name: resolved here, at most once per connect-timer period.
    tcp::resolver resolver(loop_.io());
    const auto results = resolver.resolve(address_, std::to_string(port_), ec);
    if (ec || results.empty()) return;
    target = results.begin()->endpoint();
  }
  life_ = std::make_shared<int>(0);
  state_ = State::Connecting;
  std::weak_ptr<int> alive = life_;
  socket_.async_connect(target, loop_.guard("TDBSocket::Connect", [this, alive](const boost::system::error_code& e) {
    if (alive.expired()) return;
    if (e) {
      failed();
      return;
    }
    state_ = State::Connected;
    boost::system::error_code ignored;
    const tcp::endpoint remote = socket_.remote_endpoint(ignored);
    if (on_connect) on_connect(remote.address().to_string(), remote.port());
    read_more();
    write_more();
  }));
}

void TDBSocket::Close() {
  life_.reset();
  boost::system::error_code ec;
  socket_.close(ec);
  state_ = State::Closed;
  out_.clear();
  writing_.clear();
}

void TDBSocket::failed() {
  Close();
  if (on_error) on_error();
}

void TDBSocket::read_more() {
  std::weak_ptr<int> alive = life_;
  socket_.async_read_some(
      asio::buffer(read_buf_),
      loop_.guard("TDBSocket::Read", [this, alive](const boost::system::error_code& e, size_t n) {
        if (alive.expired()) return;
        if (e) {
          failed();
          return;
        }
        {
          ScopedLock guard(DBSocketLock);
          RecvBuffer.append(read_buf_.data(), n);
          if (!boReplyAwaited) RecvBuffer.clear();
        }
        RecvArrived.notify_all();
        read_more();
      }));
}

void TDBSocket::SendText(std::string text) {
  asio::post(loop_.io(), [this, owner = std::weak_ptr<int>(owner_), text = std::move(text)] {
    if (owner.expired() || !Connected()) return;
    out_ += text;
    write_more();
  });
}

void TDBSocket::write_more() {
  if (!Connected() || !writing_.empty() || out_.empty()) return;
  writing_.swap(out_);
  std::weak_ptr<int> alive = life_;
  asio::async_write(socket_, asio::buffer(writing_),
                    loop_.guard("TDBSocket::Write", [this, alive](const boost::system::error_code& e, size_t) {
                      if (alive.expired()) return;
                      writing_.clear();
                      if (e) {
                        failed();
                        return;
                      }
                      write_more();
                    }));
}
