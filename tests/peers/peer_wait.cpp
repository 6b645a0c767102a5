/*
 * Opens listening sockets for the scripted peers and runs the loop in which a test and its server
 * take turns until a condition holds.
 */
#include "peers/peer_wait.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace peers {

int listen_loopback(int port, int backlog, int* bound_port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, backlog) != 0) {
    // close() may overwrite errno, and the caller is promised the reason for the failed bind or
    // listen.
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  *bound_port = ntohs(a.sin_port);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  return fd;
}

int64_t steady_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool poll_until(const std::function<void()>& poll, const std::function<void()>& pump,
                const std::function<bool()>& done, int timeout_ms, int fd) {
  const int64_t end = steady_ms() + timeout_ms;
  for (;;) {
    poll();
    if (done()) return true;
    if (pump) pump();
    // The pump may have made the server send something, so the sockets are read again before the
    // clock is checked. Even with a time-out of 0, one full round runs, and an answer produced by
    // the last pump still counts.
    poll();
    if (done()) return true;
    if (steady_ms() >= end) return false;
    if (fd >= 0) {
      pollfd p{fd, POLLIN, 0};
      ::poll(&p, 1, 1);
    } else {
      ::usleep(1000);
    }
  }
}

}  // namespace peers
