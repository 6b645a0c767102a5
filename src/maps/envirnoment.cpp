/*
 * Runs one map's cells: it sizes the grid, fills flags and doors from the map file, and places,
 * moves and removes what stands on the cells. Items, gates and mine events are held by pointer and
 * freed with the grid, while actors are held by id and looked up when needed, and doors belong to
 * DoorList. Loading frees the earlier cell objects first; AddDoorsToCells can place the doors only
 * after that. Placing or removing an actor also keeps the player and monster counts, which a move
 * leaves alone.
 */
#include "maps/envirnoment.h"

#include <exception>

#include "maps/event.h"
#include "maps/map_file.h"
#include "maps/map_item.h"
#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "shared/config.h"
#include "shared/game_routines.h"
#include "shared/logs.h"

namespace {

// An item is refused on a cell that already holds this many entries of whatever kind, actors and
// doors included. Other kinds are not limited.
constexpr int kMaxObjectsForItems = 5;
// Limits merging only: 1500 and 500 become one pile of 2000, but 1500 and 600 stay two piles. A
// single larger pile is still placed as it is.
constexpr int32_t kMaxGoldPile = 2000;
constexpr int kDoorGroupRange = 10;

// What is wrong with a map goes to the caller when it asked for it, else to the main log.
bool refuse(std::string* problem, const std::string& subject, const std::string& what) {
  if (problem)
    *problem = what;
  else
    MainOutMessage(subject + ": " + what);
  return false;
}

bool is_player_race(uint8_t race) { return race == 0; }
// Races 1 to 49 are neither player nor monster, so they stand on the map without entering either
// count.
bool is_monster_race(uint8_t race) { return race >= 50; }

}  // namespace

TEnvirnoment::TEnvirnoment() = default;

TEnvirnoment::~TEnvirnoment() { free_cell_objects(); }

// Deletes through the type that btKind names, since Obj is a bare pointer and the wrong cast would
// run the wrong destructor. Entries not marked boOwned are only dropped: their objects belong to
// someone else, as doors do to DoorList.
void TEnvirnoment::free_cell_objects() {
  grid_.for_each_list([](TCellObjectList& list) {
    for (TCellObject& o : list) {
      if (!o.boOwned) continue;
      switch (o.btKind) {
        case OS_ITEMOBJECT: delete static_cast<TMapItem*>(o.Obj); break;
        case OS_GATEOBJECT: delete static_cast<TMapLink*>(o.Obj); break;
        case OS_EVENTOBJECT: delete static_cast<TEvent*>(o.Obj); break;
        default: break;
      }
      o.Obj = nullptr;
    }
    list.clear();
  });
  grid_.clear();
}

// The old grid goes before the new size is checked, so a refused size leaves the map with no cells
// and both sides 0.
bool TEnvirnoment::AllocCells(int width, int height, std::string* problem) {
  free_cell_objects();
  nWidth = nHeight = 0;
  const std::string size = "size " + std::to_string(width) + " x " + std::to_string(height);
  if (width < 2 || height < 2)
    return refuse(problem, "map " + sMapName, size + " refused (each side must be at least 2 cells)");
  // Multiplied in 64 bits, so that two large sides cannot overflow before the limit is tested.
  const int64_t cells = static_cast<int64_t>(width) * height;
  if (cells > Config.nMaxMapCells)
    return refuse(problem, "map " + sMapName,
                  size + " refused (more than " + std::to_string(Config.nMaxMapCells) + " cells)");
  grid_.alloc(width, height);
  nWidth = width;
  nHeight = height;
  return true;
}

bool TEnvirnoment::LoadMapFile(const std::string& path, std::string* problem) {
  const std::string resolved = resolve_path(path);
  if (!file_exists(resolved)) return refuse(problem, "map file " + path, "not found");
  const auto bytes = read_file(resolved);
  if (!bytes) return refuse(problem, "map file " + path, "cannot be read");
  return LoadMapData(*bytes, path, problem);
}

