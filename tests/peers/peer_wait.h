#pragma once
// The wait every scripted peer offers its test: poll the peer's sockets, run the server's loop
// through the test's pump, and repeat until the awaited condition holds or the time-out, in
// real milliseconds, passes.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

namespace peers {

int64_t steady_ms();

// Polls and pumps until done() or the time-out; between rounds it sleeps on fd for up to 1 ms
// (fd below 0: a plain 1 ms sleep).
bool poll_until(const std::function<void()>& poll, const std::function<void()>& pump,
                const std::function<bool()>& done, int timeout_ms, int fd);

// A non-blocking socket listening on the loopback address at port (0: any free port, whose
// number goes to *bound_port); -1, with errno saying why, when it cannot be opened.
int listen_loopback(int port, int backlog, int* bound_port);

// The first entry that matches, taken out of the list.
template <typename T, typename Match>
std::optional<T> take_first(std::deque<T>& list, Match&& match) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (!match(*it)) continue;
    std::optional<T> found = std::move(*it);
    list.erase(it);
    return found;
  }
  return std::nullopt;
}

}  // namespace peers
