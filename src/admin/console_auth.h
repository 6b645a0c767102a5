#pragma once
// Who may use the web console: a login with the access key opens a session of limited life.
// The right key is taken at once, always. A wrong one is answered ever later, and one at a time
// for each address: the n-th failure in a row is answered FailureWaitMs(n) after the answer to
// the one before, so no one can try keys faster however many connections they open, and no one
// can keep the operator out by trying. Only hashes of session tokens are kept, so neither the
// memory nor a comparison's time gives a token away. Times are ticks.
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

  explicit ConsoleAuth(std::string key) : key_(std::move(key)) {}

  enum class Login { Accepted, Refused };
  // On Accepted, token is the new session's token (and the address's failures are forgotten);
  // on Refused, answer_in_ms says when the refusal is to be answered.
  Login TryLogin(std::string_view address, std::string_view key, int64_t now, std::string& token,
                 int64_t& answer_in_ms);
  // Whether the token names a live session; expired sessions are dropped.
  bool Valid(std::string_view token, int64_t now);
  void Logout(std::string_view token);
  // The session's identity for the watchers of a stream (the token's hash), empty for none.
  static std::string SessionId(std::string_view token);
  bool ValidId(const std::string& id, int64_t now);
  size_t SessionCount() const { return sessions_.size(); }

  // The wait of the n-th failure in a row (n >= 1): 1 s, doubling, at most 60 s.
  static int64_t FailureWaitMs(int failures);

private:
  struct Failures {
    int count = 0;
    int64_t answer_at = 0;  // when the last refusal is answered
  };
  void expire(int64_t now);
  // The refusal's wait from now.
  int64_t note_failure(const std::string& address, int64_t now);

  std::string key_;
  std::map<std::string, int64_t> sessions_;  // token hash -> expiry tick
  std::map<std::string, Failures> failures_;
};
