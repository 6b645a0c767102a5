#pragma once
// The archers and the castle's door and walls. So far each is its constructor's defaults on the
// actor core's behaviour; the castle-war target rules and the door and wall states come with the
// castles. The town guard is an NPC by class and lives with the NPCs.
#include <cstdint>

#include "actors/animal_object.h"

class TGuardUnit : public TAnimalObject {};

class TArcherGuard : public TGuardUnit {
public:
  TArcherGuard();
  int32_t nHomeDirection = -1;  // the direction it turns back to when idle; -1 none
};

class TArcherPolice : public TArcherGuard {
public:
  TArcherPolice();
};

class TCastleDoor : public TGuardUnit {
public:
  TCastleDoor();
  uint8_t boOpened = 0;
  int64_t dwDoorDeathTick = 0;
};

class TWallStructure : public TGuardUnit {
public:
  TWallStructure();
  uint8_t boCellClosed = 0;
  int64_t dwWallDeathTick = 0;
};
