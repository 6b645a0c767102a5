#pragma once
// The NPC classes: the script-driven NPC and the merchant, the guild and castle officials, the
// town guard (an NPC that strikes wrongdoers) and the training dummy. So far each is its
// constructor's defaults and the fields the NPC and merchant lists set, on the actor core's
// behaviour; scripts, dialogs, goods and the officials' services come with the script engine and
// the merchants.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "actors/animal_object.h"
#include "engine/actor_classes.h"

class TPlayObject;

class TNormNpc : public TAnimalObject, public TNpcSetup {
public:
  TNormNpc();
  // A system NPC that goes is no longer reachable through its global.
  ~TNormNpc() override;

  bool IsHiddenNpc() const override { return boIsHide != 0; }
  // Chooses the script directory (the script loader reads from it).
  void LoadNpcScript() override;
  void LoadMarketScript() override {}
  void LoadNpcData() override {}
  void ClearScript() override {}
  void ClearData() override {}
  // Runs a label of the NPC's scripts for the player; with the script engine still to come, no
  // label runs yet.
  void GotoLable(TPlayObject* PlayObject, std::string_view sLabel, bool boExtJmp);

  std::string sFilePath;        // the script directory of its list entry
  uint8_t boMapScriptName = 1;  // the script file is named after the NPC and its map
  std::string sPath;            // the script directory in use
  uint8_t boNameColorCycle = 0;
  int64_t dwNameColorTick = 0;
  int64_t dwNameColorInterval = 0;  // ms between colour steps; 0 none
  int32_t nNameColorStep = 0;
  uint8_t btFlag = 0;    // of its list line; 255 marks a merchant missing from the file on a reload
  uint8_t boIsHide = 0;  // a map-quest NPC, which has no map position
};

class TMerchant : public TNormNpc {
public:
  TMerchant();

  void LoadMarketScript() override;

  std::string sScript;  // the script name; with "-" and the map name, the merchant's file name
  int32_t nPriceRate = 100;
  uint8_t boCastle = 0;  // hidden while its castle is at war
  int64_t dwRefillGoodsTick = 0;
  int64_t dwClearExpireTick = 0;
  std::vector<int32_t> ItemTypeList;
  uint8_t boCanMove = 0;
  int32_t dwMoveTime = 0;  // seconds
  int64_t dwMoveTick = 0;
};

class TGuildOfficial : public TNormNpc {
public:
  TGuildOfficial();
};

class TCastleOfficial : public TMerchant {};

class TSuperGuard : public TNormNpc {
public:
  TSuperGuard();
};

class TTrainer : public TNormNpc {
public:
  TTrainer();
  int64_t dwLastHitTick = 0;
  int32_t nTotalDamage = 0;
  int32_t nHitCount = 0;
};

// The merchant whose script holds the trigger labels; none until its script is loaded. A merchant
// reload never removes it.
extern TMerchant* FunctionNpc;
// The merchant whose script holds the login label and the labels run for every player; none when
// not configured.
extern TMerchant* ManageNpc;
