#pragma once
// The command families on what a player keeps beside its own values: the upgrades of a worn
// item, the hero companion, and the marriage and master-apprentice bonds with another player
// (script_commands.cpp joins their rows to the slots).
#include <span>

#include "npc/script_commands.h"

// UPGRADEITEM and UPGRADEITEMEX (script_upgrade_actions.cpp).
std::span<const TActionSlot> UpgradeActionHandlers();
// HAVEHERO, CHECKHEROONLINE, CHECKHEROLEVEL, CHECKHEROJOB and the hero actions
// (script_hero_commands.cpp).
std::span<const TConditionSlot> HeroConditionHandlers();
std::span<const TActionSlot> HeroActionHandlers();
// MARRY, UNMARRY, GETMARRY, DELMARRY, MASTER, UNMASTER, GETMASTER, DELMASTER
// (script_relation_actions.cpp).
std::span<const TActionSlot> RelationActionHandlers();

