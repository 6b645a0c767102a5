#pragma once
// What the player asks of the subsystems built on top of it: the plug-ins' hook slots that the
// player class consults (the hook table fills them, a slot left empty keeps the built-in
// behaviour), and the runner of a player's own robot scripts, which the robots supply.
#include <cstdint>
#include <memory>

#include "korvane/plugin.h"

struct TUserItem;
class TBaseObject;
class TPlayObject;

// The player's slots of the plug-ins' hook table (the hook table fills them). The types, and what
// each hook does, are those of the plug-in interface.
struct TPlayObjectHooks {
  TPlayObjectHook PlayObjectCreate = nullptr;   // the active procedure of its family
  TPlayObjectHook PlayObjectDestroy = nullptr;  // the active procedure of its family
  TPlayObjectHook PlayObjectRun = nullptr;      // on every turn of the player
  TSendSocketHook SendSocket = nullptr;
  TCheckClientItemHook CheckClientRepairItem = nullptr;
  TCheckClientDropItemHook CheckClientDropItem = nullptr;
  TCheckClientItemHook CheckClientDealItem = nullptr;
  TCheckClientItemHook CheckClientStorageItem = nullptr;
  TPlayObjectHook ClientQueryBagItems = nullptr;  // replaces the bag list (201)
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
