#pragma once
// The hero companion. So far the class holds its fields with their defaults, takes its own part of
// its record and works out its bag capacity; its login, orders, fighting and items come with the
// hero.
#include <cstdint>

#include "actors/base_object.h"
#include "engine/actor_classes.h"

class THeroObject : public TBaseObject, public THeroSetup {
public:
  THeroObject();

  void TakeHeroRecord(const THumanRcd& HumanRcd) override;
  void MarkNewHero() override { boNewHero = 1; }
  // 40, 35, 30 or 20 items from the levels of BagItemCount3 down to BagItemCount0; the master
  // hears of a change.
  void RecalcBagSize() override;

  int64_t dwCrowdCheckTick = 0;
  uint8_t boCrowded = 0;
  int32_t nTargetX = -1;
  int32_t nTargetY = -1;
  uint8_t boAllowPickUp = 1;
  int64_t dwPickUpTick = 0;
  int16_t wHitMode = 0;
  int64_t dwMagicUseTick[60] = {};
  int32_t nBagSize = 10;
  uint8_t btHeroMode = 0;  // 0 follow, 1 attack, 2 rest
  uint8_t boGuardMode = 0;
  uint8_t boTargetLocked = 0;
  int32_t nGuardX = -1;
  int32_t nGuardY = -1;
  int64_t dwRangedCheckTick = 0;
  int64_t dwPotionCheckTick = 0;
  int64_t dwPickUpPauseTick = 0;
  uint8_t boAllowDropItem = 1;
  uint8_t boAllowUseItem = 1;
  uint8_t boAllowSpell = 1;
  uint8_t btRebornLevel = 0;
  uint8_t btCreditPoint = 0;
  int32_t nExpMultiple = 1;
  int32_t nExpRate = 100;
  int32_t nSelectMagic = 0;
  uint8_t boRangedMagic = 0;
  uint8_t btStepDir = 0;
  uint16_t wSkillHP = 0;
  int32_t nJointPoint = 0;
  int64_t dwJointPointTick = 0;
  uint8_t boJointPending = 0;
  int32_t nJointTries = 0;
  int64_t dwJointOrderTick = 0;
  uint8_t boNewHero = 0;
};
