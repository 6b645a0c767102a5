#pragma once
// The script NPCs that stand on no map: the NPC of each map quest (MapQuest.txt) and of each
// map's CHECKQUEST, and the three every server has (the manage, function and robot NPCs). Each
// is a merchant object on map "0" at 0,0 with flag and looks 0, hidden, its script file named
// after it alone in its own directory.
#include <string>
#include <string_view>

class TMerchant;
class TUserEngine;

// A quest NPC named after its script, in "MapQuest_def\", added to the engine's NPC list.
TMerchant* MakeQuestNpc(TUserEngine& engine, std::string_view sScript);

// MapQuest.txt into the maps' quest lists with an NPC a line, then the three built-in NPCs
// whether the file exists or not. The code of the file: 1, or -(index + 1) of the last bad line.
int LoadMapQuestNpcs(TUserEngine& engine);

// The manage NPC and the robot NPC join the NPC list, the function NPC the merchant list, in
// that order; each only when its script file exists or could be written with its default text
// (the global stays nil otherwise).
void MakeSystemNpcs(TUserEngine& engine);

// The maps' CHECKQUEST NPCs are made as quest NPCs of the world engine (while it exists).
void InstallQuestNpcMaker();
void RemoveQuestNpcMaker();
