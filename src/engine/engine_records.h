#pragma once
// The administrator entries, and the groups of map events that hold trapped monsters.
#include <array>
#include <cstdint>
#include <vector>

#include "actors/actor_ref.h"
#include "shared/short_string.h"

struct TAdminInfo {
  int32_t nLv = 0;
  ShortString<14> sChrName;
  ShortString<15> sIPaddr;
};

// Map events of a holy curtain with the monsters trapped inside.
struct TEventGroup {
  std::vector<ActorRef> Members;
  int64_t dwStartTick = 0;
  int64_t dwTime = 0;                  // ms the curtain lasts
  std::array<ObjectId, 8> Events = {};  // identities; the event manager owns the events
};
