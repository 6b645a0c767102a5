// The map list (MapInfo.txt with its included files) and the mini-map list.
#include "maps/map_info_line.h"
#include "maps/map_manager.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "shared/config.h"
#include "shared/list_files.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

namespace {

// Handed to expand_includes as the word that marks an include line.
constexpr std::string_view kIncludeWord = "loadmapinfo";

}  // namespace

// Loads as much as it can: past the opening of the list, a bad line never stops the load. The
// result keeps only the last problem met, so -10 or -11 can come back with many maps loaded.
int TMapManager::LoadMapInfo() {
  const std::string path = resolve_path(Config.sEnvirDir + "MapInfo.txt");
  if (!file_exists(path)) return -1;
  auto lines = read_lines(path);
  if (!lines) return -1;
  const std::string include_dir = Config.sEnvirDir + "MapInfo\\";
  make_dirs(resolve_path(include_dir));
  expand_includes(*lines, kIncludeWord, include_dir, "MapInfo.txt");

  int result = 1;
  // Links wait until all maps are made, because AddMapLink needs both ends and a link may stand
  // above its target's line.
  std::vector<MapLinkLine> links;
  for (const std::string& line : *lines) {
    if (line.empty() || line[0] == ';') continue;
    if (line[0] != '[') {
      links.push_back(ParseMapLinkLine(line));
      continue;
    }
    MapInfoLine m;
    // An unusable map line is skipped without changing the result.
    if (!ParseMapInfoLine(line, m)) continue;
    if (m.boEmptyReconnect) result = -11;
    // The function is tested first, since calling an empty std::function throws.
    TMerchant* npc = !m.sQuestScript.empty() && MakeQuestNpc ? MakeQuestNpc(m.sQuestScript) : nullptr;
    if (!AddMapInfo(m.sMapName, m.sMapDesc, m.sMapFileName, npc, m.Flag, m.nServerIndex)) result = -10;
  }
  // A link that cannot be placed is dropped and does not affect the result.
  for (const MapLinkLine& l : links) AddMapLink(l.sMapName, l.nX, l.nY, l.sTargetMap, l.nTargetX, l.nTargetY);
  return result;
}

// Replaces the mini-map list only; maps already made keep their old number until LinkMiniMaps
// runs.
int TMapManager::LoadMiniMap() {
  // The start-up reports the list loaded whatever happens here, so this says what was read.
  const std::string name = Config.sEnvirDir + "MiniMap.txt";
  const std::string path = resolve_path(name);
  const auto kept = [&](const char* why) {
    MainOutMessage("mini-map list " + name + " " + why + "; " + std::to_string(MiniMapList.Count()) +
                   " entries are kept");
    return 0;
  };
  if (!file_exists(path)) return kept("not found");
  auto lines = read_lines(path);
  if (!lines) return kept("cannot be read");
  // Cleared only after the file was read, so a failed reload keeps the earlier entries.
  MiniMapList.Clear();
  for (const std::string& line : *lines) {
    if (line.empty() || line[0] == ';') continue;
    std::string map, number;
    const std::string rest = CutToken(line, map, " \t");
    CutToken(rest, number, " \t");
    const int n = StrToIntDefault(number, 0);
    // 0 means "no mini-map" to mini_map_of, so only positive numbers are worth storing.
    if (!map.empty() && n > 0) MiniMapList.AddObjectInt(map, n);
  }
  MainOutMessage("mini-map list " + name + ": " + std::to_string(MiniMapList.Count()) + " entries read");
  return 0;
}
