#pragma once
// The start points of StartPoint.txt: where new characters begin and where the safe areas around
// the towns lie.
#include <cstdint>

#include "shared/lists.h"
#include "shared/short_string.h"

struct TStartPoint {
  ShortString<16> sMapName;
  int32_t nX = 0;
  int32_t nY = 0;
  int32_t nRange4 = 0;
  int32_t nSafeRange = 0;
  int32_t nSafeEventType = 0;
  int32_t nValue7 = 0;
  int32_t nValue8 = 0;
};

// Map name, with the TStartPoint (owned) as the object; in file order.
extern TGStringList StartPointList;

// Frees every start point (under the list's lock).
void ClearStartPoints();
// Adds a start point at the end (under the list's lock).
void AddStartPoint(const TStartPoint& Point);
