// Sessions and the slowing of failed logins, on the server's clock.
#include <gtest/gtest.h>

#include "admin/console_auth.h"

namespace {

const std::string kKey(64, 'k');

TEST(ConsoleAuth, TheKeyOpensASessionThatEndsWithItsLifeOrALogout) {
  ConsoleAuth auth(kKey);
  std::string token;
  int64_t retry = 0;
  ASSERT_EQ(auth.TryLogin("127.0.0.1", kKey, 1000, token, retry), ConsoleAuth::Login::Accepted);
  EXPECT_EQ(token.size(), 64u);
  EXPECT_TRUE(auth.Valid(token, 1000 + ConsoleAuth::kSessionLifetimeMs - 1));
  EXPECT_FALSE(auth.Valid(token, 1000 + ConsoleAuth::kSessionLifetimeMs));
  EXPECT_EQ(auth.SessionCount(), 0u);

  ASSERT_EQ(auth.TryLogin("127.0.0.1", kKey, 2000, token, retry), ConsoleAuth::Login::Accepted);
  EXPECT_TRUE(auth.ValidId(ConsoleAuth::SessionId(token), 2000));
  auth.Logout(token);
  EXPECT_FALSE(auth.Valid(token, 2000));
  EXPECT_FALSE(auth.Valid("", 2000));
}

TEST(ConsoleAuth, FailuresMakeTheAddressWaitEverLonger) {
  EXPECT_EQ(ConsoleAuth::FailureWaitMs(1), 1000);
  EXPECT_EQ(ConsoleAuth::FailureWaitMs(2), 2000);
  EXPECT_EQ(ConsoleAuth::FailureWaitMs(5), 16000);
  EXPECT_EQ(ConsoleAuth::FailureWaitMs(7), 60000);
  EXPECT_EQ(ConsoleAuth::FailureWaitMs(100), 60000);

  ConsoleAuth auth(kKey);
  std::string token;
  int64_t retry = 0;
  int64_t now = 10000;
  EXPECT_EQ(auth.TryLogin("10.0.0.9", "wrong", now, token, retry), ConsoleAuth::Login::Refused);
  EXPECT_EQ(auth.TryLogin("10.0.0.9", kKey, now + 999, token, retry), ConsoleAuth::Login::Throttled);
  EXPECT_EQ(retry, 1);
  // Another address is not held up.
  EXPECT_EQ(auth.TryLogin("10.0.0.8", kKey, now + 999, token, retry), ConsoleAuth::Login::Accepted);
  now += 1000;
  EXPECT_EQ(auth.TryLogin("10.0.0.9", "wrong", now, token, retry), ConsoleAuth::Login::Refused);
  EXPECT_EQ(auth.TryLogin("10.0.0.9", kKey, now + 1999, token, retry), ConsoleAuth::Login::Throttled);
  now += 2000;
  EXPECT_EQ(auth.TryLogin("10.0.0.9", kKey, now, token, retry), ConsoleAuth::Login::Accepted);
  // A success forgets the failures.
  EXPECT_EQ(auth.TryLogin("10.0.0.9", "wrong", now, token, retry), ConsoleAuth::Login::Refused);
  EXPECT_EQ(auth.TryLogin("10.0.0.9", kKey, now + 1000, token, retry), ConsoleAuth::Login::Accepted);
}

TEST(ConsoleAuth, AnEmptyKeyOpensNothing) {
  ConsoleAuth auth("");
  std::string token;
  int64_t retry = 0;
  EXPECT_EQ(auth.TryLogin("127.0.0.1", "", 0, token, retry), ConsoleAuth::Login::Refused);
}

TEST(ConsoleAuth, TheOldestSessionMakesRoomWhenAllAreTaken) {
  ConsoleAuth auth(kKey);
  int64_t retry = 0;
  std::string first;
  ASSERT_EQ(auth.TryLogin("127.0.0.1", kKey, 0, first, retry), ConsoleAuth::Login::Accepted);
  for (size_t i = 1; i < ConsoleAuth::kMaxSessions; ++i) {
    std::string t;
    ASSERT_EQ(auth.TryLogin("127.0.0.1", kKey, static_cast<int64_t>(i), t, retry), ConsoleAuth::Login::Accepted);
  }
  EXPECT_TRUE(auth.Valid(first, 100));
  std::string newest;
  ASSERT_EQ(auth.TryLogin("127.0.0.1", kKey, 100, newest, retry), ConsoleAuth::Login::Accepted);
  EXPECT_EQ(auth.SessionCount(), ConsoleAuth::kMaxSessions);
  EXPECT_FALSE(auth.Valid(first, 100));
  EXPECT_TRUE(auth.Valid(newest, 100));
}

}  // namespace
