#pragma once
// The entries of an actor's three view lists. Each names what it saw by identity, since items
// and events may be gone by the next refresh. The state is the same in all three: 0 not seen in
// the current refresh, 1 seen again, 2 new.
#include <cstdint>
#include <string>

#include "actors/actor_ref.h"

struct TVisibleBaseObject {
  ActorRef BaseObject;
  int32_t nVisibleFlag = 0;
};

struct TVisibleMapItem {
  ObjectId MapItem = 0;  // identity of the item lying on its cell (kind MapItem)
  int32_t nVisibleState = 0;
  int32_t nX = 0;
  int32_t nY = 0;
  std::string sName;
  uint16_t wLooks = 0;
};

struct TVisibleMapEvent {
  ObjectId MapEvent = 0;  // identity of the event (kind Event)
  int32_t nVisibleFlag = 0;
  int32_t nX = 0;
  int32_t nY = 0;
};
