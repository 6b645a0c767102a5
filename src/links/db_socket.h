#pragma once
// The main window's client socket to the database server. It connects when the connect timer
// asks, closes on any error (the timer opens it again), and appends what it receives to the
// receive buffer that the database client reads under DBSocketLock. Text that arrives while no
// request waits for a reply is dropped. The database thread never touches the socket: what it
// sends is posted to the main loop. A connect that fails and a link that is lost are logged once
// until the link stands again.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/lock.h"
#include "platform/tcp_client.h"
#include "shared/link_state_log.h"

class EventLoop;

// Guards the receive buffer between the socket (main thread) and the database client.
extern TCriticalSection DBSocketLock;

// Received text after the last frame end longer than this is dropped (a reply is a few
// kilobytes): a peer that never ends its frame must not grow the buffer without end.
constexpr size_t kDBRecvLimit = 65536;

class TDBSocket {
public:
  explicit TDBSocket(EventLoop& loop);
  ~TDBSocket();
  TDBSocket(const TDBSocket&) = delete;
  TDBSocket& operator=(const TDBSocket&) = delete;

  void SetAddress(std::string address, int port) { socket_.SetAddress(std::move(address), port); }
  const std::string& Address() const { return socket_.Address(); }
  int Port() const { return socket_.Port(); }

  // Connecting or connected.
  bool Active() const { return socket_.Active(); }
  bool Connected() const { return socket_.Connected(); }
  // Starts connecting unless already active.
  void Open() { socket_.Open(); }
  void Close() { socket_.Close(); }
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
  // Under DBSocketLock: empties the receive buffer and gives back the memory a long text took.
  void ClearRecvBuffer();

  // Events: the connect (with the peer's address and port) and the close after an error.
  std::function<void(const std::string& remote_address, int remote_port)> on_connect;
  std::function<void()> on_error;

private:
  EventLoop& loop_;
  TcpClient socket_;
  LinkStateLog link_log_{"database server"};
  void received(const char* data, size_t n);
  // Work posted from other threads finds owner_ expired once the socket object is gone.
  std::shared_ptr<int> owner_;
};
