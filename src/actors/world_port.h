#pragma once
// What an actor asks of the world that only the world engine knows. The engine installs its
// port when it is made and takes it away when it is freed; without a world the requests do
// nothing.
#include <cstdint>
#include <string>
#include <string_view>

#include "actors/actor_messages.h"

class TBaseObject;
class TEnvirnoment;
struct TUserItem;

class WorldPort {
public:
  virtual ~WorldPort() = default;
  // A system line to every player of the world.
  virtual void BroadcastSysMsg(std::string_view sMsg, TMsgType MsgType) = 0;
  // A message with no sender to every player of a map.
  virtual void SendToMapPlayers(const TEnvirnoment* Envir, uint16_t wIdent, int32_t nParam1, int32_t nParam2,
                                std::string_view sMsg) {}

  // --- Players ---
  // The players in the world (those kept offline included).
  virtual int PlayerCount() { return 0; }
  // The live players on the map whose x and y both differ from the point by less than nRange.
  virtual int CountPlayersInRange(const TEnvirnoment* Envir, int32_t nX, int32_t nY, int32_t nRange) { return 0; }
  // The player of that character name in the world, or none.
  virtual TBaseObject* FindPlayer(std::string_view sChrName) { return nullptr; }
  // The administrator level of a character name for a session from the address; false when the
  // name is not listed (or, where the list pins an address and the check is on, not for it).
  virtual bool LookupAdmin(std::string_view sChrName, std::string_view sIPaddr, int32_t& nLevel, std::string& sText) {
    return false;
  }

  // --- Creatures ---
  // A monster of the name made on the cell of the map (or, where the cell cannot take it, where
  // the placement search puts it); none for a missing map, an unknown name or no room.
  virtual TBaseObject* SpawnMonsterByName(TEnvirnoment* Envir, int32_t nX, int32_t nY, std::string_view sMonName) {
    return nullptr;
  }
  // A player-like monster of the name that copies the model's abilities, looks, worn items and
  // magics, made on the cell of the map as a monster is; none when nothing was made.
  virtual TBaseObject* SpawnPlayMonster(TBaseObject* Model, TEnvirnoment* Envir, int32_t nX, int32_t nY,
                                        std::string_view sName) {
    return nullptr;
  }

  // --- Maps ---
  // Opens the map's door at the point (its group with it); false when there is none there or it
  // is locked or open already.
  virtual bool OpenDoor(TEnvirnoment* Envir, int32_t nX, int32_t nY) { return false; }

  // --- Items ---
  // A new item of the standard item of that name: a new serial, full durability; false when the
  // name is no standard item.
  virtual bool CopyToUserItemFromName(std::string_view sItemName, TUserItem& UserItem) { return false; }
};

// The installed port, or nullptr.
WorldPort* world_port();
void set_world_port(WorldPort* port);
// A new item of the standard item of that name through the installed port; false without a port,
// for an empty name or one that names no standard item.
bool make_item_by_name(std::string_view sItemName, TUserItem& UserItem);
