#pragma once
// The life-cycle state of the process, read by the gate link, the player's turn and the
// savers, and the counters of the main loop that the status display shows.
#include <atomic>
#include <cstdint>
#include <string>

// Start-up has finished; the main loop and the gate link work only while it is set.
extern std::atomic<bool> ServerStarted;
// Shut-down is in progress.
extern std::atomic<bool> ServerClosing;
// Set when the engine has started, cleared when the close completes; the periodic market and
// storage save runs only while it is set.
extern std::atomic<bool> EngineRunning;

// Shown in brackets after the caption, and the caption's leading part (the server name).
extern std::string CaptionStatus;
extern std::string CaptionName;
// The main log file of this run.
extern std::string MainLogFileName;
// Time base of the periodic market and storage save.
extern int64_t TradeSaveTick;
// Taken when the server initialises; the run-time display counts from them.
extern int64_t EngineStartTick;
extern int64_t RunStartTick;

// Main-loop passes in the last 250 ms window and the lowest such count seen.
extern int32_t LoopCount;
extern int32_t LoopCountMin;
// Milliseconds of the last gate-link run and its peak (written by the gate link).
extern int32_t GateSendTime;
extern int32_t GateSendTimeMax;

// The chat word filter; on from start-up until an in-game command turns it off.
extern std::atomic<bool> FilterTextEnabled;
