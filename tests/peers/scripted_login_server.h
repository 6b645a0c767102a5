#pragma once
// A scripted login server: a TCP listener that the world server's login link connects to, as
// to the real login server. It grants sessions, cancels them, cancels accounts and reports
// counts in the link's text frames, whole, joined or split at any byte, and records every frame
// the world sends (sessions closed, play time, user counts).
//
// It runs in the test's own thread: every wait polls its sockets and calls the pump the test
// gave it (which runs the server's loop) until the awaited frame arrives or the time-out, in
// real milliseconds, passes.
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace peers {

// The frame "(" + code + "/" + fields joined by "/" + ")".
std::string login_frame(int32_t code, std::initializer_list<std::string_view> fields);

// One frame the world sent.
struct LoginFrameSeen {
  int32_t code = 0;
  std::vector<std::string> fields;  // after the code
  std::string text;                 // as it came, brackets included
};

class ScriptedLoginServer {
public:
  using Pump = std::function<void()>;

  explicit ScriptedLoginServer(Pump pump = {});
  ~ScriptedLoginServer();
  ScriptedLoginServer(const ScriptedLoginServer&) = delete;
  ScriptedLoginServer& operator=(const ScriptedLoginServer&) = delete;

  // Listens on 127.0.0.1 (port 0: any free port); false when the port cannot be had.
  bool listen(int port = 0);
  int port() const { return port_; }
  // Closes the listener and the world's connection.
  void stop();

  // Waits (pumping) until a world is connected.
  bool wait_connected(int timeout_ms = 5000);
  bool is_connected() const { return conn_ >= 0; }
  // Closes the world's connection; the listener stays.
  void drop_world();
  // Connections accepted so far.
  int connections() const { return accepted_; }

  // --- Sending to the world ---
  void grant(std::string_view account, int32_t session_no, int32_t pay_mode = 0, int32_t pay_value = 0,
             std::string_view client_addr = "192.168.1.20");
  // How the test sees that the world holds an unused grant of the account and session number.
  using GrantSeen = std::function<bool(std::string_view account, int32_t session_no)>;
  void watch_grants(GrantSeen seen) { grant_seen_ = std::move(seen); }
  // Waits (pumping) until the world holds the grant; with nothing watching, gives the grant a
  // short while to travel.
  bool wait_granted(std::string_view account, int32_t session_no, int timeout_ms = 5000);
  void cancel(std::string_view account, int32_t session_no);
  void cancel_account(std::string_view account, int32_t session_no);
  void total_count(int32_t count);
  void server_counts(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
  void send_raw(std::string_view bytes);
  // The bytes cut at the given offsets (ascending) into separate writes, each read by the world
  // on its own before the next is sent.
  void send_split(std::string_view bytes, const std::vector<size_t>& cuts);

  // --- Receiving from the world ---
  void poll();
  bool wait_until(const std::function<bool()>& done, int timeout_ms = 5000);
  void run_for(int ms);
  // The first received frame with that code, taken out of the received list.
  std::optional<LoginFrameSeen> wait_code(int32_t code, int timeout_ms = 5000);
  std::vector<LoginFrameSeen> take_frames();
  const std::deque<LoginFrameSeen>& frames() const { return frames_; }

private:
  void accept_world();
  void flush();
  void receive();
  void cut_frames();

  Pump pump_;
  GrantSeen grant_seen_;
  int listen_fd_ = -1;
  int conn_ = -1;
  int port_ = 0;
  int accepted_ = 0;
  std::string tx_;
  std::string rx_;
  std::deque<LoginFrameSeen> frames_;
};

}  // namespace peers
