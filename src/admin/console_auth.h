#pragma once
// Who may use the web console: a login with the access key opens a session of limited life;
// failed logins from one address are answered ever later. Only hashes of session tokens are
// kept, so neither the memory nor a comparison's time gives a token away. Times are ticks.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class ConsoleAuth {
public:
  static constexpr int64_t kSessionLifetimeMs = 8LL * 3600 * 1000;
  static constexpr size_t kMaxSessions = 32;
  static constexpr size_t kMaxTrackedAddresses = 4096;
  // How long the answer to a failed login waits.
  static constexpr int64_t kFailedAnswerDelayMs = 1000;

  explicit ConsoleAuth(std::string key) : key_(std::move(key)) {}

  enum class Login { Accepted, Refused, Throttled };
  // On Accepted, token is the new session's token; on Throttled, retry_after_ms says when the
  // address may try again. A refused key lengthens the address's wait.
  Login TryLogin(std::string_view address, std::string_view key, int64_t now, std::string& token,
                 int64_t& retry_after_ms);
  // Whether the token names a live session; expired sessions are dropped.
  bool Valid(std::string_view token, int64_t now);
  void Logout(std::string_view token);
  // The session's identity for the watchers of a stream (the token's hash), empty for none.
  static std::string SessionId(std::string_view token);
  bool ValidId(const std::string& id, int64_t now);
  size_t SessionCount() const { return sessions_.size(); }

  // The wait imposed after the n-th failure in a row (n >= 1): 1 s, doubling, at most 60 s.
  static int64_t FailureWaitMs(int failures);

private:
  struct Failures {
    int count = 0;
    int64_t blocked_until = 0;
  };
  void expire(int64_t now);
  void note_failure(const std::string& address, int64_t now);

  std::string key_;
  std::map<std::string, int64_t> sessions_;  // token hash -> expiry tick
  std::map<std::string, Failures> failures_;
};
