#pragma once
// One clock for ticks and wall time, so tests can replace both at once.
#include <atomic>
#include <cstdint>
#include <string>

// Milliseconds of a monotonic clock counted from the machine's start; never wraps.
int64_t GetTickCount();
// Local wall time as a TDateTime: days since 1899-12-30, fraction of the day.
double Now();
// The date part of Now().
double Date();

class Clock {
public:
  virtual ~Clock() = default;
  virtual int64_t tick_ms() = 0;
  virtual double now() = 0;
};

// The clock in use; nullptr restores the system clock.
void set_clock(Clock* clock);
Clock& current_clock();

// A clock that only moves when told: ticks and wall time advance together. Other threads (the
// database thread) may read it while the test moves it.
class FakeClock : public Clock {
public:
  explicit FakeClock(int64_t tick = 1'000'000'000, double now = 46000.5) : tick_(tick), now_(now) {}
  int64_t tick_ms() override { return tick_; }
  double now() override { return now_; }
  void advance(int64_t ms) {
    tick_ += ms;
    now_ = now_ + static_cast<double>(ms) / 86'400'000.0;
  }
  void set_tick(int64_t t) { tick_ = t; }
  void set_now(double d) { now_ = d; }

private:
  std::atomic<int64_t> tick_;
  std::atomic<double> now_;
};

// Installs a clock for the lifetime of the guard, then puts back the one it replaced.
class ScopedClock {
public:
  explicit ScopedClock(Clock& c) : previous_(&current_clock()) { set_clock(&c); }
  ~ScopedClock() { set_clock(previous_); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

private:
  Clock* previous_;
};

// Broken-down local date and time.
struct DateTimeParts {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0, msec = 0;
};

double EncodeDateTime(const DateTimeParts& p);
double EncodeDate(int year, int month, int day);
DateTimeParts DecodeDateTime(double dt);
// 1 = Sunday … 7 = Saturday.
int DayOfWeek(double dt);

// "YYYY-MM-DD HH:MM:SS", the one form used in logs and texts.
std::string date_time_text(double dt);
// "YYYY-MM-DD".
std::string date_text(double dt);
// "HH:MM:SS".
std::string time_text(double dt);
