/*
 * Turns the robot list and the schedule files into shared, read-only parsed objects and decides
 * for each entry whether it is due. A line passes through the word splitter and a line parser into
 * a cached list, which is parsed again when the file's stamp changes. What changes as an entry
 * runs lives in a TAutoRunState that the caller owns, so many players can use one parsed script.
 * RobotEntryDue compares that state with a TRobotClock, whose local time is read at most once, so
 * a caller needs a fresh clock for each pass.
 */
#include "npc/robot_schedule.h"

#include <map>
#include <mutex>

#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "shared/envir_file.h"
#include "shared/text_routines.h"

namespace {

constexpr size_t kRobotNameBytes = 14;

bool is_divider(char c) { return c == ' ' || c == '/' || c == '\t'; }

struct KindWord {
  const char* word;
  int32_t kind;
};
constexpr KindWord kKinds[] = {
    {"DAY", kRobotDay},           {"HOUR", kRobotHour},     {"MIN", kRobotMin},
    {"SEC", kRobotSec},           {"RUNONWEEK", kRobotOnWeek}, {"RUNONDAY", kRobotOnDay},
    {"RUNONHOUR", kRobotOnHour},  {"RUNONMIN", kRobotOnMin},   {"RUNONSEC", kRobotOnSec},
};

// The numbers of a time text divided by ":", -1 for each that is not a number or is missing.
void read_time_numbers(TAutoRunInfo& e) {
  // "1:10:30" gives 1, 10, 30; "10:30" gives 10, 30 and leaves the third at its initial -1, which
  // the range checks of RobotEntryDue reject where that number is needed.
  std::string_view rest = e.sTimeText;
  for (int32_t& n : e.nTime) {
    const size_t colon = rest.find(':');
    n = StrToIntDefault(rest.substr(0, colon), -1);
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
}

template <typename Parsed>
struct CachedFile {
  FileStamp stamp;
  bool present = false;
  std::shared_ptr<const Parsed> parsed;
};

// Guards both maps and the read counter. It is not recursive and is held while lines are parsed,
// so a parse function must not call back into the cache.
std::mutex g_cache_lock;
std::map<std::string, CachedFile<TRobotList>> g_lists;
std::map<std::string, CachedFile<TRobotScript>> g_scripts;
uint64_t g_reads = 0;

// The file's parsed form: the cached one while the file's stamp holds, else read and parsed anew.
template <typename Parsed, typename Parse>
std::shared_ptr<const Parsed> cached(std::map<std::string, CachedFile<Parsed>>& cache, const std::string& windows_path,
                                     Parse parse) {
  std::string resolved;
  // The stamp is taken before the file is read: a change made in between shows as a different
  // stamp at the next call and causes another read.
  const std::optional<FileStamp> stamp = resolve_file_stamp(windows_path, resolved);
  std::lock_guard lock(g_cache_lock);
  CachedFile<Parsed>& slot = cache[windows_path];
  // A missing file is cached too, as an empty object, until it appears. The stamps are compared
  // only when the file exists.
  if (slot.parsed && slot.present == stamp.has_value() && (!stamp || slot.stamp == *stamp)) return slot.parsed;
  auto parsed = std::make_shared<Parsed>();
  if (stamp) {
    ++g_reads;
    if (std::optional<std::vector<std::string>> lines = read_lines(resolved))
      for (const std::string& line : *lines) parse(*parsed, line);
  }
  slot.present = stamp.has_value();
  if (stamp) slot.stamp = *stamp;
  // Replaces the slot's pointer and leaves the old object untouched, so a reader still holding it
  // keeps a consistent script.
  slot.parsed = parsed;
  return parsed;
}

}  // namespace

std::vector<std::string> SplitRobotWords(std::string_view line, size_t max_words) {
  std::vector<std::string> words;
  if (line.empty() || line.front() == ';') return words;
  size_t i = 0;
  // Runs of dividers count as one, so no word is empty, and what follows the last wanted word is
  // dropped.
  while (words.size() < max_words) {
    while (i < line.size() && is_divider(line[i])) ++i;
    if (i >= line.size()) break;
    size_t end = i;
    while (end < line.size() && !is_divider(line[end])) ++end;
    words.emplace_back(line.substr(i, end - i));
    i = end;
  }
  return words;
}

std::optional<TRobotLine> ParseRobotLine(std::string_view line) {
  std::vector<std::string> w = SplitRobotWords(line, 3);
  if (w.size() < 2) return std::nullopt;
  TRobotLine out;
  out.sName = gbk_cut_string(w[0], kRobotNameBytes);
  out.sScript = std::move(w[1]);
  if (w.size() > 2) out.sFlag = std::move(w[2]);
  return out;
}

int32_t RobotScheduleKind(std::string_view word) {
  for (const KindWord& k : kKinds)
    if (same_text(word, k.word)) return k.kind;
  return kRobotUnknown;
}

std::optional<TAutoRunInfo> ParseAutoRunLine(std::string_view line, int64_t now) {
  std::vector<std::string> w = SplitRobotWords(line, 7);
  if (w.size() < 2 || !same_text(w[0], "#AUTORUN") || !same_text(w[1], "NPC")) return std::nullopt;
  // Pads a short line with empty words so that the reads up to w[6] stay in bounds; a missing kind
  // then becomes kRobotUnknown, which is never due.
  w.resize(7);
  TAutoRunInfo e;
  e.State.dwLastRunTick = now;
  e.nScheduleKind = RobotScheduleKind(w[2]);
  e.sTimeText = std::move(w[3]);
  e.sLabel = std::move(w[4]);
  e.sExtra1 = std::move(w[5]);
  e.sExtra2 = std::move(w[6]);
  // For the interval kinds: "5" gives 5, while an empty text or one that is not a number gives 1.
  e.nCount = StrToIntDefault(e.sTimeText, 1);
  read_time_numbers(e);
  return e;
}

std::shared_ptr<const TRobotList> RobotListFile() {
  return cached(g_lists, envir_windows_path("Robot.txt"), [](TRobotList& list, const std::string& line) {
    if (std::optional<TRobotLine> l = ParseRobotLine(line)) list.Lines.push_back(std::move(*l));
  });
}

std::shared_ptr<const TRobotScript> RobotScriptFile(std::string_view sScript) {
  // A refused name yields an empty script, not a null pointer, so callers can use the result
  // without a check.
  if (sScript.empty() || !is_confined_path(normalize_path(sScript))) return std::make_shared<const TRobotScript>();
  std::string name = "Robot_def\\";
  name += sScript;
  name += ".txt";
  return cached(g_scripts, envir_windows_path(name), [](TRobotScript& script, const std::string& line) {
    if (std::optional<TAutoRunInfo> e = ParseAutoRunLine(line, 0)) script.Entries.push_back(std::move(*e));
  });
}

std::vector<TAutoRunInfo> LoadAutoRunEntries(std::string_view sScript, int64_t now) {
  std::vector<TAutoRunInfo> entries = RobotScriptFile(sScript)->Entries;
  // Counting starts at loading; with the 0 left by the shared parse, interval entries could be due
  // on the first pass.
  for (TAutoRunInfo& e : entries) e.State.dwLastRunTick = now;
  return entries;
}

uint64_t RobotFileReads() {
  std::lock_guard lock(g_cache_lock);
  return g_reads;
}

void ClearRobotFileCache() {
  std::lock_guard lock(g_cache_lock);
  g_lists.clear();
  g_scripts.clear();
}

void ReadRobotLocalTime(TRobotClock& clock) {
  // A weekday of 0 marks the time as unread; later calls in the pass keep the first reading, so
  // entries are judged by the same moment.
  if (clock.day_of_week != 0) return;
  const double now = Now();
  const DateTimeParts p = DecodeDateTime(now);
  // Turns a week counted from Sunday as 1 into one counted from Monday as 1: Sunday (1 + 5) % 7 +
  // 1 = 7, Monday (2 + 5) % 7 + 1 = 1.
  clock.day_of_week = (DayOfWeek(now) + 5) % 7 + 1;
  clock.hour = p.hour;
  clock.minute = p.minute;
  clock.second = p.second;
}

namespace {

// Runs once while the current time unit matches: the flag is set on the run and cleared once the
// unit has passed.
bool once_while(TAutoRunState& e, bool matches) {
  if (!matches) {
    e.boFiredThisMinute = 0;
    return false;
  }
  if (e.boFiredThisMinute) return false;
  e.boFiredThisMinute = 1;
  return true;
}

int64_t unit_of(int32_t kind) {
  switch (kind) {
    case kRobotDay: return 86'400'000;
    case kRobotHour: return 3'600'000;
    case kRobotMin: return 60'000;
    default: return 1000;
  }
}

}  // namespace

bool RobotFailureLogDue(TAutoRunState& state, int64_t tick) {
  // INT64_MIN means never logged and is tested first, because subtracting it from a tick would
  // overflow.
  if (state.dwFailLogTick != INT64_MIN && tick - state.dwFailLogTick < 60'000) return false;
  state.dwFailLogTick = tick;
  return true;
}

// A true result has already marked the entry as run, so ask once per pass and run the label then;
// asking again in the same pass gives false.
bool RobotEntryDue(const TAutoRunInfo& e, TAutoRunState& s, TRobotClock& clock) {
  if (e.nAction != 100) return false;
  if (clock.tick - s.dwLastRunTick <= static_cast<int64_t>(e.dwMinGap)) return false;
  const int32_t* t = e.nTime;
  switch (e.nScheduleKind) {
    case kRobotDay:
    case kRobotHour:
    case kRobotMin:
    case kRobotSec: {
      // A negative count names no interval: the entry never runs.
      if (e.nCount < 0) return false;
      // The product is 64-bit because 25 days is 2,160,000,000 ms, beyond int32_t. The comparison
      // is strict: "SEC 5" is due once more than 5000 ms have passed.
      if (clock.tick - s.dwLastRunTick <= static_cast<int64_t>(e.nCount) * unit_of(e.nScheduleKind)) return false;
      // Counts from the actual run, not from the planned time, so a late pass moves the following
      // runs back as well.
      s.dwLastRunTick = clock.tick;
      return true;
    }
    case kRobotOnDay: {
      if (t[0] < 0 || t[0] > 24 || t[1] < 0 || t[1] > 60) return false;
      ReadRobotLocalTime(clock);
      // Outside the hour the flag is left as it is. An entry for 10:59 keeps it set from 11:00 on,
      // and the first check at 10:00 the next day clears it.
      if (t[0] != clock.hour) return false;
      return once_while(s, t[1] == clock.minute);
    }
    case kRobotOnWeek: {
      if (t[0] < 1 || t[0] > 7 || t[1] < 0 || t[1] > 24 || t[2] < 0 || t[2] > 60) return false;
      ReadRobotLocalTime(clock);
      if (t[0] != clock.day_of_week || t[1] != clock.hour) return false;
      return once_while(s, t[2] == clock.minute);
    }
    case kRobotOnHour: {
      if (t[0] < 0 || t[0] > 59) return false;
      ReadRobotLocalTime(clock);
      return once_while(s, t[0] == clock.minute);
    }
    case kRobotOnMin: {
      if (t[0] < 0 || t[0] > 59) return false;
      ReadRobotLocalTime(clock);
      return once_while(s, t[0] == clock.second);
    }
    case kRobotOnSec: {
      if (t[0] < 1 || t[0] > 86400) return false;
      ReadRobotLocalTime(clock);
      const int32_t second_of_day = (clock.hour * 60 + clock.minute) * 60 + clock.second;
      // With n = 30 the seconds 0, 30, 60 and so on match; nFiredSecond stops further passes
      // within the same second from running it again.
      if (second_of_day % t[0] != 0 || s.nFiredSecond == second_of_day) return false;
      s.nFiredSecond = second_of_day;
      return true;
    }
    default: return false;
  }
}
