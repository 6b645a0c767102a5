#pragma once
// One condition or action line of a script into its parsed command: the keyword and up to six
// parameters separated by blanks or tabs (a parameter that begins with a double quote runs to
// the closing quote and keeps its blanks; the quotes go). The keyword, upper-cased, is looked up
// in its keyword table; one the table does not list is offered to the plug-in's keyword hook.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TQuestConditionInfo;
struct TQuestActionInfo;

// What the parse of one line found besides its command, for the loader's report.
struct TScriptKeyword;

struct TScriptParseNote {
  std::string sKeyword;                 // upper-cased
  const TScriptKeyword* Row = nullptr;  // the table row that gave the number; none for a plug-in's
  std::string sRefusal;                 // why a refused line was refused
  std::vector<std::string> TooLarge;    // digit-only parameters beyond a number (their N is 0)
};

// Fill a zeroed command from one trimmed line; true when the line is a command. A refused
// condition or action has its reason in the note.
bool ParseScriptCondition(std::string_view sLine, TQuestConditionInfo& Info, TScriptParseNote* Note = nullptr);
bool ParseScriptAction(std::string_view sLine, TQuestActionInfo& Info, TScriptParseNote* Note = nullptr);

// The number a script text spells: digits only (at least one) and within int32. A digit-only text
// beyond that spells no number; a caller keeps 0 and says so.
enum class TScriptNumber : uint8_t { NotNumber, Number, TooLarge };
TScriptNumber ScriptNumber(std::string_view sText, int32_t& nValue);
