#pragma once
// One row of the magic table. The layout is fixed: the plug-in interface and the learned-magic
// records point at it.
#include <cstddef>
#include <cstdint>

#include "shared/short_string.h"

class ByteWriter;

struct TMagic {
  uint16_t MagId = 0;
  ShortString<12> MagName;
  uint8_t EffectType = 0;
  uint8_t Effect = 0;
  uint8_t Unused17 = 0;
  uint16_t Spell = 0;
  uint16_t Power = 0;
  uint8_t NeedL[4] = {};   // NeedL1..3, the third again
  uint8_t Unused26[2] = {};
  int32_t LTrain[4] = {};  // L1Train..3, the third again
  uint8_t LevelCount = 3;
  uint8_t Job = 0;
  uint8_t Unused46[2] = {};
  int32_t Delay = 0;
  uint8_t DefSpell = 0;
  uint8_t DefPower = 0;
  uint16_t MaxPower = 0;
  uint8_t DefMaxPower = 0;
  ShortString<18> Descr;   // empty: a player magic; "英雄": a hero magic
};
static_assert(sizeof(TMagic) == 76);
static_assert(offsetof(TMagic, MagName) == 2);
static_assert(offsetof(TMagic, EffectType) == 15);
static_assert(offsetof(TMagic, Effect) == 16);
static_assert(offsetof(TMagic, Spell) == 18);
static_assert(offsetof(TMagic, Power) == 20);
static_assert(offsetof(TMagic, NeedL) == 22);
static_assert(offsetof(TMagic, LTrain) == 28);
static_assert(offsetof(TMagic, LevelCount) == 44);
static_assert(offsetof(TMagic, Job) == 45);
static_assert(offsetof(TMagic, Delay) == 48);
static_assert(offsetof(TMagic, DefSpell) == 52);
static_assert(offsetof(TMagic, DefPower) == 53);
static_assert(offsetof(TMagic, MaxPower) == 54);
static_assert(offsetof(TMagic, DefMaxPower) == 56);
static_assert(offsetof(TMagic, Descr) == 57);

// The row as its 76 bytes, in the order of the fields above (little-endian).
void WriteMagic(ByteWriter& w, const TMagic& Magic);
