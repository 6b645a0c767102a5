#pragma once
// One loaded map: its name, title and flags from the map list, the cell grid from its map file,
// the doors found there, its map quests and the counts of the humans and monsters on it. Every
// actor, item, event, map link and door is registered on the cell where it stands.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "maps/cell_grid.h"
#include "maps/map_actor.h"
#include "maps/map_flag.h"
#include "maps/map_objects.h"
#include "maps/map_quest.h"
#include "shared/lists.h"

class TMerchant;
struct TMapItem;

// The cells of one axis within nRange of n that lie on a map of nSize cells (first > last:
// none); any n and range a request may carry.
struct TCellSpan {
  int first, last;
};
TCellSpan CellSpanAround(int n, int nRange, int nSize);

// A view of one cell: its flag and its objects (none while it holds nothing).
struct TMapCell {
  uint8_t btFlag = 0;
  TCellObjectList* ObjectList = nullptr;
};

class TEnvirnoment {
public:
  TEnvirnoment();
  ~TEnvirnoment();
  TEnvirnoment(const TEnvirnoment&) = delete;
  TEnvirnoment& operator=(const TEnvirnoment&) = delete;

  // Map file. A file that is missing, unreadable, shorter than its header or of a damaged size
  // (below 2, or above the configured cell cap) is refused: problem says why, or without it a
  // log line. Cells that a short file lacks are logged with their count.
  bool LoadMapFile(const std::string& path, std::string* problem = nullptr);
  // The same from the file's bytes; path only names the file in log lines.
  bool LoadMapData(std::string_view bytes, const std::string& path, std::string* problem = nullptr);
  bool AllocCells(int width, int height, std::string* problem = nullptr);
  // Copies every flag and value of a map-list line into the map.
  void ApplyMapFlag(const TMapFlag& flag);

  // Registering objects. Kinds 2 to 7 by address; actors by the actor (kept as its identity).
  // Each returns what now stands for the object, or none when the cell refuses it.
  void* AddToMap(int nX, int nY, uint8_t btKind, void* obj);
  MapActor* AddToMap(int nX, int nY, MapActor* actor);
  // 1 removed, 0 outside the map, -2 the cell holds nothing, -1 not found.
  int DeleteFromMap(int nX, int nY, uint8_t btKind, const void* obj);
  int DeleteFromMap(int nX, int nY, MapActor* actor);
  // 1 moved, 0 an actor blocks (or the old point lies outside), -1 the target is not open.
  int MoveToMovingObject(int nCX, int nCY, MapActor* actor, int nX, int nY, bool boFlag);
  // Ore deposits go only into rock (a wall or blocked cell); the cell then owns the event.
  void* AddToMapMineEvent(int nX, int nY, uint8_t btKind, TEvent* event);
  // Refreshes the actor's entry on the cell, or registers it again when it is missing.
  bool VerifyMapTime(int nX, int nY, MapActor* actor);
  // Registers every door of the door list on its cell (kind 7).
  void AddDoorsToCells();

  // Walk and occupancy queries.
  bool CellAt(int nX, int nY, TMapCell& cell) const;
  // Frees a cell's object list once whoever edited it through CellAt has left it empty.
  void ReleaseCellIfEmpty(int nX, int nY);
  bool CellIsWalkable(int nX, int nY, bool boIgnoreActors) const;
  bool CellIsWalkableEx(int nX, int nY, bool boItemsAllowed, bool boActorsAllowed) const;
  bool CellIsWalkableNearCastle(int nX, int nY, bool boIgnoreActors) const;
  bool CellNotClosed(int nX, int nY) const;
  void SetCellOpen(int nX, int nY, bool boOpen);
  MapActor* ActorAt(int nX, int nY, bool boAliveOnly) const;
  int ActorsAt(int nX, int nY, std::vector<MapActor*>& list, bool boAliveOnly) const;
  int GetRangeBaseObject(int nX, int nY, int nRange, bool boAliveOnly, std::vector<MapActor*>& list) const;
  int ActorCountAt(int nX, int nY) const;
  TMapItem* ItemAt(int nX, int nY, int& nCount);
  TMapItem* ItemAtIfPassable(int nX, int nY);
  TEvent* EventAt(int nX, int nY);
  bool NoDamageEventAt(int nX, int nY) const;
  bool ObjectInRange(int nX, int nY, const void* obj, int nRange) const;
  bool ObjectInRange(int nX, int nY, const MapActor* actor, int nRange) const;
  bool PathClear(int nX1, int nY1, int nX2, int nY2) const;
  // The point n cells away in a direction (0 up, clockwise), when the whole step stays inside;
  // true when the point changed. Otherwise the point is given back unchanged.
  bool StepPoint(int nX, int nY, int btDir, int nStep, int& nOutX, int& nOutY) const;
  TMapDoor* DoorAt(int nX, int nY) const;
  bool ArroundDoorOpened(int nX, int nY) const;
  bool ItemAllowed(int nStdIndex);
  bool MagicAllowed(std::string_view sMagicName);
  bool HasMapQuest() const { return !QuestList.empty(); }
  TMerchant* FindMapQuest(const MapActor* actor, std::string_view sMonName, int nGroupMode, std::string_view sItemName) const;
  void CountActorIn(int nKind);
  void CountActorOut(const MapActor* actor);
  // An actor a death counted out (and left on its cell) counted in again: a revival.
  void CountActorBack(MapActor* actor);
  std::string DescribeFlags() const;

