// Map doors opened and closed by the engine, and the groups of map events that hold monsters.
#include "actors/base_object.h"
#include "engine/user_engine.h"
#include "maps/event.h"
#include "maps/map_manager.h"
#include "platform/clock.h"

namespace {

constexpr int64_t kDoorOpenTime = 5000;
// Upper bound on a group's age, applied on top of its own dwTime: a group with a dwTime of 300000
// still ends once it is older than 180000 ms.
constexpr int64_t kEventGroupMaxAge = 180000;

}  // namespace

bool TUserEngine::OpenDoor(TEnvirnoment* Envir, int nX, int nY) {
  TMapDoor* door = Envir ? Envir->DoorAt(nX, nY) : nullptr;
  // A locked or already open door is refused before dwOpenTick is touched, so repeated calls can't
  // prolong the time it stays open.
  if (!door || !door->State || door->State->boOpened || door->State->boLocked) return false;
  door->State->boOpened = 1;
  door->State->dwOpenTick = GetTickCount();
  SendToPlayersAround(Envir, nX, nY, RM_DOOROPEN, 0, nX, nY, 0, "");
  return true;
}

bool TUserEngine::CloseDoor(TEnvirnoment* Envir, TMapDoor* Door) {
  if (!Door || !Door->State || !Door->State->boOpened) return false;
  Door->State->boOpened = 0;
  SendToPlayersAround(Envir, Door->nX, Door->nY, RM_DOORCLOSE, 0, Door->nX, Door->nY, 0, "");
  return true;
}

void TUserEngine::AutoCloseDoors() {
  if (!MapManager) return;
  const int64_t now = GetTickCount();
  for (int m = 0; m < MapManager->Count(); ++m) {
    TEnvirnoment* envir = (*MapManager)[m];
    // The comparison is strict: a door opened at tick 10000 is still open at 15000 and closes on
    // the first pass after that.
    for (const auto& door : envir->DoorList)
      if (door->State && door->State->boOpened && now - door->State->dwOpenTick > kDoorOpenTime) CloseDoor(envir, door.get());
  }
}

void TUserEngine::SweepEventGroups() {
  const int64_t now = GetTickCount();
  // Walks from the back because the erase at the end shifts later entries down; those have already
  // been visited.
  for (size_t i = EventGroupList.size(); i-- > 0;) {
    TEventGroup& group = *EventGroupList[i];
    std::erase_if(group.Members, [](const ActorRef& ref) {
      const TBaseObject* m = ref.get();
      return !m || m->boDeath || m->boGhost || !m->boHolySeize;
    });
    // A group survives only while it has members and neither age limit has passed.
    if (!group.Members.empty() && now - group.dwStartTick <= group.dwTime && now - group.dwStartTick <= kEventGroupMaxAge)
      continue;
    // Whoever is still trapped goes free with the curtain.
    for (const ActorRef& ref : group.Members)
      if (TBaseObject* m = ref.get()) m->boHolySeize = 0;
    // Events are held by id, so one that no longer exists is simply skipped.
    for (const ObjectId id : group.Events)
      if (TEvent* event = Identities().FindAs<TEvent>(id, ObjectKind::Event)) event->Close();
    EventGroupList.erase(EventGroupList.begin() + static_cast<std::ptrdiff_t>(i));
  }
}
