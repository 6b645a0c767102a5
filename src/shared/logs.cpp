/*
 * Holds log lines in memory as finished text, so that a writer waits only for a short lock while a
 * caller swaps out a whole queue and writes it later. MainOutMessage and MainOutLimited filter
 * exception lines and add a time stamp; AddGameDataLog and AddConLog take the line as it is. The
 * queues and the limiter's table share LogLock, and the helpers that touch them expect it to be
 * held. Drop counts of the other two queues go out through the main log, so taking that one last
 * reports them in the same round.
 */
#include "shared/logs.h"

#include <map>

#include "platform/clock.h"

TCriticalSection LogLock;
std::atomic<bool> LogShowExceptionMsg{false};

namespace {

constexpr int64_t kLimitWindowMs = 1000;

// A queue and the lines it dropped since it was last taken.
struct LogQueue {
  std::vector<std::string> lines;
  int64_t dropped = 0;

  // A full queue refuses the new line and keeps the older ones, so the beginning of a flood is
  // what survives.
  void push(std::string line) {
    if (lines.size() >= kMaxQueuedLogLines) {
      ++dropped;
      return;
    }
    lines.push_back(std::move(line));
  }
};

// One cause of the limiter: the second it counts in, the lines queued in it, and those held back.
struct LimitedCause {
  int64_t window_start = 0;
  int lines = 0;
  int64_t held = 0;
};

LogQueue g_main_log;
LogQueue g_game_data_log;
LogQueue g_con_log;
// The transparent comparator lets find take a string_view without building a string. Entries stay
// until ClearLogQueues, so the table grows with the number of distinct causes.
std::map<std::string, LimitedCause, std::less<>> g_limited;

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The beginnings of the exception lines, the misspelled ones that some writers use included.
constexpr std::string_view kExceptionLineStarts[] = {"[Exception]", "[Exceptioin]", "[Exceptiion]",
                                                     "Access violation"};

bool is_exception_line(std::string_view text) {
  for (std::string_view start : kExceptionLineStarts)
    if (starts_with(text, start)) return true;
  return false;
}

std::string clean_field(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return out;
}

bool filtered(std::string_view text) {
  return !LogShowExceptionMsg.load(std::memory_order_relaxed) && is_exception_line(text);
}

std::string stamped(std::string_view text) {
  std::string line = date_time_text(Now());
  line += ' ';
  line += text;
  return line;
}

// Under LogLock.
void queue_summary(std::string_view cause, LimitedCause& c) {
  if (c.held == 0) return;
  g_main_log.push(stamped(std::string(cause) + ": " + std::to_string(c.held) + " more such lines held back"));
  c.held = 0;
}

// Under LogLock. It clears the held counts but leaves window_start alone; the next line of that
// cause opens the new window in MainOutLimited.
void queue_finished_summaries(int64_t now) {
  for (auto& [cause, c] : g_limited)
    if (now - c.window_start >= kLimitWindowMs) queue_summary(cause, c);
}

std::string dropped_line(const char* queue, int64_t dropped) {
  return stamped(std::to_string(dropped) + " " + queue + " lines dropped: the log writer fell behind");
}

// Under LogLock: the queue's lines, the drop count reported to the main log.
std::vector<std::string> take_queue(LogQueue& q, const char* name) {
  std::vector<std::string> out;
  out.swap(q.lines);
  if (q.dropped > 0) {
    g_main_log.push(dropped_line(name, q.dropped));
    q.dropped = 0;
  }
  return out;
}

}  // namespace

void MainOutMessage(std::string_view text) {
  if (filtered(text)) return;
  std::string line = stamped(text);
  ScopedLock guard(LogLock);
  g_main_log.push(std::move(line));
}

void MainOutLimited(std::string_view cause, std::string_view text) {
  if (filtered(text)) return;
  const int64_t now = GetTickCount();
  ScopedLock guard(LogLock);
  auto it = g_limited.find(cause);
  if (it == g_limited.end()) it = g_limited.emplace(std::string(cause), LimitedCause{now, 0, 0}).first;
  LimitedCause& c = it->second;
  // With a window opened at tick 1000, eight lines up to tick 1400 queue five and hold back three.
  // A line at 2000 gives 2000 - 1000 >= 1000, so the summary of three is queued first and this
  // line becomes the first of the new window.
  if (now - c.window_start >= kLimitWindowMs) {
    queue_summary(cause, c);
    c.window_start = now;
    c.lines = 0;
  }
  if (c.lines >= kLimitedLinesPerSecond) {
    ++c.held;
    return;
  }
  ++c.lines;
  g_main_log.push(stamped(text));
}

void AddGameDataLog(std::string_view line) {
  try {
    ScopedLock guard(LogLock);
    g_game_data_log.push(std::string(line));
  } catch (...) {
  }
}

void AddConLog(std::string_view line) {
  ScopedLock guard(LogLock);
  g_con_log.push(std::string(line));
}

std::string TabFields(std::initializer_list<std::string_view> fields) {
  std::string line;
  bool first = true;
  for (std::string_view v : fields) {
    // A flag decides this rather than line.empty(), so that an empty first field still gets its
    // tab and the later fields keep their places.
    if (!first) line += '\t';
    first = false;
    line += clean_field(v);
  }
  return line;
}

std::string GameDataLogText(int code, std::initializer_list<std::string_view> fields) {
  std::string line = std::to_string(code);
  if (fields.size() > 0) line += '\t' + TabFields(fields);
  return line;
}

std::string GameDataLogLine(int code, std::string_view map_name, int64_t x, int64_t y, std::string_view actor,
                            std::string_view item, int64_t serial_or_amount, bool flag, std::string_view other) {
  // The temporary strings live until the end of this full expression, so the views on them stay
  // valid through the call.
  return GameDataLogText(code, {map_name, std::to_string(x), std::to_string(y), actor, item,
                                std::to_string(serial_or_amount), flag ? "1" : "0",
                                other.empty() ? std::string_view("0") : other});
}

std::vector<std::string> TakeMainLog() {
  const int64_t now = GetTickCount();
  ScopedLock guard(LogLock);
  // Has to come before the swap, or the finished summaries would wait for the next call.
  queue_finished_summaries(now);
  std::vector<std::string> out;
  out.swap(g_main_log.lines);
  // The count comes last, after the lines that were kept; it is never dropped itself.
  if (g_main_log.dropped > 0) out.push_back(dropped_line("main log", g_main_log.dropped));
  g_main_log.dropped = 0;
  return out;
}

std::vector<std::string> TakeGameDataLog() {
  ScopedLock guard(LogLock);
  return take_queue(g_game_data_log, "game event");
}

std::vector<std::string> TakeConLog() {
  ScopedLock guard(LogLock);
  return take_queue(g_con_log, "connection log");
}

void ClearLogQueues() {
  ScopedLock guard(LogLock);
  g_main_log = LogQueue{};
  g_game_data_log = LogQueue{};
  g_con_log = LogQueue{};
  g_limited.clear();
}
