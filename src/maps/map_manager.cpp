/*
 * Builds the world's maps, owns them and finds them by name. AddMapInfo completes a map, file
 * included, before the list sees it; AddMapLink then joins two maps that are already listed.
 * Mini-map numbers are copied from MiniMapList into each map, so a reloaded list takes effect only
 * through LinkMiniMaps. Searches walk the list from the front, so the first of several maps with
 * the same name wins.
 */
#include "maps/map_manager.h"

#include "data/game_data.h"
#include "maps/event.h"
#include "maps/map_objects.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

TStringList MiniMapList;
TMapManager* MapManager = nullptr;

namespace {

// Splits a list of names at "/", "\" and "|" without cutting a two-byte character, whose second
// byte may be one of those.
std::vector<std::string> split_name_list(std::string_view text) {
  std::vector<std::string> parts;
  std::string cur;
  for (size_t i = 0; i < text.size();) {
    const size_t n = gbk_char_len(text, i);
    if (n == 1 && (text[i] == '/' || text[i] == '\\' || text[i] == '|')) {
      parts.push_back(Trim(cur));
      cur.clear();
    } else {
      cur.append(text.substr(i, n));
    }
    i += n;
  }
  // The last part has no separator after it. Empty parts are kept, so "a//b" gives three, and the
  // callers sort them out.
  parts.push_back(Trim(cur));
  return parts;
}

// 0 for a map that the list does not name.
int mini_map_of(std::string_view map_name) {
  for (int i = 0; i < MiniMapList.Count(); ++i)
    if (same_text(MiniMapList[i], map_name)) return static_cast<int>(MiniMapList.ObjectInt(i));
  return 0;
}

}  // namespace

TMapManager::~TMapManager() { ClearMaps(); }

// Every pointer to a map is dead after this. It takes no lock, so nothing else may be using the
// list meanwhile.
void TMapManager::ClearMaps() {
  for (int i = 0; i < Count(); ++i) delete Items(i);
  Clear();
}

// The lock covers the search only; the map returned is used without it and stays valid until
// ClearMaps.
TEnvirnoment* TMapManager::FindMap(std::string_view sMapName) {
  ScopedLock guard(lock());
  for (int i = 0; i < Count(); ++i)
    if (same_text(Items(i)->sMapName, sMapName)) return Items(i);
  return nullptr;
}

// Tells apart maps that share a name but belong to different servers.
TEnvirnoment* TMapManager::FindMapOnServer(int nServerIndex, std::string_view sMapName) {
  ScopedLock guard(lock());
  for (int i = 0; i < Count(); ++i) {
    TEnvirnoment* e = Items(i);
    if (e->nServerIndex == nServerIndex && same_text(e->sMapName, sMapName)) return e;
  }
  return nullptr;
}

int TMapManager::ServerIndexOfMap(std::string_view sMapName) {
  ScopedLock guard(lock());
  for (int i = 0; i < Count(); ++i)
    if (same_text(Items(i)->sMapName, sMapName)) return Items(i)->nServerIndex;
  // An unknown map gives the same answer as a map of server 0, so the result does not prove that
  // the map exists.
  return 0;
}

// A separate file name lets several maps share one file: a map listed as "3|0" is loaded from
// 0.map.
std::string TMapManager::MapFileNameOf(const TEnvirnoment* envir) {
  if (!envir) return {};
  return envir->boHasFileName ? envir->sMapFileName : envir->sMapName;
}

