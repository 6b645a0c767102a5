#pragma once
// The robots' files and schedules: the robot list "Robot.txt" and the "#AUTORUN" schedule files of
// "Robot_def\" under the Envir directory, each parsed once and kept while the file is unchanged,
// and the check that decides whether an entry's label is due.
//
// Kinds: DAY, HOUR, MIN, SEC run every count × unit, the first time one interval after loading;
// RUNONDAY "h:m" and RUNONWEEK "d:h:m" (d 1 Monday .. 7 Sunday) once in their minute; RUNONHOUR
// "m" once at that minute of every hour; RUNONMIN "s" once at that second of every minute;
// RUNONSEC "n" once in every second of the day that is a multiple of n.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum TRobotScheduleKind : int32_t {
  kRobotUnknown = 0,
  kRobotDay = 200,
  kRobotHour = 201,
  kRobotMin = 202,
  kRobotSec = 203,
  kRobotOnWeek = 300,
  kRobotOnDay = 301,
  kRobotOnHour = 302,
  kRobotOnMin = 303,
  kRobotOnSec = 304,
};

// What changes of an entry as it runs. A player keeps its own copy of these for the entries of the
// shared parsed file; a robot keeps them in its entries. The tick is that of GetTickCount (64 bits,
// never wraps), so intervals of any length are counted without wrapping.
struct TAutoRunState {
  int64_t dwLastRunTick = 0;
  uint8_t boFiredThisMinute = 0;
  // RUNONSEC: the second of the day it last ran in, -1 before its first run.
  int32_t nFiredSecond = -1;
  // The tick of the entry's last failure line (failures are logged at most once a minute).
  int64_t dwFailLogTick = INT64_MIN;
};

// One schedule entry.
struct TAutoRunInfo {
  uint32_t dwMinGap = 0;
  int32_t nAction = 100;
  int32_t nScheduleKind = kRobotUnknown;
  std::string sTimeText;
  std::string sLabel;
  std::string sExtra1, sExtra2;
  int32_t nCount = 1;
  // The numbers of sTimeText for the timed kinds (day, hour, minute or second), -1 when not one.
  int32_t nTime[3] = {-1, -1, -1};
  TAutoRunState State;  // dwLastRunTick: the load time
};

// One line of "Robot.txt".
struct TRobotLine {
  std::string sName;    // cut to 14 bytes on a character boundary
  std::string sScript;
  std::string sFlag;
};

// The words of a line divided by space, "/" or tab; an empty or ";" line gives none.
std::vector<std::string> SplitRobotWords(std::string_view line, size_t max_words);
// A "Robot.txt" line: nullopt for a comment, an empty line or one without name or script.
std::optional<TRobotLine> ParseRobotLine(std::string_view line);
// A schedule line: nullopt unless it starts "#AUTORUN NPC". The tick becomes dwLastRunTick.
std::optional<TAutoRunInfo> ParseAutoRunLine(std::string_view line, int64_t now);
// The kind of a kind word (case ignored), 0 when unknown.
int32_t RobotScheduleKind(std::string_view word);

// A parsed file: its lines or entries, shared by every reader while the file is unchanged.
struct TRobotList {
  std::vector<TRobotLine> Lines;
};
struct TRobotScript {
  std::vector<TAutoRunInfo> Entries;  // their state unset: each reader starts its own
};
// "Robot.txt" of the Envir directory (empty when missing).
std::shared_ptr<const TRobotList> RobotListFile();
// "Robot_def\<script>.txt" (empty when missing or when the name leaves the folder).
std::shared_ptr<const TRobotScript> RobotScriptFile(std::string_view sScript);
// The entries of a schedule file, each with its load time set to now.
std::vector<TAutoRunInfo> LoadAutoRunEntries(std::string_view sScript, int64_t now);
// How often the files were read from disk (not served from the cache); for tests and benchmarks.
uint64_t RobotFileReads();
// Forgets the cached files.
void ClearRobotFileCache();

// The local time an entry is checked against (taken once per pass when needed).
struct TRobotClock {
  int64_t tick = 0;
  int day_of_week = 0;  // 1 Monday .. 7 Sunday; 0 until the local time is read
  int hour = 0, minute = 0, second = 0;
};
// Fills in the local time part of the clock on its first use.
void ReadRobotLocalTime(TRobotClock& clock);

// Whether the entry is due now; when it is, the state is advanced as for a run.
bool RobotEntryDue(const TAutoRunInfo& entry, TAutoRunState& state, TRobotClock& clock);
// Whether a failure of the entry may be logged now (once a minute); marks it logged.
bool RobotFailureLogDue(TAutoRunState& state, int64_t tick);
