#pragma once
// What the player asks of the subsystems built on top of it: the plug-ins' hook slots that the
// player class consults (the plug-in loader fills them, a slot left empty keeps the built-in
// behaviour), the runner of a player's own robot scripts, which the robots supply, and the
// merchants' answer to a repair request.
#include <cstdint>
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

// Asked before a repair with the item's standard name (NUL-ended) and a flag: 1 for a repair
// request at a merchant, 0 for each worn item a repair-all is about to repair; false refuses the
// request or skips the item.
using TCheckClientRepairItemHook = bool (*)(TPlayObject* PlayObject, const char* sStdItemName, int32_t nFlag);
// Asked before a bag item is dropped, with its standard name (NUL-ended) and the flag 1; false
// refuses the drop.
using TCheckClientDropItemHook = bool (*)(TPlayObject* PlayObject, const char* sStdItemName, int32_t nFlag);
// Asked after a bag item joined a trade offer, with its standard name (NUL-ended) and the flag 1;
// false takes it out of the offer again.
using TCheckClientDealItemHook = bool (*)(TPlayObject* PlayObject, const char* sStdItemName, int32_t nFlag);

// A plug-in's own handling of a message no case of the dispatch takes: the message's ident,
// wParam, three integers, its sender (or none), its due tick and text, and a flag it may set to
// have the inherited handling run as well. Its answer is the result of the dispatch.
using TPlayOperateMessageHook = bool (*)(TPlayObject* PlayObject, uint16_t wIdent, uint16_t wParam, int32_t nParam1,
                                         int32_t nParam2, int32_t nParam3, TBaseObject* Sender, int64_t dwDueTick,
                                         const char* sMsg, uint8_t* boInherited);
// Replace the client notice of a step, a run, a horse run, a skeleton or a revival of the sender
// seen by the player: the point and the direction.
using TSendMoveMsgHook = void (*)(TPlayObject* PlayObject, TBaseObject* Sender, int32_t nX, int32_t nY, uint8_t btDir);
// Replaces the death notice; nParam3 1 marks a death shown without the fall.
using TSendDeathMsgHook = void (*)(TPlayObject* PlayObject, TBaseObject* Sender, int32_t nX, int32_t nY, uint8_t btDir,
                                   int32_t nParam3);
// Replaces the arrival notice of a teleport: the point, wParam, the low byte of the notice's
// ident and the name (NUL-ended).
using TSendSpaceMoveMsgHook = void (*)(TPlayObject* PlayObject, TBaseObject* Sender, uint16_t nX, int32_t nY,
                                       uint16_t wParam, uint8_t btIdent, const char* sMsg);
// Replaces the changed-face notice: the actor whose face it shows, and the one it replaces.
using TSendChangeFaceMsgHook = void (*)(TPlayObject* PlayObject, TBaseObject* Sender, int32_t nParam2, int32_t nParam1);
// Replaces the struck notice: the actor struck, the attacker (or none) and the notice's ident.
using TSendUserStruckMsgHook = void (*)(TPlayObject* PlayObject, TBaseObject* Sender, TBaseObject* Attacker,
                                        uint16_t wIdent);
// Replaces the goods list of a merchant (645): its three integers and the coded list.
using TSendGoodsListHook = void (*)(TPlayObject* PlayObject, int32_t nParam1, int32_t nParam2, int32_t nParam3,
                                    const char* sMsg);

struct TPlayObjectHooks {
  TPlayObjectHook PlayObjectCreate = nullptr;   // the active procedure of its family
  TPlayObjectHook PlayObjectDestroy = nullptr;  // the active procedure of its family
  TPlayObjectHook PlayObjectRun = nullptr;      // on every turn of the player
  TSendSocketHook SendSocket = nullptr;
  TCheckClientRepairItemHook CheckClientRepairItem = nullptr;
  TCheckClientDropItemHook CheckClientDropItem = nullptr;
  TCheckClientDealItemHook CheckClientDealItem = nullptr;
  TPlayOperateMessageHook PlayOperateMessage = nullptr;
  TSendMoveMsgHook SendWalkMsg = nullptr;
  TSendMoveMsgHook SendRunMsg = nullptr;
  TSendMoveMsgHook SendHorseRunMsg = nullptr;
  TSendMoveMsgHook SendSkeletonMsg = nullptr;
  TSendMoveMsgHook SendAliveMsg = nullptr;
  TSendDeathMsgHook SendDeathMsg = nullptr;
  TSendSpaceMoveMsgHook SendSpaceMoveMsg = nullptr;
  TSendChangeFaceMsgHook SendChangeFaceMsg = nullptr;
  TPlayObjectHook SendUserLevelUpMsg = nullptr;  // replaces the level-up notices (45, 52, 752)
  TPlayObjectHook SendUserAbilieyMsg = nullptr;  // replaces the ability notice (52)
  TPlayObjectHook SendUseitemsMsg = nullptr;     // replaces the worn-item list (621)
  TPlayObjectHook SendUseMagicMsg = nullptr;     // replaces the learned-magic list (211)
  TSendUserStruckMsgHook SendUserStruckMsg = nullptr;
  TSendGoodsListHook SendGoodsList = nullptr;
  // Take over the "+GOOD/" and "+FAIL/" answers of a movement or combat request.
  TPlayObjectHook SendActionGood = nullptr;
  TPlayObjectHook SendActionFail = nullptr;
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
