/*
 * Defines the one hook table the whole NPC library shares.
 */
#include "npc/npc_hooks.h"

TNpcHooks NpcHooks;
