/*
 * Turns two Envir text files into map triggers: event lines become heap records in five global
 * lists, and quest lines become entries in the QuestList of their map. Both loaders trim the
 * lines, cut them into words, look the map up in MapManager and report a bad line through the
 * result, so the maps must be loaded first. Questions by map name go through one index per list,
 * built lazily. A shared generation counter, raised by adding and freeing, tells those indexes
 * that they are stale.
 */
#include "maps/map_trigger_files.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "maps/map_manager.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/lock.h"
#include "platform/path.h"
#include "shared/envir_file.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

TGListOf<TMapEventInfo> MapEventDropList;
TGListOf<TMapEventInfo> MapEventType2List;
TGListOf<TMapEventInfo> MapEventHitList;
TGListOf<TMapEventInfo> MapEventWalkList;
TGListOf<TMapEventInfo> MapEventRunList;

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kParts = ":\t";
// Stands in when a line's random word gives no number.
constexpr int32_t kDefaultRandomCount = 999999;

// The lines of a file of the Envir directory, trimmed; nullopt when it is missing.
std::optional<std::vector<std::string>> envir_lines(std::string_view name) {
  const std::string path = envir_file(name);
  if (!file_exists(path)) return std::nullopt;
  auto lines = read_lines(path);
  if (!lines) return std::nullopt;
  for (std::string& line : *lines) line = Trim(line);
  return lines;
}

bool skipped(const std::string& line) { return line.empty() || line[0] == ';'; }

// A bad line's code: never 0, which is the code of success.
int bad_line_code(size_t index) { return -static_cast<int>(index) - 1; }

std::string none_for_star(std::string word) { return word == "*" ? std::string() : word; }

// Without a MapManager no map is found, so each event line that parses is then refused.
bool found_map(std::string_view name) { return MapManager && MapManager->FindMap(name); }

// Which events of a list lie on which map: rebuilt when the lists were loaded, added to or freed
// since, or when the list's length is not the one it was made for.
struct MapEventIndex {
  // The counter starts at 1 and a list's length is never -1, so the first question builds the
  // index.
  uint64_t generation = 0;
  int count = -1;
  std::unordered_map<std::string, std::vector<int>> by_map;
};
// Atomic because each list has its own lock, so no single lock guards it. One counter serves all
// five lists: a change to one makes every index rebuild at its next use.
std::atomic<uint64_t> g_map_event_generation{1};
// Slot is event type minus 1.
MapEventIndex g_map_event_index[5];

}  // namespace

TGListOf<TMapEventInfo>* MapEventListOfType(int32_t nEventType) {
  switch (nEventType) {
    case 1: return &MapEventDropList;
    case 2: return &MapEventType2List;
    case 3: return &MapEventHitList;
    case 4: return &MapEventWalkList;
    case 5: return &MapEventRunList;
    default: return nullptr;
  }
}

bool AddMapEvent(TMapEventInfo* MapEvent) {
  TGListOf<TMapEventInfo>* list = MapEvent ? MapEventListOfType(MapEvent->nEventType) : nullptr;
  if (!list) {
    // Reached for a null record too, where delete does nothing.
    delete MapEvent;
    return false;
  }
  ScopedLock guard(list->lock());
  list->Add(MapEvent);
  // Raised while the list is still locked, so a reader that holds the lock sees the new record and
  // the new generation together.
  ++g_map_event_generation;
  return true;
}

// The reference points into the index, so it holds only until the next rebuild; do not keep it
// after the list's lock is released.
const std::vector<int>& MapEventsOnMap(int32_t nEventType, std::string_view sMapName) {
  static const std::vector<int> none;
  const TGListOf<TMapEventInfo>* list = MapEventListOfType(nEventType);
  if (!list) return none;
  MapEventIndex& index = g_map_event_index[nEventType - 1];
  // The length test also catches records added to or removed from the list directly, without
  // AddMapEvent.
  if (index.generation != g_map_event_generation || index.count != list->Count()) {
    index.by_map.clear();
    for (int i = 0; i < list->Count(); ++i) index.by_map[ascii_upper((*list)[i]->sMapName.view())].push_back(i);
    index.generation = g_map_event_generation;
    index.count = list->Count();
  }
  const auto it = index.by_map.find(ascii_upper(sMapName));
  return it == index.by_map.end() ? none : it->second;
}

