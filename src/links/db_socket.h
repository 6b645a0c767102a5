#pragma once
// The main window's client socket to the database server. It connects when the connect timer
// asks, closes on any error (the timer opens it again), and appends what it receives to the
// receive buffer that the database client reads under DBSocketLock. Text that arrives while no
// request waits for a reply is dropped. The database thread never touches the socket: what it
// sends is posted to the main loop.
#include <boost/asio/ip/tcp.hpp>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/lock.h"

class EventLoop;

// Guards the receive buffer between the socket (main thread) and the database client.
extern TCriticalSection DBSocketLock;

class TDBSocket {
public:
  explicit TDBSocket(EventLoop& loop);
  ~TDBSocket();
  TDBSocket(const TDBSocket&) = delete;
  TDBSocket& operator=(const TDBSocket&) = delete;

  void SetAddress(std::string address, int port);
  const std::string& Address() const { return address_; }
  int Port() const { return port_; }

  // Connecting or connected.
  bool Active() const { return state_ != State::Closed; }
  bool Connected() const { return state_ == State::Connected; }
  // Starts connecting unless already active.
  void Open();
  void Close();
  // Queues text to be written on the main loop; any thread. Dropped while not connected.
  void SendText(std::string text);

  // The link state the database client keeps. All guarded by DBSocketLock except the atomics.
  std::string RecvBuffer;
  std::atomic<bool> boReplyAwaited{false};
  // Signalled (with DBSocketLock) when received text is kept for the waiting request, so that its
  // wait need not sleep out the rest of its millisecond.
  std::condition_variable_any RecvArrived;
  std::atomic<int32_t> nFailCount{0};
  // Clears the receive buffer and the link's counters (start-up).
  void ResetLinkState();

  // Events: the connect (with the peer's address and port) and the close after an error.
  std::function<void(const std::string& remote_address, int remote_port)> on_connect;
  std::function<void()> on_error;

private:
  enum class State { Closed, Connecting, Connected };
  void read_more();
  void failed();
  void write_more();

  EventLoop& loop_;
  boost::asio::ip::tcp::socket socket_;
  std::string address_ = "127.0.0.1";
  int port_ = 6000;
  // Written on the main thread, read by the database thread too.
  std::atomic<State> state_{State::Closed};
  std::array<char, 16384> read_buf_{};
  std::string out_;
  std::string writing_;
  // Handlers of a connection that has been closed find life_ expired; work posted from other
  // threads finds owner_ expired once the socket object is gone.
  std::shared_ptr<int> life_;
  std::shared_ptr<int> owner_;
};
