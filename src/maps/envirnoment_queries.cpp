// The walk, occupancy and door queries of a map.
#include <algorithm>
#include <cstdlib>
#include <exception>

#include "maps/envirnoment.h"
#include "maps/event.h"
#include "maps/map_file.h"
#include "platform/rounding.h"
#include "shared/config.h"
#include "shared/logs.h"

namespace {

// Race codes compared with MapRace() in CellIsWalkableNearCastle, where they choose the setting
// that lets a runner pass; they must equal what the actors report.
enum : uint8_t {
  RC_PLAYOBJECT = 0,
  RC_NPC = 10,
  RC_GUARD = 11,
  RC_ARCHER_CHECK_EXEMPT = 55,
  RC_ARCHERGUARD = 112,
};

// Accepts null, so the result of find_map_actor can be passed in unchecked. The dead count as
// standing here unless alive_only is set.
bool alive_standing(const MapActor* a, bool alive_only) {
  return a && !a->MapIsGhost() && a->MapStands() && !(alive_only && a->MapIsDead());
}

}  // namespace

// Leaves cell untouched when the point is outside the map. ObjectList points into the grid, so it
// must not be used after ReleaseCellIfEmpty has run on that cell.
bool TEnvirnoment::CellAt(int nX, int nY, TMapCell& cell) const {
  if (!grid_.inside(nX, nY)) return false;
  cell.btFlag = grid_.flag(nX, nY);
  cell.ObjectList = grid_.objects(nX, nY);
  return true;
}

void TEnvirnoment::ReleaseCellIfEmpty(int nX, int nY) {
  if (grid_.inside(nX, nY)) grid_.release_if_empty(nX, nY);
}

// Only CELL_OPEN passes, and a point outside the map is not walkable. With boIgnoreActors the
// object list is not even looked at.
bool TEnvirnoment::CellIsWalkable(int nX, int nY, bool boIgnoreActors) const {
  if (!grid_.inside(nX, nY) || grid_.flag(nX, nY) != CELL_OPEN) return false;
  if (boIgnoreActors) return true;
  const TCellObjectList* list = grid_.objects(nX, nY);
  return !list || !blocked_by_actor(*list);
}

// True means only that no object refuses the cell: a point outside the map or a cell that is not
// open also gives true, unlike CellIsWalkable. Each kind is tested only when its own flag
// disallows it.
bool TEnvirnoment::CellIsWalkableEx(int nX, int nY, bool boItemsAllowed, bool boActorsAllowed) const {
  if (!grid_.inside(nX, nY) || grid_.flag(nX, nY) != CELL_OPEN) return true;
  const TCellObjectList* list = grid_.objects(nX, nY);
  if (!list) return true;
  for (const TCellObject& o : *list) {
    if (!boActorsAllowed && o.btKind == OS_MOVINGOBJECT) {
      const MapActor* a = find_map_actor(o.nActorId);
      if (a && a->MapBlocks()) return false;
    }
    if (!boItemsAllowed && o.btKind == OS_ITEMOBJECT) return false;
  }
  return true;
}

// Every blocking actor on the cell must let the runner through; the first that does not decides
// the answer. Actors that do not block are passed over.
bool TEnvirnoment::CellIsWalkableNearCastle(int nX, int nY, bool boIgnoreActors) const {
  if (!grid_.inside(nX, nY) || grid_.flag(nX, nY) != CELL_OPEN) return false;
  if (boIgnoreActors) return true;
  const TCellObjectList* list = grid_.objects(nX, nY);
  if (!list) return true;
  for (const TCellObject& o : *list) {
    if (o.btKind != OS_MOVINGOBJECT) continue;
    const MapActor* a = find_map_actor(o.nActorId);
    if (!a || !a->MapBlocks()) continue;
    // Tested before the race, so during a castle war this setting overrides all the run settings
    // below.
    if (Config.boWarDisableHumanRun && a->MapInCastleWarAtWar()) return false;
    const uint8_t race = a->MapRace();
    bool passes;
    // For players and monsters either the server setting or the map's own flag is enough; NPCs and
    // guards have the server setting alone. A blocker of race 55 is never passed, and any race not
    // named here is treated as a monster.
    if (race == RC_PLAYOBJECT) passes = Config.boRunHuman || boRUNHUMAN;
    else if (race == RC_NPC) passes = Config.boRunNpc;
    else if (race == RC_GUARD || race == RC_ARCHERGUARD) passes = Config.boRunGuard;
    else if (race != RC_ARCHER_CHECK_EXEMPT) passes = Config.boRunMon || boRUNMON;
    else passes = false;
    if (!passes) return false;
  }
  return true;
}

