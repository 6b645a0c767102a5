#pragma once
// What the database thread and the login and inter-server links tell the world. The world
// engine installs it when it is made and takes it away when it is freed; without a world the
// links keep what they were told. The database thread calls it from its own thread, so every
// operation it uses takes the engine's locks itself.
#include <cstdint>
#include <string_view>

#include "links/db_records.h"
#include "shared/identity.h"

class TPlayObject;

enum class TOnlineGold {
  NotOnline,   // no such character in the world: the change goes to the stored record
  Applied,     // the player's gold (or the record it is about to enter with) was changed
  OutOfRange,  // the result would be 0 or less, or 2000000000 or more: nothing changed
};

class LinkWorld {
public:
  virtual ~LinkWorld() = default;
  // A loaded character (or a hero request's answer) joins the login queue, which takes it over.
  // Any thread.
  virtual void AddUserOpenInfo(TUserOpenInfo* UserOpenInfo) = 0;
  // A gold change the database server did for an administrator. Any thread.
  virtual void QueueGoldChange(const TGoldChangeInfo& GoldChangeInfo) = 0;
  // The login server's word on players: the one of that account and name is to close softly;
  // the player kept in offline play for an account (none when there is none); a player to kick.
  virtual void MarkPlayerForSoftClose(std::string_view sAccount, std::string_view sChrName) = 0;
  virtual TPlayObject* FindKeptPlayerByAccount(std::string_view sAccount) = 0;
  virtual void KickPlayerByName(std::string_view sChrName) = 0;
  // The login server cancelled an account: its player leaves the world (when the world is set
  // to kick expired accounts).
  virtual void MarkAccountExpired(std::string_view sAccount) = 0;
  // The database thread's: whether a player of this account and character is in the world; the
  // database server stored this player's record (nothing happens once the player is gone); a
  // gold change for a character in the world is made on the player, whose next save stores it,
  // nResult being the new amount. Any thread.
  virtual bool FindPlayerByAccountAndName(std::string_view sAccount, std::string_view sChrName) = 0;
  virtual void SetSaveHandled(ObjectId PlayObject) = 0;
  virtual TOnlineGold ChangeOnlineGold(std::string_view sChrName, int32_t nGold, int32_t& nResult) = 0;
};

// The installed world, or nullptr.
LinkWorld* link_world();
void set_link_world(LinkWorld* world);
