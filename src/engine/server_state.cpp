/*
 * Defines the process state: atomic flags that threads may read without a lock, and plain counters
 * and ticks.
 */
#include "engine/server_state.h"

std::atomic<bool> ServerStarted{false};
std::atomic<bool> ServerClosing{false};
std::atomic<bool> EngineRunning{false};

std::string CaptionStatus;
std::string CaptionName;
std::string MainLogFileName;
int64_t TradeSaveTick = 0;
int64_t EngineStartTick = 0;
int64_t RunStartTick = 0;

int32_t LoopCount = 0;
// Starts high so that a real count can replace it as the minimum.
int32_t LoopCountMin = 99999;
int32_t GateSendTime = 0;
int32_t GateSendTimeMax = 0;

std::atomic<bool> FilterTextEnabled{true};
