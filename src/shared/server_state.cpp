#include "shared/server_state.h"

std::atomic<bool> ServerStarted{false};
std::atomic<bool> ServerClosing{false};
std::atomic<bool> EngineRunning{false};
std::atomic<int64_t> ServerStartTick{0};
