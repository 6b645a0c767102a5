#pragma once
// Every map of the world, in the order the map list made them, found by name without regard to
// case. The lookups by name take the list lock, since plug-ins call them; the steps over all maps
// run without it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "maps/envirnoment.h"
#include "maps/map_flag.h"
#include "shared/lists.h"

class TEvent;
class TMerchant;

// One start point's safe zone: the ring of safe-zone events around it.
struct SafeZonePoint {
  std::string sMapName;
  int32_t nX = 0;
  int32_t nY = 0;
  int32_t nSafeRange = 0;
  int32_t nSafeEventType = 0;
};

class TMapManager : public TGListOf<TEnvirnoment> {
public:
  TMapManager() = default;
  ~TMapManager() override;
  TMapManager(const TMapManager&) = delete;
  TMapManager& operator=(const TMapManager&) = delete;

  TEnvirnoment* FindMap(std::string_view sMapName);
  TEnvirnoment* FindMapOnServer(int nServerIndex, std::string_view sMapName);
  int ServerIndexOfMap(std::string_view sMapName);
  static std::string MapFileNameOf(const TEnvirnoment* envir);

  // Creates a map from a map-list line and loads its file; nil (the map discarded) when the file
  // is missing or refused.
  TEnvirnoment* AddMapInfo(const std::string& sMapName, const std::string& sMapDesc, const std::string& sMapFileName,
                           TMerchant* QuestNpc, const TMapFlag& MapFlag, int nServerIndex);
  bool AddMapLink(std::string_view sSourceMap, int nX, int nY, std::string_view sTargetMap, int nTargetX, int nTargetY);
  void AddDoorsToMaps();
  void LinkMiniMaps();
  // Each event made is handed to add_event, which takes it over (the event manager).
  void MakeSafeZoneEvents(const std::vector<SafeZonePoint>& points, const std::function<void(TEvent*)>& add_event);

  // Frees every map.
  void ClearMaps();

  // The map list (MapInfo.txt with its included files) and the mini-map list, from the Envir
  // directory. 1 loaded; -1 no MapInfo.txt; -10 a map file is missing; -11 a NORECONNECT
  // without a map.
  int LoadMapInfo();
  // Always 0.
  int LoadMiniMap();

  // Makes the script NPC that a map's CHECKQUEST names; none until the script NPCs exist.
  std::function<TMerchant*(const std::string& script)> MakeQuestNpc;
  // A script NPC that is being freed: no map's CHECKQUEST or map quest names it any longer.
  void ForgetQuestNpc(const TMerchant* Npc);
};

// Map name with the mini-map number as its object, from MiniMap.txt.
extern TStringList MiniMapList;

// The process-wide map manager; created by start-up (and by tests that need it).
extern TMapManager* MapManager;