bool TEnvirnoment::LoadMapData(std::string_view bytes, const std::string& path, std::string* problem) {
  int width = 0, height = 0;
  if (!read_map_header(bytes, width, height))
    return refuse(problem, "map file " + path, std::to_string(bytes.size()) + " bytes, shorter than its header");
  if (!AllocCells(width, height, problem)) return false;
  const size_t total = static_cast<size_t>(width) * static_cast<size_t>(height);
  // A file shorter than its header promises keeps the missing cells open and without doors.
  const size_t present = std::min(total, (bytes.size() - kMapHeaderSize) / kMapCellSize);
  if (present < total)
    MainOutMessage("map file " + path + ": " + std::to_string(total - present) + " of " + std::to_string(total) +
                   " cells missing (the file ends early); they are open and hold no doors");
  const auto* cells = reinterpret_cast<const unsigned char*>(bytes.data()) + kMapHeaderSize;
  uint8_t* flags = grid_.flag_data();
  // The file holds its cells column by column, as the grid does, so cell i of the file is cell i
  // of the flags and needs no conversion.
  for (size_t i = 0; i < present; ++i) flags[i] = map_cell_flag(cells + i * kMapCellSize);
  add_doors_from_image(cells, present);
  return true;
}

// Doors with the same index that lie close together share one TDoorState, so a change of state
// through one is seen by all of them. The states are owned by door_states_, and each door keeps a
// plain pointer, which stays valid when the vector grows because the states are allocated one by
// one.
void TEnvirnoment::add_doors_from_image(const unsigned char* cells, size_t cell_count) {
  DoorList.clear();
  door_states_.clear();
  for (size_t i = 0; i < cell_count; ++i) {
    const uint8_t index = map_cell_door(cells + i * kMapCellSize);
    if (!index) continue;
    auto door = std::make_unique<TMapDoor>();
    // The inverse of x * height + y: with a height of 100, cell 250 is x 2, y 50.
    door->nX = static_cast<int32_t>(i / static_cast<size_t>(nHeight));
    door->nY = static_cast<int32_t>(i % static_cast<size_t>(nHeight));
    door->nDoorIndex = index;
    for (const auto& other : DoorList) {
      // The distance is measured to each door already listed, not to the group's first one, so a
      // row of doors can chain: those at x 0, 10 and 20 with one index share a state. The first
      // match wins.
      if (std::abs(other->nX - door->nX) <= kDoorGroupRange && std::abs(other->nY - door->nY) <= kDoorGroupRange &&
          other->nDoorIndex == index) {
        door->State = other->State;
        ++door->State->nRefCount;
        break;
      }
    }
    if (!door->State) {
      door_states_.push_back(std::make_unique<TDoorState>());
      door->State = door_states_.back().get();
      door->State->nRefCount = 1;
    }
    DoorList.push_back(std::move(door));
  }
}

