#include "creatures/guards.h"

namespace {

constexpr uint8_t kCastleUnitPoisonResistance = 200;

}  // namespace

TArcherGuard::TArcherGuard() {
  nViewRange = 12;
  boHearBroadcast = 1;
  btRaceServer = RC_ARCHERGUARD;
}

TArcherPolice::TArcherPolice() { btRaceServer = RC_ARCHERPOLICE; }

TCastleDoor::TCastleDoor() {
  btRaceServer = 110;
  boAnimal = 0;
  boStickMode = 1;
  btAntiPoison = kCastleUnitPoisonResistance;
}

TWallStructure::TWallStructure() {
  btRaceServer = 111;
  boAnimal = 0;
  boStickMode = 1;
  btAntiPoison = kCastleUnitPoisonResistance;
}
