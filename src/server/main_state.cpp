/*
 * Defines the main window's shared state, with the values it holds before start-up.
 */
#include "server/main_state.h"

std::string CaptionStatus;
std::string CaptionName;
std::string MainLogFileName;
int64_t TradeSaveTick = 0;
int64_t EngineStartTick = 0;
int64_t RunStartTick = 0;

int32_t LoopCount = 0;
int32_t LoopCountMin = 99999;
