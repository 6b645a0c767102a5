#pragma once
// The declared command table: for every command word the dispatcher compares, its place in the
// order of comparison, the check run before its handler, and the handler. The table is checked
// when the server is compiled: every order from 1 to kCommandOrderCount once, no slot twice.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/game_commands.h"

class TPlayObject;

// What the dispatcher hands a handler: the player, the slot that matched and its record, the
// command word as typed and the seven parameter words (empty where absent).
struct TCommandCall {
  TPlayObject& PlayObject;
  GameCmdId Slot;
  const TGameCmd& Cmd;
  std::string_view sWord;
  const std::array<std::string, 7>& Params;
};

using TCommandHandler = void (*)(TCommandCall& Call);

// The check run before a handler, against the record's levels and the player's permission.
enum class TCheckKind : uint8_t {
  Record,        // below the record's minimum: "权限不够！！！"
  RecordSilent,  // below the record's minimum: nothing
  MinMax,        // outside the record's minimum and maximum: "权限不够！！！"
  Fixed6,        // below 6 nothing; below the record's minimum "权限不够！！！"
  Above5,        // 5 or below nothing; below the record's minimum "权限不够！！！"
  Exactly10,     // other than 10 nothing; below the record's minimum "权限不够！！！"
  None,          // no check
  Swallowed,     // the word is taken and nothing happens
};

struct TCommandRow {
  GameCmdId Slot;
  uint8_t nOrder;  // 1 = compared first
  TCheckKind Check;
  TCommandHandler Handler;  // none for a swallowed word
};

constexpr int kCommandOrderCount = 193;

// The rows in the order of comparison (row i has order i + 1).
const std::array<TCommandRow, kCommandOrderCount>& CommandRows();

// Runs the row's check for the player; false when the handler must not run (any answer given).
bool PassesCommandCheck(TPlayObject& PlayObject, const TCommandRow& Row);
