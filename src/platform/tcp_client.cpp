/*
 * Runs one outgoing TCP connection through chained asynchronous handlers on the event loop. Open
 * resolves the address and starts connecting; once connected, each read handler starts the next
 * read, and each write handler sends what gathered meanwhile. Every attempt gets a fresh life_
 * token that the handlers hold weakly, so after Close, a reopening or destruction the old ones
 * return before touching the client.
 */
#include "platform/tcp_client.h"

#include <boost/asio/ip/address.hpp>
#include <boost/asio/write.hpp>

#include "platform/event_loop.h"

namespace asio = boost::asio;
using asio::ip::tcp;

bool ResolveTcpEndpoint(EventLoop& loop, const std::string& address, int port, tcp::endpoint& out, std::string& why) {
  boost::system::error_code ec;
  // A numeric address skips the resolver; for a name the lookup blocks the caller, and the first
  // result is the one used.
  const asio::ip::address literal = asio::ip::make_address(address, ec);
  if (!ec) {
    out = tcp::endpoint(literal, static_cast<unsigned short>(port));
    return true;
  }
  tcp::resolver resolver(loop.io());
  const auto results = resolver.resolve(address, std::to_string(port), ec);
  if (ec || results.empty()) {
    why = ec ? ec.message() : std::string("the name has no address");
    return false;
  }
  out = results.begin()->endpoint();
  return true;
}

TcpClient::TcpClient(EventLoop& loop) : loop_(loop), socket_(loop.io()) {}

TcpClient::~TcpClient() {
  life_.reset();
  boost::system::error_code ec;
  socket_.close(ec);
}

void TcpClient::SetAddress(std::string address, int port) {
  address_ = std::move(address);
  port_ = port;
}

void TcpClient::Open() {
  if (Active()) return;
  // port_ starts at 0, so opening before SetAddress ends here with on_error.
  if (port_ <= 0 || port_ > 65535) {
    refused("no port " + std::to_string(port_));
    return;
  }
  // A host name is resolved once per attempt, which the owner's timer spaces out.
  tcp::endpoint target;
  std::string why;
  if (!ResolveTcpEndpoint(loop_, address_, port_, target, why)) {
    refused(why);
    return;
  }
  life_ = std::make_shared<int>(0);
  state_ = State::Connecting;
  std::weak_ptr<int> alive = life_;
  socket_.async_connect(target, loop_.guard("TcpClient::Connect", [this, alive](const boost::system::error_code& e) {
    if (alive.expired()) return;
    if (e) {
      // Closing first leaves the client inactive by the time on_error runs, so that callback may
      // call Open again.
      Close();
      refused(e.message());
      return;
    }
    state_ = State::Connected;
    boost::system::error_code ignored;
    const tcp::endpoint remote = socket_.remote_endpoint(ignored);
    remote_address_ = remote.address().to_string();
    remote_port_ = remote.port();
    if (on_connect) on_connect();
    // on_connect may have closed, reopened or destroyed the client. The token tested is the
    // handler's own copy, so no member is read before the answer is known.
    if (alive.expired()) return;
    read_more();
    write_more();
  }));
}

void TcpClient::Close() {
  life_.reset();
  boost::system::error_code ec;
  socket_.close(ec);
  state_ = State::Closed;
  out_.clear();
  writing_.clear();
}

void TcpClient::refused(const std::string& problem) {
  if (on_error) on_error(problem);
}

void TcpClient::lost() {
  // The state is reset before the owner hears of it, so Open works from inside on_disconnect.
  Close();
  if (on_disconnect) on_disconnect();
}

void TcpClient::read_more() {
  std::weak_ptr<int> alive = life_;
  socket_.async_read_some(asio::buffer(read_buf_),
                          loop_.guard("TcpClient::Read", [this, alive](const boost::system::error_code& e, size_t n) {
                            if (alive.expired()) return;
                            if (e) {
                              lost();
                              return;
                            }
                            if (on_read) on_read(read_buf_.data(), n);
                            if (alive.expired()) return;
                            read_more();
                          }));
}

void TcpClient::Send(std::string_view text) {
  if (!Connected() || text.empty()) return;
  out_.append(text);
  write_more();
}

void TcpClient::write_more() {
  // One write runs at a time, which keeps the text in order. If "a" is being written when "b" and
  // "c" are sent, they gather in out_ and leave together as "bc".
  if (!Connected() || !writing_.empty() || out_.empty()) return;
  // The pending write refers to writing_ without copying it, so new text goes to out_ and writing_
  // stays unchanged until the handler clears it.
  writing_.swap(out_);
  std::weak_ptr<int> alive = life_;
  asio::async_write(socket_, asio::buffer(writing_),
                    loop_.guard("TcpClient::Write", [this, alive](const boost::system::error_code& e, size_t) {
                      if (alive.expired()) return;
                      writing_.clear();
                      if (e) {
                        lost();
                        return;
                      }
                      write_more();
                    }));
}
