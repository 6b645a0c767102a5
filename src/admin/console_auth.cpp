/*
 * Decides who gets a console session and how long a wrong key waits for its answer. A login either
 * clears the address's failures and opens a session, or lengthens that address's queue of
 * refusals. Later requests are checked by hashing their token and looking the hash up among the
 * sessions. The caller supplies the clock and does the waiting itself.
 */
#include "admin/console_auth.h"

#include <algorithm>

#include "admin/console_key.h"

namespace {
constexpr size_t kTokenBytes = 32;
}  // namespace

int64_t ConsoleAuth::FailureWaitMs(int failures) {
  if (failures <= 0) return 0;
  int64_t wait = 1000;
  // Stops doubling once the cap is reached, so a huge count cannot overflow. Seven failures give
  // 64000, cut to 60000 below.
  for (int i = 1; i < failures && wait < 60000; ++i) wait *= 2;
  return std::min<int64_t>(wait, 60000);
}

std::string ConsoleAuth::SessionId(std::string_view token) { return token.empty() ? std::string() : Sha256Hex(token); }

void ConsoleAuth::expire(int64_t now) {
  for (auto it = sessions_.begin(); it != sessions_.end();) it = it->second <= now ? sessions_.erase(it) : std::next(it);
}

int64_t ConsoleAuth::note_failure(const std::string& address, int64_t now) {
  if (failures_.size() >= kMaxTrackedAddresses && !failures_.count(address)) {
    // Forget the address whose last answer came first; the table cannot be grown without end.
    auto oldest = std::min_element(failures_.begin(), failures_.end(), [](const auto& a, const auto& b) {
      return a.second.answer_at < b.second.answer_at;
    });
    failures_.erase(oldest);
  }
  Failures& f = failures_[address];
  ++f.count;
  // Counting from the pending answer queues refusals sent in parallel. Failures at ticks 5000 and
  // 5200 are answered at 6000 and 8000, so the second returns 2800.
  f.answer_at = std::max(now, f.answer_at) + FailureWaitMs(f.count);
  return f.answer_at - now;
}

ConsoleAuth::Login ConsoleAuth::TryLogin(std::string_view address, std::string_view key, int64_t now,
                                         std::string& token, int64_t& answer_in_ms) {
  const std::string addr(address);
  answer_in_ms = 0;
  // With no key configured every login is refused, even one with an empty key.
  if (key_.empty() || !SameSecret(key, key_)) {
    answer_in_ms = note_failure(addr, now);
    return Login::Refused;
  }
  failures_.erase(addr);
  // Dropping ended sessions first keeps them from costing a live one its place below.
  expire(now);
  if (sessions_.size() >= kMaxSessions) {
    auto first_to_end = std::min_element(sessions_.begin(), sessions_.end(),
                                         [](const auto& a, const auto& b) { return a.second < b.second; });
    sessions_.erase(first_to_end);
  }
  token = RandomHex(kTokenBytes);
  sessions_[SessionId(token)] = now + kSessionLifetimeMs;
  return Login::Accepted;
}

bool ConsoleAuth::ValidId(const std::string& id, int64_t now) {
  if (id.empty()) return false;
  const auto it = sessions_.find(id);
  if (it == sessions_.end()) return false;
  // A session is already over at its expiry tick, the same bound expire uses.
  if (it->second <= now) {
    sessions_.erase(it);
    return false;
  }
  return true;
}

bool ConsoleAuth::Valid(std::string_view token, int64_t now) { return ValidId(SessionId(token), now); }

void ConsoleAuth::Logout(std::string_view token) {
  if (!token.empty()) sessions_.erase(SessionId(token));
}
