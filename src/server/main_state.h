#pragma once
// The state of the main window that its status display shows: the caption, the log file of this
// run, the time bases of the run and of the periodic saves, and the counters of the main loop.
#include <cstdint>
#include <string>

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
