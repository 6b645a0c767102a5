#pragma once
// The search both teleports use for a free cell near a point: it runs along x in steps, and
// where a row runs out it jumps to a random x (and steps or jumps y likewise), so that a crowded
// spot spreads its arrivals over the map instead of piling them up. Margins and steps grow with
// the map: 50 / 15 / 2 cells by height, 10 / 3 by width.
#include <cstdint>

#include "platform/random.h"

constexpr int kFreeCellTries = 201;

inline int FreeCellMargin(int height) { return height > 149 ? 50 : (height > 49 ? 15 : 2); }
inline int FreeCellStep(int width) { return width > 79 ? 10 : 3; }

// Moves (x, y) to the first point is_free accepts; false after kFreeCellTries refusals.
template <typename IsFree>
bool SearchFreeCell(int width, int height, IsFree&& is_free, int32_t& x, int32_t& y) {
  const int margin = FreeCellMargin(height);
  const int step = FreeCellStep(width);
  for (int i = 0; i < kFreeCellTries; ++i) {
    if (is_free(x, y)) return true;
    if (x < width - margin - 1) {
      x += step;
    } else {
      x = Random(width);
      if (y < height - margin - 1) y += step;
      else y = Random(height);
    }
  }
  return false;
}
