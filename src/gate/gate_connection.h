#pragma once
// One gate's TCP connection on the main thread's io_context: reads of up to 16384 bytes handed
// to a callback as they come, and one write queue with one write in flight, so that frames
// reach the gate in the order they were written. Pending writes go out together in one
// gathered write.
//
// The owner detaches the connection before it forgets it; a detached connection reports
// nothing more, and handlers still in flight keep it alive only until they complete.
#include <boost/asio/ip/tcp.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gate/gate_frames.h"

class GateConnection : public std::enable_shared_from_this<GateConnection> {
public:
  using ReadFn = std::function<void(GateConnection&, const uint8_t*, size_t)>;
  // The connection is gone: the peer closed it or a read or write failed (error 0 for an
  // orderly close by the peer). Reported once.
  using LostFn = std::function<void(GateConnection&, int)>;

  explicit GateConnection(boost::asio::ip::tcp::socket socket);
  ~GateConnection();
  GateConnection(const GateConnection&) = delete;
  GateConnection& operator=(const GateConnection&) = delete;

  // Starts reading; events go to the callbacks until detach().
  void start(ReadFn on_read, LostFn on_lost);
  void detach();
  void close();
  bool connected() const { return socket_.is_open() && !lost_; }

  // Queues bytes for the gate.
  void write(std::string bytes);
  // Bytes queued or being written.
  size_t unwritten() const { return unwritten_; }

  const std::string& remote_address() const { return remote_address_; }
  int remote_port() const { return remote_port_; }

private:
  void read_next();
  void write_next();
  void lost(int error);

  boost::asio::ip::tcp::socket socket_;
  std::string remote_address_;
  int remote_port_ = 0;
  std::array<uint8_t, kGateReadChunk> read_buffer_{};
  std::vector<std::string> pending_;
  std::vector<std::string> in_flight_;
  size_t unwritten_ = 0;
  bool writing_ = false;
  bool lost_ = false;
  ReadFn on_read_;
  LostFn on_lost_;
};