// Every listed setting is overwritten, so a second call leaves none of them from the first. The
// two need-set fields go by other names in TMapFlag.
void TEnvirnoment::ApplyMapFlag(const TMapFlag& f) {
  boSAFE = f.boSAFE;
  boDARK = f.boDARK;
  boFIGHT = f.boFIGHT;
  boFIGHT3 = f.boFIGHT3;
  boDAY = f.boDAY;
  boQUIZ = f.boQUIZ;
  boNORECONNECT = f.boNORECONNECT;
  sNoReconnectMap = f.sNoReconnectMap;
  boMUSIC = f.boMUSIC;
  nMUSICID = f.nMUSICID;
  sMUSICName = f.sMUSICName;
  boEXPRATE = f.boEXPRATE;
  nEXPRATE = f.nEXPRATE;
  boPKWINLEVEL = f.boPKWINLEVEL;
  nPKWINLEVEL = f.nPKWINLEVEL;
  boPKWINEXP = f.boPKWINEXP;
  nPKWINEXP = f.nPKWINEXP;
  boPKLOSTLEVEL = f.boPKLOSTLEVEL;
  nPKLOSTLEVEL = f.nPKLOSTLEVEL;
  boPKLOSTEXP = f.boPKLOSTEXP;
  nPKLOSTEXP = f.nPKLOSTEXP;
  boDECHP = f.boDECHP;
  nDECHPTIME = f.nDECHPTIME;
  nDECHPPOINT = f.nDECHPPOINT;
  boINCHP = f.boINCHP;
  nINCHPTIME = f.nINCHPTIME;
  nINCHPPOINT = f.nINCHPPOINT;
  boDECGAMEGOLD = f.boDECGAMEGOLD;
  nDECGAMEGOLDTIME = f.nDECGAMEGOLDTIME;
  nDECGAMEGOLD = f.nDECGAMEGOLD;
  boDECGAMEPOINT = f.boDECGAMEPOINT;
  boINCGAMEGOLD = f.boINCGAMEGOLD;
  nINCGAMEGOLDTIME = f.nINCGAMEGOLDTIME;
  nINCGAMEGOLD = f.nINCGAMEGOLD;
  boINCGAMEPOINT = f.boINCGAMEPOINT;
  nINCGAMEPOINTTIME = f.nINCGAMEPOINTTIME;
  nINCGAMEPOINT = f.nINCGAMEPOINT;
  boRUNHUMAN = f.boRUNHUMAN;
  boRUNMON = f.boRUNMON;
  boNEEDHOLE = f.boNEEDHOLE;
  boNORECALL = f.boNORECALL;
  boNOGUILDRECALL = f.boNOGUILDRECALL;
  boNODEARRECALL = f.boNODEARRECALL;
  boNOMASTERRECALL = f.boNOMASTERRECALL;
  boNORANDOMMOVE = f.boNORANDOMMOVE;
  boNODRUG = f.boNODRUG;
  boMINE = f.boMINE;
  boNOPOSITIONMOVE = f.boNOPOSITIONMOVE;
  nNeedSetFlag = f.nNEEDSETONFlag;
  nNeedSetValue = f.nNeedONOFF;
  boNOALLOWUSEITEMS = f.boNOALLOWUSEITEMS;
  boNOTALLOWUSEMAGIC = f.boNOTALLOWUSEMAGIC;
  boFIGHTPK = f.boFIGHTPK;
}

// The two flags on the actor make this and count_out safe to repeat: an actor already counted is
// not counted twice, and one already removed is not taken off again.
void TEnvirnoment::count_in(MapActor* actor) {
  if (actor->counted_on_map) return;
  actor->removed_from_map = false;
  actor->counted_on_map = true;
  if (is_player_race(actor->MapRace())) ++nHumCount;
  else if (is_monster_race(actor->MapRace())) ++nMonCount;
}

void TEnvirnoment::count_out(MapActor* actor) {
  if (actor->removed_from_map) return;
  actor->removed_from_map = true;
  actor->counted_on_map = false;
  if (is_player_race(actor->MapRace())) --nHumCount;
  else if (is_monster_race(actor->MapRace())) --nMonCount;
}

// Returns the object now on the cell, or nil when refused. For merged gold that is the older pile,
// not obj: obj was not stored, and the caller still has it. Once stored, an item or gate is owned
// by the grid.
void* TEnvirnoment::AddToMap(int nX, int nY, uint8_t btKind, void* obj) {
  try {
    if (btKind == OS_MOVINGOBJECT || !obj) return nullptr;  // actors come through their own overload
    if (!grid_.inside(nX, nY) || grid_.flag(nX, nY) != CELL_OPEN) return nullptr;
    TCellObjectList& list = grid_.make_objects(nX, nY);
    const int64_t now = GetTickCount();
    if (btKind == OS_ITEMOBJECT) {
      auto* item = static_cast<TMapItem*>(obj);
      if (item->sName == "金币"_gbk) {
        for (TCellObject& o : list) {
          TMapItem* pile = o.item();
          if (!pile || pile->sName != "金币"_gbk || pile->nCount + item->nCount > kMaxGoldPile) continue;
          pile->nCount += item->nCount;
          pile->wLooks = static_cast<uint16_t>(GetGoldShape(pile->nCount));
          pile->btAniCount = 0;
          pile->btReserved = 0;
          // The merged pile gets a fresh tick, so its age counts from the latest gold added.
          o.dwAddTick = now;
          return pile;
        }
      }
      if (static_cast<int>(list.size()) >= kMaxObjectsForItems) {
        grid_.release_if_empty(nX, nY);
        return nullptr;
      }
    }
    TCellObject o;
    o.btKind = btKind;
    o.Obj = obj;
    o.dwAddTick = now;
    o.boOwned = btKind == OS_ITEMOBJECT || btKind == OS_GATEOBJECT;
    list.push_back(o);
    return obj;
  } catch (const std::exception&) {
    MainOutMessage("[Exception] TEnvirnoment::AddToMap");
    return nullptr;
  }
}

