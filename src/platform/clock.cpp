/*
 * Supplies ticks and local wall time from one replaceable clock and converts between TDateTime
 * numbers, calendar parts and text. GetTickCount and Now read whichever clock g_clock points to,
 * the system clock unless set_clock installed another. Conversions go through day counts relative
 * to 1970, shifted by kDelphiEpochFromUnix; the text functions and DecodeDateTime share that path.
 */
#include "platform/clock.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

class SystemClock : public Clock {
public:
  int64_t tick_ms() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
  }
  double now() override {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    time_t secs = ts.tv_sec;
    tm local{};
    localtime_r(&secs, &local);
    DateTimeParts p;
    p.year = local.tm_year + 1900;
    p.month = local.tm_mon + 1;
    p.day = local.tm_mday;
    p.hour = local.tm_hour;
    p.minute = local.tm_min;
    // A leap second can arrive as 60; it is held at 59 so the encoded time stays within its
    // minute.
    p.second = local.tm_sec > 59 ? 59 : local.tm_sec;
    p.msec = static_cast<int>(ts.tv_nsec / 1'000'000);
    return EncodeDateTime(p);
  }
};

SystemClock g_system_clock;
// Read by the database thread as well as the main thread.
std::atomic<Clock*> g_clock{&g_system_clock};

// Days from 0001-01-01 (proleptic Gregorian) to the given date, 0-based.
int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
  // January and February count as months of the year before, which puts the leap day at the end of
  // the counting year.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years or 146097 days. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe
  // 135080, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;  // days since 1970-01-01
}

// The inverse of days_from_civil: the day count is cut into era, year of era and a month counted
// from March.
void civil_from_days(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  // Shifting negative counts first makes the division round down, so doe stays between 0 and
  // 146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

const int64_t kDelphiEpochFromUnix = -25569;  // 1899-12-30 relative to 1970-01-01

}  // namespace

// The pointer is kept without ownership, so an installed clock must outlive its use.
void set_clock(Clock* clock) { g_clock = clock ? clock : &g_system_clock; }
Clock& current_clock() { return *g_clock.load(); }

int64_t GetTickCount() { return g_clock.load()->tick_ms(); }
double Now() { return g_clock.load()->now(); }
double Date() { return std::floor(Now()); }

double EncodeDate(int year, int month, int day) {
  return static_cast<double>(days_from_civil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                             kDelphiEpochFromUnix);
}

double EncodeDateTime(const DateTimeParts& p) {
  const double ms = ((p.hour * 60.0 + p.minute) * 60.0 + p.second) * 1000.0 + p.msec;
  return EncodeDate(p.year, p.month, p.day) + ms / 86'400'000.0;
}

DateTimeParts DecodeDateTime(double dt) {
  DateTimeParts p;
  // Whole milliseconds, rounded, so 0.99999 of a day is not shown as 23:59:59.999 of the wrong day.
  const int64_t total_ms = static_cast<int64_t>(std::llround(dt * 86'400'000.0));
  int64_t days = total_ms / 86'400'000;
  int64_t rest = total_ms % 86'400'000;
  // Division truncates toward zero, so times before the epoch need a borrow: -0.25 gives rest
  // -21,600,000, which becomes 64,800,000 with days -1, that is 1899-12-29 18:00.
  if (rest < 0) {
    rest += 86'400'000;
    --days;
  }
  civil_from_days(days + kDelphiEpochFromUnix, p.year, p.month, p.day);
  p.hour = static_cast<int>(rest / 3'600'000);
  p.minute = static_cast<int>(rest / 60'000 % 60);
  p.second = static_cast<int>(rest / 1000 % 60);
  p.msec = static_cast<int>(rest % 1000);
  return p;
}

int DayOfWeek(double dt) {
  // 1899-12-30 was a Saturday.
  int64_t days = static_cast<int64_t>(std::floor(dt));
  // Day 0 gives 6 and so returns 7, Saturday; day 1 gives 0 and returns 1. Adding 7 before the
  // second remainder keeps earlier dates from going negative.
  int64_t w = ((days + 6) % 7 + 7) % 7;  // 0 = Sunday
  return static_cast<int>(w) + 1;
}

std::string date_time_text(double dt) {
  const DateTimeParts p = DecodeDateTime(dt);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                p.second);
  return buf;
}

std::string date_text(double dt) {
  const DateTimeParts p = DecodeDateTime(dt);
  char buf[24];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", p.year, p.month, p.day);
  return buf;
}

std::string time_text(double dt) {
  const DateTimeParts p = DecodeDateTime(dt);
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", p.hour, p.minute, p.second);
  return buf;
}
