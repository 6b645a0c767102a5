#pragma once
// The three log queues between the writers (main thread, database thread, plug-ins) and the
// 2-second timer that writes them out. LogLock guards all three. Each queue holds at most
// kMaxQueuedLogLines lines: when the writer falls behind, further lines are counted and dropped,
// and the main log says how many.
//
// Lines that outside input can cause (a gate, a client, a peer server, a connection attempt) go
// through one limiter, so that no one outside can flood the log or the memory behind it: per
// cause, at most kLimitedLinesPerSecond lines a second are queued; the rest are counted, and once
// the second is over one line says how many were held back.
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lock.h"

extern TCriticalSection LogLock;

// Game-event codes used by the writers of game-event lines.
enum TGameLogCode : int {
  GAMELOG_STORAGE_TAKE = 0,
  GAMELOG_STORAGE_PUT = 1,
  GAMELOG_MAKE_DRUG = 2,
  GAMELOG_ITEM_BROKEN = 3,
  GAMELOG_PICKUP = 4,
  GAMELOG_MAKE_BY_COMMAND = 5,
  GAMELOG_DEAL = 8,
  GAMELOG_BUY = 9,
  GAMELOG_SELL = 10,
  GAMELOG_USE = 11,
  GAMELOG_LEVEL = 12,
  GAMELOG_GOLD_REMOVED = 13,
  GAMELOG_GOLD_ADDED = 14,
  GAMELOG_WORN_LOST = 16,
  GAMELOG_DEATH = 19,
  GAMELOG_UPGRADE_OK = 20,
  GAMELOG_UPGRADE_DESTROYED = 21,
  GAMELOG_CASTLE_GOLD_OUT = 22,
  GAMELOG_CASTLE_GOLD_IN = 23,
  GAMELOG_UPGRADE_TAKEN_BACK = 24,
  GAMELOG_UPGRADE_HANDED_IN = 25,
  GAMELOG_UPGRADE_MATERIAL = 26,
  GAMELOG_CASTLE_OWNER = 27,
  GAMELOG_GAMEGOLD = 111,   // the second currency changed by time or by the map
  GAMELOG_GAMEPOINT = 112,  // the third currency changed by the map
};

// Whether exception lines reach the main log (the ShowExceptionMsg setting; the configuration
// loader keeps it current).
extern std::atomic<bool> LogShowExceptionMsg;

constexpr size_t kMaxQueuedLogLines = 20000;
constexpr int kLimitedLinesPerSecond = 5;

// Queues a line for the main log, stamped with the local date and time.
void MainOutMessage(std::string_view text);
// The same for a line that outside input can cause. The cause is a fixed text naming the kind of
// line (never the input itself): it heads the summary line of what was held back.
void MainOutLimited(std::string_view cause, std::string_view text);
// Appends a game-event line; never fails toward the caller.
void AddGameDataLog(std::string_view line);
// Appends a connection-log line.
void AddConLog(std::string_view line);

// One game-event line of nine tab-separated fields. Tabs, CR and LF inside the text fields
// become blanks, so a name cannot shift the fields.
std::string GameDataLogLine(int code, std::string_view map_name, int64_t x, int64_t y, std::string_view actor,
                            std::string_view item, int64_t serial_or_amount, bool flag, std::string_view other);

// A game-event line of the code and any fields, tab-separated, each cleaned as above.
std::string GameDataLogText(int code, std::initializer_list<std::string_view> fields);
// Fields joined by tabs, each cleaned as above (a connection-log line).
std::string TabFields(std::initializer_list<std::string_view> fields);

// Swaps a queue out under LogLock, so the caller writes it outside the lock. Taking the main log
// first queues the summaries of the limiter's finished seconds; it ends with a line for the
// lines that a full queue dropped.
std::vector<std::string> TakeMainLog();
std::vector<std::string> TakeGameDataLog();
std::vector<std::string> TakeConLog();
// Drops everything queued (tests, and shut-down after the last flush).
void ClearLogQueues();
