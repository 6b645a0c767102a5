#pragma once
// The administrator's reload commands (reload_commands.cpp); the NPCs they reach go through
// npc_command_port.h.
#include "commands/command_table.h"

// The administrator list read again and the other servers told (213).
void CmdReloadAdmin(TCommandCall& Call);
// "all": the merchant list, the goods and every merchant's and NPC's script; otherwise the
// merchants and NPCs within 9 cells, each named.
void CmdReloadNpc(TCommandCall& Call);
// A word: the function NPC's script; none: the manage NPC's (the login script).
void CmdReloadManage(TCommandCall& Call);
void CmdReloadRobotManage(TCommandCall& Call);
void CmdReloadRobot(TCommandCall& Call);
// Every monster template's drop list read again; a failure ends the pass.
void CmdReloadMonItems(TCommandCall& Call);
void CmdReloadLineNotice(TCommandCall& Call);
// "?" the usage; anything else nothing.
void CmdReloadAbuse(TCommandCall& Call);
