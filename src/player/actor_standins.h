#pragma once
// Stand-ins for actor-core operations the player's turn calls before the actor core offers
// them: each does what the operation promises, in its least form. The names carry a "standin_"
// stem so that the real operations replace them call by call.

class TBaseObject;

// On a safe map, or within 60 cells of a start point of the map on both axes.
bool standin_InSafeZone(const TBaseObject& Actor);
