#pragma once
// The six leading players of the world, kept by the players' turns: the highest level, the most
// PK points, the highest upper DC, MC and SC, and the longest online. Each is none until a turn
// sets it; a player who is dead gives its places up on its next turn, one who leaves as it
// becomes a ghost.
#include "actors/actor_ref.h"

extern ActorRef HighLevelHuman;
extern ActorRef HighPKHuman;
extern ActorRef HighDCHuman;
extern ActorRef HighMCHuman;
extern ActorRef HighSCHuman;
extern ActorRef HighOnlineHuman;

// The six, for the places that walk them all.
inline ActorRef* const LeadingPlayers[] = {&HighLevelHuman, &HighPKHuman, &HighDCHuman,
                                           &HighMCHuman,    &HighSCHuman, &HighOnlineHuman};
