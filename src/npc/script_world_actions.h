#pragma once
// The actions on the player's items, messages and text variables, monsters and burning ground,
// map properties, guild values and castle gold, and the name-date lists: one family for the
// command slots, joined from the files that hold its rows.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "npc/script_commands.h"

// Every row of the files below, for the slots (script_commands.cpp).
std::span<const TActionSlot> WorldChangeActionHandlers();

// The rows of each file.
std::span<const TActionSlot> ItemActionRows();     // script_item_actions.cpp
std::span<const TActionSlot> MessageActionRows();  // script_message_actions.cpp
std::span<const TActionSlot> MonsterActionRows();  // script_monster_actions.cpp
std::span<const TActionSlot> MapGuildActionRows();  // script_map_guild_actions.cpp

// The one mission point of the server: where MOBPLACE puts monsters and sends them. Empty (no
// map) until a MISSION sets it.
struct TScriptMission {
  std::string sMapName;
  int32_t nX = 0;
  int32_t nY = 0;
};
TScriptMission& ScriptMission();

// Every occurrence of sFind (letter case ignored, matched only at the start of a character)
// replaced by sWith in one pass from left to right: a replacement is never searched again.
std::string ReplaceEveryText(std::string_view sText, std::string_view sFind, std::string_view sWith);
