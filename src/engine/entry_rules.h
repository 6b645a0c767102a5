#pragma once
// What player entry and the player walk ask of the castles and of the function and manage NPCs
// above the engine (the hero companion answers through hero_rules.h, the guilds through the guild
// port). Each installs its answers at start-up; until then the defaults stand: no castle, no NPC
// runs a label, and line notices are shown as they are written.
#include <cstdint>
#include <string>
#include <string_view>

class TBaseObject;
class TPlayObject;

// A point of a map.
struct TMapPoint {
  std::string sMapName;
  int32_t nX = 0;
  int32_t nY = 0;
};

class TEntryRules {
public:
  virtual ~TEntryRules() = default;

  // --- Castles (the guilds are asked through the actor core's guild port) ---
  // Whether the player's point lies in the war area of a castle whose map it is on, or whose
  // war is running.
  virtual bool InCastleWarArea(const TPlayObject& Player) { return false; }
  // Whether the player's guild owns a castle.
  virtual bool GuildOwnsCastle(const TPlayObject& Player) { return false; }
  // The home point of the castle the player's guild owns: on the map given (any map when it is
  // empty), and only while that castle's war runs when boAtWar is set. False when there is none.
  virtual bool GuildCastleHome(const TPlayObject& Player, std::string_view sOnMap, bool boAtWar, TMapPoint& Home) {
    return false;
  }

  // --- NPCs ---
  // The function NPC runs a label of its script for the player; nothing when there is none.
  virtual void RunFunctionLabel(TPlayObject& Player, std::string_view sLabel) {}
  // A line notice with the manage NPC's variables replaced for the player.
  virtual std::string LineVariableText(TPlayObject& Player, std::string_view sLine) { return std::string(sLine); }
};

// The installed rules; nullptr puts the defaults back.
void SetEntryRules(TEntryRules* Rules);
TEntryRules& EntryRules();
