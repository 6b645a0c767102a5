#pragma once
// A client socket on the main thread's event loop, as the server's links to other servers use
// one: it connects when asked, reports the connection, each chunk it reads and the loss of the
// connection, and writes what it is given in order. It never reconnects by itself; its owner's
// timer opens it again.
//
// Events come from the loop's handlers. Closing the socket reports nothing; handlers still in
// flight for a closed connection find it gone and do nothing.
#include <boost/asio/ip/tcp.hpp>

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class EventLoop;

// The endpoint to connect to: an address as written, or a host name resolved here (once per
// call, on the calling thread). False, with the reason in why, when the name has no address.
bool ResolveTcpEndpoint(EventLoop& loop, const std::string& address, int port, boost::asio::ip::tcp::endpoint& out,
                        std::string& why);

class TcpClient {
public:
  explicit TcpClient(EventLoop& loop);
  ~TcpClient();
  TcpClient(const TcpClient&) = delete;
  TcpClient& operator=(const TcpClient&) = delete;

  void SetAddress(std::string address, int port);
  const std::string& Address() const { return address_; }
  int Port() const { return port_; }
  // The peer's address and port while connected.
  const std::string& RemoteAddress() const { return remote_address_; }
  int RemotePort() const { return remote_port_; }

  // Connecting or connected; any thread may ask.
  bool Active() const { return state_ != State::Closed; }
  bool Connected() const { return state_ == State::Connected; }
  // Starts connecting unless already active. A connection that cannot be made is reported
  // through on_error.
  void Open();
  void Close();
  // Queues text to be written; dropped while not connected.
  void Send(std::string_view text);

  std::function<void()> on_connect;
  std::function<void(const char* data, size_t size)> on_read;
  // The connection stood and is gone: the peer closed it or a read or write failed.
  std::function<void()> on_disconnect;
  // No connection could be made (the reason in words).
  std::function<void(const std::string& problem)> on_error;

private:
  enum class State { Closed, Connecting, Connected };
  void read_more();
  void write_more();
  void lost();
  void refused(const std::string& problem);

  EventLoop& loop_;
  boost::asio::ip::tcp::socket socket_;
  std::string address_ = "127.0.0.1";
  int port_ = 0;
  std::string remote_address_;
  int remote_port_ = 0;
  // Written on the loop's thread; others may read it.
  std::atomic<State> state_{State::Closed};
  std::array<char, 16384> read_buf_{};
  std::string out_;
  std::string writing_;
  // Handlers of a connection that has been closed find life_ expired.
  std::shared_ptr<int> life_;
};
