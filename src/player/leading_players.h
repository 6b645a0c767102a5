#pragma once
// The six leading players of the world, kept by the players' turns: the highest level, the most
// PK points, the highest upper DC, MC and SC, and the longest online. Each is none until a turn
// sets it; a player who is dead or a ghost gives its places up on its next turn.
#include "actors/actor_ref.h"

extern ActorRef HighLevelHuman;
extern ActorRef HighPKHuman;
extern ActorRef HighDCHuman;
extern ActorRef HighMCHuman;
extern ActorRef HighSCHuman;
extern ActorRef HighOnlineHuman;