// Word order is map, x, y, range, quest, trigger, random, command. For "3 330 320 2 101:1 4:*:0 10
// 1:@Enter" the quest word gives flag 101 and value 1, the trigger gives type 4, item "*" and item
// flag 0, and the command gives kind 1 and label "@Enter". When it returns false, out is left
// untouched.
bool ParseMapEventLine(const std::string& line, TMapEventInfo& out) {
  std::string map, x, y, range, quest, trigger, random, command;
  std::string rest = CutToken(line, map, kBlanks);
  rest = CutToken(rest, x, kBlanks);
  rest = CutToken(rest, y, kBlanks);
  rest = CutToken(rest, range, kBlanks);
  rest = CutToken(rest, quest, kBlanks);
  rest = CutToken(rest, trigger, kBlanks);
  rest = CutToken(rest, random, kBlanks);
  CutToken(rest, command, kBlanks);
  if (map.empty() || x.empty() || y.empty() || command.empty()) return false;

  std::string flag, value, type, item, item_flag, kind, label;
  CutToken(CutToken(quest, flag, kParts), value, kParts);
  CutToken(CutToken(CutToken(trigger, type, kParts), item, kParts), item_flag, kParts);
  CutToken(CutToken(command, kind, kParts), label, kParts);

  out = TMapEventInfo{};
  out.sMapName = map;
  out.nX = StrToIntDefault(x, 0);
  out.nY = StrToIntDefault(y, 0);
  out.nRange = StrToIntDefault(range, 0);
  out.nQuestFlag = StrToIntDefault(flag, 0);
  out.nQuestValue = StrToIntDefault(value, 0) != 0 ? 1 : 0;
  out.nEventType = StrToIntDefault(type, 0);
  out.sItemName = Trim(item);
  out.boItemFlag = StrToIntDefault(item_flag, 0) != 0 ? 1 : 0;
  out.nRandomCount = StrToIntDefault(random, kDefaultRandomCount);
  out.nCommandType = StrToIntDefault(kind, 0);
  out.sCommand = Trim(label);
  return true;
}

// Appends to the lists without emptying them, so a reload needs FreeMapEventLists first or each
// event would be there twice.
int LoadMapEvent() {
  auto lines = envir_lines("MapEvent.txt");
  if (!lines) return 1;
  int result = 1;
  for (size_t i = 0; i < lines->size(); ++i) {
    const std::string& line = (*lines)[i];
    if (skipped(line)) continue;
    TMapEventInfo info;
    // A line that does not parse is passed over silently and does not change the result.
    if (!ParseMapEventLine(line, info)) continue;
    if (!found_map(info.sMapName.view())) {
      MainOutMessage("MapEvent.txt line " + IntToStr(static_cast<int64_t>(i)) + ": no map " + info.sMapName.str());
      // The last bad line wins: bad lines at index 2 and 4 give -5.
      result = bad_line_code(i);
      continue;
    }
    // The type is tested before allocating, so a line of another type costs nothing and still
    // counts as good.
    if (MapEventListOfType(info.nEventType)) AddMapEvent(new TMapEventInfo(info));
  }
  return result;
}

void FreeMapEventLists() {
  for (int32_t type = 1; type <= 5; ++type) {
    TGListOf<TMapEventInfo>* list = MapEventListOfType(type);
    ScopedLock guard(list->lock());
    for (int i = 0; i < list->Count(); ++i) delete (*list)[i];
    list->Clear();
  }
  ++g_map_event_generation;
}

// "0 [5] 3 Deer * Q1 GROUP" gives flag 5, value 1 (3 is capped), monster "Deer", no item, script
// "Q1" and the grouped mark.
bool ParseMapQuestLine(const std::string& line, MapQuestLine& out) {
  std::string map, flag_word, value, monster, item, script, group;
  std::string rest = CutToken(line, map, kBlanks);
  rest = CutToken(rest, flag_word, kBlanks);
  rest = CutToken(rest, value, kBlanks);
  rest = CutTokenQuoted(rest, monster, kBlanks);
  rest = CutTokenQuoted(rest, item, kBlanks);
  rest = CutToken(rest, script, kBlanks);
  CutToken(rest, group, kBlanks);
  // Tested before "*" is turned into an empty name, so a "*" counts as a word that is present.
  if (map.empty() || monster.empty() || script.empty()) return false;

  std::string flag;
  TakeBracketed(flag_word, flag, '[', ']');
  out = MapQuestLine{};
  out.sMapName = map;
  // An empty flag becomes -1, which LoadMapQuest refuses.
  out.nFlag = StrToIntDefault(Trim(flag), -1);
  out.nValue = std::min(StrToIntDefault(value, 0), 1);
  out.sMonName = none_for_star(monster);
  out.sItemName = none_for_star(item);
  out.sScript = none_for_star(script);
  out.boGrouped = SameTextPrefix(group, "GROUP", 5) ? 1 : 0;
  return true;
}

// Appends to each map's QuestList and clears nothing, so running it twice over the same maps
// doubles their quests.
int LoadMapQuest(const MapQuestNpcMaker& make_npc) {
  auto lines = envir_lines("MapQuest.txt");
  if (!lines) return 1;
  int result = 1;
  for (size_t i = 0; i < lines->size(); ++i) {
    const std::string& line = (*lines)[i];
    if (skipped(line)) continue;
    MapQuestLine q;
    if (!ParseMapQuestLine(line, q)) continue;
    TEnvirnoment* envir = MapManager ? MapManager->FindMap(q.sMapName) : nullptr;
    if (!envir || q.nFlag < 0) {
      MainOutMessage("MapQuest.txt line " + IntToStr(static_cast<int64_t>(i)) + " refused: " + line);
      result = bad_line_code(i);
      continue;
    }
    TMapQuestInfo info;
    info.nFlag = q.nFlag;
    info.nValue = q.nValue;
    info.sMonName = q.sMonName;
    info.sItemName = q.sItemName;
    info.boGrouped = q.boGrouped;
    // The quest is added even when no NPC could be made, so whoever reads QuestList must expect a
    // null Npc.
    info.Npc = make_npc ? make_npc(q.sScript) : nullptr;
    envir->QuestList.push_back(std::move(info));
  }
  return result;
}
