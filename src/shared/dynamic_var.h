#pragma once
// A named script variable: a player's, a guild's or the server's. Each list owns its records.
#include <cstdint>
#include <string>

struct TDynamicVar {
  std::string sName;   // compared ignoring case
  uint8_t btKind = 0;  // 1 integer, 2 text
  int32_t nValue = 0;
  std::string sValue;
};
