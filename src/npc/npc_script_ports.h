#pragma once
// The script side of the interfaces the lower libraries declare: the player's (its triggers, timed
// jumps and NPC labels), the actor core's (the kill label, the map quests and the maps' entry
// scripts) and the engine's entry answers (the function NPC's labels, the manage NPC's line
// texts). Each reaches TNormNpc::GotoLable. What the entry answers hold besides the NPCs' part is
// left to the answers installed before (start-up, and tests).
void InstallNpcScripts();
void RemoveNpcScripts();
