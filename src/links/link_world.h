#pragma once
// What the server links need of the world engine, which sits above them: the engine implements
// this class and installs it at start-up. The database thread calls it from its own thread, so
// every operation takes the engine's locks itself.
#include <cstdint>
#include <string_view>

#include "links/db_records.h"
#include "shared/identity.h"

enum class TOnlineGold {
  NotOnline,   // no such player in the world: the change goes to the stored record
  Applied,     // the player's gold was changed
  OutOfRange,  // the result would be 0 or less, or 2000000000 or more: nothing changed
};

class LinkWorld {
public:
  virtual ~LinkWorld() = default;
  // A loaded character, or the answer to a hero request, for the login queue; the world owns
  // it from here on.
  virtual void AddUserOpenInfo(TUserOpenInfo* UserOpenInfo) = 0;
  // A gold change the database server made, for the administrator who ordered it.
  virtual void QueueGoldChange(const TGoldChangeInfo& GoldChangeInfo) = 0;
  // Whether a player of this account and character is in the world.
  virtual bool FindPlayerByAccountAndName(std::string_view sAccount, std::string_view sChrName) = 0;
  virtual void MarkPlayerForSoftClose(std::string_view sAccount, std::string_view sChrName) = 0;
  // The database server stored this player's record; nothing happens once the player is gone.
  virtual void SetSaveHandled(ObjectId PlayObject) = 0;
  // A gold change for a character that is in the world is made on the player (whose next save
  // stores it); nResult is the new amount.
  virtual TOnlineGold ChangeOnlineGold(std::string_view sChrName, int32_t nGold, int32_t& nResult) = 0;
};

// The installed world; nullptr while there is none.
void set_link_world(LinkWorld* World);
LinkWorld* link_world();
