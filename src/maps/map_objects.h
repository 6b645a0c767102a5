#pragma once
// The things a map cell can hold besides actors and items: map links and doors, and the cell
// object that registers any of them on a cell.
#include <cstdint>
#include <vector>

class TEnvirnoment;
class TEvent;
struct TMapItem;

// A cell that moves a player to a point of another map. Owned by its cell.
struct TMapLink {
  uint8_t boFlag = 0;
  TEnvirnoment* TargetMap = nullptr;
  int32_t nTargetX = 0;
  int32_t nTargetY = 0;
};

// The state that the doors of one door group share.
struct TDoorState {
  uint8_t boLocked = 0;   // a locked door does not open
  uint8_t boOpened = 0;
  int64_t dwOpenTick = 0;
  int32_t nRefCount = 0;  // doors using this state
};

// One door cell. Owned by its map's door list; registered on its cell as kind 7.
struct TMapDoor {
  int32_t nX = 0;
  int32_t nY = 0;
  int32_t nDoorIndex = 0;  // 1 to 127
  TDoorState* State = nullptr;
};

enum : uint8_t {
  OS_MOVINGOBJECT = 1,  // an actor
  OS_ITEMOBJECT = 2,    // a TMapItem
  OS_EVENTOBJECT = 3,   // a TEvent
  OS_GATEOBJECT = 4,    // a TMapLink
  OS_SWITCHOBJECT = 5,
  OS_MAPEVENT = 6,
  OS_DOOR = 7,          // a TMapDoor
};

// One object registered on a cell. Actors are held by identity (they belong to the world
// engine and may be freed); every other kind by address. boOwned marks what the cell frees with
// itself: items, map links and ore deposits.
struct TCellObject {
  uint8_t btKind = 0;
  bool boOwned = false;
  uint32_t nActorId = 0;  // kind 1
  void* Obj = nullptr;    // every other kind
  int64_t dwAddTick = 0;  // tick of the add or of the last refresh

  TMapItem* item() const { return btKind == OS_ITEMOBJECT ? static_cast<TMapItem*>(Obj) : nullptr; }
  TEvent* event() const { return btKind == OS_EVENTOBJECT ? static_cast<TEvent*>(Obj) : nullptr; }
  TMapLink* link() const { return btKind == OS_GATEOBJECT ? static_cast<TMapLink*>(Obj) : nullptr; }
  TMapDoor* door() const { return btKind == OS_DOOR ? static_cast<TMapDoor*>(Obj) : nullptr; }
};

// A cell's objects in the order they were added (first-found and last-found queries rely on it).
using TCellObjectList = std::vector<TCellObject>;
