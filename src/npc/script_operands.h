#pragma once
// The operand rules every script command routine shares, and the families of routines on the
// player's values, its skills and timed effects, its guild and castle, and the world around it.
// A routine reads its parameters by these rules and writes the command's error line when they
// are unusable.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "npc/script_commands.h"

struct TScriptCommandInfo;
struct TScriptRun;
class TPlayObject;

// The families of this file's rows (script_commands.cpp joins them to the slots).
std::span<const TConditionSlot> PlayerConditionHandlers();
std::span<const TConditionSlot> WorldValueConditionHandlers();
std::span<const TConditionSlot> GuildConditionHandlers();
std::span<const TConditionSlot> DateListConditionHandlers();
std::span<const TActionSlot> PlayerValueActionHandlers();
std::span<const TActionSlot> SkillActionHandlers();

// number (default d): an optional sign and decimal digits; an empty text or any other gives d.
int32_t ScriptNumber(std::string_view sText, int32_t nDefault);
// nv: the text as a number with default -1; a negative result is read as an integer variable
// name, and nullopt when it names none (so a negative literal is always unusable).
std::optional<int32_t> ScriptNumberOrVar(TScriptRun& Run, const TScriptCommandInfo& Info, int nParam);

// The comparison an operator text selects by its first character: "<", "=", ">", anything else
// (and an empty text) greater than or equal; the tested value stands on the left.
bool ScriptCompare(char cOperator, int64_t nValue, int64_t nOperand);
inline bool ScriptCompare(std::string_view sOperator, int64_t nValue, int64_t nOperand) {
  return ScriptCompare(sOperator.empty() ? '\0' : sOperator[0], nValue, nOperand);
}

// The change an operator text selects by its first character.
enum class TScriptChange : uint8_t { None, Add, Sub, Set };
TScriptChange ScriptChangeOf(std::string_view sOperator);
// The value after the change, within [nMin, nMax] for "+" and "-" (the sum taken in 64 bits);
// "=" gives the operand as it stands; None leaves the value.
int64_t ScriptChanged(TScriptChange Change, int64_t nValue, int64_t nOperand, int64_t nMin, int64_t nMax);

// The creature in front when it is a player (race 0), or nullptr.
TPlayObject* ScriptPlayerInFront(TPlayObject& Player);
// The player in front when the two face each other (the creature in front of it is the player).
TPlayObject* ScriptFacingPlayer(TPlayObject& Player);
