#pragma once
// The administrator's monster and map-event commands (monster_commands.cpp): monsters spawned
// free, as slaves or marching to the gathering point, counts, NPCs removed, burning ground and
// flowers, the slave mutiny and a quest label for everybody.
#include <cstdint>
#include <string>

#include "commands/command_table.h"

// The gathering point MobPlace's monsters walk to; set by Mission, never saved.
struct TMobGatherPoint {
  bool boSet = false;
  std::string sMapName;
  int32_t nX = 0;
  int32_t nY = 0;
};
extern TMobGatherPoint MobGatherPoint;

void CmdMob(TCommandCall& Call);
// At most 20 slaves led; the count is held to the slaves still allowed.
void CmdRecallMob(TCommandCall& Call);
// MobCount and HumanCount both answer "怪物数量：%d".
void CmdMobCount(TCommandCall& Call);
void CmdHumanCount(TCommandCall& Call);
void CmdMobLevel(TCommandCall& Call);
void CmdMission(TCommandCall& Call);
void CmdMobPlace(TCommandCall& Call);
// MobNpc <name> <script> <look> <castle 0/1>: a merchant in front; a script word in a path form
// gives the usage line.
void CmdMobNpc(TCommandCall& Call);
void CmdDelNpc(TCommandCall& Call);
// The face-to-face refusal; facing an NPC nothing (the script listing is not built).
void CmdNpcScript(TCommandCall& Call);
// The burning ground is made on the given map; the administrator's own map is not touched.
void CmdMobFireBurn(TCommandCall& Call);
void CmdFireBurn(TCommandCall& Call);
// A range above the view range is refused silently.
void CmdTestFire(TCommandCall& Call);
void CmdShowEffect(TCommandCall& Call);
void CmdSpiritStart(TCommandCall& Call);
void CmdSpiritStop(TCommandCall& Call);
void CmdStartQuest(TCommandCall& Call);
