#pragma once
// The main thread's event loop: one boost::asio::io_context for every socket, and the server's
// interval timers on top of it. Timers run on GetTickCount(), so a test that installs a
// FakeClock drives them deterministically with run_due()/advance(); the real loop sleeps until
// the next due timer or socket event. Every handler runs inside a guard that logs an exception
// and carries on, so one failing handler never stops the server.
#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class FakeClock;

class EventLoop {
public:
  using TimerId = int;
  using LogFn = std::function<void(std::string_view)>;

  EventLoop();
  ~EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  boost::asio::io_context& io() { return io_; }

  // Where a caught exception is reported (standard error until set).
  void set_error_log(LogFn log) { error_log_ = std::move(log); }
  // Runs fn, reporting any exception with the given context.
  void guarded(std::string_view context, const std::function<void()>& fn);
  // Wraps a completion handler in the guard.
  template <typename Handler>
  auto guard(std::string context, Handler h) {
    return [this, context = std::move(context), h = std::move(h)](auto&&... args) mutable {
      guarded(context, [&] { h(std::forward<decltype(args)>(args)...); });
    };
  }

  // An interval timer. A timer fires when more than nothing is left of its interval; after it
  // fires, its next due time is its own due time plus the interval, or now when that is already
  // past (a slow handler is followed by the next firing at once, never by a burst).
  TimerId add_timer(std::string name, int64_t interval_ms, std::function<void()> fn, bool enabled = false);
  void set_enabled(TimerId id, bool enabled);
  bool enabled(TimerId id) const;
  void set_interval(TimerId id, int64_t interval_ms);
  // Runs fn once after delay_ms (a continuation instead of a wait).
  void after(int64_t delay_ms, std::function<void()> fn);

  // Runs until stop(): sockets and timers, sleeping when nothing is due.
  void run();
  void stop();
  bool stopped() const { return stop_requested_; }

  // At most this many ready socket handlers run before the due timers get their turn, so that a
  // peer that never stops sending cannot hold back the main loop, the log flush or the sending.
  static constexpr size_t kReadyHandlersPerTurn = 256;

  // Runs the ready socket handlers (at most kReadyHandlersPerTurn) and every due timer without
  // blocking; returns the number of handlers run.
  size_t run_due();
  // Moves a fake clock forward in steps, running what becomes due at each step.
  void advance(FakeClock& clock, int64_t ms, int64_t step_ms = 1);

private:
  struct Timer {
    std::string name;
    int64_t interval = 0;
    int64_t due = 0;
    bool enabled = false;
    bool one_shot = false;
    bool dead = false;
    std::function<void()> fn;
  };
  size_t fire_due_timers();
  size_t poll_ready();
  int64_t next_due() const;
  void report(std::string_view context, std::string_view what);

  boost::asio::io_context io_;
  boost::asio::steady_timer wake_;
  std::vector<Timer> timers_;
  LogFn error_log_;
  bool stop_requested_ = false;
};
