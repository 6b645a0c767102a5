#include "peers/peer_wait.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>

namespace peers {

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
