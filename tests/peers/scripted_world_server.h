#pragma once
// A scripted second world server of the cluster, for either side of the inter-server link: as a
// master it listens and takes any number of slaves; as a slave it connects (from any local
// address, so a test can come from one that is not allowed). It sends notices in the link's
// frames, whole, joined or split at any byte, and records every notice the world sends it.
//
// It runs in the test's own thread: every wait polls its sockets and calls the pump the test
// gave it (which runs the server's loop) until the awaited notice arrives or the time-out, in
// real milliseconds, passes.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace peers {

// The frame "(" + ident + "/" + coded server index + "/" + coded text + ")".
std::string server_frame(int32_t ident, int32_t server_index, std::string_view text);

// One notice the world sent: on which connection, its ident, server index and text, and the
// frame as it came.
struct ServerNoticeSeen {
  int connection = 0;
  int32_t ident = 0;
  int32_t server_index = 0;
  std::string text;
  std::string frame;
};

class ScriptedWorldServer {
public:
  using Pump = std::function<void()>;

  explicit ScriptedWorldServer(Pump pump = {});
  ~ScriptedWorldServer();
  ScriptedWorldServer(const ScriptedWorldServer&) = delete;
  ScriptedWorldServer& operator=(const ScriptedWorldServer&) = delete;

  // --- As the master ---
  // Listens on 127.0.0.1 (port 0: any free port); false when the port cannot be had.
  bool listen(int port = 0);
  int port() const { return port_; }
  // Closes the listener and every connection.
  void stop();
  // Waits (pumping) until that many slaves have connected in all.
  bool wait_accepted(int count, int timeout_ms = 5000);
  int accepted() const { return static_cast<int>(accepted_); }

  // --- As a slave ---
  // Connects to the world from the local address (any of 127.0.0.0/8) and waits until the
  // connection stands; the connection's number, or -1.
  int connect(int port, const std::string& from = "127.0.0.1", int timeout_ms = 5000);

  // --- Either side ---
  // Connections are numbered in the order they were made or accepted.
  int connections() const { return static_cast<int>(conns_.size()); }
  bool is_open(int connection) const;
  // Whether the world closed that connection (waiting up to the time-out for it).
  bool closed_by_world(int connection, int timeout_ms = 0);
  void close(int connection);

  void send_notice(int connection, int32_t ident, int32_t server_index, std::string_view text);
  void send_raw(int connection, std::string_view bytes);
  // The bytes cut at the given offsets (ascending) into separate writes, the world's loop run
  // for a while after each, so it reads every piece on its own.
  void send_split(int connection, std::string_view bytes, const std::vector<size_t>& cuts);

  void poll();
  bool wait_until(const std::function<bool()>& done, int timeout_ms = 5000);
  void run_for(int ms);
  // The first received notice with that ident, taken out of the received list.
  std::optional<ServerNoticeSeen> wait_notice(int32_t ident, int timeout_ms = 5000);
  std::vector<ServerNoticeSeen> take_notices();
  const std::deque<ServerNoticeSeen>& notices() const { return notices_; }

private:
  struct Conn {
    int fd = -1;
    bool closed = false;  // by the world
    std::string rx;
    std::string tx;
  };
  void accept_more();
  void flush(Conn& c);
  void receive(int index);

  Pump pump_;
  int listen_fd_ = -1;
  int port_ = 0;
  size_t accepted_ = 0;
  std::vector<Conn> conns_;
  std::deque<ServerNoticeSeen> notices_;
};

}  // namespace peers
