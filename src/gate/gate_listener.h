#pragma once
// The gate listening socket of the main window. It listens on the configured address and port
// while it is open and hands every accepted connection to its handler.
#include <boost/asio/ip/tcp.hpp>

#include <functional>
#include <memory>
#include <string>

class EventLoop;

class GateListener {
public:
  explicit GateListener(EventLoop& loop);
  ~GateListener();
  GateListener(const GateListener&) = delete;
  GateListener& operator=(const GateListener&) = delete;

  void SetAddress(std::string address, int port);
  const std::string& Address() const { return address_; }
  int Port() const { return port_; }

  // False (problem says why) when the socket cannot listen.
  bool Open(std::string* problem);
  void Close();
  bool IsOpen() const { return acceptor_.is_open(); }
  // The port actually listened on (the configured one unless it was 0).
  int LocalPort() const;

  std::function<void(boost::asio::ip::tcp::socket)> on_accept;

private:
  void accept_next();

  EventLoop& loop_;
  boost::asio::ip::tcp::acceptor acceptor_;
  std::string address_ = "127.0.0.1";
  int port_ = 5000;
  std::shared_ptr<int> life_;
};
