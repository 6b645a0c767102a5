#pragma once
// A monster template (one row of the monster table) and one line of its drop list.
#include <cstdint>
#include <string>
#include <vector>

#include "shared/short_string.h"

struct TMonItem {
  int32_t nRatePoint = 0;
  int32_t nRateMax = 0;
  std::string sItemName;
  int32_t nCount = 0;
};

struct TMonInfo {
  ShortString<14> sName;
  uint8_t btRace = 0;
  uint8_t btRaceImg = 0;
  uint16_t wAppr = 0;
  uint16_t wLevel = 0;
  uint8_t btLifeAttrib = 0;  // column Undead
  uint16_t wCoolEye = 0;
  uint32_t dwExp = 0;
  uint16_t wMP = 0;
  uint16_t wHP = 0;
  uint16_t wAC = 0, wMAC = 0, wDC = 0, wMaxDC = 0, wMC = 0, wSC = 0;
  uint16_t wSpeed = 0, wHitPoint = 0, wWalkSpeed = 0, wWalkStep = 0, wWalkWait = 0, wAttackSpeed = 0;
  std::vector<TMonItem> ItemList;  // the drop list; empty when the monster drops nothing
};