MapActor* TEnvirnoment::AddToMap(int nX, int nY, MapActor* actor) {
  try {
    if (!actor || !grid_.inside(nX, nY) || grid_.flag(nX, nY) != CELL_OPEN) return nullptr;
    TCellObject o;
    o.btKind = OS_MOVINGOBJECT;
    o.nActorId = actor->MapActorId();
    o.dwAddTick = GetTickCount();
    grid_.make_objects(nX, nY).push_back(o);
    count_in(actor);
    return actor;
  } catch (const std::exception&) {
    MainOutMessage("[Exception] TEnvirnoment::AddToMap");
    return nullptr;
  }
}

// Returns 1 when removed, -1 when the object is not on the cell, -2 when the cell has no list and
// 0 outside the grid. The object itself is not freed, even one the grid owned, so the caller must
// take it over.
int TEnvirnoment::DeleteFromMap(int nX, int nY, uint8_t btKind, const void* obj) {
  try {
    if (!grid_.inside(nX, nY)) return 0;
    TCellObjectList* list = grid_.objects(nX, nY);
    if (!list) return -2;
    int result = -1;
    try {
      // Walking backwards, an erase shifts only entries already looked at, so none is skipped.
      for (size_t i = list->size(); i-- > 0;) {
        const TCellObject& o = (*list)[i];
        if (o.btKind == btKind && o.Obj == obj && btKind != OS_MOVINGOBJECT) {
          list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
          result = 1;
        }
      }
    } catch (const std::exception&) {
      MainOutMessage("[Exception] TEnvirnoment::DeleteFromMap -> Except 1 ** " + std::to_string(btKind));
    }
    grid_.release_if_empty(nX, nY);
    return result;
  } catch (const std::exception&) {
    MainOutMessage("[Exception] TEnvirnoment::DeleteFromMap -> Except 2 ** " + std::to_string(btKind));
    return -1;
  }
}

int TEnvirnoment::DeleteFromMap(int nX, int nY, MapActor* actor) {
  if (!actor) return -1;
  if (!grid_.inside(nX, nY)) return 0;
  TCellObjectList* list = grid_.objects(nX, nY);
  if (!list) return -2;
  const uint32_t id = actor->MapActorId();
  int result = -1;
  for (size_t i = list->size(); i-- > 0;) {
    const TCellObject& o = (*list)[i];
    if (o.btKind == OS_MOVINGOBJECT && o.nActorId == id) {
      list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
      result = 1;
    }
  }
  // Counted out once, however many entries of the actor were erased, and not at all when none was
  // found.
  if (result == 1) count_out(actor);
  grid_.release_if_empty(nX, nY);
  return result;
}

bool TEnvirnoment::blocked_by_actor(const TCellObjectList& list) const {
  for (const TCellObject& o : list) {
    if (o.btKind != OS_MOVINGOBJECT) continue;
    // An id that no longer finds an actor blocks nothing, so a leftover entry cannot close the
    // cell.
    const MapActor* a = find_map_actor(o.nActorId);
    if (a && a->MapBlocks()) return true;
  }
  return false;
}

