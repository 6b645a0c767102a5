#pragma once
// The phase of the process's life cycle, read by the gate link, the player's turn and the savers.
#include <atomic>
#include <cstdint>

// Start-up has finished; the main loop and the gate link work only while it is set.
extern std::atomic<bool> ServerStarted;
// Shut-down is in progress.
extern std::atomic<bool> ServerClosing;
// Set when the engine has started, cleared when the close completes; the periodic market and
// storage save runs only while it is set.
extern std::atomic<bool> EngineRunning;
// The tick the engine started at (0 before): the server's run time counts from it.
extern std::atomic<int64_t> ServerStartTick;
