#include "shared/logs.h"

#include "platform/clock.h"

TCriticalSection LogLock;
std::atomic<bool> LogShowExceptionMsg{false};

namespace {

std::vector<std::string> g_main_log;
std::vector<std::string> g_game_data_log;
std::vector<std::string> g_con_log;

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

std::vector<std::string> take(std::vector<std::string>& q) {
  std::vector<std::string> out;
  ScopedLock guard(LogLock);
  out.swap(q);
  return out;
}

}  // namespace

void MainOutMessage(std::string_view text) {
  if (!LogShowExceptionMsg.load(std::memory_order_relaxed) && is_exception_line(text)) return;
  std::string line = date_time_text(Now());
  line += ' ';
  line += text;
  ScopedLock guard(LogLock);
  g_main_log.push_back(std::move(line));
}

void AddGameDataLog(std::string_view line) {
  try {
    ScopedLock guard(LogLock);
    g_game_data_log.emplace_back(line);
  } catch (...) {
  }
}

void AddConLog(std::string_view line) {
  ScopedLock guard(LogLock);
  g_con_log.emplace_back(line);
}

std::string GameDataLogText(int code, std::initializer_list<std::string_view> fields) {
  std::string line = std::to_string(code);
  for (std::string_view v : fields) {
    line += '\t';
    line += clean_field(v);
  }
  return line;
}

std::string GameDataLogLine(int code, std::string_view map_name, int64_t x, int64_t y, std::string_view actor,
                            std::string_view item, int64_t serial_or_amount, bool flag, std::string_view other) {
  return GameDataLogText(code, {map_name, std::to_string(x), std::to_string(y), actor, item,
                                std::to_string(serial_or_amount), flag ? "1" : "0",
                                other.empty() ? std::string_view("0") : other});
}

std::vector<std::string> TakeMainLog() { return take(g_main_log); }
std::vector<std::string> TakeGameDataLog() { return take(g_game_data_log); }
std::vector<std::string> TakeConLog() { return take(g_con_log); }

void ClearLogQueues() {
  ScopedLock guard(LogLock);
  g_main_log.clear();
  g_game_data_log.clear();
  g_con_log.clear();
}
