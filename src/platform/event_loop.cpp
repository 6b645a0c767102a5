/*
 * Runs timers and socket handlers in turn on one thread of control, keeping exceptions from ending
 * the loop. run() fires due timers, sleeps in io_ until the next due time or a socket event, then
 * takes a limited batch of ready handlers. Timers live in one table whose indexes serve as ids,
 * and one-shot continuations recycle their slots. advance() drives the same steps from a fake
 * clock.
 */
#include "platform/event_loop.h"

#include <boost/asio/post.hpp>

#include <chrono>
#include <cstdio>
#include <exception>
#include <limits>

#include "platform/clock.h"

EventLoop::EventLoop() : wake_(io_) {}

EventLoop::~EventLoop() = default;

void EventLoop::report(std::string_view context, std::string_view what) {
  std::string line = "[Exception] ";
  line += context;
  if (!what.empty()) {
    line += ": ";
    line += what;
  }
  if (error_log_) {
    // A logger that throws must not break the error path, so the line falls through to stderr.
    try {
      error_log_(line);
      return;
    } catch (...) {
    }
  }
  std::fprintf(stderr, "%s\n", line.c_str());
}

void EventLoop::guarded(std::string_view context, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    report(context, e.what());
  } catch (...) {
    report(context, "unknown exception");
  }
}

EventLoop::TimerId EventLoop::add_timer(std::string name, int64_t interval_ms, std::function<void()> fn,
                                        bool enabled) {
  Timer t;
  t.name = std::move(name);
  t.interval = interval_ms < 1 ? 1 : interval_ms;
  t.fn = std::move(fn);
  timers_.push_back(std::move(t));
  // The id is the table index, so entries must never be removed or reordered.
  const TimerId id = static_cast<TimerId>(timers_.size() - 1);
  set_enabled(id, enabled);
  return id;
}

void EventLoop::set_enabled(TimerId id, bool on) {
  if (id < 0 || static_cast<size_t>(id) >= timers_.size()) return;
  Timer& t = timers_[static_cast<size_t>(id)];
  // Only switching an idle timer on starts a fresh interval; enabling a running one leaves its due
  // time alone.
  if (on && !t.enabled) t.due = GetTickCount() + t.interval;
  t.enabled = on;
}

bool EventLoop::enabled(TimerId id) const {
  return id >= 0 && static_cast<size_t>(id) < timers_.size() && timers_[static_cast<size_t>(id)].enabled;
}

void EventLoop::set_interval(TimerId id, int64_t interval_ms) {
  if (id < 0 || static_cast<size_t>(id) >= timers_.size()) return;
  Timer& t = timers_[static_cast<size_t>(id)];
  t.interval = interval_ms < 1 ? 1 : interval_ms;
  if (t.enabled) t.due = GetTickCount() + t.interval;
}

void EventLoop::after(int64_t delay_ms, std::function<void()> fn) {
  // Reuse a spent one-shot slot so continuations do not grow the table.
  for (auto& t : timers_) {
    if (t.one_shot && t.dead) {
      t.dead = false;
      t.interval = delay_ms < 0 ? 0 : delay_ms;
      t.due = GetTickCount() + t.interval;
      t.enabled = true;
      t.fn = std::move(fn);
      return;
    }
  }
  Timer t;
  t.name = "continuation";
  t.one_shot = true;
  t.interval = delay_ms < 0 ? 0 : delay_ms;
  t.due = GetTickCount() + t.interval;
  t.enabled = true;
  t.fn = std::move(fn);
  timers_.push_back(std::move(t));
}

size_t EventLoop::fire_due_timers() {
  size_t fired = 0;
  // By index: a handler may add timers, which can move the table.
  for (size_t i = 0; i < timers_.size(); ++i) {
    // Read anew for each timer, since the handlers before it may have taken time.
    const int64_t now = GetTickCount();
    if (!timers_[i].enabled || timers_[i].dead || timers_[i].due > now) continue;
    // Copies: the handler may add timers (moving the table) or change its own.
    const std::string name = timers_[i].name;
    std::function<void()> fn;
    int64_t next = 0;
    if (timers_[i].one_shot) {
      // The slot is released before the handler runs, so a handler calling after() may reuse this
      // very slot; its function must be moved out first.
      fn = std::move(timers_[i].fn);
      timers_[i].enabled = false;
      timers_[i].dead = true;
    } else {
      // Counting from the due time rather than from now keeps small delays from adding up.
      next = timers_[i].due + timers_[i].interval;
      timers_[i].due = next;
      fn = timers_[i].fn;
    }
    guarded(name, fn);
    // Overdue after a slow handler: once more at once, then on schedule from there.
    if (!timers_[i].one_shot && timers_[i].enabled && timers_[i].due == next) {
      // An unchanged due time means the handler did not reschedule itself. With interval 100 and
      // due 1000, next is 1100; if the handler ends at 1350, due becomes 1350, giving one catch-up
      // run and then 1450, not a burst of missed runs.
      const int64_t after = GetTickCount();
      if (next < after) timers_[i].due = after;
    }
    ++fired;
  }
  return fired;
}

int64_t EventLoop::next_due() const {
  int64_t best = std::numeric_limits<int64_t>::max();
  for (const auto& t : timers_)
    if (t.enabled && !t.dead && t.due < best) best = t.due;
  return best;
}

// The cap per turn keeps a steady stream of socket events from starving the timers.
size_t EventLoop::poll_ready() {
  size_t n = 0;
  while (n < kReadyHandlersPerTurn) {
    try {
      // An io_context that ran out of work stays stopped and runs nothing until restarted.
      if (io_.stopped()) io_.restart();
      if (io_.poll_one() == 0) break;
      ++n;
    } catch (const std::exception& e) {
      report("EventLoop::poll", e.what());
    }
  }
  return n;
}

size_t EventLoop::run_due() {
  size_t n = poll_ready();
  n += fire_due_timers();
  return n;
}

// The clock passed in must be the installed one, because timers compare against GetTickCount.
void EventLoop::advance(FakeClock& clock, int64_t ms, int64_t step_ms) {
  if (step_ms < 1) step_ms = 1;
  run_due();
  for (int64_t done = 0; done < ms && !stop_requested_; done += step_ms) {
    // The last step is shortened to land exactly on ms: 25 in steps of 10 moves 10, 10 and 5.
    clock.advance(step_ms > ms - done ? ms - done : step_ms);
    run_due();
  }
}

void EventLoop::run() {
  stop_requested_ = false;
  while (!stop_requested_) {
    fire_due_timers();
    if (stop_requested_) break;
    const int64_t due = next_due();
    const int64_t now = GetTickCount();
    if (due <= now) {
      // Something is due already: only take what is ready on the sockets.
      run_due();
      continue;
    }
    // With no timer enabled it still wakes after a second.
    const auto wait = due == std::numeric_limits<int64_t>::max() ? std::chrono::milliseconds(1000)
                                                                  : std::chrono::milliseconds(due - now);
    wake_.expires_after(wait);
    // The empty handler is enough: its completion makes run_one return.
    wake_.async_wait([](const boost::system::error_code&) {});
    try {
      if (io_.stopped()) io_.restart();
      io_.run_one();
      // When a socket event ended the wait, the unused wake-up is cancelled so it does not linger
      // into the next round.
      wake_.cancel();
    } catch (const std::exception& e) {
      report("EventLoop::run", e.what());
    }
    poll_ready();
  }
}

void EventLoop::stop() {
  stop_requested_ = true;
  // Ends the wait a sleeping run() is blocked in, so it sees the flag.
  wake_.cancel();
}
