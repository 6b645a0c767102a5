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

TEST(ConsoleAuth, WrongKeysAreAnsweredEverLaterAndOneAtATimeButTheRightKeyAtOnce) {
  EXPECT_EQ(ConsoleAuth::FailureWaitMs(1), 1000);
  EXPECT_EQ(ConsoleAuth::FailureWaitMs(2), 2000);
  EXPECT_EQ(ConsoleAuth::FailureWaitMs(5), 16000);
  EXPECT_EQ(ConsoleAuth::FailureWaitMs(7), 60000);
  EXPECT_EQ(ConsoleAuth::FailureWaitMs(100), 60000);

  ConsoleAuth auth(kKey);
  std::string token;
  int64_t answer_in = 0;
  const int64_t now = 10000;
  // Three wrong keys at once from one address: each answer waits for the one before, and longer.
  EXPECT_EQ(auth.TryLogin("10.0.0.9", "wrong", now, token, answer_in), ConsoleAuth::Login::Refused);
  EXPECT_EQ(answer_in, 1000);
  EXPECT_EQ(auth.TryLogin("10.0.0.9", "wrong", now, token, answer_in), ConsoleAuth::Login::Refused);
  EXPECT_EQ(answer_in, 1000 + 2000);
  EXPECT_EQ(auth.TryLogin("10.0.0.9", "wrong", now + 500, token, answer_in), ConsoleAuth::Login::Refused);
  EXPECT_EQ(answer_in, 1000 + 2000 + 4000 - 500);
  // Another address has its own turn.
  EXPECT_EQ(auth.TryLogin("10.0.0.8", "wrong", now, token, answer_in), ConsoleAuth::Login::Refused);
  EXPECT_EQ(answer_in, 1000);
  // The right key is never held up by the failures of its address.
  EXPECT_EQ(auth.TryLogin("10.0.0.9", kKey, now + 1, token, answer_in), ConsoleAuth::Login::Accepted);
  EXPECT_EQ(answer_in, 0);
  // A success forgets the failures: the next wrong key waits a second again.
  EXPECT_EQ(auth.TryLogin("10.0.0.9", "wrong", now + 60000, token, answer_in), ConsoleAuth::Login::Refused);
  EXPECT_EQ(answer_in, 1000);
  // After a long pause the answer waits its own time only, not the turns of the past.
  for (int i = 0; i < 10; ++i) auth.TryLogin("10.0.0.7", "wrong", now, token, answer_in);
  EXPECT_EQ(auth.TryLogin("10.0.0.7", "wrong", now + 3600000, token, answer_in), ConsoleAuth::Login::Refused);
  EXPECT_EQ(answer_in, 60000);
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
