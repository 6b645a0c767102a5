#pragma once
// What the player's dispatch and turn ask of the libraries above them: the login and
// inter-server links, the scripts, and the guilds and castles. Each installs its answer at
// start-up; until one does, the player's own defaults stand: nothing is told to the links, no
// script runs, and no guild is at war or owns a castle.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/items.h"
#include "shared/market.h"
#include "shared/short_string.h"

class TBaseObject;
class TEnvirnoment;
class TGUild;
class TPlayObject;

// A castle as the player sees it: its turn (the war and the takeover), its shown name and its
// home, where the return scroll of its owner guild's members leads.
class TPlayerCastle {
public:
  virtual ~TPlayerCastle() = default;
  // The castle's name, as the shown name of a member of its owner guild carries it.
  virtual std::string Name() const = 0;
  // The home map, and the home point with a random offset of -4 to +4 on each axis.
  virtual std::string HomeMap() const = 0;
  virtual int32_t HomeX() const = 0;
  virtual int32_t HomeY() const = 0;
  virtual bool WarRunning() const = 0;
  virtual const TEnvirnoment* PalaceEnvir() const = 0;
  // Whether the guild owns the castle, resp. is registered as one of its attackers.
  virtual bool IsMasterGuild(const TGUild* Guild) const = 0;
  virtual bool IsAttackGuild(const TGUild* Guild) const = 0;
  // Whether the guild may take the castle now.
  virtual bool CanTakeOver(TGUild* Guild) = 0;
  virtual void SetOwner(TGUild* Guild) = 0;
  // The guilds of the castle's war, the owner among them.
  virtual int WarGuildCount() const = 0;
  virtual void StopWar() = 0;
  // The door index of the palace door on the castle's map (-1: none), and whether the actor
  // may pass it at the point.
  virtual int32_t PalaceDoorIndex() const { return -1; }
  virtual bool CanEnterAt(int32_t nX, int32_t nY, const TBaseObject* Actor) { return true; }
};

// The login and inter-server links (the world engine installs them).
class TPlayerLinks {
public:
  virtual ~TPlayerLinks() = default;
  // The login server hears that a login ended.
  virtual void SendSessionClosed(std::string_view sAccount, int32_t nSessionNo) {}
  // The login server hears how many minutes a paying player played.
  virtual void SendPlayTime(std::string_view sAccount, int32_t nMinutes) {}
  // The other servers of the cluster get an inter-server message.
  virtual void SendToServerGroup(uint16_t wIdent, int32_t nServerIndex, std::string_view sMsg) {}
  // The hero's record is asked of the database server (the answer makes the hero); false when
  // nothing was queued.
  virtual bool LoadHero(TPlayObject& Player) { return false; }
  // The record of the player's hero in the world is queued for saving.
  virtual void SaveHero(TPlayObject& Player) {}
};

// A merchant's shop labels, set from the labels its script holds (all 0 for an NPC that is no
// merchant).
struct TMerchantFlags {
  uint8_t boBuy = 0;         // "@buy": buys from the player (price, detail list)
  uint8_t boSell = 0;        // "@sell": sells to the player
  uint8_t boMakeDrug = 0;    // "@makedrug"
  uint8_t boSellOff = 0;     // "@selloff": takes market offers
  uint8_t boBuyOff = 0;      // "@buyoff": sells market offers
  uint8_t boStorage = 0;     // "@storage"
  uint8_t boGetback = 0;     // "@getback"
  uint8_t boBigStorage = 0;  // "@bigstorage"
  uint8_t boBigGetback = 0;  // "@biggetback"
};

// An NPC as the player's requests see it.
struct TNpcInfo {
  bool boMerchant = false;     // one of the world's merchants
  bool boSystemNpc = false;    // stands on no map: answers dialog choices from anywhere
  bool boFunctionNpc = false;  // the world's function NPC: near everywhere for storage
  const TEnvirnoment* Envir = nullptr;
  int32_t nX = 0;
  int32_t nY = 0;
  TMerchantFlags Flags;
};

// An offer of the player market as the player hands it to the merchant is the market's own
// record (shared/market.h); its file form is kSellOffRecordSize bytes.
constexpr size_t kSellOffRecordSize = TSellOffInfoLayout::kSize;
std::string SellOffRecord(const TSellOffInfo& Offer);

