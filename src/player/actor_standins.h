#pragma once
// Stand-ins for actor-core operations the player's dispatch and turn call before the actor core
// offers them: each does what the operation promises, in its least form. The names carry a
// "standin_" stem so that the real operations replace them call by call.
#include <cstdint>

class TBaseObject;
class TPlayObject;

// The area mode (1 a war area); a change asks for the area state to be sent again.
void standin_SetAreaMode(TBaseObject& Actor, uint8_t btMode);
// Bit 0 a fight-zone map, bit 1 a safe map, bit 2 a non-zero area mode.
uint16_t standin_AreaStateBits(const TBaseObject& Actor);
// Client message 708 with the area bits.
void standin_SendAreaState(TPlayObject& PlayObject);
// Rebuilds the abilities and tells the actor itself (10777).
void standin_RecalcAndNotify(TBaseObject& Actor);
// On a safe map, or within 60 cells of a start point of the map on both axes.
bool standin_InSafeZone(const TBaseObject& Actor);
// Process-wide: the tick at which a spirit prayer's mutiny ends (0: none).
extern int64_t standin_dwSpiritMutinyTick;
