/*
 * Pins down the numbering of days, the conversion between dates, parts and text, and the
 * replaceable clock behind GetTickCount, Now and Date. A FakeClock carries a tick count and a wall
 * time that move together. A ScopedClock makes it current until the guard is destroyed, so the
 * free functions then read the fake. The tests without a guard read the system clock.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

TEST(Clock, TDateTimeEpochAndKnownDates) {
  EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 30), 0.0);
  // Day 0 is 1899-12-30, so 31 December is 1 and 1 January 1900 is 2; earlier days count downwards
  // below zero.
  EXPECT_DOUBLE_EQ(EncodeDate(1900, 1, 1), 2.0);
  EXPECT_DOUBLE_EQ(EncodeDate(2000, 1, 1), 36526.0);
  EXPECT_DOUBLE_EQ(EncodeDate(2026, 12, 31), 46387.0);
  EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 29), -1.0);
}

TEST(Clock, DecodeRoundTripsAndFormats) {
  DateTimeParts p{2024, 2, 29, 23, 59, 58, 250};
  const double dt = EncodeDateTime(p);
  const DateTimeParts q = DecodeDateTime(dt);
  EXPECT_EQ(q.year, 2024);
  EXPECT_EQ(q.month, 2);
  EXPECT_EQ(q.day, 29);
  EXPECT_EQ(q.hour, 23);
  EXPECT_EQ(q.minute, 59);
  EXPECT_EQ(q.second, 58);
  EXPECT_EQ(q.msec, 250);
  EXPECT_EQ(date_time_text(dt), "2024-02-29 23:59:58");
  EXPECT_EQ(date_text(dt), "2024-02-29");
  EXPECT_EQ(time_text(dt), "23:59:58");
}

TEST(Clock, DayOfWeekCountsFromSunday) {
  EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 30)), 7);  // a Saturday
  EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 31)), 5);  // a Thursday
  EXPECT_EQ(DayOfWeek(EncodeDate(2027, 1, 3)), 1);    // a Sunday
}

TEST(Clock, FakeClockMovesTicksAndWallTimeTogether) {
  FakeClock fake(5000, EncodeDate(2026, 12, 31) + 0.5);
  ScopedClock use(fake);
  EXPECT_EQ(GetTickCount(), 5000);
  // One whole day in milliseconds: noon on 31 December becomes noon on 1 January, and the ticks go
  // from 5,000 to 86,405,000.
  fake.advance(86'400'000);
  EXPECT_EQ(GetTickCount(), 86'405'000);
  EXPECT_EQ(date_time_text(Now()), "2027-01-01 12:00:00");
  EXPECT_DOUBLE_EQ(Date(), EncodeDate(2027, 1, 1));
}

TEST(Clock, SystemClockIsMonotonicAndPlausible) {
  const int64_t a = GetTickCount();
  const int64_t b = GetTickCount();
  EXPECT_GE(b, a);
  EXPECT_GT(Now(), EncodeDate(2020, 1, 1));
}

TEST(Clock, NestedGuardsPutBackTheClockTheyReplaced) {
  FakeClock outer(100), inner(200);
  {
    ScopedClock a(outer);
    {
      ScopedClock b(inner);
      EXPECT_EQ(GetTickCount(), 200);
    }
    EXPECT_EQ(GetTickCount(), 100);
  }
  EXPECT_GT(GetTickCount(), 0);
  EXPECT_NE(&current_clock(), &outer);
}
