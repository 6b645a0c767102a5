/*
 * Every connection, whether accepted or made by connect, is an entry in conns_, and its position
 * there is the number callers use. Entries stay in place after a close, so numbers remain valid
 * until stop clears the list. Each poll accepts newcomers, then flushes and reads every
 * connection, cutting complete frames into the shared notices_ list. Polling can grow conns_, so
 * code that waits looks its entry up again by number and holds no reference.
 */
#include "peers/scripted_world_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "peers/peer_wait.h"
#include "shared/codec.h"

namespace peers {

namespace {

void make_fast(int fd) {
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Only dotted IPv4 text is accepted; a host name makes it return false.
bool local_address(const std::string& host, int port, sockaddr_in& a) {
  a = sockaddr_in{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  return ::inet_pton(AF_INET, host.c_str(), &a.sin_addr) == 1;
}

// "ident/coded index/coded text", as the frame's inside.
bool read_notice(const std::string& inside, ServerNoticeSeen& n) {
  // Two slashes are required, and everything after the second is the text. With fewer, false is
  // returned and receive drops the frame.
  const size_t a = inside.find('/');
  if (a == std::string::npos) return false;
  const size_t b = inside.find('/', a + 1);
  if (b == std::string::npos) return false;
  char* end = nullptr;
  n.ident = static_cast<int32_t>(std::strtol(inside.substr(0, a).c_str(), &end, 10));
  n.server_index = static_cast<int32_t>(std::strtol(DeCodeString(inside.substr(a + 1, b - a - 1)).c_str(), &end, 10));
  n.text = DeCodeString(inside.substr(b + 1));
  return true;
}

}  // namespace

// The ident travels as plain digits, while the index and the text are encoded; read_notice undoes
// this in the same order.
std::string server_frame(int32_t ident, int32_t server_index, std::string_view text) {
  return "(" + std::to_string(ident) + "/" + EncodeString(std::to_string(server_index)) + "/" + EncodeString(text) +
         ")";
}

ScriptedWorldServer::ScriptedWorldServer(Pump pump) : pump_(std::move(pump)) {}

ScriptedWorldServer::~ScriptedWorldServer() { stop(); }

bool ScriptedWorldServer::listen(int port) {
  stop();
  listen_fd_ = listen_loopback(port, 16, &port_);
  return listen_fd_ >= 0;
}

// Numbering and the accepted count start again from 0. Notices already received stay, still
// carrying their old connection numbers.
void ScriptedWorldServer::stop() {
  if (listen_fd_ >= 0) ::close(listen_fd_);
  listen_fd_ = -1;
  for (Conn& c : conns_)
    if (c.fd >= 0) ::close(c.fd);
  conns_.clear();
  accepted_ = 0;
}

bool ScriptedWorldServer::wait_accepted(int count, int timeout_ms) {
  return wait_until([&] { return accepted() >= count; }, timeout_ms);
}

int ScriptedWorldServer::connect(int port, const std::string& from, int timeout_ms) {
  Conn c;
  c.fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (c.fd < 0) return -1;
  make_fast(c.fd);
  sockaddr_in local{};
  sockaddr_in remote{};
  // Binding to port 0 fixes the source address and leaves the port to the system. The socket is
  // already non-blocking, so EINPROGRESS is the normal result of a connect still under way.
  if (!local_address(from, 0, local) || ::bind(c.fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      !local_address("127.0.0.1", port, remote) ||
      (::connect(c.fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0 && errno != EINPROGRESS)) {
    ::close(c.fd);
    return -1;
  }
  // The wait below uses this copy, since conns_ may be reallocated when poll accepts another
  // connection.
  const int fd = c.fd;
  conns_.push_back(std::move(c));
  const int index = connections() - 1;
  const bool ok = wait_until(
      [&] {
        pollfd p{fd, POLLOUT, 0};
        // Writability tells that a non-blocking connect has ended, and SO_ERROR tells how.
        if (::poll(&p, 1, 0) <= 0) return false;
        int err = 0;
        socklen_t len = sizeof err;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
        return err == 0;
      },
      timeout_ms);
  if (!ok) {
    // The entry stays in the list with descriptor -1, so a failed attempt also uses up a number:
    // if it was 2, the next connection is 3.
    close(index);
    return -1;
  }
  return index;
}

bool ScriptedWorldServer::is_open(int connection) const {
  return connection >= 0 && connection < connections() && conns_[static_cast<size_t>(connection)].fd >= 0 &&
         !conns_[static_cast<size_t>(connection)].closed;
}

bool ScriptedWorldServer::closed_by_world(int connection, int timeout_ms) {
  if (connection < 0 || connection >= connections()) return false;
  wait_until([&] { return conns_[static_cast<size_t>(connection)].closed; }, timeout_ms);
  // The flag is set only by flush and receive, so a connection the test closed first gives false
  // here.
  return conns_[static_cast<size_t>(connection)].closed;
}

void ScriptedWorldServer::close(int connection) {
  if (connection < 0 || connection >= connections()) return;
  Conn& c = conns_[static_cast<size_t>(connection)];
  if (c.fd >= 0) ::close(c.fd);
  c.fd = -1;
}

void ScriptedWorldServer::send_notice(int connection, int32_t ident, int32_t server_index, std::string_view text) {
  send_raw(connection, server_frame(ident, server_index, text));
}

void ScriptedWorldServer::send_raw(int connection, std::string_view bytes) {
  if (connection < 0 || connection >= connections()) return;
  Conn& c = conns_[static_cast<size_t>(connection)];
  c.tx.append(bytes);
  flush(c);
}

void ScriptedWorldServer::send_split(int connection, std::string_view bytes, const std::vector<size_t>& cuts) {
  size_t from = 0;
  for (size_t cut : cuts) {
    // Cuts must ascend; one at or before the last, or at or past the end, is ignored. Ten bytes
    // with cuts 4, 2, 10 go out as four bytes and then six.
    if (cut <= from || cut >= bytes.size()) continue;
    send_raw(connection, bytes.substr(from, cut - from));
    run_for(20);
    from = cut;
  }
  send_raw(connection, bytes.substr(from));
}

void ScriptedWorldServer::accept_more() {
  if (listen_fd_ < 0) return;
  for (;;) {
    const int fd = ::accept(listen_fd_, nullptr, nullptr);
    if (fd < 0) break;
    make_fast(fd);
    Conn c;
    c.fd = fd;
    conns_.push_back(std::move(c));
    // Counts accepted connections only: after two accepted and one made by connect, accepted() is
    // 2 and connections() is 3.
    ++accepted_;
  }
}

void ScriptedWorldServer::flush(Conn& c) {
  while (c.fd >= 0 && !c.closed && !c.tx.empty()) {
    const ssize_t n = ::send(c.fd, c.tx.data(), c.tx.size(), MSG_NOSIGNAL);
    if (n <= 0) {
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
      // Only the flag is set here; the descriptor stays open until close or stop releases it.
      c.closed = true;
      c.tx.clear();
      return;
    }
    c.tx.erase(0, static_cast<size_t>(n));
  }
}

void ScriptedWorldServer::receive(int index) {
  Conn& c = conns_[static_cast<size_t>(index)];
  if (c.fd < 0 || c.closed) return;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::recv(c.fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n > 0) {
      c.rx.append(buf, static_cast<size_t>(n));
      continue;
    }
    // Control still goes on to the frame loop, so notices that arrived together with the close are
    // recorded.
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) c.closed = true;
    break;
  }
  for (;;) {
    const size_t open = c.rx.find('(');
    // From "xx(5/a/b)(6" the frame "(5/a/b)" is taken, the bytes before it are dropped, and "(6"
    // waits for its end.
    const size_t end = c.rx.find(')', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || end == std::string::npos) break;
    ServerNoticeSeen n;
    n.connection = index;
    n.frame = c.rx.substr(open, end - open + 1);
    if (read_notice(c.rx.substr(open + 1, end - open - 1), n)) notices_.push_back(std::move(n));
    c.rx.erase(0, end + 1);
  }
}

void ScriptedWorldServer::poll() {
  accept_more();
  for (int i = 0; i < connections(); ++i) {
    flush(conns_[static_cast<size_t>(i)]);
    receive(i);
  }
}

bool ScriptedWorldServer::wait_until(const std::function<bool()>& done, int timeout_ms) {
  // There may be many connections, so no single descriptor is passed, only -1.
  return poll_until([this] { poll(); }, pump_, done, timeout_ms, -1);
}

void ScriptedWorldServer::run_for(int ms) {
  wait_until([] { return false; }, ms);
}

std::optional<ServerNoticeSeen> ScriptedWorldServer::wait_notice(int32_t ident, int timeout_ms) {
  std::optional<ServerNoticeSeen> found;
  wait_until(
      [&] {
        for (auto it = notices_.begin(); it != notices_.end(); ++it) {
          if (it->ident != ident) continue;
          found = std::move(*it);
          // Erasing invalidates the iterator, which is harmless because the search returns at
          // once.
          notices_.erase(it);
          return true;
        }
        return false;
      },
      timeout_ms);
  return found;
}

std::vector<ServerNoticeSeen> ScriptedWorldServer::take_notices() {
  std::vector<ServerNoticeSeen> out(notices_.begin(), notices_.end());
  notices_.clear();
  return out;
}

}  // namespace peers
