/*
 * Bytes for the world collect in tx_ and leave through flush; bytes from it collect in rx_, where
 * cut_frames turns them into entries of frames_. One poll accepts, flushes, receives and cuts, and
 * the waiting methods repeat it through poll_until. A single connection is served at a time, and
 * accepting a new one discards the old one together with both buffers. Wait for the connection
 * before sending, since bytes queued earlier are lost when the world is accepted.
 */
#include "peers/scripted_login_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "peers/peer_wait.h"

namespace peers {

namespace {

void close_fd(int& fd) {
  // The descriptor becomes -1, the mark for closed used throughout the class, so closing twice
  // does nothing.
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Keeps empty fields and returns at least one element: "1000/ab/" gives "1000", "ab" and "", and
// an empty body gives one empty string. cut_frames relies on this when it takes the front element.
std::vector<std::string> split_fields(const std::string& body) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t slash = body.find('/', start);
    out.push_back(body.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return out;
}

}  // namespace

// With code 1040 and the one field "12" the result is "(1040/12)". Nothing is escaped, so a field
// must not hold '/' or ')'.
std::string login_frame(int32_t code, std::initializer_list<std::string_view> fields) {
  std::string out = "(" + std::to_string(code);
  for (std::string_view f : fields) {
    out += '/';
    out.append(f);
  }
  out += ')';
  return out;
}

ScriptedLoginServer::ScriptedLoginServer(Pump pump) : pump_(std::move(pump)) {}

ScriptedLoginServer::~ScriptedLoginServer() { stop(); }

bool ScriptedLoginServer::listen(int port) {
  stop();
  listen_fd_ = listen_loopback(port, 4, &port_);
  return listen_fd_ >= 0;
}

void ScriptedLoginServer::stop() {
  drop_world();
  close_fd(listen_fd_);
}

// Both buffers go with the connection, so half a frame from the old one cannot run into the first
// bytes of the next. Frames already cut stay in frames_, and accepted_ keeps counting.
void ScriptedLoginServer::drop_world() {
  close_fd(conn_);
  tx_.clear();
  rx_.clear();
}

void ScriptedLoginServer::accept_world() {
  if (listen_fd_ < 0) return;
  for (;;) {
    const int fd = ::accept(listen_fd_, nullptr, nullptr);
    if (fd < 0) return;
    // The newest world connection is the one spoken to.
    drop_world();
    conn_ = fd;
    ++accepted_;
    const int one = 1;
    ::setsockopt(conn_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ::fcntl(conn_, F_SETFL, ::fcntl(conn_, F_GETFL) | O_NONBLOCK);
  }
}

bool ScriptedLoginServer::wait_connected(int timeout_ms) {
  return wait_until([&] { return is_connected(); }, timeout_ms);
}

void ScriptedLoginServer::grant(std::string_view account, int32_t session_no, int32_t pay_mode, int32_t pay_value,
                                std::string_view client_addr) {
  send_raw(login_frame(1000, {account, std::to_string(session_no), std::to_string(pay_mode), std::to_string(pay_value),
                              client_addr}));
}

void ScriptedLoginServer::cancel(std::string_view account, int32_t session_no) {
  send_raw(login_frame(1010, {account, std::to_string(session_no)}));
}

void ScriptedLoginServer::cancel_account(std::string_view account, int32_t session_no) {
  send_raw(login_frame(1110, {account, std::to_string(session_no)}));
}

void ScriptedLoginServer::total_count(int32_t count) { send_raw(login_frame(1040, {std::to_string(count)})); }

void ScriptedLoginServer::server_counts(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  send_raw(login_frame(1130, {std::to_string(a), std::to_string(b), std::to_string(c), std::to_string(d),
                              std::to_string(e)}));
}

void ScriptedLoginServer::send_raw(std::string_view bytes) {
  tx_.append(bytes);
  flush();
}

void ScriptedLoginServer::send_split(std::string_view bytes, const std::vector<size_t>& cuts) {
  size_t pos = 0;
  for (size_t cut : cuts) {
    // Offsets that would give an empty piece are skipped. For the nine bytes "(1040/12)" and cuts
    // 3, 3, 9 the pieces are "(10" and "40/12)".
    if (cut <= pos || cut >= bytes.size()) continue;
    send_raw(bytes.substr(pos, cut - pos));
    // Long enough for the world to read this piece on its own.
    run_for(5);
    pos = cut;
  }
  send_raw(bytes.substr(pos));
}

void ScriptedLoginServer::flush() {
  while (conn_ >= 0 && !tx_.empty()) {
    const ssize_t n = ::send(conn_, tx_.data(), tx_.size(), MSG_NOSIGNAL);
    if (n <= 0) {
      // A full socket buffer is no failure: the unsent rest stays in tx_ and the next poll tries
      // again.
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
      drop_world();
      return;
    }
    tx_.erase(0, static_cast<size_t>(n));
  }
}

void ScriptedLoginServer::receive() {
  if (conn_ < 0) return;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::recv(conn_, buf, sizeof buf, MSG_DONTWAIT);
    if (n > 0) {
      rx_.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
      // Frames that came just before the close are cut first, because drop_world empties rx_.
      cut_frames();
      drop_world();
    }
    return;
  }
}

void ScriptedLoginServer::cut_frames() {
  for (;;) {
    const size_t open = rx_.find('(');
    if (open == std::string::npos) {
      // Without an opening bracket nothing here can begin a frame, so the bytes are dropped.
      rx_.clear();
      return;
    }
    const size_t close = rx_.find(')', open);
    if (close == std::string::npos) {
      // An unfinished frame is kept from its bracket on, to be completed by a later receive.
      rx_.erase(0, open);
      return;
    }
    LoginFrameSeen f;
    f.text = rx_.substr(open, close - open + 1);
    std::vector<std::string> fields = split_fields(rx_.substr(open + 1, close - open - 1));
    // A code that is not a number reads as 0.
    f.code = std::atoi(fields.front().c_str());
    f.fields.assign(fields.begin() + 1, fields.end());
    frames_.push_back(std::move(f));
    rx_.erase(0, close + 1);
  }
}

void ScriptedLoginServer::poll() {
  accept_world();
  flush();
  receive();
  cut_frames();
}

bool ScriptedLoginServer::wait_until(const std::function<bool()>& done, int timeout_ms) {
  return poll_until([this] { poll(); }, pump_, done, timeout_ms, conn_ >= 0 ? conn_ : listen_fd_);
}

bool ScriptedLoginServer::wait_granted(std::string_view account, int32_t session_no, int timeout_ms) {
  // With no watcher set, true only means that the 30 ms have passed, not that the grant was seen.
  if (!grant_seen_) {
    run_for(30);
    return true;
  }
  return wait_until([&] { return grant_seen_(account, session_no); }, timeout_ms);
}

void ScriptedLoginServer::run_for(int ms) {
  wait_until([] { return false; }, ms);
}

std::optional<LoginFrameSeen> ScriptedLoginServer::wait_code(int32_t code, int timeout_ms) {
  std::optional<LoginFrameSeen> found;
  const auto match = [code](const LoginFrameSeen& f) { return f.code == code; };
  wait_until([&] { return (found = take_first(frames_, match)).has_value(); }, timeout_ms);
  return found;
}

std::vector<LoginFrameSeen> ScriptedLoginServer::take_frames() {
  poll();
  // The moved-from elements still sit in the deque, so it has to be cleared afterwards.
  std::vector<LoginFrameSeen> out(std::make_move_iterator(frames_.begin()), std::make_move_iterator(frames_.end()));
  frames_.clear();
  return out;
}

}  // namespace peers
