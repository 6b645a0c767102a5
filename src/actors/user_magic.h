#pragma once
// One magic a creature has learned.
#include <cstdint>

#include "data/magic.h"

struct TUserMagic {
  const TMagic* MagicInfo = nullptr;  // the row of the magic table (kept valid across reloads)
  uint16_t wMagIdx = 0;               // magic id
  uint8_t btLevel = 0;                // training level 0 to 3
  uint8_t btKey = 0;                  // hot key
  int32_t nTranPoint = 0;             // training points
};

// The warrior skills that work inside melee attacks and are never cast: 3, 4, 7, 12, 25, 26, 27
// and 40.
bool IsWarrSkill(uint16_t wMagIdx);
