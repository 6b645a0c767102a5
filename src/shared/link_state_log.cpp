/*
 * Turns a stream of connect results into one log line per change of state, with down_ as the state
 * and was_up_ choosing the wording.
 */
#include "shared/link_state_log.h"

#include "platform/clock.h"
#include "shared/logs.h"

namespace {

std::string endpoint(std::string_view address, int port) { return std::string(address) + ":" + std::to_string(port); }

}  // namespace

LinkStateLog::LinkStateLog(std::string name) : name_(std::move(name)) {}

void LinkStateLog::Down(std::string_view address, int port, std::string_view why) {
  if (down_) return;
  down_ = true;
  // Taken at the first failure only, so the time told later spans all retries.
  down_tick_ = GetTickCount();
  const std::string what = was_up_ ? " lost: " : " cannot be reached: ";
  MainOutLimited(name_, name_ + " " + endpoint(address, port) + what + std::string(why) + "; retrying");
}

void LinkStateLog::Up(std::string_view address, int port) {
  // Set before the early return, so that a first connect, which logs nothing, still makes the next
  // failure read as lost.
  was_up_ = true;
  if (!down_) return;
  down_ = false;
  const int64_t seconds = (GetTickCount() - down_tick_) / 1000;
  MainOutLimited(name_,
                 name_ + " " + endpoint(address, port) + " reached again after " + std::to_string(seconds) + " s");
}
