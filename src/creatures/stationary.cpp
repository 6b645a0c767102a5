// The kinds that keep to their cell as they are made: view range, view refresh interval and flags.
#include "creatures/stationary.h"

#include "platform/clock.h"
#include "platform/random.h"

TStickMonster::TStickMonster() {
  nViewRange = 7;
  dwSearchTime = Random(1500) + 2500;
  btRaceServer = 85;
  boUnseen = 1;
  boStickMode = 1;
  boAnimal = 1;
}

TCentipedeKingMonster::TCentipedeKingMonster() {
  nViewRange = 6;
  nAttackRange = 6;
  boAnimal = 0;
  dwLastChangeTick = GetTickCount();
}

TBeeQueen::TBeeQueen() {
  nViewRange = 9;
  dwSearchTime = Random(1500) + 2500;
  boStickMode = 1;
}

TSpiderHouseMonster::TSpiderHouseMonster() {
  nViewRange = 9;
  dwSearchTime = Random(1500) + 2500;
  dwSearchTick = 0;  // its view is refreshed on its first turn
  boStickMode = 1;
}

TBigHeartMonster::TBigHeartMonster() {
  nViewRange = 16;
  dwSearchTime = Random(2000) + 2000;
  boAnimal = 0;
}

TExplosionSpider::TExplosionSpider() {
  nViewRange = 5;
  dwSearchTime = Random(1500) + 2500;
  dwSearchTick = 0;
  dwBirthTick = GetTickCount();
}

TSoccerBall::TSoccerBall() {
  nViewRange = 5;
  dwSearchTime = Random(2000) + 2000;
  boAnimal = 0;
  boSuperMan = 1;
  nTargetX = -1;
}
