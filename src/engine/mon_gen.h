#pragma once
// One monster generation point: where and what it spawns, and the monsters it made, which it
// owns until the world pass frees them.
#include <cstdint>
#include <string>

#include "shared/lists.h"
#include "shared/short_string.h"

class TBaseObject;
class TEnvirnoment;

struct TMonGenInfo {
  TMonGenInfo() = default;
  ~TMonGenInfo();
  TMonGenInfo(const TMonGenInfo&) = delete;
  TMonGenInfo& operator=(const TMonGenInfo&) = delete;

  ShortString<14> sMapName;
  int32_t nRange = 0;
  int32_t nMissionGenRate = 0;  // percent
  int32_t nX = 0;
  int32_t nY = 0;
  ShortString<14> sMonName;
  int32_t nCount = 0;
  int32_t dwZenTime = 0;        // regeneration interval, ms
  // The colour state every monster made here takes (the monster's nFixColor): -1 none, 0 a
  // cycling colour, above 0 a fixed one.
  int32_t nStatusEffect = -1;
  TListOf<TBaseObject> MonList;  // owned
  TEnvirnoment* Envir = nullptr;
  int32_t nRace = 0;
  int64_t dwStartTick = 0;      // last regeneration
  int32_t nFixColor = -1;       // the file's status word
};
