#pragma once
// What every view refresh does to the cells it walks: stale actor entries and expired floor items
// go, and a floor item in view loses its pick-up owner and dropper once their hold on it is over.
#include <cstddef>
#include <cstdint>

#include "maps/map_item.h"
#include "maps/map_objects.h"

class TBaseObject;
class TEnvirnoment;

// An actor's cell entry not renewed for this long (ms) is stale; live actors renew theirs.
inline constexpr int64_t kStaleCellEntry = 60000;

// Takes entry i off a cell's list; true when the list became empty and was freed.
bool DropCellEntry(TEnvirnoment* Envir, TCellObjectList& List, size_t i, int32_t nX, int32_t nY);

// A floor item on (nX, nY) in the viewer's view: listed in its VisbleItems, then its owner and
// dropper cleared once more than nProtectTime ms passed since the drop, else each that is gone or
// a ghost.
void SeeFloorItem(TBaseObject& Viewer, TMapItem* MapItem, int32_t nX, int32_t nY, int64_t dwNow, int64_t nProtectTime);

// A cell of a view square from its entry i to its last, as every refresh walks it: a stale actor
// entry is dropped, a live one goes to OnActor(identity); with boItems, an unreadable item entry
// is dropped, an item lying longer than nItemLifetime ms is freed with its entry and the others
// go to OnItem(item); a map event goes to OnEvent(event). A list that empties is freed and left.
template <typename OnActor, typename OnItem, typename OnEvent>
void WalkViewCell(TEnvirnoment* Envir, TCellObjectList& List, size_t i, int32_t nX, int32_t nY, int64_t dwNow,
                  bool boItems, int64_t nItemLifetime, OnActor&& on_actor, OnItem&& on_item, OnEvent&& on_event) {
  while (i < List.size()) {
    TCellObject& o = List[i];
    if (o.btKind == OS_MOVINGOBJECT) {
      if (dwNow - o.dwAddTick >= kStaleCellEntry) {
        if (DropCellEntry(Envir, List, i, nX, nY)) return;
        continue;
      }
      on_actor(o.nActorId);
    } else if (boItems && o.btKind == OS_ITEMOBJECT) {
      TMapItem* item = o.item();
      if (!item) {
        // An entry that cannot be read goes; the walk goes on with the one now in its place.
        if (DropCellEntry(Envir, List, i, nX, nY)) return;
        continue;
      }
      if (dwNow - o.dwAddTick > nItemLifetime) {
        delete item;
        if (DropCellEntry(Envir, List, i, nX, nY)) return;
        continue;
      }
      on_item(item);
    } else if (o.btKind == OS_EVENTOBJECT) {
      if (TEvent* event = o.event()) on_event(event);
    }
    ++i;
  }
}
