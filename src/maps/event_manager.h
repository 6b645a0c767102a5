#pragma once
// The map events that run: each active event is run every 500 ms from the world pass; a closed
// one waits 300,000 ms in the closed list, so that whoever still remembers it (a view list) finds
// it closed rather than freed, and is freed then. Ore deposits are not here: their cells own
// them. The manager owns every event of both lists, and is freed before the maps.
#include <cstdint>

#include "maps/event.h"
#include "shared/lists.h"

class MapActor;
class TEnvirnoment;

class TEventManager {
public:
  static constexpr int64_t kClosedKeepTime = 300000;

  TEventManager() = default;
  // Takes every event still open off its cell, then frees the events of both lists.
  ~TEventManager();
  TEventManager(const TEventManager&) = delete;
  TEventManager& operator=(const TEventManager&) = delete;

  // Takes the event over.
  void AddEvent(TEvent* Event);
  // The first active event of that type on the cell, or none.
  TEvent* FindEvent(const TEnvirnoment* Envir, int32_t nX, int32_t nY, int32_t nType);
  // Active events of that owner and type whose cell lies within nRange of the point on both
  // axes, on any map.
  int CountEventsNear(const MapActor* Owner, int32_t nX, int32_t nY, int32_t nRange, int32_t nType);
  // Once per world pass.
  void Run();

  TGListOf<TEvent> EventList;
  TGListOf<TEvent> ClosedEventList;
};

// The process-wide manager; created by start-up (and by tests that need it).
extern TEventManager* EventManager;
