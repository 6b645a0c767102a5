#pragma once
// The world's light phase: 0 sunrise, 1 day, 2 sunset, 3 night. The database thread sets it from
// the wall-clock hour on every pass; players read it when their view is refreshed.
#include <atomic>
#include <cstdint>

extern std::atomic<int32_t> LightPhase;

// The phase of an hour of the day (0 to 23). The cycle runs twice a day: night from midnight and
// from noon, sunrise at 4 and 15, sunset at 11 and 23.
int32_t DayPhaseOfHour(int nHour);
