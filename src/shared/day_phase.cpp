#include "shared/day_phase.h"

std::atomic<int32_t> LightPhase{1};

int32_t DayPhaseOfHour(int nHour) {
  if ((nHour >= 0 && nHour <= 3) || (nHour >= 12 && nHour <= 14)) return 3;
  if (nHour == 4 || nHour == 15) return 0;
  if (nHour == 11 || nHour == 23) return 2;
  return 1;
}