// Returns 1 when moved, -1 when the target is outside or not open, and 0 for the other refusals.
// With boFlag set, blocking actors on the target are ignored. An actor missing from its old cell
// is still put on the new one.
int TEnvirnoment::MoveToMovingObject(int nCX, int nCY, MapActor* actor, int nX, int nY, bool boFlag) {
  try {
    if (!actor) return 0;
    // Both points are tested before anything changes, so a refused move never takes the actor
    // off its old cell.
    if (!grid_.inside(nX, nY) || grid_.flag(nX, nY) != CELL_OPEN) return -1;
    if (!grid_.inside(nCX, nCY)) return 0;
    if (!boFlag) {
      const TCellObjectList* target = grid_.objects(nX, nY);
      if (target && blocked_by_actor(*target)) return 0;
    }
    const uint32_t id = actor->MapActorId();
    if (TCellObjectList* old = grid_.objects(nCX, nCY)) {
      for (size_t i = 0; i < old->size(); ++i) {
        if ((*old)[i].btKind == OS_MOVINGOBJECT && (*old)[i].nActorId == id) {
          old->erase(old->begin() + static_cast<std::ptrdiff_t>(i));
          break;
        }
      }
      grid_.release_if_empty(nCX, nCY);
    }
    TCellObject o;
    o.btKind = OS_MOVINGOBJECT;
    o.nActorId = id;
    o.dwAddTick = GetTickCount();
    grid_.make_objects(nX, nY).push_back(o);
    return 1;
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TEnvirnoment::MoveToMovingObject");
    MainOutMessage(e.what());
    return 0;
  }
}

// The reverse of AddToMap's test: the event goes only on a cell that is not open. The grid owns it
// and deletes it with the cells, unlike an event placed through AddToMap.
void* TEnvirnoment::AddToMapMineEvent(int nX, int nY, uint8_t btKind, TEvent* event) {
  try {
    if (!event || !grid_.inside(nX, nY) || grid_.flag(nX, nY) == CELL_OPEN) return nullptr;
    TCellObject o;
    o.btKind = btKind;
    o.Obj = event;
    o.boOwned = true;
    o.dwAddTick = GetTickCount();
    grid_.make_objects(nX, nY).push_back(o);
    return event;
  } catch (const std::exception&) {
    MainOutMessage("[Exception] TEnvirnoment::AddToMapMineEvent ");
    return nullptr;
  }
}

// Renews the tick of the actor's entry. When the entry is missing, the actor is placed again,
// which also counts it in if needed; false means the cell refused it.
bool TEnvirnoment::VerifyMapTime(int nX, int nY, MapActor* actor) {
  try {
    if (!actor || !grid_.inside(nX, nY)) return false;
    if (TCellObjectList* list = grid_.objects(nX, nY)) {
      const uint32_t id = actor->MapActorId();
      for (TCellObject& o : *list) {
        if (o.btKind == OS_MOVINGOBJECT && o.nActorId == id) {
          o.dwAddTick = GetTickCount();
          return true;
        }
      }
    }
    return AddToMap(nX, nY, actor) != nullptr;
  } catch (const std::exception&) {
    MainOutMessage("[Exception] TEnvirnoment::VerifyMapTime");
    return false;
  }
}

void TEnvirnoment::AddDoorsToCells() {
  // The cells get plain pointers into DoorList, so the list must not be cleared while they stand
  // there. A door on a cell that is not open is not placed.
  for (const auto& door : DoorList) AddToMap(door->nX, door->nY, OS_DOOR, door.get());
}

void TEnvirnoment::CountActorIn(int nKind) {
  if (nKind == 0) ++nHumCount;
  else if (nKind == 1) ++nMonCount;
}

void TEnvirnoment::CountActorBack(MapActor* actor) {
  // Counts again only an actor that count_out took off and that was not counted since.
  if (actor && !actor->counted_on_map && actor->removed_from_map) count_in(actor);
}

// Goes by race alone and neither reads nor sets the actor's flags, so each call takes one off.
void TEnvirnoment::CountActorOut(const MapActor* actor) {
  if (!actor) return;
  if (is_player_race(actor->MapRace())) --nHumCount;
  else if (is_monster_race(actor->MapRace())) --nMonCount;
}