// Any flag other than CELL_BLOCKED counts as not closed, and so does a point outside the map.
bool TEnvirnoment::CellNotClosed(int nX, int nY) const {
  return !grid_.inside(nX, nY) || grid_.flag(nX, nY) != CELL_BLOCKED;
}

// The former flag is not remembered: a cell closed and opened again ends as CELL_OPEN whatever it
// was before.
void TEnvirnoment::SetCellOpen(int nX, int nY, bool boOpen) {
  if (grid_.inside(nX, nY)) grid_.set_flag(nX, nY, boOpen ? CELL_OPEN : CELL_BLOCKED);
}

// Gives the first match in list order; entries whose actor can no longer be found are skipped.
MapActor* TEnvirnoment::ActorAt(int nX, int nY, bool boAliveOnly) const {
  if (!grid_.inside(nX, nY)) return nullptr;
  const TCellObjectList* list = grid_.objects(nX, nY);
  if (!list) return nullptr;
  for (const TCellObject& o : *list) {
    if (o.btKind != OS_MOVINGOBJECT) continue;
    MapActor* a = find_map_actor(o.nActorId);
    if (alive_standing(a, boAliveOnly)) return a;
  }
  return nullptr;
}

// Appends to the list without clearing it, which GetRangeBaseObject relies on to gather many cells
// into one list.
int TEnvirnoment::ActorsAt(int nX, int nY, std::vector<MapActor*>& list, bool boAliveOnly) const {
  if (grid_.inside(nX, nY)) {
    if (const TCellObjectList* objects = grid_.objects(nX, nY)) {
      for (const TCellObject& o : *objects) {
        if (o.btKind != OS_MOVINGOBJECT) continue;
        MapActor* a = find_map_actor(o.nActorId);
        if (alive_standing(a, boAliveOnly)) list.push_back(a);
      }
    }
  }
  // The result is the size of the whole list: with two actors in it beforehand and one found here,
  // it is 3.
  return static_cast<int>(list.size());
}

int TEnvirnoment::GetRangeBaseObject(int nX, int nY, int nRange, bool boAliveOnly, std::vector<MapActor*>& list) const {
  // The square clipped to the map in 64-bit arithmetic: any point and range cost at most the map.
  const int64_t range = nRange;
  // With nX 2, range 5 and width 100 the columns run from 0 to 7. A negative range puts the start
  // past the end, so nothing is visited.
  const int64_t x0 = std::max<int64_t>(int64_t{nX} - range, 0);
  const int64_t x1 = std::min<int64_t>(int64_t{nX} + range, int64_t{nWidth} - 1);
  const int64_t y0 = std::max<int64_t>(int64_t{nY} - range, 0);
  const int64_t y1 = std::min<int64_t>(int64_t{nY} + range, int64_t{nHeight} - 1);
  for (int64_t x = x0; x <= x1; ++x)
    for (int64_t y = y0; y <= y1; ++y) ActorsAt(static_cast<int>(x), static_cast<int>(y), list, boAliveOnly);
  return static_cast<int>(list.size());
}

// Counts only actors that block, so the number can be lower than what ActorsAt collects from the
// same cell.
int TEnvirnoment::ActorCountAt(int nX, int nY) const {
  if (!grid_.inside(nX, nY)) return 0;
  const TCellObjectList* list = grid_.objects(nX, nY);
  if (!list) return 0;
  int n = 0;
  for (const TCellObject& o : *list) {
    if (o.btKind != OS_MOVINGOBJECT) continue;
    const MapActor* a = find_map_actor(o.nActorId);
    if (a && a->MapBlocks()) ++n;
  }
  return n;
}

// The items of a cell, and whether a map link or a live actor stands there.
struct CellItems {
  // In list order; both pointers stay null while count is 0.
  TMapItem* first = nullptr;
  TMapItem* last = nullptr;
  int count = 0;
  bool occupied = false;
};

static CellItems scan_items(const TCellObjectList* list) {
  CellItems r;
  if (!list) return r;
  for (const TCellObject& o : *list) {
    if (TMapItem* item = o.item()) {
      if (!r.first) r.first = item;
      r.last = item;
      ++r.count;
    } else if (o.btKind == OS_GATEOBJECT) {
      r.occupied = true;
    } else if (o.btKind == OS_MOVINGOBJECT) {
      const MapActor* a = find_map_actor(o.nActorId);
      // Looks at death and ghost state and not at MapBlocks, so a living actor that does not block
      // still occupies the cell.
      if (a && !a->MapIsDead() && !a->MapIsGhost()) r.occupied = true;
    }
  }
  return r;
}

