#pragma once
// The files that tie scripts to places of the maps: the map events of MapEvent.txt (a player
// doing something at a place runs a label of the function NPC) and the map quests of
// MapQuest.txt (a kill on a map runs a quest script). Both are read from the Envir directory.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/lists.h"
#include "shared/short_string.h"

class TMerchant;

// One map event.
struct TMapEventInfo {
  ShortString<16> sMapName;
  int32_t nX = 0;
  int32_t nY = 0;
  int32_t nRange = 0;
  int32_t nQuestFlag = 0;
  int32_t nQuestValue = 0;  // 0 or 1
  int32_t nRandomCount = 0;
  int32_t nEventType = 0;  // 1 to 5: the list it is in
  ShortString<14> sItemName;
  uint8_t boItemFlag = 0;  // 0 or 1
  int32_t nCommandType = 0;
  ShortString<100> sCommand;  // the label the function NPC runs
};

// The map events by type, owning their records: 1 an item dropped, 2 (never consulted), 3 a
// hit, 4 a walk step, 5 a run step.
extern TGListOf<TMapEventInfo> MapEventDropList;
extern TGListOf<TMapEventInfo> MapEventType2List;
extern TGListOf<TMapEventInfo> MapEventHitList;
extern TGListOf<TMapEventInfo> MapEventWalkList;
extern TGListOf<TMapEventInfo> MapEventRunList;

// The list of that event type, or nullptr outside 1 to 5.
TGListOf<TMapEventInfo>* MapEventListOfType(int32_t nEventType);
// Appends an event to the list of its type, which owns it from then on; false (the record
// freed) outside types 1 to 5.
bool AddMapEvent(TMapEventInfo* MapEvent);
// The positions in the list of a type of its events on a map (its name's letter case ignored),
// in list order: the only ones a player on that map can meet. Asked with the list's lock held;
// the index is made again whenever the list changed.
const std::vector<int>& MapEventsOnMap(int32_t nEventType, std::string_view sMapName);

// One line of MapEvent.txt, the map not yet looked up; false for a line without its map, x, y
// or last word.
bool ParseMapEventLine(const std::string& line, TMapEventInfo& out);

// Reads MapEvent.txt into the five lists (each line's record goes to the list of its type; other
// types are dropped). 1 when the file is missing or every line is good; a line whose map does
// not exist is skipped and makes the result -(its index + 1), lines counted from 0.
int LoadMapEvent();
// Frees every record of the five lists.
void FreeMapEventLists();

// One line of MapQuest.txt, its names with "*" as none.
struct MapQuestLine {
  std::string sMapName;
  int32_t nFlag = -1;
  int32_t nValue = 0;
  std::string sMonName;
  std::string sItemName;
  std::string sScript;
  uint8_t boGrouped = 0;
};
// False for a line without its map, monster or script word.
bool ParseMapQuestLine(const std::string& line, MapQuestLine& out);

// Makes the script NPC of one map quest, named after its script, and adds it to the world's NPC
// list; nullptr when it cannot.
using MapQuestNpcMaker = std::function<TMerchant*(const std::string& script)>;

// Reads MapQuest.txt: each good line makes its quest NPC and appends a quest to its map. 1 when
// the file is missing or every line is good; a line whose map does not exist or whose flag
// number is below 0 is skipped and makes the result -(its index + 1).
int LoadMapQuest(const MapQuestNpcMaker& make_npc);
