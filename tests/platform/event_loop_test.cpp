/*
 * Checks the loop that runs repeating timers, delayed continuations and Asio handlers. The
 * fixture's tests put it on a FakeClock, where time passes through advance and run_due handles
 * what is ready now. The other tests call run on the system clock, which waits for work until a
 * handler calls stop.
 */
#include "platform/event_loop.h"

#include <gtest/gtest.h>

#include <boost/asio/post.hpp>

#include <stdexcept>
#include <thread>

#include "platform/clock.h"

// Members are built in this order and destroyed in reverse, so the fake clock is current before
// the loop exists and until it is gone.
class EventLoopTest : public ::testing::Test {
protected:
  FakeClock clock{10'000};
  ScopedClock use{clock};
  EventLoop loop;
};

TEST_F(EventLoopTest, TimerFiresEveryIntervalOnceEnabled) {
  std::vector<int64_t> fired;
  const auto id = loop.add_timer("t", 100, [&] { fired.push_back(GetTickCount()); });
  loop.advance(clock, 300);
  EXPECT_TRUE(fired.empty());
  loop.set_enabled(id, true);
  // The interval counts from enabling at 10,300, not from add_timer. The loop has to halt at each
  // due time, as the handler records the tick it sees; 10,650 falls short of a fourth firing.
  loop.advance(clock, 350);
  EXPECT_EQ(fired, (std::vector<int64_t>{10'400, 10'500, 10'600}));
  loop.set_enabled(id, false);
  loop.advance(clock, 500);
  EXPECT_EQ(fired.size(), 3u);
}

TEST_F(EventLoopTest, SlowHandlerIsFollowedByOneFiringNotABurst) {
  int count = 0;
  loop.add_timer("slow", 1, [&] {
    ++count;
    // The clock goes from 10,001 to 10,051 inside the handler, past the next due time. One overdue
    // firing follows at 10,051, and the one after it is due at 10,052.
    if (count == 1) clock.advance(50);  // the first pass takes 50 ms
  }, true);
  loop.advance(clock, 1);
  EXPECT_EQ(count, 1);
  loop.run_due();  // overdue: fires at once
  EXPECT_EQ(count, 2);
  loop.run_due();  // rescheduled from now, not 49 more times
  EXPECT_EQ(count, 2);
  loop.advance(clock, 1);
  EXPECT_EQ(count, 3);
}

TEST_F(EventLoopTest, ExceptionsAreLoggedAndTheLoopGoesOn) {
  std::vector<std::string> log;
  loop.set_error_log([&](std::string_view s) { log.emplace_back(s); });
  int after_throw = 0;
  loop.add_timer("Thrower", 10, [] { throw std::runtime_error("boom"); }, true);
  loop.add_timer("Next", 10, [&] { ++after_throw; }, true);
  boost::asio::post(loop.io(), loop.guard("posted", [] { throw 42; }));
  loop.advance(clock, 10);
  EXPECT_EQ(after_throw, 1);
  ASSERT_EQ(log.size(), 2u);
  // The thrown 42 is no std::exception and has no text to show. Its handler was ready at once,
  // ahead of timers due 10 ms later, so its line comes first.
  EXPECT_EQ(log[0], "[Exception] posted: unknown exception");
  EXPECT_EQ(log[1], "[Exception] Thrower: boom");
}

TEST_F(EventLoopTest, ContinuationsRunOnceAfterTheirDelay) {
  std::vector<std::string> steps;
  loop.after(500, [&] {
    steps.push_back("a");
    // This delay starts when the first step runs: "a" comes at 10,500 and "b" at 11,500.
    loop.after(1000, [&] { steps.push_back("b"); });
  });
  loop.advance(clock, 499);
  EXPECT_TRUE(steps.empty());
  loop.advance(clock, 1);
  EXPECT_EQ(steps, std::vector<std::string>{"a"});
  loop.advance(clock, 1000);
  EXPECT_EQ(steps, (std::vector<std::string>{"a", "b"}));
  loop.advance(clock, 5000);
  EXPECT_EQ(steps.size(), 2u);
}

TEST(EventLoopReal, RunSleepsUntilDueAndStops) {
  EventLoop loop;
  int ticks = 0;
  loop.add_timer("tick", 5, [&] {
    if (++ticks == 10) loop.stop();
  }, true);
  const int64_t start = GetTickCount();
  loop.run();
  const int64_t took = GetTickCount() - start;
  EXPECT_EQ(ticks, 10);
  // Ten intervals of 5 ms take about 50 ms; the bound leaves one interval of slack.
  EXPECT_GE(took, 45);
  EXPECT_LT(took, 2000);
}

TEST(EventLoopReal, SocketWorkWakesTheLoop) {
  EventLoop loop;
  bool done = false;
  std::thread poster([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    boost::asio::post(loop.io(), [&] {
      done = true;
      loop.stop();
    });
  });
  // With the next timer 10 seconds away, the loop has to wake for the posted handler instead of
  // sleeping until the timer is due.
  loop.add_timer("idle", 10'000, [] {}, true);
  loop.run();
  poster.join();
  EXPECT_TRUE(done);
}

TEST_F(EventLoopTest, AStreamOfReadyHandlersLetsTheDueTimersRunBetween) {
  // A peer whose data never ends: each handler finds more ready at once.
  int handled = 0;
  std::function<void()> more = [&] {
    if (++handled < 100000) boost::asio::post(loop.io(), more);
  };
  boost::asio::post(loop.io(), more);
  int fired = 0;
  int handled_when_fired = -1;
  loop.add_timer("run", 1, [&] {
    if (fired++ == 0) handled_when_fired = handled;
  }, true);
  clock.advance(1);
  loop.run_due();
  EXPECT_EQ(fired, 1);
  // The timer gets its turn after a fixed number of handlers, although the next one is already
  // queued.
  EXPECT_EQ(handled_when_fired, static_cast<int>(EventLoop::kReadyHandlersPerTurn));
  while (handled < 100000) loop.run_due();
}

TEST(EventLoopRun, TheRunningLoopServesItsTimersWhileAStreamNeverEnds) {
  EventLoop loop;
  bool streaming = true;
  std::function<void()> more = [&] {
    if (streaming) boost::asio::post(loop.io(), more);
  };
  boost::asio::post(loop.io(), more);
  int fired = 0;
  loop.add_timer("run", 5, [&] {
    // The fifth firing ends both the stream and the loop, so run returns only if timers are served
    // while handlers keep coming.
    if (++fired < 5) return;
    streaming = false;
    loop.stop();
  }, true);
  loop.run();
  EXPECT_EQ(fired, 5);
}
