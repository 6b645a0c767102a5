#pragma once
// The archers and the castle's door and walls. Every one of them is a guard unit, whose target
// test knows the castle-war rules: a town archer (no castle) shoots wrongdoers and whoever struck
// it; a castle's units take the castle's side. The town guard is an NPC by class and lives with
// the NPCs.
#include <cstdint>

#include "actors/animal_object.h"

class TGuardUnit : public TAnimalObject {
public:
  bool IsProperTarget(TBaseObject* Target) override;
  // A castle's unit marks its attacker, who stays a target of that castle's units for a while.
  void OnStruck(TBaseObject* AttackBaseObject) override;
};

class TArcherGuard : public TGuardUnit {
public:
  TArcherGuard();
  // Picks the nearest target, shoots it, or turns back to its home direction; it never walks.
  void Run() override;
  int32_t nHomeDirection = -1;  // the direction it turns back to when idle; -1 none

private:
  void shoot(TBaseObject& Target);
};

class TArcherPolice : public TArcherGuard {
public:
  TArcherPolice();
};

// The look of a castle unit by its share of HP: 0 whole, 3 nearly gone; a maximum of 0 counts as
// a share of 0.
int32_t CastleUnitHPThirds(const TBaseObject& Unit);

class TCastleDoor : public TGuardUnit {
public:
  TCastleDoor();
  enum class TDoorState { Closed, Open, Destroyed };
  void Open();
  void Close();
  void Die() override;
  void Run() override;
  // After a repair: the look of its HP, shown to its viewers.
  void RefreshStatus();
  // The nine cells the door stands on and the three leaf cells, opened or closed for a state.
  void SetDoorCells(TDoorState State);
  // The look while closed: 0 at full HP to 2 at a third or less.
  int32_t ClosedStage() const;
  uint8_t boOpened = 0;
  int64_t dwDoorDeathTick = 0;
};

class TWallStructure : public TGuardUnit {
public:
  TWallStructure();
  bool Initialize() override;
  void Die() override;
  // Keeps its cell closed while it stands and open once destroyed, and shows its stage.
  void Run() override;
  void RefreshStatus();
  // 4 when destroyed, else 0 at full HP to 3.
  int32_t Stage() const;
  uint8_t boCellClosed = 0;
  int64_t dwWallDeathTick = 0;
};
