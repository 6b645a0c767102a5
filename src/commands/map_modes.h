#pragma once
// The map properties the administrator's SetMapMode command and the scripts switch by their
// words (the property words of the map list): the flag each sets and the values it takes.
#include <cstdint>
#include <string>
#include <string_view>

class TEnvirnoment;

// What a word's property takes besides its flag.
enum class TMapModeKind : uint8_t { Flag, Reconnect, OneValue, TwoValues };
struct TMapModeRow {
  const char* sKeyword;
  TMapModeKind Kind;
  uint8_t TEnvirnoment::*Flag;
  int32_t TEnvirnoment::*Value1 = nullptr;
  int32_t TEnvirnoment::*Value2 = nullptr;
  // Only the administrator's command knows the word (the timed game-gold and game-point gains).
  bool boCommandOnly = false;
};

// The row of a word (letter case ignored), or nullptr; boScript leaves out the words only the
// command knows.
const TMapModeRow* FindMapMode(std::string_view sWord, bool boScript);
// A non-empty first value switches the property on, an empty one off; the reconnect map and the
// numbers come from the values, and a property of two numbers goes on only when both are given.
void ApplyMapMode(TEnvirnoment& Envir, const TMapModeRow& Row, const std::string& sValue1, const std::string& sValue2);
