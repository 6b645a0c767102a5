/*
 * Builds a 256-entry colour table at compile time and keeps a writable copy of it. Lookups read
 * the copy, so a change made there shows until a reset puts the built-in values back.
 */
#include "shared/palette.h"

#include <array>
#include <cstddef>

namespace {

constexpr TPaletteEntry rgb(int r, int g, int b) {
  return TPaletteEntry{static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r), 0};
}

// Fixed entries: 0 to 8 and 248 to 255. Between them a 6 x 6 x 6 colour cube and a grey ramp.
constexpr std::array<TPaletteEntry, 256> make_palette() {
  std::array<TPaletteEntry, 256> p{};
  const TPaletteEntry low[] = {rgb(0, 0, 0),     rgb(128, 0, 0),   rgb(0, 128, 0),
                               rgb(128, 128, 0), rgb(0, 0, 128),   rgb(128, 0, 128),
                               rgb(0, 128, 128), rgb(192, 192, 192), rgb(85, 128, 151)};
  for (int i = 0; i < 9; ++i) p[static_cast<std::size_t>(i)] = low[i];
  int at = 9;
  // Blue runs fastest, so steps r, g, b land at 9 + 36r + 6g + b: steps 1, 2, 3 give entry 60,
  // colour (51, 102, 153). The cube ends at 224.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) p[static_cast<std::size_t>(at++)] = rgb(r * 51, g * 51, b * 51);
  // Fills 225 to 247 with 23 greys, from 8 up to 228.
  for (int i = 0; at < 248; ++i) {
    const int v = 8 + i * 10;
    p[static_cast<std::size_t>(at++)] = rgb(v, v, v);
  }
  const TPaletteEntry high[] = {rgb(128, 128, 128), rgb(255, 0, 0), rgb(0, 255, 0), rgb(255, 255, 0),
                                rgb(0, 0, 255),     rgb(255, 0, 255), rgb(0, 255, 255), rgb(255, 255, 255)};
  for (int i = 0; i < 8; ++i) p[static_cast<std::size_t>(248 + i)] = high[i];
  return p;
}

constexpr std::array<TPaletteEntry, 256> kBuiltInPalette = make_palette();

}  // namespace

// Constant-initialised, so it is ready before any start-up code can ask for a colour.
std::array<TPaletteEntry, 256> ColorTable = kBuiltInPalette;

void ResetColorTable() { ColorTable = kBuiltInPalette; }

uint32_t GetRGB(int index) {
  // The remainder keeps the sign of index, so -1 first gives -1; adding 256 and reducing again
  // makes it 255.
  const int i = ((index % 256) + 256) % 256;
  const TPaletteEntry& e = ColorTable[static_cast<std::size_t>(i)];
  return static_cast<uint32_t>(e.rgbRed) | (static_cast<uint32_t>(e.rgbGreen) << 8) |
         (static_cast<uint32_t>(e.rgbBlue) << 16);
}
