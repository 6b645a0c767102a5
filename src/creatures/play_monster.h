#pragma once
// The player-like monster: a creature that looks and fights like a player. So far the class holds
// its fields with their defaults, wears what it is given and records which of its job's magics it
// knows; its setup file, fighting, potions and picking up come with the monsters' turn.
#include <cstdint>

#include "actors/base_object.h"
#include "engine/actor_classes.h"

class TPlayMonster : public TBaseObject, public TPlayMonsterSetup {
public:
  TPlayMonster();

  void InitSetup() override;
  bool SetUseItem(const TUserItem& UserItem, int nSlot) override;
  // At its death each worn item falls one time in nDieDropUseItemRate.
  int32_t DieDropUseItemRate() const override { return nDieDropUseItemRate; }

  int64_t dwCrowdCheckTick = 0;
  uint8_t boCrowded = 0;
  int32_t nTargetX = -1;
  int32_t nTargetY = -1;
  uint8_t boAllowPickUp = 1;
  int64_t dwPickUpTick = 0;
  int16_t wHitMode = 0;
  int64_t dwSkillCheckTick = 0;
  uint8_t boMagicReady = 1;
  int64_t dwMagicReadyTick = 0;
  int32_t nDieDropUseItemRate = 100;
  int16_t wMag11 = 0, wMag24 = 0, wMag33 = 0, wMag47 = 0, wMag31 = 0;  // wizard
  int16_t wMag6 = 0, wMag13 = 0, wMag15 = 0, wMag29 = 0, wMag38 = 0;   // taoist
  int16_t wMag26 = 0, wMag12 = 0, wMag25 = 0;                          // warrior
};