// Returns the last item in list order and the number of items. The second answer, boLastCellFree,
// is overwritten by the next ItemAt, ItemAtIfPassable or EventAt on this map, so a caller must
// read it at once.
TMapItem* TEnvirnoment::ItemAt(int nX, int nY, int& nCount) {
  nCount = 0;
  boLastCellFree = 0;
  if (!grid_.inside(nX, nY)) return nullptr;
  const CellItems items = scan_items(grid_.objects(nX, nY));
  // Items do not make a cell unfree: an open cell with three items and no actor or map link gives
  // 1.
  boLastCellFree = grid_.flag(nX, nY) == CELL_OPEN && !items.occupied ? 1 : 0;
  nCount = items.count;
  return items.last;
}

// Returns the first item, where ItemAt returns the last. It does so even when the cell is not
// passable; only boLastCellFree tells the caller that.
TMapItem* TEnvirnoment::ItemAtIfPassable(int nX, int nY) {
  boLastCellFree = 0;
  if (!grid_.inside(nX, nY)) return nullptr;
  const CellItems items = scan_items(grid_.objects(nX, nY));
  boLastCellFree = grid_.flag(nX, nY) == CELL_OPEN && !items.occupied ? 1 : 0;
  return items.first;
}

// Returns the last event in list order. boLastCellFree is 0 after this call on every path.
TEvent* TEnvirnoment::EventAt(int nX, int nY) {
  boLastCellFree = 0;
  if (!grid_.inside(nX, nY)) return nullptr;
  const TCellObjectList* list = grid_.objects(nX, nY);
  if (!list) return nullptr;
  TEvent* last = nullptr;
  for (const TCellObject& o : *list)
    if (TEvent* e = o.event()) last = e;
  return last;
}

// Only events with nDamage above 0 count; a point outside the map or an empty cell gives true.
bool TEnvirnoment::NoDamageEventAt(int nX, int nY) const {
  if (!grid_.inside(nX, nY)) return true;
  const TCellObjectList* list = grid_.objects(nX, nY);
  if (!list) return true;
  for (const TCellObject& o : *list)
    if (const TEvent* e = o.event(); e && e->nDamage > 0) return false;
  return true;
}

// For n 98, range 5 and size 100 the span is 93 to 99. For n -10 and range 3 the ends would be 0
// and -7, so the empty span {0, -1} is returned and a loop from first to last does nothing.
TCellSpan CellSpanAround(int n, int nRange, int nSize) {
  const int64_t first = std::max<int64_t>(0, int64_t{n} - nRange);
  const int64_t last = std::min<int64_t>(int64_t{nSize} - 1, int64_t{n} + nRange);
  if (first > last) return {0, -1};
  return {static_cast<int>(first), static_cast<int>(last)};
}

// Compares addresses whatever the kind. Actor entries are left out because they are registered by
// identity; the other overload finds those.
bool TEnvirnoment::ObjectInRange(int nX, int nY, const void* obj, int nRange) const {
  const TCellSpan xs = CellSpanAround(nX, nRange, nWidth), ys = CellSpanAround(nY, nRange, nHeight);
  for (int x = xs.first; x <= xs.last; ++x) {
    for (int y = ys.first; y <= ys.last; ++y) {
      if (!grid_.inside(x, y)) continue;
      if (const TCellObjectList* list = grid_.objects(x, y))
        for (const TCellObject& o : *list)
          if (o.btKind != OS_MOVINGOBJECT && o.Obj == obj) return true;
    }
  }
  return false;
}

bool TEnvirnoment::ObjectInRange(int nX, int nY, const MapActor* actor, int nRange) const {
  if (!actor) return false;
  const uint32_t id = actor->MapActorId();
  const TCellSpan xs = CellSpanAround(nX, nRange, nWidth), ys = CellSpanAround(nY, nRange, nHeight);
  for (int x = xs.first; x <= xs.last; ++x) {
    for (int y = ys.first; y <= ys.last; ++y) {
      if (!grid_.inside(x, y)) continue;
      if (const TCellObjectList* list = grid_.objects(x, y))
        for (const TCellObject& o : *list)
          if (o.btKind == OS_MOVINGOBJECT && o.nActorId == id) return true;
    }
  }
  return false;
}

