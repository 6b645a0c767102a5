#pragma once
// Where a new creature goes when its own cell refused it: along x in steps, and where a row runs
// out back to a random x beyond a margin while y steps on (or jumps likewise at the bottom). The
// step grows with the map's width, the margin with its height. The margin is taken on both axes,
// so on a narrow tall map it would throw x past the right edge: every point tried is kept inside
// the map.
#include <algorithm>
#include <cstdint>

#include "platform/random.h"

constexpr int kPlacementTries = 31;

inline int PlacementStep(int width) { return width < 50 ? 2 : 3; }
inline int PlacementMargin(int height) { return height < 30 ? 2 : (height < 250 ? 20 : 50); }

// Moves (x, y) to the first point is_free accepts; false after kPlacementTries refusals. The
// point given is tried as it stands.
template <typename IsFree>
bool SearchPlacementCell(int width, int height, IsFree&& is_free, int32_t& x, int32_t& y) {
  if (width <= 0 || height <= 0) return false;
  const int step = PlacementStep(width);
  const int margin = PlacementMargin(height);
  for (int i = 0; i < kPlacementTries; ++i) {
    if (is_free(x, y)) return true;
    if (x < width - margin - 1) {
      x += step;
    } else {
      x = margin + Random(width / 2);
      if (y < height - margin - 1) y += step;
      else y = margin + Random(height / 2);
    }
    x = std::clamp<int32_t>(x, 0, width - 1);
    y = std::clamp<int32_t>(y, 0, height - 1);
  }
  return false;
}