TEnvirnoment* TMapManager::AddMapInfo(const std::string& sMapName, const std::string& sMapDesc,
                                      const std::string& sMapFileName, TMerchant* QuestNpc, const TMapFlag& MapFlag,
                                      int nServerIndex) {
  // Held by a unique_ptr so that each failing return below frees the half-built map.
  auto envir = std::make_unique<TEnvirnoment>();
  envir->sMapName = sMapName;
  envir->sMapDesc = sMapDesc;
  envir->sMapFileName = sMapFileName;
  envir->boHasFileName = sMapFileName.empty() ? 0 : 1;
  envir->nServerIndex = nServerIndex;
  envir->QuestNpc = QuestNpc;
  envir->ApplyMapFlag(MapFlag);
  if (MapFlag.boNOALLOWUSEITEMS && !MapFlag.sNoAllowItems.empty()) {
    for (const std::string& name : split_name_list(MapFlag.sNoAllowItems)) {
      // GameData must be loaded before the maps: without it every name gives -1 and no item is
      // banned. Unknown names are left out the same way, without a message.
      const int index = GameData ? GameData->StdItemIndexOf(name) : -1;
      if (index > 0) envir->NoAllowItemList.AddObjectInt(name, index);
    }
  }
  if (MapFlag.boNOTALLOWUSEMAGIC && !MapFlag.sNoAllowMagics.empty()) {
    for (const std::string& name : split_name_list(MapFlag.sNoAllowMagics))
      if (!name.empty()) envir->NoAllowMagicList.Add(name);
  }
  // Uses the list as it stands now; if MiniMap.txt is read later, LinkMiniMaps has to fill the
  // number in.
  envir->nMiniMap = mini_map_of(sMapName);
  // The file name comes from a data file: it must stay a plain name inside the map directory.
  const std::string file = MapFileNameOf(envir.get());
  const std::string path = Config.sMapDir + file + ".map";
  // This text fits the refused name, the one case in which LoadMapFile is not called to give a
  // reason.
  std::string problem = "the name is not a plain file name inside the map directory";
  if (is_confined_path(file)) {
    if (envir->LoadMapFile(path, &problem)) {
      // Ownership passes from the unique_ptr to the list, and only now can FindMap meet the map.
      TEnvirnoment* added = envir.release();
      ScopedLock guard(lock());
      Add(added);
      return added;
    }
    // Asked only after the load failed, to tell a missing file from one that was refused. A name
    // that fails the confinement test is never looked up on disk.
    if (!file_exists(resolve_path(path))) {
      MainOutMessage("地图文件 "_gbk + path + " 未找到！！！"_gbk);
      return nullptr;
    }
  }
  // The file is there: "not found" would send the operator looking for the wrong thing.
  MainOutMessage("map file " + path + " not loaded: " + problem);
  return nullptr;
}

// Links one way only; a way back needs its own line. Source and target may be the same map.
bool TMapManager::AddMapLink(std::string_view sSourceMap, int nX, int nY, std::string_view sTargetMap, int nTargetX,
                             int nTargetY) {
  TEnvirnoment* source = FindMap(sSourceMap);
  TEnvirnoment* target = FindMap(sTargetMap);
  if (!source || !target) return false;
  // Belongs to the source cell once AddToMap accepts it, and to this function until then.
  auto* link = new TMapLink;
  link->TargetMap = target;
  link->nTargetX = nTargetX;
  link->nTargetY = nTargetY;
  if (!source->AddToMap(nX, nY, OS_GATEOBJECT, link)) {
    // A link on a wall or outside the map would never be found again.
    delete link;
    return false;
  }
  return true;
}

void TMapManager::AddDoorsToMaps() {
  for (int i = 0; i < Count(); ++i) Items(i)->AddDoorsToCells();
}

// Overwrites every map's number, so a map no longer listed goes back to 0.
void TMapManager::LinkMiniMaps() {
  for (int i = 0; i < Count(); ++i) Items(i)->nMiniMap = mini_map_of(Items(i)->sMapName);
}

// Lays a square outline of events around each start point. A point with no event type, or on a map
// not loaded here, gets none.
void TMapManager::MakeSafeZoneEvents(const std::vector<SafeZonePoint>& points,
                                     const std::function<void(TEvent*)>& add_event) {
  for (const SafeZonePoint& p : points) {
    if (p.nSafeEventType <= 0) continue;
    TEnvirnoment* envir = FindMap(p.sMapName);
    if (!envir) continue;
    const int r = p.nSafeRange;
    // Range 2 walks 25 cells and keeps the 16 on the edge; range 0 gives the centre cell alone,
    // and a negative range gives nothing.
    for (int x = p.nX - r; x <= p.nX + r; ++x) {
      for (int y = p.nY - r; y <= p.nY + r; ++y) {
        // Skips the inside: a cell is on the ring when at least one coordinate lies on an edge.
        if (x != p.nX - r && x != p.nX + r && y != p.nY - r && y != p.nY + r) continue;
        add_event(new TSafeEvent(envir, x, y, p.nSafeEventType));
      }
    }
  }
}
