#pragma once
// The two kinds of line of the map list: a map line "[name|file title server] flags..." and a
// map link line "map x y -> target tx ty".
#include <string>
#include <string_view>

#include "maps/map_flag.h"

struct MapInfoLine {
  std::string sMapName;
  std::string sMapFileName;
  std::string sMapDesc;
  int32_t nServerIndex = 0;
  TMapFlag Flag;
  std::string sQuestScript;  // the script a CHECKQUEST names; empty for none
  bool boEmptyReconnect = false;  // NORECONNECT without a map name
};

// False when the line is not a usable map line (no closing bracket, or no map name).
bool ParseMapInfoLine(std::string_view line, MapInfoLine& out);

struct MapLinkLine {
  std::string sMapName;
  int32_t nX = 0;
  int32_t nY = 0;
  std::string sTargetMap;
  int32_t nTargetX = 0;
  int32_t nTargetY = 0;
};

MapLinkLine ParseMapLinkLine(std::string_view line);
