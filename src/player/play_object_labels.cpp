// When a player may enter a script label: the labels an NPC's last say text offered as links
// (with "@main" and a pending label), and the map events, which run a label of the function NPC
// when the player drops, digs, walks or runs at their place.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "maps/map_trigger_files.h"
#include "platform/gbk.h"
#include "platform/lock.h"
#include "platform/random.h"
#include "player/play_object.h"
#include "player/player_services.h"

namespace {

constexpr int32_t kRunFunctionLabel = 1;  // the map event's action that runs a label
// The kinds of map event, as MapEvent.txt numbers them.
enum : int32_t { kDropEvent = 1, kDigEvent = 3, kWalkEvent = 4, kRunEvent = 5 };

// The next line of a say text from pos on, up to its "\\" or its end; a two-byte character is
// never taken apart.
std::string_view next_line(std::string_view text, size_t& pos) {
  const size_t start = pos;
  while (pos < text.size() && text[pos] != '\\') pos += gbk_char_len(text, pos);
  const std::string_view line = text.substr(start, pos - start);
  if (pos < text.size()) ++pos;
  return line;
}

// The chance of a map event: 0 always, below 0 never, N one time in N + N div 2.
bool chance_passes(int32_t chance) {
  if (chance == 0) return true;
  if (chance < 0) return false;
  const int64_t range = std::min<int64_t>(int64_t{chance} + chance / 2, std::numeric_limits<int32_t>::max());
  return Random(static_cast<int32_t>(range)) == chance;
}

}  // namespace

void TPlayObject::SetAllowedLabels(std::string_view sText) {
  AllowedLabelList.Clear();
  for (size_t pos = 0; pos < sText.size();) {
    std::string_view line = next_line(sText, pos);
    for (;;) {
      const size_t open = line.find('<');
      if (open == std::string_view::npos) break;
      const size_t close = line.find('>', open + 1);
      if (close == std::string_view::npos) break;
      const std::string_view link = line.substr(open + 1, close - open - 1);
      line.remove_prefix(close + 1);
      const size_t slash = link.find('/');
      if (slash == std::string_view::npos || slash + 1 == link.size()) continue;
      AllowedLabelList.Add(std::string(link.substr(slash + 1)));
    }
  }
}

bool TPlayObject::CanGotoLabel(std::string_view sLabel) {
  if (same_text(sLabel, "@main")) return true;
  if (!sPendingLabel.empty() && same_text(sLabel, sPendingLabel)) {
    sPendingLabel.clear();
    return true;
  }
  for (int i = 0; i < AllowedLabelList.Count(); ++i)
    if (same_text(AllowedLabelList[i], sLabel)) return true;
  return false;
}

bool TPlayObject::CheckMapEvent(const TMapEventInfo& MapEvent, std::string_view sMapName, std::string_view sItemName) {
  if (!same_text(sMapName, MapEvent.sMapName.view())) return false;
  const int64_t range = MapEvent.nRange;
  if (int64_t{nCurrX} < MapEvent.nX - range || int64_t{nCurrX} > MapEvent.nX + range) return false;
  if (int64_t{nCurrY} < MapEvent.nY - range || int64_t{nCurrY} > MapEvent.nY + range) return false;
  if (MapEvent.nQuestFlag > 0 && GetQuestFlagStatus(MapEvent.nQuestFlag) != MapEvent.nQuestValue) return false;
  if (MapEvent.sItemName.view() != "*" && !same_text(MapEvent.sItemName.view(), sItemName)) return false;
  if (MapEvent.boItemFlag && !GroupOwner.get()) return false;
  return chance_passes(MapEvent.nRandomCount);
}

namespace {

// The first event of the list that matches the player decides: its label runs when its action
// says so. The label is run after the list's lock is let go.
void run_map_events(TPlayObject& p, int32_t type, std::string_view item_name) {
  TGListOf<TMapEventInfo>& list = *MapEventListOfType(type);
  std::string label;
  {
    ScopedLock guard(list.lock());
    const std::string_view map = p.sMapName.view();
    // The events of other maps never match: only those of the player's map are tried.
    for (const int i : MapEventsOnMap(type, map)) {
      const TMapEventInfo& event = *list[i];
      if (!p.CheckMapEvent(event, map, item_name)) continue;
      if (event.nCommandType == kRunFunctionLabel) label = event.sCommand.str();
      break;
    }
  }
  if (!label.empty()) PlayerScripts().RunFunctionLabel(&p, label);
}

}  // namespace

void TPlayObject::MapEventDrop(std::string_view sItemName) { run_map_events(*this, kDropEvent, sItemName); }
void TPlayObject::MapEventDig() { run_map_events(*this, kDigEvent, "*"); }
void TPlayObject::MapEventWalk() { run_map_events(*this, kWalkEvent, "*"); }
void TPlayObject::MapEventRun() { run_map_events(*this, kRunEvent, "*"); }
