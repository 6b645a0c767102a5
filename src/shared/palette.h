#pragma once
// The client's 256-colour palette. Colour settings are palette indices; the dialogs show them
// with GetRGB.
#include <array>
#include <cstdint>

struct TPaletteEntry {
  uint8_t rgbBlue = 0;
  uint8_t rgbGreen = 0;
  uint8_t rgbRed = 0;
  uint8_t rgbReserved = 0;  // always 0
};
static_assert(sizeof(TPaletteEntry) == 4);

// The working palette, a copy of the built-in table made at process start.
extern std::array<TPaletteEntry, 256> ColorTable;
// Copies the built-in table into the working palette.
void ResetColorTable();
// The colour of entry index mod 256: red in the low byte, then green, then blue.
uint32_t GetRGB(int index);
