#pragma once
// The eight directions, 0 north (y - 1) and on clockwise, as one-cell steps.
#include <cstdint>

constexpr int kDirectionCount = 8;
constexpr int kDirStepX[kDirectionCount] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDirStepY[kDirectionCount] = {-1, -1, 0, 1, 1, 1, 0, -1};

constexpr bool IsDirection(int dir) { return dir >= 0 && dir < kDirectionCount; }

// The direction of a neighbouring cell (dx and dy each -1, 0 or 1, not both 0), else -1.
constexpr int DirectionOfStep(int dx, int dy) {
  for (int d = 0; d < kDirectionCount; ++d)
    if (kDirStepX[d] == dx && kDirStepY[d] == dy) return d;
  return -1;
}
