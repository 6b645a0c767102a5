#pragma once
#include <cmath>
#include <cstdint>

// Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4), as everywhere in the world's formulas.
inline int64_t Round(double x) {
  const double r = std::nearbyint(x);  // the default rounding mode is to nearest, ties to even
  if (!(r == r)) return 0;
  if (r >= 9.2233720368547758e18) return INT64_MAX;
  if (r <= -9.2233720368547758e18) return INT64_MIN;
  return static_cast<int64_t>(r);
}

// Toward zero.
inline int64_t Trunc(double x) {
  if (!(x == x)) return 0;
  if (x >= 9.2233720368547758e18) return INT64_MAX;
  if (x <= -9.2233720368547758e18) return INT64_MIN;
  return static_cast<int64_t>(x);
}

// Held within the 32-bit range instead of wrapping.
inline int32_t ClampToInt32(int64_t x) {
  if (x > INT32_MAX) return INT32_MAX;
  if (x < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(x);
}