// The scripts, the NPCs and the merchants (the NPC library installs them as one object). Until
// it does, no object is an NPC or a merchant, no label runs and no merchant answers.
class TPlayerScripts {
public:
  virtual ~TPlayerScripts() = default;
  // The world's function NPC runs one of its trigger labels for the player; false (and nothing
  // runs) while there is no function NPC.
  virtual bool RunFunctionLabel(TPlayObject* PlayObject, std::string_view sLabel) { return false; }
  // An NPC runs a label of its script for the player.
  virtual void GotoLabel(TBaseObject* Npc, TPlayObject* PlayObject, std::string_view sLabel) {}

  // --- NPCs ---
  // What the object is as an NPC; false when it is none.
  virtual bool FindNpc(const TBaseObject* Object, TNpcInfo& Info) { return false; }
  // A click on the NPC (its "@main"), and a choice in its dialog (label and typed text).
  virtual void Click(TBaseObject* Npc, TPlayObject* PlayObject) {}
  virtual void UserSelect(TBaseObject* Npc, TPlayObject* PlayObject, std::string_view sText) {}

  // --- Merchants: each is asked only once the player's rules let the request through ---
  virtual void ClientQuerySellPrice(TBaseObject* Merchant, TPlayObject* PlayObject, TUserItem* UserItem) {}
  // True when the merchant took the item: it keeps a copy, and the player frees its record.
  virtual bool ClientSellItem(TBaseObject* Merchant, TPlayObject* PlayObject, TUserItem* UserItem) { return false; }
  virtual void ClientBuyItem(TBaseObject* Merchant, TPlayObject* PlayObject, std::string_view sItemName,
                             int32_t nMakeIndex) {}
  virtual void ClientGetDetailGoodsList(TBaseObject* Merchant, TPlayObject* PlayObject, std::string_view sItemName,
                                        int32_t nPosition) {}
  virtual void ClientMakeDrug(TBaseObject* Merchant, TPlayObject* PlayObject, std::string_view sItemName) {}
  // True when the merchant accepted the offer (the player then lets go of the bag item).
  virtual bool ClientSellOffItem(TBaseObject* Merchant, TPlayObject* PlayObject, const TSellOffInfo& Offer,
                                 std::string_view sItemName) {
    return false;
  }
  virtual void ClientBuySellOffItem(TBaseObject* Merchant, TPlayObject* PlayObject, std::string_view sText,
                                    int32_t nMakeIndex) {}
  virtual void ClientGetSellOffList(TBaseObject* Merchant, TPlayObject* PlayObject, std::string_view sText,
                                    int32_t nPosition) {}
  // A repair request that passed the player's checks: the price, or the repair.
  virtual void ClientQueryRepairCost(TBaseObject* Merchant, TPlayObject* PlayObject, TUserItem* UserItem) {}
  virtual void ClientRepairItem(TBaseObject* Merchant, TPlayObject* PlayObject, TUserItem* UserItem) {}
};

// The castles (the castle manager installs them). The player keeps its guild (MyGuild) and its
// rank (nGuildRankNo, sGuildRankName) itself; what it asks of the guilds it asks through the
// actor core's guild port (actors/guild_port.h).
class TPlayerCastles {
public:
  virtual ~TPlayerCastles() = default;
  // The castle whose war area holds the actor, and the castle its guild owns; none by default.
  virtual TPlayerCastle* CastleAtPosition(const TBaseObject* Actor) { return nullptr; }
  virtual TPlayerCastle* CastleOfGuildMember(const TBaseObject* Actor) { return nullptr; }
  // The castle whose castle map the map is; none by default.
  virtual TPlayerCastle* CastleByMap(const TEnvirnoment* Envir) { return nullptr; }
};

// The installed answers; nullptr puts the defaults back.
void SetPlayerLinks(TPlayerLinks* Links);
TPlayerLinks& PlayerLinks();
void SetPlayerScripts(TPlayerScripts* Scripts);
TPlayerScripts& PlayerScripts();
void SetPlayerCastles(TPlayerCastles* Castles);
TPlayerCastles& PlayerCastles();
