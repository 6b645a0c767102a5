#pragma once
// The value a dialog text tag stands for: the tag name without its angle brackets ("$LEVEL")
// gives nothing (not a tag of this NPC: the text keeps it), a value for the tag's place, or a
// text that replaces the whole dialog text. A value a player can make (a name, a rank, a text
// variable) loses its angle brackets, so that it can never offer a label of its own.
#include <cstdint>
#include <string>

enum class TTagOutcome : uint8_t { Unknown, Value, WholeText };

struct TTagResult {
  TTagOutcome Outcome = TTagOutcome::Unknown;
  std::string sText;
  bool boPlayerMade = false;  // the value loses "<" and ">"

  static TTagResult Value(std::string sText, bool boPlayerMade = false) {
    return {TTagOutcome::Value, std::move(sText), boPlayerMade};
  }
  static TTagResult Whole(std::string sText) { return {TTagOutcome::WholeText, std::move(sText), false}; }
};

// "<" and ">" taken out of a value a player made.
std::string WithoutAngleBrackets(std::string sText);
// The machine's uptime in days with four decimals at most and no trailing zeros ("1.25").
std::string MachineRunDaysText(int64_t nTickMs);
