/*
 * Owns the events handed to it, runs the active ones when they are due and frees them in two
 * stages. A closed event moves from EventList to ClosedEventList and is deleted only after
 * kClosedKeepTime. Searches look only at EventList, and each list is used under its own lock
 * except in the destructor.
 */
#include "maps/event_manager.h"

#include <cstdlib>
#include <exception>

#include "maps/map_actor.h"
#include "platform/clock.h"
#include "shared/logs.h"

TEventManager* EventManager = nullptr;

// Open events are closed before they are deleted so that no cell keeps their address; their maps
// must therefore still exist.
TEventManager::~TEventManager() {
  for (int i = 0; i < EventList.Count(); ++i) {
    TEvent* event = EventList[i];
    if (!event->boClosed) event->Close();
    delete event;
  }
  EventList.Clear();
  for (int i = 0; i < ClosedEventList.Count(); ++i) delete ClosedEventList[i];
  ClosedEventList.Clear();
}

// Takes ownership, so an event may be added only once. Null is ignored.
void TEventManager::AddEvent(TEvent* Event) {
  if (!Event) return;
  ScopedLock guard(EventList.lock());
  EventList.Add(Event);
}

TEvent* TEventManager::FindEvent(const TEnvirnoment* Envir, int32_t nX, int32_t nY, int32_t nType) {
  ScopedLock guard(EventList.lock());
  for (int i = 0; i < EventList.Count(); ++i) {
    TEvent* event = EventList[i];
    if (event->boActive && event->PEnvir == Envir && event->nX == nX && event->nY == nY &&
        event->nEventType == nType)
      return event;
  }
  return nullptr;
}

int TEventManager::CountEventsNear(const MapActor* Owner, int32_t nX, int32_t nY, int32_t nRange, int32_t nType) {
  // Without an owner this is 0, which matches events that never had one or have since forgotten
  // theirs.
  const uint32_t owner = Owner ? Owner->MapActorId() : 0;
  int count = 0;
  ScopedLock guard(EventList.lock());
  for (int i = 0; i < EventList.Count(); ++i) {
    const TEvent* event = EventList[i];
    if (event->boActive && event->OwnBaseObject == owner && event->nEventType == nType &&
        std::abs(event->nX - nX) <= nRange && std::abs(event->nY - nY) <= nRange)
      ++count;
  }
  return count;
}

void TEventManager::Run() {
  {
    ScopedLock guard(EventList.lock());
    // Backwards, so that deleting entry i does not shift those still to be visited.
    for (int i = EventList.Count() - 1; i >= 0; --i) {
      TEvent* event = EventList[i];
      if (!event->boActive) continue;
      try {
        const int64_t now = GetTickCount();
        if (now - event->dwRunStart > event->dwRunTick) {
          // Set before Run, so the interval counts from the start of one run to the start of the
          // next.
          event->dwRunStart = now;
          event->Run();
        }
      } catch (const std::exception& e) {
        // One failing event must not stop the others; it is retired like a closed one.
        MainOutMessage("[Exception] TEventManager::Run " + std::to_string(event->nEventType));
        MainOutMessage(e.what());
        event->boClosed = 1;
        event->Close();
      }
      if (!event->boClosed) continue;
      {
        ScopedLock closed(ClosedEventList.lock());
        ClosedEventList.Add(event);
      }
      EventList.Delete(i);
    }
  }
  ScopedLock guard(ClosedEventList.lock());
  const int64_t now = GetTickCount();
  for (int i = ClosedEventList.Count() - 1; i >= 0; --i) {
    TEvent* event = ClosedEventList[i];
    // The age counts from dwCloseTick; an event exactly kClosedKeepTime old stays for another
    // pass.
    if (now - event->dwCloseTick <= kClosedKeepTime) continue;
    ClosedEventList.Delete(i);
    delete event;
  }
}
