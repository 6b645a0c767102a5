/*
 * Checks that a link reports changes of state to the main log rather than each failed retry. The
 * wording depends on whether the link had stood before, and the outage is timed by the fake clock.
 */
#include "shared/link_state_log.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "shared/logs.h"

namespace {

class LinkStateLogTest : public ::testing::Test {
protected:
  void SetUp() override { ClearLogQueues(); }
  void TearDown() override { ClearLogQueues(); }

  std::vector<std::string> lines() {
    std::vector<std::string> out;
    // Strips the time stamp: searching from 11 skips the blank between date and time at 10 and
    // finds the one after the time.
    for (const std::string& l : TakeMainLog()) out.push_back(l.substr(l.find(' ', 11) + 1));
    return out;
  }

  // Members are built in this order and destroyed in reverse, so the clock outlives the
  // ScopedClock that refers to it.
  FakeClock clock{1'000'000, 46000.5};
  ScopedClock use{clock};
  LinkStateLog link{"database server"};
};

TEST_F(LinkStateLogTest, ALinkThatNeverStoodIsReportedOnceUntilItStands) {
  for (int retry = 0; retry < 20; ++retry) {
    link.Down("127.0.0.1", 6000, "Connection refused");
    // Twenty steps of 3000 ms make the 60 s reported below.
    clock.advance(3000);
  }
  EXPECT_TRUE(link.IsDown());
  link.Up("127.0.0.1", 6000);
  link.Up("127.0.0.1", 6000);
  EXPECT_FALSE(link.IsDown());
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "database server 127.0.0.1:6000 cannot be reached: Connection refused; retrying",
                         "database server 127.0.0.1:6000 reached again after 60 s"}));
}

TEST_F(LinkStateLogTest, ALinkThatStoodIsReportedLostAndBack) {
  link.Up("127.0.0.1", 6000);  // the first connect: nothing to add to the connect line
  EXPECT_TRUE(lines().empty());
  link.Down("127.0.0.1", 6000, "End of file");
  link.Down("127.0.0.1", 6000, "Connection refused");
  // 9500 ms is reported as 9 s: the part second is cut, not rounded.
  clock.advance(9500);
  link.Up("127.0.0.1", 6000);
  EXPECT_EQ(lines(), (std::vector<std::string>{"database server 127.0.0.1:6000 lost: End of file; retrying",
                                               "database server 127.0.0.1:6000 reached again after 9 s"}));
}

}  // namespace
