/*
 * Runs one gate's TCP socket with asynchronous reads and writes. start() stores the callbacks and
 * begins a chain in which each finished read issues the next; write() queues bytes and keeps a
 * single write outstanding. Handlers hold a shared_ptr to the connection, so it must be owned by
 * one before start() or write() is called. A failure on either path ends in lost(), which reports
 * at most once.
 */
#include "gate/gate_connection.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/write.hpp>

#include <exception>

#include "shared/logs.h"

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

// An IPv4 peer reaching a dual-stack listener shows as a mapped IPv6 address; the gate lists
// and the display addresses speak of the IPv4 one.
std::string address_text(const asio::ip::address& a) {
  if (a.is_v6() && a.to_v6().is_v4_mapped()) return asio::ip::make_address_v4(asio::ip::v4_mapped, a.to_v6()).to_string();
  return a.to_string();
}

}  // namespace

GateConnection::GateConnection(tcp::socket socket) : socket_(std::move(socket)) {
  boost::system::error_code ec;
  const tcp::endpoint remote = socket_.remote_endpoint(ec);
  if (!ec) {
    remote_address_ = address_text(remote.address());
    remote_port_ = remote.port();
  }
  socket_.set_option(tcp::no_delay(true), ec);
}

GateConnection::~GateConnection() {
  boost::system::error_code ec;
  socket_.close(ec);
}

void GateConnection::start(ReadFn on_read, LostFn on_lost) {
  on_read_ = std::move(on_read);
  on_lost_ = std::move(on_lost);
  read_next();
}

// Drops the callbacks without closing the socket: reading goes on, and the bytes that arrive are
// discarded.
void GateConnection::detach() {
  on_read_ = nullptr;
  on_lost_ = nullptr;
}

void GateConnection::close() {
  boost::system::error_code ec;
  socket_.close(ec);
}

void GateConnection::lost(int error) {
  if (lost_) return;
  lost_ = true;
  // Copied first, because detach() clears on_lost_ before the call is made.
  LostFn fn = on_lost_;
  detach();
  if (fn) fn(*this, error);
}

void GateConnection::read_next() {
  if (!socket_.is_open() || lost_) return;
  auto self = shared_from_this();
  socket_.async_read_some(asio::buffer(read_buffer_), [self](const boost::system::error_code& ec, size_t n) {
    try {
      if (ec) {
        if (!self->on_lost_) return;
        // An orderly close by the peer is reported as 0, other failures by their error code.
        self->lost(ec == asio::error::eof ? 0 : ec.value());
        return;
      }
      if (self->on_read_) self->on_read_(*self, self->read_buffer_.data(), n);
      self->read_next();
    } catch (const std::exception& e) {
      MainOutLimited("gate read failure", "[Exception] TRunSocket::SocketRead");
      MainOutLimited("gate read failure", e.what());
      // An exception from the read callback costs only that block; reading continues unless the
      // socket was closed or lost.
      self->read_next();
    }
  });
}

void GateConnection::write(std::string bytes) {
  if (bytes.empty() || !socket_.is_open() || lost_) return;
  unwritten_ += bytes.size();
  pending_.push_back(std::move(bytes));
  if (!writing_) write_next();
}

void GateConnection::write_next() {
  if (pending_.empty() || !socket_.is_open()) {
    writing_ = false;
    return;
  }
  writing_ = true;
  // The buffers point into in_flight_, which must stay unchanged until the write completes, so new
  // bytes collect in pending_. If B and C are written while A is being sent, they leave together
  // in the next write.
  in_flight_.swap(pending_);
  std::vector<asio::const_buffer> buffers;
  buffers.reserve(in_flight_.size());
  for (const std::string& b : in_flight_) buffers.emplace_back(b.data(), b.size());
  auto self = shared_from_this();
  asio::async_write(socket_, buffers, [self](const boost::system::error_code& ec, size_t) {
    // The whole batch is taken off unwritten_, even when the write failed part way.
    size_t done = 0;
    for (const std::string& b : self->in_flight_) done += b.size();
    self->unwritten_ -= done;
    self->in_flight_.clear();
    if (ec) {
      self->writing_ = false;
      self->close();
      if (self->on_lost_) self->lost(ec.value());
      return;
    }
    self->write_next();
  });
}