// Tests ten evenly spaced points whatever the distance, ending on the target; from (10,10) to
// (20,10) these are x 11 to 20. Actors are ignored, so only cell flags and the map edge can break
// the path.
bool TEnvirnoment::PathClear(int nX1, int nY1, int nX2, int nY2) const {
  for (int k = 1; k <= 10; ++k) {
    const int x = static_cast<int>(Round(nX1 + (nX2 - nX1) * k / 10.0));
    const int y = static_cast<int>(Round(nY1 + (nY2 - nY1) * k / 10.0));
    if (!CellIsWalkable(x, y, true)) return false;
  }
  return true;
}

bool TEnvirnoment::StepPoint(int nX, int nY, int btDir, int nStep, int& nOutX, int& nOutY) const {
  nOutX = nX;
  nOutY = nY;
  // Room for the whole step on each side. With width 100 and nStep 3, x 96 may go right to 99,
  // while x 97 is refused.
  const bool up = nY >= nStep;
  const bool down = nY < nHeight - nStep;
  const bool left = nX >= nStep;
  const bool right = nX < nWidth - nStep;
  int dx = 0, dy = 0;
  bool ok = false;
  switch (btDir) {
    case 0: ok = up; dy = -1; break;
    case 1: ok = right && up; dx = 1; dy = -1; break;
    case 2: ok = right; dx = 1; break;
    case 3: ok = right && down; dx = 1; dy = 1; break;
    case 4: ok = down; dy = 1; break;
    case 5: ok = left && down; dx = -1; dy = 1; break;
    case 6: ok = left; dx = -1; break;
    case 7: ok = left && up; dx = -1; dy = -1; break;
    default: break;
  }
  // A direction outside 0 to 7 also ends here, since ok is still false; the outputs already hold
  // the starting point.
  if (!ok) return false;
  nOutX = nX + dx * nStep;
  nOutY = nY + dy * nStep;
  return nOutX != nX || nOutY != nY;
}

TMapDoor* TEnvirnoment::DoorAt(int nX, int nY) const {
  for (const auto& door : DoorList)
    if (door->nX == nX && door->nY == nY) return door.get();
  return nullptr;
}

// One closed door within a cell on both axes, diagonals included, gives false: a door at (10,10)
// matters to (11,11) but not to (12,10). Doors without a State are passed over, and no door nearby
// gives true.
bool TEnvirnoment::ArroundDoorOpened(int nX, int nY) const {
  try {
    for (const auto& door : DoorList) {
      if (std::abs(door->nX - nX) <= 1 && std::abs(door->nY - nY) <= 1 && door->State && !door->State->boOpened)
        return false;
    }
    return true;
  } catch (const std::exception&) {
    MainOutMessage("[Exception] TEnvirnoment::ArroundDoorOpened ");
    return true;
  }
}

bool TEnvirnoment::ItemAllowed(int nStdIndex) {
  if (!boNOALLOWUSEITEMS) return true;
  // Held for the whole scan, so Count and the indexes stay in step with each other.
  ScopedLock guard(NoAllowItemList.lock());
  for (int i = 0; i < NoAllowItemList.Count(); ++i)
    if (NoAllowItemList.ObjectInt(i) == nStdIndex) return false;
  return true;
}

bool TEnvirnoment::MagicAllowed(std::string_view sMagicName) {
  if (!boNOTALLOWUSEMAGIC) return true;
  ScopedLock guard(NoAllowMagicList.lock());
  return NoAllowMagicList.IndexOf(sMagicName) < 0;
}

// The first matching quest in QuestList order wins, so the order of that list matters.
TMerchant* TEnvirnoment::FindMapQuest(const MapActor* actor, std::string_view sMonName, int nGroupMode,
                                      std::string_view sItemName) const {
  if (!actor) return nullptr;
  for (const TMapQuestInfo& q : QuestList) {
    if (actor->MapQuestFlag(q.nFlag) != q.nValue) continue;
    // Mode 0 accepts any quest; another mode must equal boGrouped.
    if (nGroupMode != 0 && nGroupMode != q.boGrouped) continue;
    const bool has_mon = !q.sMonName.empty();
    const bool has_item = !q.sItemName.empty();
    bool match = false;
    // A quest naming both needs both. One naming only a monster matches only when the call carries
    // no item, one naming only an item ignores the monster, and one naming neither never matches.
    if (has_mon && has_item) match = q.sMonName == sMonName && q.sItemName == sItemName;
    else if (has_mon) match = q.sMonName == sMonName && sItemName.empty();
    else if (has_item) match = q.sItemName == sItemName;
    if (match) return q.Npc;
  }
  return nullptr;
}
