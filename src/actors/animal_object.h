#pragma once
// A creature that walks on its own: monsters, NPCs and guards (and, through the player class,
// players). It adds a target point, retaliation when struck and the timings of its own moves.
#include "actors/base_object.h"

// An animal's reaction to a hit, for any actor that reacts so: it notes the hit, takes the
// attacker on (when it has no target, its target is next to it, or one time in six) if the
// attacker is a proper target, loses meat quality, and looks for enemies a little later.
void StruckLikeAnAnimal(TBaseObject& Actor, TBaseObject* AttackBaseObject);

class TAnimalObject : public TBaseObject {
public:
  TAnimalObject();

  bool Operate(TProcessMessage& ProcessMsg) override;
  void Run() override;
  void DelTargetCreat() override;

  void SetTargetXY(int32_t nX, int32_t nY) override;
  // One step toward the target point; true when the actor moved.
  bool StepToTargetXY() override;
  // Idle movement: now and then a turn or a step.
  void Wander() override;
  // The nearest live proper target in view becomes the target; PickNearestTarget passes over
  // transparent actors unless the actor sees them.
  void PickNearestTarget();
  void PickNearestTargetAny();
  void Attack(TBaseObject* TargeTBaseObject, uint8_t nDir) override;
  void OnStruck(TBaseObject* AttackBaseObject) override;

  int32_t nReserved = 0;
  int32_t nTargetX = -1;  // -1: no target point
  int32_t nTargetY = 0;
  uint8_t boRunAwayMode = 0;
  int64_t dwRunAwayStart = 0;
  int32_t nRunAwayTime = 0;  // ms; 0 until cleared
};
