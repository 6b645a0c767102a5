#pragma once
// What the player asks of the subsystems built on top of it: the plug-ins' hook slots that the
// player class consults (the plug-in loader fills them, a slot left empty keeps the built-in
// behaviour), the runner of a player's own robot scripts, which the robots supply, and the
// merchants' answer to a repair request.
#include <memory>

struct TDefMessage;
struct TUserItem;
class TBaseObject;
class TPlayObject;

// Told of a player just made or about to be freed; observes only.
using TPlayObjectHook = void (*)(TPlayObject* PlayObject);
// Takes over a client message of the player: the header (nullptr for a bare text line) and the
// coded text, NUL-ended (an empty text when there is none).
using TSendSocketHook = void (*)(TPlayObject* PlayObject, const TDefMessage* DefMsg, const char* sMsg);

// Asked before a repair with the item's standard name (NUL-ended); false refuses the request.
using TCheckClientRepairItemHook = bool (*)(TPlayObject* PlayObject, const char* sStdItemName);

struct TPlayObjectHooks {
  TPlayObjectHook PlayObjectCreate = nullptr;   // the active procedure of its family
  TPlayObjectHook PlayObjectDestroy = nullptr;  // the active procedure of its family
  TSendSocketHook SendSocket = nullptr;
  TCheckClientRepairItemHook CheckClientRepairItem = nullptr;
};
extern TPlayObjectHooks PlayObjectHooks;

// A player's robot runner: it runs the player's scheduled robot scripts on the player's turns.
class TPlayRobotManage {
public:
  virtual ~TPlayRobotManage() = default;
  virtual void Run() = 0;
};

// Makes the runner of a new player (its owner); nullptr uninstalls, and players then have none.
using TPlayRobotMaker = std::unique_ptr<TPlayRobotManage> (*)(TPlayObject* Owner);
void SetPlayRobotMaker(TPlayRobotMaker Maker);
std::unique_ptr<TPlayRobotManage> MakePlayRobotManage(TPlayObject* Owner);

// What a merchant does with a repair request that passed the player's checks (the item is the
// player's bag item, the merchant a live NPC within reach): it names its price, or it repairs.
class TRepairMerchants {
public:
  virtual ~TRepairMerchants() = default;
  virtual void ClientQueryRepairCost(TBaseObject* Merchant, TPlayObject* PlayObject, TUserItem* UserItem) = 0;
  virtual void ClientRepairItem(TBaseObject* Merchant, TPlayObject* PlayObject, TUserItem* UserItem) = 0;
};

// The merchants install theirs; nullptr uninstalls, and a request is then answered by nobody.
void SetRepairMerchants(TRepairMerchants* Merchants);
TRepairMerchants* RepairMerchants();