  const CellGrid& grid() const { return grid_; }

  std::string sMapName;
  std::string sMapDesc;
  std::string sMapFileName;
  uint8_t boHasFileName = 0;
  int32_t nMiniMap = 0;
  int32_t nServerIndex = 0;
  int32_t nWidth = 0;
  int32_t nHeight = 0;
  uint8_t boDARK = 0, boDAY = 0;
  std::vector<std::unique_ptr<TMapDoor>> DoorList;
  uint8_t boLastCellFree = 0;
  uint8_t boSAFE = 0, boFIGHT = 0, boFIGHT3 = 0, boQUIZ = 0, boNORECONNECT = 0, boNEEDHOLE = 0, boNORECALL = 0,
          boNOGUILDRECALL = 0, boNODEARRECALL = 0, boNOMASTERRECALL = 0, boNORANDOMMOVE = 0, boNODRUG = 0,
          boMINE = 0, boNOPOSITIONMOVE = 0;
  std::string sNoReconnectMap;
  TMerchant* QuestNpc = nullptr;
  int32_t nNeedSetFlag = -1;
  int32_t nNeedSetValue = -1;
  std::vector<TMapQuestInfo> QuestList;
  uint8_t boRUNHUMAN = 0, boRUNMON = 0, boINCHP = 0, boINCGAMEGOLD = 0, boINCGAMEPOINT = 0, boDECHP = 0,
          boDECGAMEGOLD = 0, boDECGAMEPOINT = 0;
  uint8_t boMUSIC = 0, boEXPRATE = 0, boPKWINLEVEL = 0, boPKWINEXP = 0, boPKLOSTLEVEL = 0, boPKLOSTEXP = 0;
  int32_t nPKWINLEVEL = 0, nPKLOSTLEVEL = 0, nPKWINEXP = 0, nPKLOSTEXP = 0;
  int32_t nDECHPTIME = 0, nDECHPPOINT = 0, nINCHPTIME = 0, nINCHPPOINT = 0, nDECGAMEGOLDTIME = 0, nDECGAMEGOLD = 0;
  int32_t nINCGAMEGOLDTIME = 0, nINCGAMEGOLD = 0, nINCGAMEPOINTTIME = 0, nINCGAMEPOINT = 0;
  int32_t nMUSICID = 0;
  std::string sMUSICName;
  int32_t nEXPRATE = 0;
  int32_t nMonCount = 0;
  int32_t nHumCount = 0;
  uint8_t boNOALLOWUSEITEMS = 0;
  TGStringList NoAllowItemList;  // item name, with its 1-based standard-item index as the object
  uint8_t boNOTALLOWUSEMAGIC = 0;
  TGStringList NoAllowMagicList;
  uint8_t boFIGHTPK = 0;
  // The least level an actor needs to enter the map. No map-list keyword sets it, so every
  // level enters unless a script or plug-in raises it.
  int32_t nRequireLevel = 0;

private:
  void free_cell_objects();
  void add_doors_from_image(const unsigned char* cells, size_t cell_count);
  void count_in(MapActor* actor);
  void count_out(MapActor* actor);
  bool blocked_by_actor(const TCellObjectList& list) const;

  CellGrid grid_;
  std::vector<std::unique_ptr<TDoorState>> door_states_;
};
