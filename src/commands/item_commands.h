#pragma once
// The administrator's item commands (item_commands.cpp): making items, editing the added values
// of his worn items, taking items from a player and listing a player's worn items.
#include "commands/command_table.h"

// make <item> <count>: 1 to 10 items at the record's maximum, else one, allowed and in a safe
// area outside the castles' war areas.
void CmdMakeItem(TCommandCall& Call);
// Supermake <slot 0-12> <kind 0-15> <value 0-255>; anything out of range: no answer.
void CmdSuperMake(TCommandCall& Call);
// RefineWeapon <DC> <MC> <SC> <hit>: the weapon's added values, when none is negative and the
// three sum to at most 10; otherwise nothing.
void CmdRefineWeapon(TCommandCall& Call);
// DeleteItem <name> <item> <count>: from the end of the target's bag.
void CmdDeleteItem(TCommandCall& Call);
// USERITEM <name> <item> <count> <place 0 worn, 1 bag, 2 storage>: into the issuer's bag.
void CmdTakeUserItem(TCommandCall& Call);
// ShowUseItemInfo <name>: a blue line per worn item.
void CmdShowUseItemInfo(TCommandCall& Call);
// BindUseItem <name> <slot name> <帐号|人物|IP>: the worn item bound, the list saved.
void CmdBindUseItem(TCommandCall& Call);
// TestGetBagItem: the weapon-upgrade materials taken from the bag and their gains shown.
void CmdTestGetBagItems(TCommandCall& Call);
